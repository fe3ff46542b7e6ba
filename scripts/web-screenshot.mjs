// Takes the README's screenshots of the page in headless Chromium (after make web):
//   node scripts/web-screenshot.mjs [docs/web-page.png]                 a 1366 × 768 laptop, the readout under the mouse
//   node scripts/web-screenshot.mjs --phone [docs/web-page-phone.png]   a 390 × 844 phone, the readout of a tap
//   node scripts/web-screenshot.mjs --room [docs/web-page-room.png]     a laptop, the corridor chosen as the scene
import { openPage, passEnded, startBrowser, startServer } from '../web/tests/browser.js';

const phone = process.argv.includes('--phone');
const room = process.argv.includes('--room');
const out = process.argv.slice(2).find((arg) => !arg.startsWith('--'))
  ?? (phone ? 'docs/web-page-phone.png' : room ? 'docs/web-page-room.png' : 'docs/web-page.png');
const screen = phone ? { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }
  : { viewport: { width: 1366, height: 768 } };
const server = await startServer();
const browser = await startBrowser();
const { page } = await openPage(browser, `${server.address}${room ? '' : '?elevation-deg=30&slant1-number=2'}`, screen);
await passEnded(page);
if (room) {
  // The Room group's scene in view beside the picture, and the lesson's overlays.
  await page.selectOption('#scene', 'corridor');
  await page.waitForFunction(() => location.search.includes('left-wall-distance'));
  await passEnded(page);
  await page.waitForFunction(() => document.getElementById('overlay').dataset.labels !== undefined); // its labels drawn
  await page.screenshot({ path: out });
  await browser.close();
  server.stop();
  process.exit(0);
}
await page.check('input[name=overlay][value="1"]');
await page.check('input[name=overlay][value="2"]');
await page.evaluate(() => scrollTo(0, 0)); // a phone scrolled down to the boxes
const box = await page.locator('#picture').boundingBox();
if (phone) await page.touchscreen.tap(box.x + (330 / 500) * box.width, box.y + (200 / 500) * box.height);
else await page.mouse.move(box.x + 330, box.y + 200);
await page.waitForSelector('#readout:not([hidden])');
await page.screenshot({ path: out });
await browser.close();
server.stop();
