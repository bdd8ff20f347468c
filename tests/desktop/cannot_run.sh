# Sourced by the desktop tests. cannot_run WHAT: the test cannot make its real check here.
# A developer's partial run skips it (status 77) saying what was not checked; the suite's own
# run (tools/test sets TESSAVOY_NO_SKIP) fails it with the reason instead.
cannot_run() {
  if [ -n "${TESSAVOY_NO_SKIP:-}" ] && [ "${TESSAVOY_NO_SKIP}" != 0 ]; then
    echo "FAIL: cannot run here, so not checked: $* (TESSAVOY_NO_SKIP is set: the suite runs every real check)"
    exit 1
  fi
  echo "SKIP: not checked: $*"
  exit 77
}
