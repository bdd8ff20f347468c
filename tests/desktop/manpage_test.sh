#!/usr/bin/env bash
# The man page and the usage text name the same options: every option of `tessavoy --help`
# is in the man page's synopsis and has its own entry under OPTIONS, and the page names none
# that the program does not take.
# Usage: manpage_test.sh TESSAVOY_BINARY MAN_PAGE
set -euo pipefail
bin="$1" page="$2"
usage="$("$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)"
# roff writes a dash as \-.
roff="$(sed 's/\\-/-/g' "$page")"
section() { echo "$roff" | awk -v s="$1" '/^\.SH/ { on = ($2 == s) } on'; }
synopsis="$(section SYNOPSIS | grep -o -- '--[a-z][a-z-]*' | sort -u)"
entries="$(section OPTIONS | grep -A1 '^\.TP' | grep -o -- '^\.B[IR]* --[a-z][a-z-]*' | grep -o -- '--.*' | sort -u)"
status=0
for name in synopsis entries; do
  if [ "${!name}" != "$usage" ]; then
    echo "FAIL: the man page's $name differs from the usage text (< usage, > man page):"
    diff <(echo "$usage") <(echo "${!name}") || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "man page matches the usage text: $(echo "$usage" | wc -l) options"
exit $status
