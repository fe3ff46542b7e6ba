// The page's lessons as state: a lesson chosen sets the fields, the slider
// and its overlays, shows its caption and question in the lesson box, says
// when the drawn parameters have left it, and steps to the next and the
// previous one; "Reach the vanishing points" lengthens the lines and puts
// them back.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { passEnded, renderProgram } from './browser.js';
import { nativePictureHash } from './native.js';
import { canvasHash, sharedServerAndBrowser, withPage as withPageOf } from './page_helpers.js';

const shared = sharedServerAndBrowser();

async function withPage(body) {
  await withPageOf(shared.browser, shared.server.address, body);
}

// The lessons' names as pexolar-render lists them, in order.
const lessonNames = execFileSync(renderProgram, ['--list-presets'], { encoding: 'utf8' })
  .trim().split('\n').map((line) => line.split('  ')[0]);

const fieldValue = (page, option) => page.inputValue(`#field-${option}`);
const checkedOverlays = (page) => page.$$eval('input[name=overlay]:checked', (boxes) => boxes.map((b) => Number(b.value)));
const hidden = (page, id) => page.$eval(`#${id}`, (element) => element.hidden);

test('a lesson on a fresh page sets the fields, the slider and its overlays, and says what to look for', async () => {
  await withPage(async (page) => {
    await passEnded(page);
    assert.deepEqual(await checkedOverlays(page), []);
    assert.equal(await hidden(page, 'lesson-box'), true);
    await page.selectOption('#lesson', 'railway');
    assert.equal(await passEnded(page), 'done');
    // Every field as the lesson's file says: the picture is pexolar-render --preset's.
    assert.equal(await canvasHash(page), nativePictureHash({ preset: 'railway' }));
    assert.equal(await fieldValue(page, 'elevation-deg'), '80');
    assert.equal(await fieldValue(page, 'move-x'), '2');
    assert.equal(await page.inputValue('#elevation-slider'), '80');
    assert.equal(await page.textContent('#elevation-slider-value'), '80');
    assert.deepEqual(await checkedOverlays(page), [1, 2]); // horizon and vanishing points, as its file says
    await page.waitForFunction(() => {
      const data = document.getElementById('overlay').getContext('2d').getImageData(0, 0, 500, 500).data;
      return data.some((v, i) => i % 4 === 3 && v > 0);
    });
    assert.equal(await hidden(page, 'lesson-box'), false);
    assert.equal(await page.textContent('#lesson-title'), `Lesson 1 of ${lessonNames.length}: railway`);
    assert.match(await page.textContent('#lesson-caption'), /^Railway tracks seen from 2 units above the ground/);
    assert.match(await page.textContent('#lesson-question'), /^Look for: .+\?$/);
    assert.equal(await hidden(page, 'lesson-answer'), true);
    assert.equal(await hidden(page, 'lesson-changed'), true);
    await page.click('#lesson-show-answer');
    assert.equal(await hidden(page, 'lesson-answer'), false);
    assert.match(await page.textContent('#lesson-answer'), /^Answer: .+\.$/);
    assert.equal(await page.isDisabled('#lesson-show-answer'), true);
    // A slider step starts from the lesson's elevation.
    await page.focus('#elevation-slider');
    await page.keyboard.press('ArrowRight');
    assert.equal(await fieldValue(page, 'elevation-deg'), '81');
  });
});

test('the lesson box says when the drawn parameters have changed since the lesson', async () => {
  await withPage(async (page) => {
    await passEnded(page);
    await page.selectOption('#lesson', 'tiled-floor');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await hidden(page, 'lesson-changed'), true);
    await page.fill('#field-move-x', '7');
    assert.equal(await hidden(page, 'lesson-changed'), true); // typing draws nothing
    await page.click('#draw');
    assert.equal(await passEnded(page), 'done');
    await page.waitForFunction(() => !document.getElementById('lesson-changed').hidden);
    assert.equal(await page.textContent('#lesson-changed'), 'Changed since the lesson: move-x.');
    await page.fill('#field-move-x', '100000');
    await page.click('#draw');
    await page.waitForFunction(() => document.getElementById('lesson-changed').hidden);
    // A turn of the gaze is a change too.
    await page.fill('#yaw', '15');
    await page.press('#yaw', 'Enter');
    await page.waitForFunction(() => !document.getElementById('lesson-changed').hidden);
    assert.equal(await page.textContent('#lesson-changed'), 'Changed since the lesson: yaw-deg.');
    await page.fill('#yaw', '0');
    await page.press('#yaw', 'Enter');
    await page.waitForFunction(() => document.getElementById('lesson-changed').hidden);
    // Reset to defaults ends the lesson.
    await page.click('#reset');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await hidden(page, 'lesson-box'), true);
    assert.equal(await page.inputValue('#lesson'), '');
    assert.equal(await page.inputValue('#elevation-slider'), '0');
  });
});

test('next and previous step round the lessons, each with its question and its answer hidden', async () => {
  await withPage(async (page) => {
    await passEnded(page);
    const count = lessonNames.length;
    for (const [button, place] of [['next', 0], ['next', 1], ['previous', 0], ['previous', count - 1], ['next', 0]]) {
      await page.click(`#lesson-${button}`);
      assert.equal(await passEnded(page), 'done');
      assert.equal(await page.inputValue('#lesson'), lessonNames[place]);
      assert.equal(await page.textContent('#lesson-title'), `Lesson ${place + 1} of ${count}: ${lessonNames[place]}`);
      assert.equal(await hidden(page, 'lesson-answer'), true);
      assert.equal(await page.isDisabled('#lesson-show-answer'), false);
    }
    assert.equal(await canvasHash(page), nativePictureHash({ preset: lessonNames[0] }));
  });
});

test('"Reach the vanishing points" lengthens the lines that are drawn and puts them back', async () => {
  await withPage(async (page) => {
    await passEnded(page);
    assert.equal(await page.isChecked('#long-lines'), false);
    await page.fill('#field-move-y', '250');
    await page.check('#long-lines');
    await page.waitForFunction(() => document.getElementById('field-move-y').value === '100000');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await fieldValue(page, 'move-x'), '100000');
    assert.equal(await fieldValue(page, 'slant1-move-x'), '1000'); // a family with no line
    assert.equal(await canvasHash(page), nativePictureHash({ 'move-y': 100000, 'move-x': 100000 }));
    await page.waitForFunction(() => document.getElementById('long-lines').checked);
    await page.uncheck('#long-lines');
    await page.waitForFunction(() => document.getElementById('field-move-y').value === '250');
    assert.equal(await passEnded(page), 'done');
    assert.equal(await fieldValue(page, 'move-x'), '100');
    assert.equal(await page.isChecked('#long-lines'), false);
    // A lesson whose lines reach their points shows it checked; the railway's short sleepers do not.
    await page.selectOption('#lesson', 'ceiling');
    assert.equal(await passEnded(page), 'done');
    await page.waitForFunction(() => document.getElementById('long-lines').checked);
    await page.selectOption('#lesson', 'railway');
    assert.equal(await passEnded(page), 'done');
    await page.waitForFunction(() => !document.getElementById('long-lines').checked);
  });
});
