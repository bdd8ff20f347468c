#!/usr/bin/env bash
# Runs a window test again, once, only when its first window never came (status 75): under a
# sanitizer build a fresh X server and window manager sometimes map the first window later
# than any wait in the test. Any other failure fails at once; status 77 (skipped) is passed on.
# The first try's output is printed, and a line naming the retry goes to RETRY_LOG, which the
# suite prints at its end, so a retry never passes unseen.
# Usage: retry_once.sh RETRY_LOG COMMAND...
log="$1"; shift
first="$(mktemp)"
trap 'rm -f "$first"' EXIT
"$@" >"$first" 2>&1
status=$?
cat "$first"
if [ "$status" -eq 75 ]; then
  reason="$(grep -m1 '^FAIL' "$first" || echo "status 75")"
  echo "first try failed: $reason; one more try"
  name="$1"; for a in "$@"; do case "$a" in *.sh) name="$a"; break ;; esac; done
  echo "$(date -u +%FT%TZ) retried $(basename "$name") after: $reason" >>"$log"
  "$@"
  status=$?
  [ "$status" -eq 75 ] && status=1   # a second missing window is a failure like any other
fi
exit "$status"
