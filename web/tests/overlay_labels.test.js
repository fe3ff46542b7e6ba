// The overlay's labels on the page: at the desktop's size they are the
// labels pexolar-render writes into an SVG, line for line; on a phone's
// screen they are never under 12 CSS pixels, and every lesson's labels, as
// the browser measures them, keep apart and inside the picture.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, passEnded } from './browser.js';
import { nativeFile } from './native.js';
import { sharedServerAndBrowser } from './page_helpers.js';

const shared = sharedServerAndBrowser();
const lessons = ['railway', 'tiled-floor', 'lying-on-the-floor', 'ceiling', 'slanted-lines', 'from-above'];

// The SVG's text elements: [{x, y, text}].
function svgTexts(svg) {
  const texts = [];
  for (const m of svg.matchAll(/<text x="([^"]+)" y="([^"]+)"[^>]*font-family="DejaVu Sans"[^>]*>([^<]*)<\/text>/g))
    texts.push({ x: Number(m[1]), y: Number(m[2]), text: m[3] });
  return texts;
}

// Shows a lesson with its horizon, vanishing points and labels, and gives
// back the labels drawn with each line's box as the browser measures it.
async function lessonLabels(page, lesson) {
  await passEnded(page);
  for (const part of ['1', '2', '8']) await page.check(`input[name=overlay][value="${part}"]`);
  await page.evaluate(() => delete document.getElementById('overlay').dataset.labels);
  await page.selectOption('#lesson', lesson);
  assert.equal(await passEnded(page), 'done');
  await page.waitForFunction(() => document.getElementById('overlay').dataset.labels);
  return page.evaluate(() => {
    const context = document.createElement('canvas').getContext('2d');
    context.fontKerning = 'none';
    const labels = JSON.parse(document.getElementById('overlay').dataset.labels);
    for (const label of labels) {
      context.font = `${label.size}px "DejaVu Sans"`;
      for (const line of label.lines) {
        const m = context.measureText(line.text);
        line.box = { left: line.x, right: line.x + m.width, top: line.y - m.fontBoundingBoxAscent, bottom: line.y + m.fontBoundingBoxDescent };
      }
    }
    return { labels, shownWidth: document.getElementById('overlay').getBoundingClientRect().width };
  });
}

function assertApartAndInside(labels, what) {
  // A label's box holds its lines; two lines of one label may touch.
  const boxes = labels.map((label) => ({
    text: label.text,
    left: Math.min(...label.lines.map((line) => line.box.left)),
    right: Math.max(...label.lines.map((line) => line.box.right)),
    top: Math.min(...label.lines.map((line) => line.box.top)),
    bottom: Math.max(...label.lines.map((line) => line.box.bottom)),
  }));
  for (const [i, a] of boxes.entries()) {
    assert.ok(a.left >= 0 && a.top >= 0 && a.right <= 500 && a.bottom <= 500, `${what}: '${a.text}' leaves the picture`);
    for (const b of boxes.slice(i + 1))
      assert.ok(!(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom), `${what}: '${a.text}' meets '${b.text}'`);
  }
}

test('at the desktop\'s size the labels are those of pexolar-render\'s SVG, and keep apart', async () => {
  const { page, errors, context } = await openPage(shared.browser, shared.server.address);
  try {
    for (const lesson of lessons) {
      const { labels, shownWidth } = await lessonLabels(page, lesson);
      assert.equal(shownWidth, 500);
      const native = svgTexts(nativeFile({ preset: lesson, overlay: 'horizon,vanishing-points,labels' }, 'svg').toString());
      const lines = labels.flatMap((label) => label.lines.map((line) => ({ ...line, size: label.size })));
      assert.equal(lines.length, native.length, lesson);
      for (const [i, line] of lines.entries()) {
        assert.equal(line.text, native[i].text, lesson);
        assert.ok(Math.abs(line.x - native[i].x) < 1e-6 && Math.abs(line.y - native[i].y) < 1e-6, `${lesson}: '${line.text}' placed elsewhere`);
        assert.equal(line.size, 12);
      }
      assertApartAndInside(labels, lesson);
    }
    assert.deepEqual(errors, [], 'console errors');
  } finally {
    await context.close();
  }
});

test('on a phone the labels are at least 12 CSS pixels and still keep apart', async () => {
  const { page, errors, context } = await openPage(shared.browser, shared.server.address,
    { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    for (const lesson of lessons) {
      const { labels, shownWidth } = await lessonLabels(page, lesson);
      assert.ok(shownWidth < 500, `the picture is shown ${shownWidth} wide`);
      for (const label of labels)
        assert.ok(label.size * shownWidth / 500 >= 12 - 1e-9, `${lesson}: '${label.text}' is ${label.size * shownWidth / 500} CSS px`);
      assertApartAndInside(labels, lesson);
    }
    assert.deepEqual(errors, [], 'console errors');
  } finally {
    await context.close();
  }
});
