// The page in Debian's Chromium, against the desktop's pexolar-render: the
// pictures byte for byte, the readout's text, the files' parameters, errors,
// links, the slider, cancelling, other projections; and no console error
// anywhere.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { passEnded, startServer } from './browser.js';
import { nativeFile, nativePictureHash, nativeProjections, nativeReadout, scratch } from './native.js';
import { canvasHash, pngIsTheCanvas, sharedServerAndBrowser, withPage as withPageOf } from './page_helpers.js';

const shared = sharedServerAndBrowser();

// The text a click on "Copy link" gives: from the clipboard, or from the
// status where the browser refuses the clipboard.
async function copiedLink(page) {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Link'));
  const status = await page.textContent('#status');
  return status === 'Link copied.' ? page.evaluate(() => navigator.clipboard.readText()) : status.replace(/^Link: /, '');
}

async function withPage(address, body) {
  await withPageOf(shared.browser, address, body);
}

describe('the picture is the desktop\'s', () => {
  const cases = [
    { name: 'defaults', params: {} },
    { name: 'a link with elevation and a slanted family', params: { 'elevation-deg': 30, 'slant1-number': 2 } },
    { name: 'the plane behind the eye', params: { 'plane-distance': -50, 'elevation-deg': 120 } },
    { name: 'a dense grid, drawn on every core', params: { 'x-interval': 1, 'x-number': 400, 'move-y': 400, 'y-interval': 1, 'y-number': 400, 'move-x': 400, 'elevation-deg': 30 } },
    { name: 'both slanted families, steep', params: { 'slant1-number': 3, 'slant1-slope-num': 7, 'slant2-number': 2 } },
  ];
  for (const { name, params } of cases) {
    test(name, async () => {
      const query = new URLSearchParams(params).toString();
      await withPage(`${shared.server.address}${query ? `?${query}` : ''}`, async (page) => {
        assert.equal(await passEnded(page), 'done');
        assert.equal(await page.getAttribute('#picture', 'data-threads'), 'on');
        for (const [option, value] of Object.entries(params))
          assert.equal(await page.inputValue(`#field-${option}`), String(value));
        assert.equal(await canvasHash(page), nativePictureHash(params));
      });
    });
  }
});

test('typed parameters draw on Enter, and the address follows them', async () => {
  await withPage(shared.server.address, async (page) => {
    await passEnded(page);
    await page.fill('#field-elevation-deg', '45');
    await page.fill('#field-y-number', '4');
    await page.press('#field-y-number', 'Enter');
    await page.waitForFunction(() => location.search.includes('y-number=4'));
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 45, 'y-number': 4 }));
    assert.equal(new URL(page.url()).search, '?elevation-deg=45&y-number=4');
  });
});

test('dragging the slider redraws as it goes and ends on its picture', async () => {
  await withPage(shared.server.address, async (page) => {
    await passEnded(page);
    await page.evaluate(() => {
      window.passes = 0;
      // A pass ends where the state leaves "running" (the next may start in the same task).
      new MutationObserver((records) => {
        for (const r of records) if (r.oldValue === 'running') window.passes++;
      }).observe(document.getElementById('picture'), { attributeFilter: ['data-state'], attributeOldValue: true });
    });
    const box = await page.locator('#elevation-slider').boundingBox();
    await page.mouse.move(box.x + 2, box.y + box.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 20; i++) await page.mouse.move(box.x + 2 + (box.width * 0.6 * i) / 20, box.y + box.height / 2);
    await page.mouse.up();
    assert.equal(await passEnded(page), 'done');
    const elevation = await page.inputValue('#field-elevation-deg');
    assert.equal(elevation, await page.inputValue('#elevation-slider'));
    assert.ok(Number(elevation) > 30 && Number(elevation) < 70, elevation);
    assert.ok((await page.evaluate(() => window.passes)) >= 3, 'several passes while dragging');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': elevation }));
  });
});

test('a bad field shows the program\'s message and why, and marks the field', async () => {
  await withPage(`${shared.server.address}?elevation-deg=1.5`, async (page) => {
    assert.equal(await passEnded(page), 'error');
    const message = await page.textContent('#message');
    assert.ok(message.startsWith("'1.5' は数値ではありません."), message);
    assert.match(message, /elevation-deg must hold a whole number: .* hexadecimal after \$, x or 0x\./);
    assert.equal(await page.getAttribute('#field-elevation-deg', 'aria-invalid'), 'true');
    assert.match(await page.textContent('#description'), /Only the circles are drawn/);
  });
});

describe('a zero slope denominator marks that family\'s denominator field, as the window focuses it', () => {
  const cases = [
    { family: 'slant1', params: { 'slant1-number': 2, 'slant1-slope-den': 0 } },
    { family: 'slant2', params: { 'slant1-number': 1, 'slant2-number': 3, 'slant2-slope-den': 0 } },
  ];
  for (const { family, params } of cases) {
    test(family, async () => {
      await withPage(`${shared.server.address}?${new URLSearchParams(params)}`, async (page) => {
        assert.equal(await passEnded(page), 'error');
        assert.match(await page.textContent('#message'), /^0 による浮動小数点数除算/);
        const marked = await page.$$eval('#fields input[aria-invalid=true]', (inputs) => inputs.map((i) => i.name));
        assert.deepEqual(marked, [`${family}-slope-den`]);
      });
    });
  }
});

test('the readout says what pexolar-render --at says', async () => {
  const params = { 'elevation-deg': 30 };
  await withPage(`${shared.server.address}?${new URLSearchParams(params)}`, async (page) => {
    await passEnded(page);
    const box = await page.locator('#picture').boundingBox();
    for (const [column, row] of [[250, 250], [300, 180], [10, 10]]) {
      await page.mouse.move(box.x + ((column + 0.5) * box.width) / 500, box.y + ((row + 0.5) * box.height) / 500);
      await page.waitForFunction(() => !document.getElementById('readout').hidden);
      await page.waitForFunction((expected) => document.getElementById('readout').textContent === expected,
        nativeReadout(params, column, row));
    }
  });
});

test('PNG and SVG downloads carry the parameters that pexolar-render reads back', async () => {
  const params = { 'elevation-deg': 20, 'slant2-number': 1, 'move-x': 150 };
  await withPage(`${shared.server.address}?${new URLSearchParams(params)}`, async (page) => {
    await passEnded(page);
    const expected = nativePictureHash(params);
    for (const format of ['png', 'svg']) {
      const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#download-${format}`)]);
      const file = join(scratch, `page.${format}`);
      await download.saveAs(file);
      assert.equal(nativePictureHash({}, file), expected, format);
    }
    // The PNG's own pixels are the canvas's.
    const file = join(scratch, 'page.png');
    assert.ok(await pngIsTheCanvas(page, file), 'PNG pixels');
  });
});

test('a long pass can be cancelled, and the page draws again after it', async () => {
  const endless = { 'x-number': 2147483647, 'move-y': 1000, 'x-interval': 1234567891 };
  await withPage(`${shared.server.address}?${new URLSearchParams(endless)}`, async (page) => {
    await page.waitForSelector('#cancel:not([hidden])');
    assert.equal(await page.getAttribute('#picture', 'data-state'), 'running');
    await page.click('#cancel');
    await page.waitForFunction(() => document.getElementById('picture').dataset.state === 'cancelled');
    await page.click('#reset');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({}));
  });
});

test('lessons and overlays draw, and the link button gives the address', async () => {
  await withPage(shared.server.address, async (page) => {
    await passEnded(page);
    await page.selectOption('#lesson', 'tiled-floor');
    await page.waitForFunction(() => location.search.includes('elevation-deg=30'));
    assert.equal(await passEnded(page), 'done');
    assert.match(await page.textContent('#lesson-caption'), /tiled floor/);
    await page.check('input[name=overlay][value="1"]');
    await page.waitForFunction(() => {
      const data = document.getElementById('overlay').getContext('2d').getImageData(0, 0, 500, 500).data;
      return data.some((v, i) => i % 4 === 3 && v > 0);
    });
    assert.match(await copiedLink(page), /[?&]elevation-deg=30(&|$)/);
  });
});

test('served without the isolation headers, as a plain static host would', async () => {
  const plain = await startServer({ plain: true });
  try {
    await withPage(plain.address, async (page) => {
      assert.equal(await passEnded(page), 'done');
      assert.equal(await page.evaluate(() => crossOriginIsolated), false);
      assert.equal(await page.getAttribute('#picture', 'data-threads'), 'off');
      assert.equal(await canvasHash(page), nativePictureHash({}));
    });
  } finally {
    plain.stop();
  }
});

describe('another projection is what pexolar-render --projection draws', () => {
  const params = { 'elevation-deg': 30, 'slant1-number': 5, 'y-number': 4 };
  const gnomonic = { ...params, projection: 'gnomonic' };

  test('gnomonic: the picture, its overlays, the readout and the description', async () => {
    await withPage(`${shared.server.address}?${new URLSearchParams(params)}`, async (page) => {
      assert.equal(await passEnded(page), 'done');
      const offered = await page.$$eval('#projection option', (options) => options.map((o) => o.value));
      assert.deepEqual(offered, nativeProjections());
      assert.equal(await page.inputValue('#projection'), 'equidistant');
      // The overlays asked for before the choice come with the new pass.
      for (const part of ['1', '2', '4']) await page.check(`input[name=overlay][value="${part}"]`);
      await page.selectOption('#projection', 'gnomonic');
      await page.waitForFunction(() => location.search.endsWith('&projection=gnomonic'));
      assert.equal(await passEnded(page), 'done');
      const picture = await canvasHash(page);
      assert.equal(picture, nativePictureHash(gnomonic));
      assert.notEqual(picture, nativePictureHash(params), 'the projection changed the picture');
      assert.equal(await canvasHash(page, { withOverlay: true }),
        nativePictureHash({ ...gnomonic, overlay: 'horizon,vanishing-points,lines' }));
      assert.match(await page.textContent('#description'), /^Elevation 30 degrees, distance 50\. In the gnomonic projection\. /);
      const box = await page.locator('#picture').boundingBox();
      for (const [column, row] of [[250, 250], [250, 118], [10, 10]]) {
        await page.mouse.move(box.x + ((column + 0.5) * box.width) / 500, box.y + ((row + 0.5) * box.height) / 500);
        await page.waitForFunction((expected) => {
          const readout = document.getElementById('readout');
          return !readout.hidden && readout.textContent === expected;
        }, nativeReadout(gnomonic, column, row));
      }
    });
  });

  test('gnomonic: the SVG is pexolar-render\'s, the PNG holds the canvas and the parameters', async () => {
    await withPage(`${shared.server.address}?${new URLSearchParams(gnomonic)}`, async (page) => {
      assert.equal(await passEnded(page), 'done');
      const svg = join(scratch, 'gnomonic.svg');
      const [svgDownload] = await Promise.all([page.waitForEvent('download'), page.click('#download-svg')]);
      await svgDownload.saveAs(svg);
      assert.ok(readFileSync(svg).equals(nativeFile(gnomonic, 'svg')), 'SVG bytes');
      const png = join(scratch, 'gnomonic.png');
      const [pngDownload] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
      await pngDownload.saveAs(png);
      // As the command line's files, it records the parameters and not the
      // projection: read back, they draw this picture in the projection given.
      assert.equal(nativePictureHash({ projection: 'gnomonic' }, png), nativePictureHash(gnomonic));
      assert.equal(nativePictureHash({}, png), nativePictureHash(params));
      assert.ok(await pngIsTheCanvas(page, png), 'PNG pixels');
    });
  });

  test('the link carries the projection only when it is not the default, and restores it', async () => {
    await withPage(`${shared.server.address}?elevation-deg=30&projection=equal-area`, async (page) => {
      assert.equal(await passEnded(page), 'done');
      assert.equal(await page.inputValue('#projection'), 'equal-area');
      assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30, projection: 'equal-area' }));
      assert.equal(new URL(await copiedLink(page)).search, '?elevation-deg=30&projection=equal-area');
      await page.selectOption('#projection', 'equidistant');
      await page.waitForFunction(() => location.search === '?elevation-deg=30');
      assert.equal(await passEnded(page), 'done');
      assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30 }));
      assert.equal(new URL(await copiedLink(page)).search, '?elevation-deg=30');
      assert.doesNotMatch(await page.textContent('#description'), /projection/);
    });
    // A name the page does not offer: the default picture, and the page says so.
    await withPage(`${shared.server.address}?projection=mercator`, async (page) => {
      assert.equal(await passEnded(page), 'done');
      assert.equal(await page.inputValue('#projection'), 'equidistant');
      assert.match(await page.textContent('#status'), /^Not a projection: 'mercator' is not one of equidistant, /);
      assert.equal(await canvasHash(page), nativePictureHash({}));
    });
  });
});
