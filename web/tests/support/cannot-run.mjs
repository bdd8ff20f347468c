// A browser test that cannot make its real check here (no browser, no emulation) says what it
// did not check. A developer's partial run skips it; the suite's own run (tools/test sets
// TESSAVOY_NO_SKIP) fails it with the reason, so a machine that cannot run a check never
// passes it quietly.
export const skipsAreFailures = Boolean(process.env.TESSAVOY_NO_SKIP) && process.env.TESSAVOY_NO_SKIP !== '0';

// Test options for a test whose whole check needs what `missing` names (false: nothing missing).
export function unless(missing, notChecked) {
  if (!missing || skipsAreFailures) return {};
  return { skip: `${missing}: not checked: ${notChecked}` };
}

// Inside a test: throws under the suite, skips otherwise. Return right after it.
export function cannotRun(t, missing, notChecked) {
  if (skipsAreFailures) {
    throw new Error(`cannot run here, so not checked: ${notChecked}: ${missing} (TESSAVOY_NO_SKIP is set: the suite runs every real check)`);
  }
  t.skip(`${missing}: not checked: ${notChecked}`);
}
