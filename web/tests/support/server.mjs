// The built page served as a player would serve it: Python's one-line server on 127.0.0.1.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const siteDir = process.env.TESSAVOY_WEB_SITE
  ?? path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../build-web/site');

// Starts the server on a free port for the built page, or a copy of it in `dir`; resolves to
// {url, stop}.
export function startServer(dir = siteDir) {
  if (!existsSync(path.join(dir, 'tessavoy.wasm'))) {
    throw new Error(`no built page in ${dir}: run tools/web-build first`);
  }
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => fail(new Error(`the server did not start: ${seen}`)), 10000);
    const fail = (e) => { clearTimeout(timer); server.kill(); reject(e); };
    server.on('error', fail);
    server.on('exit', (code) => fail(new Error(`the server exited (${code}): ${seen}`)));
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (!m) return;
      clearTimeout(timer);
      server.removeAllListeners('exit');
      resolve({
        url: `http://127.0.0.1:${m[1]}/`,
        // Stopping twice (a test that takes the server away, then its clean-up) is fine.
        stop: () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();
          server.once('exit', done);
          server.kill();
        }),
      });
    });
    server.stderr.on('data', (c) => { if (process.env.TESSAVOY_SERVER_LOG) process.stderr.write(c); });   // one line per request
  });
}
