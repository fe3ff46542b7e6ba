// The page on a phone and on a laptop, as Chromium emulates them: nothing
// scrolls sideways, every button takes a fingertip, the laptop shows the
// choices beside the picture in the first screen; the fields speak plain
// words with their meanings shown; a tap or a held finger reads the picture,
// a sideways drag turns the elevation without scrolling the page, and a
// vertical swipe still scrolls it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { describe, test } from 'node:test';
import { openPage, passEnded, renderProgram } from './browser.js';
import { nativePictureHash, nativeReadout } from './native.js';
import { canvasHash, sharedServerAndBrowser } from './page_helpers.js';

const shared = sharedServerAndBrowser();

const phone360 = { name: 'phone 360 × 740', viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const phone390 = { name: 'phone 390 × 844', viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const laptop = { name: 'laptop 1366 × 768', viewport: { width: 1366, height: 768 } };

// Runs body(page) on the screen's emulation and fails on any console error.
async function onScreen({ name, ...screen }, query, body) {
  const { page, errors, context } = await openPage(shared.browser, `${shared.server.address}${query}`, screen);
  try {
    await body(page);
    assert.deepEqual(errors, [], `console errors on the ${name}`);
  } finally {
    await context.close();
  }
}

// How far the page reaches past the screen's width. A phone's browser widens
// its layout to a page that does not fit (and zooms out), so the width
// compared with is the screen's, and the layout must still be as wide.
async function sidewaysOverflow(page) {
  const { scrollWidth, innerWidth } = await page.evaluate(() => ({ scrollWidth: document.scrollingElement.scrollWidth, innerWidth }));
  const screen = page.viewportSize().width;
  return Math.max(scrollWidth, innerWidth) - screen;
}

// Visible buttons and choices shorter than a fingertip, by their text.
async function shortControls(page) {
  return page.$$eval('button, select', (controls) => controls
    .filter((c) => c.getClientRects().length > 0 && c.getBoundingClientRect().height < 44)
    .map((c) => `${c.id || c.textContent}: ${c.getBoundingClientRect().height} px`));
}

async function top(page, selector) {
  return (await page.locator(selector).boundingBox()).y;
}

// The picture's pixel under a place in the window, as the page reckons it.
function pixelAt(box, x, y) {
  return [Math.floor(((x - box.x) / box.width) * 500), Math.floor(((y - box.y) / box.height) * 500)];
}

// What the readout shows once it is shown with the text expected.
async function readoutSays(page, expected) {
  await page.waitForFunction((text) => {
    const readout = document.getElementById('readout');
    return !readout.hidden && readout.textContent === text;
  }, expected);
  return page.locator('#readout').boundingBox();
}

describe('each screen holds the page without sideways scrolling, with fingertip buttons', () => {
  for (const screen of [phone360, phone390, laptop]) {
    test(screen.name, async () => {
      await onScreen(screen, '?slant1-number=2', async (page) => {
        assert.equal(await passEnded(page), 'done');
        assert.equal(await sidewaysOverflow(page), 0, 'as opened');
        // A lesson's caption, and then the longest message a field can
        // cause (its text quoted whole), still fit.
        await page.selectOption('#lesson', 'slanted-lines');
        await page.waitForFunction(() => document.getElementById('elevation-slider-value').textContent === '30');
        assert.equal(await passEnded(page), 'done');
        assert.notEqual(await page.textContent('#lesson-caption'), '');
        assert.equal(await sidewaysOverflow(page), 0, 'after a lesson');
        const slider = await page.locator('#elevation-slider-value').boundingBox();
        assert.ok(slider.x + slider.width <= screen.viewport.width, `the slider's value is inside: ${JSON.stringify(slider)}`);
        await page.fill('#field-move-x', 'x'.repeat(256));
        await page.press('#field-move-x', 'Enter');
        assert.equal(await passEnded(page), 'error');
        assert.equal(await sidewaysOverflow(page), 0, 'with a long message');
        assert.deepEqual(await shortControls(page), []);
      });
    });
  }
});

describe('where the picture and the choices are', () => {
  test('on a laptop, the controls are beside the picture, and Show and Lesson are in the first screen', async () => {
    await onScreen(laptop, '', async (page) => {
      await passEnded(page);
      const picture = await page.locator('#picture').boundingBox();
      const controls = await page.locator('.controls').boundingBox();
      assert.ok(controls.x >= picture.x + picture.width, 'beside, not under');
      assert.ok(picture.y + picture.height <= laptop.viewport.height, 'the whole picture in the first screen');
      for (const box of ['.show', '.lesson-row', '.projection-row', '#draw'])
        assert.ok((await top(page, box)) + 44 <= laptop.viewport.height, `${box} within the first screen`);
    });
  });

  for (const screen of [phone360, phone390]) {
    test(`on a ${screen.name}, the picture comes first, as wide as the screen allows`, async () => {
      await onScreen(screen, '', async (page) => {
        await passEnded(page);
        const picture = await page.locator('#picture').boundingBox();
        assert.ok(picture.y + picture.height <= (await top(page, '.controls')), 'the controls under the picture');
        assert.ok(picture.width >= screen.viewport.width - 40 && picture.x >= 0
          && picture.x + picture.width <= screen.viewport.width, JSON.stringify(picture));
        assert.ok(picture.y + picture.height <= screen.viewport.height, 'the whole picture in the first screen');
      });
    });
  }
});

// What `pexolar-render --help` says each option means: for a parameter,
// the parameter table's line.
function nativeMeanings() {
  const help = execFileSync(renderProgram, ['--help']).toString();
  return new Map([...help.matchAll(/^ {2}--([a-z0-9-]+) N +(.*) \(default [^)]*\)$/gm)].map((m) => [m[1], m[2]]));
}

test('each field is named in words, with its option beside it and its meaning shown under it', async () => {
  const meanings = nativeMeanings();
  await onScreen(phone390, '', async (page) => {
    await passEnded(page);
    const rows = await page.$$eval('#fields input', (inputs) => inputs.map((input) => {
      const label = input.labels[0];
      const help = document.getElementById(input.getAttribute('aria-describedby'));
      const shown = (element) => element.getBoundingClientRect().height > 0 && getComputedStyle(element).visibility === 'visible';
      return {
        option: input.name,
        words: label.querySelector('.field-name').textContent,
        beside: label.querySelector('.field-option').textContent,
        help: help.textContent,
        helpShown: shown(help),
        group: input.closest('fieldset').id,
      };
    }));
    assert.ok(rows.length > 0);
    for (const row of rows) {
      assert.match(row.words, /^[A-Z][a-z]/, row.option);
      assert.notEqual(row.words.toLowerCase(), row.option, row.option);
      assert.equal(row.beside, row.option);
      assert.equal(row.help, meanings.get(row.option));
      assert.ok(row.helpShown, `${row.option}: the meaning is shown, not only on hover`);
      assert.notEqual(row.group, 'group-other', `${row.option} has a name in words and a group`);
    }
  });
});

describe('a finger on the picture', () => {
  // Touches as the screen delivers them: the browser decides from them
  // whether to scroll, as it would for a finger.
  async function finger(page) {
    const cdp = await page.context().newCDPSession(page);
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    return {
      down: (x, y) => send('touchStart', [{ x, y }]),
      move: (x, y) => send('touchMove', [{ x, y }]),
      up: () => send('touchEnd', []),
    };
  }

  async function glide(touch, from, to, steps = 12) {
    for (let i = 1; i <= steps; i++)
      await touch.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
  }

  const scrolled = (page) => page.evaluate(() => [scrollX, scrollY]);

  test('a tap shows the readout of that place above the finger, and it stays until a tap elsewhere', async () => {
    const params = { 'elevation-deg': 30 };
    await onScreen(phone390, '?elevation-deg=30', async (page) => {
      await passEnded(page);
      const box = await page.locator('#picture').boundingBox();
      for (const [x, y] of [[box.x + 150, box.y + 120], [box.x + 183, box.y + 183], [box.x + 20, box.y + 300]]) {
        await page.touchscreen.tap(x, y);
        const readout = await readoutSays(page, nativeReadout(params, ...pixelAt(box, x, y)));
        assert.ok(readout.x >= 0 && readout.x + readout.width <= phone390.viewport.width, 'inside the screen');
        assert.ok(readout.y + readout.height <= y || readout.y >= y, 'not under the finger');
      }
      await page.touchscreen.tap(20, (await top(page, '.controls')) + 5);
      await page.waitForSelector('#readout', { state: 'hidden' });
    });
  });

  test('a held finger shows the readout without lifting, takes it along, and the page stays', async () => {
    await onScreen(phone390, '', async (page) => {
      await passEnded(page);
      const box = await page.locator('#picture').boundingBox();
      const touch = await finger(page);
      const start = { x: box.x + 200, y: box.y + 250 };
      await touch.down(start.x, start.y);
      await readoutSays(page, nativeReadout({}, ...pixelAt(box, start.x, start.y)));
      const before = await scrolled(page);
      const end = { x: start.x, y: start.y - 120 }; // upwards: a swipe would scroll the page down
      await glide(touch, start, end);
      await readoutSays(page, nativeReadout({}, ...pixelAt(box, end.x, end.y)));
      await touch.up();
      assert.deepEqual(await scrolled(page), before);
      assert.equal(await page.isVisible('#readout'), true, 'it stays after lifting');
      assert.equal(await page.inputValue('#field-elevation-deg'), '0');
    });
  });

  describe('a sideways drag turns the elevation in the slider\'s steps, the picture\'s width its whole range', () => {
    const cases = [
      { name: 'a third to the right from 0', query: '', fraction: 1 / 3, elevation: '30' },
      { name: 'to the left from 45, stopping at 0', query: '?elevation-deg=45', fraction: -0.75, elevation: '0' },
      { name: 'across from 45, stopping at 90', query: '?elevation-deg=45', fraction: 0.95, elevation: '90' },
      { name: 'a little, a few degrees', query: '?elevation-deg=60', fraction: -0.1, elevation: '51' },
    ];
    for (const { name, query, fraction, elevation } of cases) {
      test(name, async () => {
        await onScreen(phone390, query, async (page) => {
          await passEnded(page);
          await page.evaluate(() => scrollTo(0, 40)); // room to scroll either way
          const box = await page.locator('#picture').boundingBox();
          const touch = await finger(page);
          const start = { x: box.x + (fraction > 0 ? 0.02 : 0.98) * box.width, y: box.y + box.height / 2 };
          // A real finger wanders: some of the way is up and down.
          const end = { x: start.x + fraction * box.width, y: start.y + 25 };
          const before = await scrolled(page);
          await touch.down(start.x, start.y);
          await glide(touch, start, end, 24);
          await touch.up();
          await page.waitForFunction((value) => document.getElementById('elevation-slider').value === value, elevation);
          assert.equal(await passEnded(page), 'done');
          assert.equal(await page.inputValue('#field-elevation-deg'), elevation);
          assert.equal(await page.textContent('#elevation-slider-value'), elevation);
          assert.deepEqual(await scrolled(page), before, 'the page did not move');
          assert.equal(await page.isVisible('#readout'), false, 'a drag reads nothing');
          assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': elevation }));
          await page.waitForFunction((value) => new URLSearchParams(location.search).get('elevation-deg') === value
            || (value === '0' && location.search === ''), elevation);
        });
      });
    }
  });

  test('a vertical swipe over the picture scrolls the page and changes nothing', async () => {
    await onScreen(phone390, '', async (page) => {
      await passEnded(page);
      const box = await page.locator('#picture').boundingBox();
      const touch = await finger(page);
      const start = { x: box.x + box.width / 2, y: box.y + box.height * 0.9 };
      await touch.down(start.x, start.y);
      await glide(touch, start, { x: start.x + 4, y: start.y - 200 });
      await touch.up();
      await page.waitForFunction(() => scrollY > 50);
      assert.equal(await page.inputValue('#field-elevation-deg'), '0');
      assert.equal(await page.getAttribute('#picture', 'data-state'), 'done');
    });
  });
});

test('on a laptop, a mouse dragged across the picture turns the elevation too, and hovering reads', async () => {
  await onScreen(laptop, '', async (page) => {
    await passEnded(page);
    const box = await page.locator('#picture').boundingBox();
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + 10, y);
    await page.mouse.down();
    for (let i = 1; i <= 20; i++) await page.mouse.move(box.x + 10 + (box.width * 0.5 * i) / 20, y);
    await page.mouse.up();
    await page.waitForFunction(() => document.getElementById('elevation-slider').value === '45');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 45 }));
    await page.mouse.move(box.x + 300.5 * (box.width / 500), box.y + 180.5 * (box.height / 500));
    await readoutSays(page, nativeReadout({ 'elevation-deg': 45 }, 300, 180));
  });
});
