// The gaze turned on the page: the View fields and the link's yaw-deg and
// roll-deg against pexolar-render's --yaw-deg and --roll-deg, picture and
// files, overlays and readout; bad values refused; Shift with a mouse drag
// and two fingers swiped sideways turning the yaw; a 360-pixel phone still
// without sideways scrolling.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { openPage, passEnded } from './browser.js';
import { nativeFile, nativePictureHash, nativeReadout } from './native.js';
import { canvasHash, downloaded, pngIsTheCanvas, sharedServerAndBrowser, withPage as withPageOf } from './page_helpers.js';

const shared = sharedServerAndBrowser();

const phone360 = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const laptop = { viewport: { width: 1366, height: 768 } };

async function withPage(query, body, screen = {}) {
  if (!Object.keys(screen).length) return withPageOf(shared.browser, `${shared.server.address}${query}`, body);
  const { page, errors, context } = await openPage(shared.browser, `${shared.server.address}${query}`, screen);
  try {
    await body(page);
    assert.deepEqual(errors, [], 'console errors');
  } finally {
    await context.close();
  }
}

const linkOf = (params) => `?${new URLSearchParams(params)}`;

// Points at a picture pixel and waits for the readout to say `text`.
async function readoutSays(page, column, row, text) {
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.move(box.x + ((column + 0.5) * box.width) / 500, box.y + ((row + 0.5) * box.height) / 500);
  await page.waitForFunction((expected) => {
    const readout = document.getElementById('readout');
    return !readout.hidden && readout.textContent === expected;
  }, text);
}

// Waits for the address's query to be `search` (the page follows a moment after a pass).
const addressIs = (page, search) => page.waitForFunction((expected) => location.search === expected, search);

describe('a turned gaze is what pexolar-render --yaw-deg and --roll-deg draw', () => {
  const cases = [
    { name: 'a yaw alone', params: { 'elevation-deg': 30, 'yaw-deg': 30 } },
    { name: 'a roll alone', params: { 'roll-deg': -15 } },
    { name: 'both, with a slanted family', params: { 'elevation-deg': 60, 'slant1-number': 2, 'yaw-deg': -45, 'roll-deg': 20 } },
    { name: 'turned far, the plane behind', params: { 'plane-distance': -50, 'elevation-deg': 30, 'yaw-deg': 150 } },
    { name: 'in the gnomonic projection', params: { 'elevation-deg': 45, 'yaw-deg': 20, 'roll-deg': 10, projection: 'gnomonic' } },
  ];
  for (const { name, params } of cases) {
    test(name, async () => {
      await withPage(linkOf(params), async (page) => {
        assert.equal(await passEnded(page), 'done');
        assert.equal(await page.inputValue('#yaw'), String(params['yaw-deg'] ?? 0));
        assert.equal(await page.inputValue('#roll'), String(params['roll-deg'] ?? 0));
        const picture = await canvasHash(page);
        assert.equal(picture, nativePictureHash(params));
        const { 'yaw-deg': yaw, 'roll-deg': roll, ...straight } = params;
        assert.notEqual(picture, nativePictureHash(straight), 'the turn changed the picture');
        assert.match(await page.textContent('#description'),
          new RegExp(`The gaze is turned by a yaw of ${yaw ?? 0} degrees and a roll of ${roll ?? 0} degrees\\.$`));
      });
    });
  }
});

test('the View fields draw as they change, and the link carries the turn only when it is not 0', async () => {
  await withPage('?elevation-deg=30', async (page) => {
    assert.equal(await passEnded(page), 'done');
    await page.fill('#yaw', '25');
    await page.press('#yaw', 'Enter');
    await addressIs(page, '?elevation-deg=30&yaw-deg=25');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30, 'yaw-deg': 25 }));
    // A step of the arrows draws at once.
    await page.focus('#roll');
    await page.keyboard.press('ArrowDown');
    await addressIs(page, '?elevation-deg=30&yaw-deg=25&roll-deg=-1');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30, 'yaw-deg': 25, 'roll-deg': -1 }));
    // Back to 0: out of the link, and the program's own picture.
    await page.fill('#yaw', '0');
    await page.fill('#roll', '0');
    await page.press('#roll', 'Enter');
    await addressIs(page, '?elevation-deg=30');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30 }));
    // Reset to defaults puts the gaze straight ahead, as the window's does,
    // and keeps the projection.
    await page.fill('#yaw', '-10');
    await page.press('#yaw', 'Enter');
    await page.selectOption('#projection', 'gnomonic');
    await addressIs(page, '?elevation-deg=30&projection=gnomonic&yaw-deg=-10');
    await passEnded(page);
    await page.click('#reset');
    await addressIs(page, '?projection=gnomonic');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.inputValue('#yaw'), '0');
    assert.equal(await canvasHash(page), nativePictureHash({ projection: 'gnomonic' }));
  });
});

test('a yaw or roll typed that is not a whole number is refused, the picture kept', async () => {
  await withPage('?yaw-deg=30', async (page) => {
    assert.equal(await passEnded(page), 'done');
    const before = await canvasHash(page);
    for (const [field, text, message] of [['#roll', '1.5', 'Roll must be a whole number of degrees.'],
      ['#yaw', '3e10', 'Yaw must be a whole number of degrees.']]) {
      await page.fill(field, text);
      await page.press(field, 'Enter');
      await page.waitForFunction((expected) => document.getElementById('message').textContent === expected, message);
      assert.equal(await page.getAttribute(field, 'aria-invalid'), 'true');
      assert.equal(await page.textContent('#status'), 'Not drawn: the picture is still the last one drawn.');
      assert.equal(await canvasHash(page), before);
      assert.equal(new URL(page.url()).search, '?yaw-deg=30');
      // Put back, and drawn before the next field is left (leaving one draws too).
      await page.fill(field, field === '#yaw' ? '30' : '0');
      await page.press(field, 'Enter');
      await page.locator(field).blur();
      assert.equal(await passEnded(page), 'done');
      assert.equal(await canvasHash(page), before);
    }
    assert.equal(await page.isVisible('#message'), false);
    assert.equal(await page.getAttribute('#yaw', 'aria-invalid'), null);
  });
});

describe('a link\'s yaw-deg and roll-deg are read as pexolar-render reads them, a bad one not taken', () => {
  const cases = [
    { name: 'not a number', query: '?yaw-deg=abc&elevation-deg=30', yaw: '0', roll: '0', drawn: { 'elevation-deg': 30 },
      note: /Not taken from the link: The value of yaw-deg, 'abc', is not a whole number of degrees\./ },
    { name: 'a fraction', query: '?roll-deg=1.5&yaw-deg=10', yaw: '10', roll: '0', drawn: { 'yaw-deg': 10 },
      note: /Not taken from the link: The value of roll-deg, '1\.5', is not a whole number of degrees\./ },
    { name: 'hexadecimal, as a field takes it', query: '?yaw-deg=%2410&roll-deg=-5', yaw: '16', roll: '-5',
      drawn: { 'yaw-deg': 16, 'roll-deg': -5 } },
    { name: 'far too long', query: `?yaw-deg=${'1'.repeat(2000)}`, yaw: '0', roll: '0', drawn: {},
      note: /Not taken from the link: The value of yaw-deg is too long \(2000 characters in the link; at most 256 bytes\)\./ },
  ];
  for (const { name, query, yaw, roll, drawn, note } of cases) {
    test(name, async () => {
      await withPage(query, async (page) => {
        assert.equal(await passEnded(page), 'done');
        assert.equal(await page.inputValue('#yaw'), yaw);
        assert.equal(await page.inputValue('#roll'), roll);
        assert.equal(await canvasHash(page), nativePictureHash(drawn));
        if (note) assert.match(await page.textContent('#message'), note);
        else assert.equal(await page.isVisible('#message'), false);
      });
    });
  }

  test('named twice, the whole link is refused', async () => {
    await withPage('?yaw-deg=10&elevation-deg=30&yaw-deg=20', async (page) => {
      assert.equal(await passEnded(page), 'done');
      assert.match(await page.textContent('#status'), /^The link is refused: "yaw-deg" is given twice\./);
      assert.equal(await page.inputValue('#yaw'), '0');
      assert.equal(await canvasHash(page), nativePictureHash({}));
    });
  });
});

test('the overlays and the readout follow the turn, as pexolar-render --overlay and --at draw and say', async () => {
  const straight = { 'elevation-deg': 30, 'slant1-number': 2 };
  const params = { ...straight, 'yaw-deg': 20, 'roll-deg': 10 };
  await withPage(linkOf(params), async (page) => {
    assert.equal(await passEnded(page), 'done');
    for (const part of ['1', '2', '4']) await page.check(`input[name=overlay][value="${part}"]`);
    // A pass asked for now brings the overlays asked for with it.
    await page.click('#draw');
    assert.equal(await passEnded(page), 'done');
    const expected = nativePictureHash({ ...params, overlay: 'horizon,vanishing-points,lines' });
    assert.equal(await canvasHash(page, { withOverlay: true }), expected);
    assert.notEqual(expected, nativePictureHash({ ...straight, overlay: 'horizon,vanishing-points,lines' }));
    for (const [column, row] of [[250, 250], [300, 180], [120, 330]])
      await readoutSays(page, column, row, nativeReadout(params, column, row));
  });
});

test('a lesson straightens the gaze it speaks of', async () => {
  await withPage('?yaw-deg=40&roll-deg=5', async (page) => {
    assert.equal(await passEnded(page), 'done');
    await page.selectOption('#lesson', 'tiled-floor');
    await page.waitForFunction(() => location.search.includes('elevation-deg=30')
      && !/yaw|roll/.test(location.search));
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.inputValue('#yaw'), '0');
    assert.equal(await page.inputValue('#roll'), '0');
  });
});

test('the downloads follow the turn: the SVG is pexolar-render\'s, the PNG holds the canvas and the turn', async () => {
  const params = { 'elevation-deg': 30, 'yaw-deg': 35, 'roll-deg': -10, 'slant2-number': 1 };
  await withPage(linkOf(params), async (page) => {
    assert.equal(await passEnded(page), 'done');
    const svg = await downloaded(page, 'svg');
    assert.ok(readFileSync(svg).equals(nativeFile(params, 'svg')), 'SVG bytes');
    const png = await downloaded(page, 'png');
    assert.ok(await pngIsTheCanvas(page, png), 'PNG pixels');
    // The file's parameters and turn, read back, draw this picture.
    assert.equal(nativePictureHash({}, png), nativePictureHash(params));
  });
});

test('a cancelled pass leaves the turned picture answering for itself', async () => {
  await withPage('?yaw-deg=15', async (page) => {
    assert.equal(await passEnded(page), 'done');
    const before = await canvasHash(page);
    await page.fill('#field-x-number', '2147483647');
    await page.fill('#field-move-y', '1000');
    await page.fill('#field-x-interval', '1234567891');
    await page.press('#field-x-interval', 'Enter');
    await page.waitForSelector('#cancel:not([hidden])');
    await page.click('#cancel');
    await page.waitForFunction(() => document.getElementById('picture').dataset.state === 'cancelled');
    assert.equal(await canvasHash(page), before);
    // The new worker took the picture back with its turn.
    await readoutSays(page, 100, 100, nativeReadout({ 'yaw-deg': 15 }, 100, 100));
    const png = await downloaded(page, 'png');
    assert.ok(await pngIsTheCanvas(page, png), 'the download is the picture on screen');
  });
});

test('on a laptop, Shift with a mouse drag across the picture turns the yaw; without Shift, the elevation', async () => {
  await withPage('?elevation-deg=30', async (page) => {
    assert.equal(await passEnded(page), 'done');
    const box = await page.locator('#picture').boundingBox();
    const y = box.y + box.height / 2;
    const drag = async (from, fraction) => {
      await page.mouse.move(box.x + from * box.width, y);
      await page.mouse.down();
      for (let i = 1; i <= 20; i++) await page.mouse.move(box.x + (from + (fraction * i) / 20) * box.width, y);
      await page.mouse.up();
    };
    await page.keyboard.down('Shift');
    await drag(0.8, -0.5); // to the left: the gaze turns left
    await page.keyboard.up('Shift');
    await page.waitForFunction(() => document.getElementById('yaw').value === '-45');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.inputValue('#field-elevation-deg'), '30', 'the elevation stays');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30, 'yaw-deg': -45 }));
    await addressIs(page, '?elevation-deg=30&yaw-deg=-45');
    await drag(0.1, 0.2);
    await page.waitForFunction(() => document.getElementById('elevation-slider').value === '48');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.inputValue('#yaw'), '-45', 'the yaw stays');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 48, 'yaw-deg': -45 }));
  }, laptop);
});

test('a Shift drag past a half turn goes round to -180, as the window\'s yaw does', async () => {
  await withPage('?yaw-deg=170', async (page) => {
    assert.equal(await passEnded(page), 'done');
    const box = await page.locator('#picture').boundingBox();
    const y = box.y + box.height / 2;
    await page.keyboard.down('Shift');
    await page.mouse.move(box.x + 0.2 * box.width, y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(box.x + (0.2 + (0.2 * i) / 10) * box.width, y);
    await page.mouse.up();
    await page.keyboard.up('Shift');
    await page.waitForFunction(() => document.getElementById('yaw').value === '-172');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'yaw-deg': -172 }));
  }, laptop);
});

describe('on a 360-pixel phone', () => {
  // Touches as the screen delivers them, two fingers at once.
  async function fingers(page) {
    const cdp = await page.context().newCDPSession(page);
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const pair = ({ x, y }, apart) => [{ x: x - apart / 2, y, id: 1 }, { x: x + apart / 2, y, id: 2 }];
    return {
      down: (at, apart) => send('touchStart', pair(at, apart)),
      move: (at, apart) => send('touchMove', pair(at, apart)),
      up: () => send('touchEnd', []),
    };
  }
  const scrolledAndZoomed = (page) => page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);

  test('two fingers swiped sideways turn the yaw, and the page neither scrolls nor zooms', async () => {
    await withPage('?elevation-deg=30', async (page) => {
      assert.equal(await passEnded(page), 'done');
      await page.evaluate(() => scrollTo(0, 40));
      const box = await page.locator('#picture').boundingBox();
      const touch = await fingers(page);
      const start = { x: box.x + box.width * 0.3, y: box.y + box.height / 2 };
      const before = await scrolledAndZoomed(page);
      await touch.down(start, 80);
      for (let i = 1; i <= 24; i++) await touch.move({ x: start.x + (box.width * 0.4 * i) / 24, y: start.y + i / 2 }, 80);
      await touch.up();
      await page.waitForFunction(() => document.getElementById('yaw').value === '36');
      assert.equal(await passEnded(page), 'done');
      assert.deepEqual(await scrolledAndZoomed(page), before, 'the page did not move');
      assert.equal(await page.inputValue('#field-elevation-deg'), '30', 'the elevation stays');
      assert.equal(await page.isVisible('#readout'), false, 'a swipe reads nothing');
      assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30, 'yaw-deg': 36 }));
    }, phone360);
  });

  test('two fingers that spread are the browser\'s pinch, and turn nothing', async () => {
    await withPage('', async (page) => {
      assert.equal(await passEnded(page), 'done');
      const box = await page.locator('#picture').boundingBox();
      const touch = await fingers(page);
      const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      await touch.down(centre, 40);
      for (let i = 1; i <= 16; i++) await touch.move({ x: centre.x + i, y: centre.y }, 40 + i * 10);
      await touch.up();
      assert.equal(await page.inputValue('#yaw'), '0');
      assert.equal(await page.getAttribute('#picture', 'data-state'), 'done');
    }, phone360);
  });

  test('the View group fits without sideways scrolling', async () => {
    await withPage('?yaw-deg=-120&roll-deg=-2147483648', async (page) => {
      assert.equal(await passEnded(page), 'done');
      const { scrollWidth } = await page.evaluate(() => ({ scrollWidth: document.scrollingElement.scrollWidth }));
      assert.equal(scrollWidth, phone360.viewport.width);
      for (const selector of ['#yaw', '#roll', '#turn-help']) {
        const { x, width } = await page.locator(selector).boundingBox();
        assert.ok(x >= 0 && x + width <= phone360.viewport.width, `${selector} inside the screen`);
      }
    }, phone360);
  });
});
