import { startServer } from './support/server.mjs';
import { copySite, restamp } from './support/app.mjs';
import { appendFileSync, readFileSync, writeFileSync } from 'node:fs';
import { launch } from './support/browser.mjs';
const variant = process.argv[2];
const site = copySite();
if (variant === 'nofetch') {
  const t = readFileSync(site.dir + '/sw.js', 'utf8');
  writeFileSync(site.dir + '/sw.js', t.replace("self.addEventListener('fetch'", "self.addEventListener('nofetch'"));
}
if (variant === 'nomanifest') { const t = readFileSync(site.dir + '/index.html', 'utf8'); writeFileSync(site.dir + '/index.html', t.replace('<link rel="manifest" href="manifest.webmanifest">', '')); }
const own = await startServer(site.dir);
const browser = await launch();
const context = await browser.newContext();
let page = await context.newPage();
if (variant === 'late') { await page.goto(own.url); await page.waitForFunction(() => navigator.serviceWorker.controller); await page.waitForTimeout(5000); }
if (variant === 'noaudio') await page.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
if (variant === 'nohistory') await page.addInitScript(() => { history.pushState = () => {}; });
if (variant === 'noraf') await page.addInitScript(() => { let n = 0; const raf = window.requestAnimationFrame; window.requestAnimationFrame = (f) => (++n > 300 ? 0 : raf(f)); });
await page.goto(own.url);
await page.waitForFunction(() => navigator.serviceWorker.controller);
if (variant === 'away') { await page.goto(own.url + 'fonts/DejaVu-LICENSE.txt'); }
appendFileSync(site.dir + '/tessavoy.js', '\n//x\n');
restamp(site.dir);
if (variant === 'nofetch') {
  const t = readFileSync(site.dir + '/sw.js', 'utf8');
  writeFileSync(site.dir + '/sw.js', t.replace("self.addEventListener('fetch'", "self.addEventListener('nofetch'"));
}
console.log(variant, await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => Promise.race([r.update().then(() => 'ok', e => 'fail ' + e), new Promise(ok => setTimeout(() => ok('pending'), 4000))]))));
await browser.close(); await own.stop(); site.remove();
