#!/usr/bin/env bash
# Runs a window test again once when it fails: under a sanitizer build, a fresh X server and
# window manager sometimes take longer than any wait in the test to map the first window.
# A second failure is a real one. Status 77 (skipped) is passed on as it is.
"$@"
status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
  echo "failed once (status $status); one more try"
  "$@"
  status=$?
fi
exit "$status"
