// The build's stamp on the service worker: the version follows the page's files, not the
// host's settings, and a missing file stops the build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { copySite, restamp, workerVersionInFile, precacheList } from './support/app.mjs';

test('the worker\'s version changes with any precached file and not with settings.json', () => {
  const site = copySite();
  try {
    restamp(site.dir);
    const built = workerVersionInFile(site.dir);
    writeFileSync(path.join(site.dir, 'settings.json'), '{"telemetry": {"endpoint": "https://example.invalid"}}');
    restamp(site.dir);
    assert.equal(workerVersionInFile(site.dir), built, 'a host\'s settings are no new build');
    const seen = new Set([built]);
    for (const file of precacheList(site.dir).filter((f) => f !== 'settings.json')) {
      appendFileSync(path.join(site.dir, file), '\n');
      restamp(site.dir);
      const v = workerVersionInFile(site.dir);
      assert.ok(!seen.has(v), `${file} changes the version`);
      seen.add(v);
    }
  } finally {
    site.remove();
  }
});

test('a precached file missing from the build is an error, not a worker without it', () => {
  const site = copySite();
  try {
    rmSync(path.join(site.dir, 'icons', 'icon-192.png'));
    assert.throws(() => restamp(site.dir), /icon-192\.png is missing/);
  } finally {
    site.remove();
  }
});
