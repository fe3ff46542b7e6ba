// Takes the README's screenshot of the page in headless Chromium:
//   node scripts/web-screenshot.mjs [docs/web-page.png]   (after make web)
import { openPage, passEnded, startBrowser, startServer } from '../web/tests/browser.js';

const out = process.argv[2] ?? 'docs/web-page.png';
const server = await startServer();
const browser = await startBrowser();
const { page } = await openPage(browser, `${server.address}?elevation-deg=30&slant1-number=2`);
await passEnded(page);
await page.check('input[name=overlay][value="1"]');
await page.check('input[name=overlay][value="2"]');
const box = await page.locator('#picture').boundingBox();
await page.mouse.move(box.x + 330, box.y + 200);
await page.waitForSelector('#readout:not([hidden])');
await page.screenshot({ path: out });
await browser.close();
server.stop();
