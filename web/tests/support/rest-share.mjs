// Prints the main thread's busy share of a settled board at rest, as JSON, for tools/figures:
//   node web/tests/support/rest-share.mjs [SECONDS]
import { startServer } from './server.mjs';
import { launch, phonePage, settledBoard, mainThreadShare } from './browser.mjs';

const seconds = Number(process.argv[2] ?? 5);
const server = await startServer();
const browser = await launch();
try {
  const { page } = await phonePage(browser, 390, 844);
  await settledBoard(page, `${server.url}?seed=1`);
  const share = await mainThreadShare(page, seconds * 1000);
  console.log(JSON.stringify({ share, seconds }));
} finally {
  await browser.close();
  await server.stop();
}
