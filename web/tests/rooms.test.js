// Rooms on the page: a link's faces against pexolar-render's face options,
// picture and files; the link written with each face's seven numbers as
// parameter files name them; bad values refused; the Room group's scene,
// boxes and distances; room lessons setting the faces and plain ones
// clearing them; a drag turning a room; a phone still without sideways
// scrolling.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { openPage, passEnded, renderProgram } from './browser.js';
import { nativeFile, nativePictureHash, nativeReadout, scratch } from './native.js';
import { canvasHash, downloaded, pngIsTheCanvas, sharedServerAndBrowser, withPage as withPageOf } from './page_helpers.js';

const shared = sharedServerAndBrowser();

const laptop = { viewport: { width: 1366, height: 768 } };
const phone360 = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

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
const faces = ['ceiling', 'left-wall', 'right-wall', 'front-wall', 'back-wall'];
const faceOf = (name) => faces.find((face) => name.startsWith(`${face}-`));

// The faces' entries of the parameter file pexolar-render writes for the
// options, in its order: [[name, value], ...].
function nativeFaceEntries(params) {
  const file = join(scratch, `room-${Math.random().toString(36).slice(2)}.txt`);
  execFileSync(renderProgram, [...Object.entries(params).map(([n, v]) => `--${n}=${v}`), '--write-params', file],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  return readFileSync(file, 'utf8').split('\n').map((line) => /^([a-z-]+) = (.*)$/.exec(line))
    .filter((m) => m && faceOf(m[1])).map((m) => [m[1], m[2]]);
}

// The page's address once it holds the faces of `faceCount` faces (the page
// follows a pass a moment after it ends).
async function linkWithFaces(page, faceCount) {
  await page.waitForFunction(({ keys, count }) => [...new URLSearchParams(location.search).keys()]
    .filter((name) => keys.some((key) => name.startsWith(`${key}-`))).length === 7 * count, { keys: faces, count: faceCount });
  return new URL(page.url()).search;
}

const addressIs = (page, search) => page.waitForFunction((expected) => location.search === expected, search);

// What the Room group shows: {face: distance} for the faces checked.
async function checkedFaces(page) {
  return page.evaluate((keys) => Object.fromEntries(keys.filter((key) => document.getElementById(`face-${key}`).checked)
    .map((key) => [key, document.getElementById(`face-${key}-distance`).value])), faces);
}

// A PNG file's text entries, [[key, text], ...] in order (tEXt and iTXt).
function pngTexts(bytes) {
  const entries = [];
  for (let at = 8; at < bytes.length; at += 12 + bytes.readUInt32BE(at)) {
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + bytes.readUInt32BE(at));
    const key = data.subarray(0, data.indexOf(0)).toString('latin1');
    if (type === 'tEXt') entries.push([key, data.subarray(key.length + 1).toString('latin1')]);
    if (type === 'iTXt') entries.push([key, data.subarray(key.length + 5).toString('utf8')]);
  }
  return entries;
}

// The options of a link: what pexolar-render takes for the same picture.
const paramsOf = (search) => Object.fromEntries(new URLSearchParams(search));

describe('a link with faces draws the room pexolar-render draws, and the page writes it back as files name it', () => {
  const cases = [
    { name: 'two walls', params: { 'elevation-deg': 30, 'left-wall-distance': 20, 'right-wall-distance': 25 } },
    { name: 'a ceiling of its own lines, the gaze turned',
      params: { 'elevation-deg': 60, 'ceiling-distance': 30, 'ceiling-x-number': 3, 'ceiling-move-x': 40, 'yaw-deg': 30 } },
    { name: 'every face, in the gnomonic projection',
      params: { 'elevation-deg': 45, 'plane-distance': 30, 'ceiling-distance': 30, 'left-wall-distance': 40,
        'right-wall-distance': 25, 'front-wall-distance': 60, 'back-wall-y-number': 3, projection: 'gnomonic' } },
    // Its walls meet the quad division the module mends (web/quad_division.cpp).
    { name: 'a closed room straight down with a yaw',
      params: { 'plane-distance': 20, 'yaw-deg': 30, 'ceiling-distance': 30, 'left-wall-distance': 40,
        'right-wall-distance': 25, 'front-wall-distance': 60, 'back-wall-distance': 35 } },
  ];
  for (const { name, params } of cases) {
    test(name, async () => {
      await withPage(linkOf(params), async (page) => {
        assert.equal(await passEnded(page), 'done');
        const named = [...new Set(Object.keys(params).map(faceOf).filter(Boolean))];
        assert.deepEqual(Object.keys(await checkedFaces(page)).sort(), named.sort());
        const picture = await canvasHash(page);
        assert.equal(picture, nativePictureHash(params));
        const plain = Object.fromEntries(Object.entries(params).filter(([n]) => !faceOf(n)));
        assert.notEqual(picture, nativePictureHash(plain), 'the room changed the picture');
        assert.match(await page.textContent('#description'), /Beside the floor, the room shows the .+\.$/);
        // The page's own link: the faces after everything else, seven numbers each, as a file writes them.
        const written = [...new URLSearchParams(await linkWithFaces(page, named.length))];
        assert.deepEqual(written.filter(([n]) => faceOf(n)), nativeFaceEntries(params));
        assert.deepEqual(written.filter(([n]) => !faceOf(n)), Object.entries(plain).map(([n, v]) => [n, String(v)]));
        assert.equal(written.findIndex(([n]) => faceOf(n)), written.length - 7 * named.length, 'the faces come last');
      });
    });
  }
});

describe('a bad face value in a link is not taken, with a message, and the rest is drawn', () => {
  const cases = [
    { name: 'not a number', query: '?left-wall-distance=abc&right-wall-distance=20&elevation-deg=30',
      shown: { 'left-wall': '50', 'right-wall': '20' },
      drawn: { 'left-wall-distance': 50, 'right-wall-distance': 20, 'elevation-deg': 30 },
      note: /^Not taken from the link: The value of left-wall-distance, 'abc', is not a whole number\.$/ },
    { name: 'a fraction, its face drawn with the default', query: '?ceiling-x-number=1.5&ceiling-distance=30',
      shown: { ceiling: '30' }, drawn: { 'ceiling-distance': 30 },
      note: /^Not taken from the link: The value of ceiling-x-number, '1\.5', is not a whole number\.$/ },
    { name: 'hexadecimal, as a file takes it', query: '?front-wall-distance=%2420&front-wall-move-x=0x10',
      shown: { 'front-wall': '32' }, drawn: { 'front-wall-distance': 32, 'front-wall-move-x': 16 } },
    { name: 'far too long', query: `?back-wall-distance=${'1'.repeat(2000)}&elevation-deg=20`,
      shown: { 'back-wall': '50' }, drawn: { 'back-wall-distance': 50, 'elevation-deg': 20 },
      note: /^Not taken from the link: The value of back-wall-distance is too long \(2000 characters in the link; at most 256 bytes\)\.$/ },
  ];
  for (const { name, query, shown, drawn, note } of cases) {
    test(name, async () => {
      await withPage(query, async (page) => {
        assert.equal(await passEnded(page), 'done');
        assert.deepEqual(await checkedFaces(page), shown);
        assert.equal(await canvasHash(page), nativePictureHash(drawn));
        if (note) assert.match(await page.textContent('#message'), note);
        else assert.equal(await page.isVisible('#message'), false);
      });
    });
  }

  test('a face number named twice refuses the whole link', async () => {
    await withPage('?left-wall-distance=10&elevation-deg=30&left-wall-distance=20', async (page) => {
      assert.equal(await passEnded(page), 'done');
      assert.match(await page.textContent('#status'), /^The link is refused: "left-wall-distance" is given twice\./);
      assert.deepEqual(await checkedFaces(page), {});
      assert.equal(await canvasHash(page), nativePictureHash({}));
    });
  });
});

test('the Room group\'s boxes and distances change the link and the picture; a bad distance draws nothing', async () => {
  await withPage('?elevation-deg=30', async (page) => {
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.inputValue('#scene'), '');
    assert.equal(await page.isDisabled('#face-ceiling-distance'), true, 'a face switched off has no distance to change');
    await page.check('#face-ceiling');
    await addressIs(page, '?elevation-deg=30&ceiling-distance=50&ceiling-x-interval=10&ceiling-x-number=10'
      + '&ceiling-move-y=100&ceiling-y-interval=10&ceiling-y-number=10&ceiling-move-x=100');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30, 'ceiling-distance': 50 }));
    assert.equal(await page.inputValue('#scene'), 'own');
    await page.fill('#face-ceiling-distance', '25');
    await page.press('#face-ceiling-distance', 'Enter');
    await page.check('#face-right-wall');
    await page.waitForFunction(() => location.search.includes('ceiling-distance=25') && location.search.includes('right-wall-'));
    assert.equal(await passEnded(page), 'done');
    const both = { 'elevation-deg': 30, 'ceiling-distance': 25, 'right-wall-distance': 50 };
    assert.equal(await canvasHash(page), nativePictureHash(both));
    assert.equal(await canvasHash(page), nativePictureHash(paramsOf(new URL(page.url()).search)), 'the link draws it');
    // A distance that is no whole number: refused, the picture and link kept.
    for (const text of ['2.5', '']) {
      await page.fill('#face-right-wall-distance', text);
      await page.press('#face-right-wall-distance', 'Enter');
      await page.waitForFunction(() => document.getElementById('message').textContent === 'Right wall distance must be a whole number.');
      assert.equal(await page.getAttribute('#face-right-wall-distance', 'aria-invalid'), 'true');
      assert.equal(await page.textContent('#status'), 'Not drawn: the picture is still the last one drawn.');
      assert.equal(await canvasHash(page), nativePictureHash(both));
    }
    await page.fill('#face-right-wall-distance', '40');
    await page.press('#face-right-wall-distance', 'Enter');
    await page.waitForFunction(() => location.search.includes('right-wall-distance=40'));
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.isVisible('#message'), false);
    // Both off: the floor alone again, the picture and link of today.
    await page.uncheck('#face-ceiling');
    await page.uncheck('#face-right-wall');
    await addressIs(page, '?elevation-deg=30');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30 }));
    assert.equal(await page.inputValue('#scene'), '');
    // Switched on again, a face keeps the distance it had.
    await page.check('#face-right-wall');
    await page.waitForFunction(() => location.search.includes('right-wall-distance=40'));
  });
});

test('a scene is a room lesson; the floor alone takes the faces away and keeps the fields', async () => {
  const rooms = execFileSync(renderProgram, ['--list-presets'], { encoding: 'utf8' }).trim().split('\n')
    .map((line) => line.split('  ')[0]).filter((name) => nativeFaceEntries({ preset: name }).length > 0);
  await withPage('', async (page) => {
    assert.equal(await passEnded(page), 'done');
    const offered = await page.$$eval('#scene option:not([hidden])', (options) => options.map((o) => o.value));
    assert.deepEqual(offered, ['', ...rooms], 'the floor alone, then the lessons whose files have walls');
    await page.selectOption('#scene', 'corridor');
    await page.waitForFunction(() => document.getElementById('lesson').value === 'corridor');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ preset: 'corridor' }));
    assert.equal(await page.inputValue('#field-plane-distance'), '20');
    assert.equal(await page.isVisible('#lesson-box'), true);
    await page.selectOption('#scene', '');
    await page.waitForFunction(() => !/wall|ceiling/.test(location.search));
    assert.equal(await passEnded(page), 'done');
    assert.deepEqual(await checkedFaces(page), {});
    assert.equal(await page.inputValue('#field-plane-distance'), '20', 'the fields stay');
    assert.equal(await canvasHash(page), nativePictureHash(paramsOf(new URL(page.url()).search)));
  });
});

test('a room lesson sets the faces, its turn and its scene; the plain lesson after it clears them', async () => {
  await withPage('?left-wall-distance=5', async (page) => {
    assert.equal(await passEnded(page), 'done');
    await page.selectOption('#lesson', 'room');
    await page.waitForFunction(() => document.getElementById('face-back-wall').checked);
    assert.equal(await passEnded(page), 'done');
    assert.deepEqual(await checkedFaces(page),
      { ceiling: '30', 'left-wall': '30', 'right-wall': '30', 'front-wall': '30', 'back-wall': '30' });
    assert.equal(await page.inputValue('#yaw'), '35');
    assert.equal(await page.inputValue('#scene'), 'room');
    assert.equal(await canvasHash(page), nativePictureHash({ preset: 'room' }));
    assert.deepEqual([...new URLSearchParams(await linkWithFaces(page, 5))].filter(([n]) => faceOf(n)),
      nativeFaceEntries({ preset: 'room' }));
    // The lesson's room changed by hand is the page's own room.
    await page.uncheck('#face-front-wall');
    await page.waitForFunction(() => document.getElementById('scene').value === 'own');
    assert.equal(await passEnded(page), 'done');
    // Back to a lesson of the floor alone: no face, no turn, its picture.
    await page.selectOption('#lesson', 'railway');
    await page.waitForFunction(() => !/wall|ceiling|yaw/.test(location.search) && location.search.includes('elevation-deg=80'));
    assert.equal(await passEnded(page), 'done');
    assert.deepEqual(await checkedFaces(page), {});
    assert.equal(await page.inputValue('#yaw'), '0');
    assert.equal(await page.inputValue('#scene'), '');
    assert.equal(await canvasHash(page), nativePictureHash({ preset: 'railway' }));
  });
});

// Points at a picture pixel and waits for the readout to say `text`.
async function readoutSays(page, column, row, text) {
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.move(box.x + ((column + 0.5) * box.width) / 500, box.y + ((row + 0.5) * box.height) / 500);
  await page.waitForFunction((expected) => {
    const readout = document.getElementById('readout');
    return !readout.hidden && readout.textContent === expected;
  }, text);
}

test('a room\'s overlays and readout are pexolar-render\'s --overlay and --at', async () => {
  const params = { preset: 'corridor', 'yaw-deg': 20 };
  await withPage('', async (page) => {
    assert.equal(await passEnded(page), 'done');
    await page.selectOption('#lesson', 'corridor');
    await page.fill('#yaw', '20');
    await page.press('#yaw', 'Enter');
    await page.waitForFunction(() => location.search.includes('yaw-deg=20'));
    for (const part of ['1', '2', '4']) await page.check(`input[name=overlay][value="${part}"]`);
    await page.uncheck('input[name=overlay][value="8"]');
    await page.click('#draw');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page, { withOverlay: true }),
      nativePictureHash({ ...params, overlay: 'horizon,vanishing-points,lines' }));
    // Dots of both walls, a place off every dot.
    for (const [column, row] of [[320, 250], [200, 250], [280, 240]]) await readoutSays(page, column, row, nativeReadout(params, column, row));
    assert.match(nativeReadout(params, 320, 250), /of the right wall$/, 'the readout names the face');
  }, laptop);
});

test('dragging across a room turns it: Shift the yaw, a plain drag the elevation', async () => {
  const room = { 'plane-distance': 20, 'left-wall-distance': 20, 'right-wall-distance': 20, 'ceiling-distance': 30 };
  await withPage(linkOf({ ...room, 'elevation-deg': 60 }), async (page) => {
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
    await drag(0.2, 0.4);
    await page.keyboard.up('Shift');
    await page.waitForFunction(() => document.getElementById('yaw').value === '36');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ ...room, 'elevation-deg': 60, 'yaw-deg': 36 }));
    await drag(0.8, -0.2);
    await page.waitForFunction(() => document.getElementById('elevation-slider').value === '42');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ ...room, 'elevation-deg': 42, 'yaw-deg': 36 }));
    assert.deepEqual(Object.keys(await checkedFaces(page)), ['ceiling', 'left-wall', 'right-wall'], 'the room stays');
  }, laptop);
});

test('the downloads record the room as pexolar-render\'s files do: the SVG byte for byte, the PNG\'s texts', async () => {
  const params = { 'elevation-deg': 40, 'yaw-deg': -20, 'front-wall-distance': 45, 'ceiling-distance': 25, 'ceiling-y-number': 4 };
  await withPage(linkOf(params), async (page) => {
    assert.equal(await passEnded(page), 'done');
    const svg = await downloaded(page, 'svg');
    assert.ok(readFileSync(svg).equals(nativeFile(params, 'svg')), 'SVG bytes');
    const png = await downloaded(page, 'png');
    assert.ok(await pngIsTheCanvas(page, png), 'PNG pixels');
    const texts = pngTexts(readFileSync(png));
    assert.deepEqual(texts, pngTexts(nativeFile(params, 'png')));
    assert.equal(texts.filter(([key]) => faceOf(key)).length, 14, 'both faces, seven numbers each');
  });
});

test('a cancelled pass leaves the room answering for itself', async () => {
  const params = { 'left-wall-distance': 15, 'elevation-deg': 20 };
  await withPage(linkOf(params), async (page) => {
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
    // The new worker took the picture back with its room: its PNG records the faces.
    const png = await downloaded(page, 'png');
    assert.ok(await pngIsTheCanvas(page, png), 'the download is the picture on screen');
    assert.deepEqual(pngTexts(readFileSync(png)), pngTexts(nativeFile(params, 'png')));
  });
});

test('on a 360-pixel phone the Room group fits without sideways scrolling', async () => {
  await withPage('?ceiling-distance=-2147483648&left-wall-distance=30&back-wall-distance=2147483647', async (page) => {
    assert.equal(await passEnded(page), 'done');
    const scrollWidth = await page.evaluate(() => document.scrollingElement.scrollWidth);
    assert.equal(scrollWidth, phone360.viewport.width);
    for (const selector of ['#scene', '#face-ceiling-distance', '#face-back-wall-distance', '#room-help']) {
      const { x, width } = await page.locator(selector).boundingBox();
      assert.ok(x >= 0 && x + width <= phone360.viewport.width, `${selector} inside the screen`);
    }
  }, phone360);
});
