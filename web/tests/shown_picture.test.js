// The readout, the overlays and the downloads answer for the picture on
// screen: after a cancelled pass they are still the last drawn picture's,
// and before any picture the downloads are off and say why.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { passEnded } from './browser.js';
import { nativePictureHash, nativeReadout } from './native.js';
import { canvasHash, downloaded, pngIsTheCanvas, sharedServerAndBrowser, withPage } from './page_helpers.js';

const shared = sharedServerAndBrowser();

// Texts whose pass runs far longer than any test waits.
const heavy = { 'x-interval': 1000000007, 'x-number': 100000000, 'move-y': 10 };

async function typeTexts(page, texts) {
  for (const [option, value] of Object.entries(texts)) await page.fill(`#field-${option}`, String(value));
  await page.press('#field-x-number', 'Enter');
}

async function downloadsOff(page) {
  return page.$$eval('#download-png, #download-svg', (buttons) => buttons.every((b) => b.disabled && b.title !== ''));
}

test('after a cancelled pass, downloads, readout and overlays are the picture\'s on screen', async () => {
  const params = { 'elevation-deg': 30, 'slant1-number': 2 };
  await withPage(shared.browser, `${shared.server.address}?${new URLSearchParams(params)}`, async (page) => {
    assert.equal(await passEnded(page), 'done');
    const picture = nativePictureHash(params);
    await typeTexts(page, heavy);
    await page.waitForSelector('#cancel:not([hidden])');
    assert.ok(await downloadsOff(page), 'no download while a pass runs');
    assert.match(await page.textContent('#download-note'), /pass is running/);
    await page.click('#cancel');
    await page.waitForFunction(() => document.getElementById('picture').dataset.state === 'cancelled');
    assert.match(await page.textContent('#status'), /still those of the last pass drawn/);
    assert.equal(await canvasHash(page), picture);

    const png = await downloaded(page, 'png');
    assert.equal(nativePictureHash({}, png), picture, 'PNG parameters');
    assert.ok(await pngIsTheCanvas(page, png), 'PNG pixels');
    assert.equal(nativePictureHash({}, await downloaded(page, 'svg')), picture, 'SVG parameters');

    const box = await page.locator('#picture').boundingBox();
    await page.mouse.move(box.x + (300.5 * box.width) / 500, box.y + (180.5 * box.height) / 500);
    await page.waitForFunction((expected) => {
      const readout = document.getElementById('readout');
      return !readout.hidden && readout.textContent === expected;
    }, nativeReadout(params, 300, 180));

    await page.check('input[name=overlay][value="1"]');
    const withHorizon = nativePictureHash({ ...params, overlay: 'horizon' });
    await page.waitForFunction(() => {
      const data = document.getElementById('overlay').getContext('2d').getImageData(0, 0, 500, 500).data;
      return data.some((v, i) => i % 4 === 3 && v > 0);
    });
    assert.equal(await canvasHash(page, { withOverlay: true }), withHorizon);
  });
});

test('before the first picture the downloads are off and say why, and the first picture turns them on', async () => {
  await withPage(shared.browser, `${shared.server.address}?${new URLSearchParams(heavy)}`, async (page) => {
    await page.waitForSelector('#cancel:not([hidden])');
    assert.ok(await downloadsOff(page));
    await page.click('#cancel');
    await page.waitForFunction(() => document.getElementById('picture').dataset.state === 'cancelled');
    assert.ok(await downloadsOff(page), 'a cancelled first pass leaves nothing to download');
    assert.match(await page.textContent('#download-note'), /^Nothing is drawn yet/);
    await page.click('#reset');
    assert.equal(await passEnded(page), 'done');
    await page.waitForSelector('#download-note[hidden]', { state: 'attached' });
    assert.equal(nativePictureHash({}, await downloaded(page, 'svg')), nativePictureHash({}));
  });
});
