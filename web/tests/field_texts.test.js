// What the page takes into a field, from a link or typed: at most 256 bytes
// as a parameter file's reader takes, only text a file can carry, each
// parameter once; what it refuses it says, and its downloads never carry it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { passEnded } from './browser.js';
import { nativePictureHash } from './native.js';
import { canvasHash, downloaded, sharedServerAndBrowser, svgParseError, withPage } from './page_helpers.js';

const shared = sharedServerAndBrowser();

async function markedFields(page) {
  return page.$$eval('#fields input[aria-invalid=true]', (inputs) => inputs.map((i) => i.name));
}

// The downloads are the picture drawn from `params`, and pexolar-render reads
// their parameters back (it refuses a value over 256 bytes or a bad text).
async function downloadsAre(page, params) {
  const expected = nativePictureHash(params);
  for (const format of ['png', 'svg']) {
    const file = await downloaded(page, format);
    if (format === 'svg') assert.equal(await svgParseError(page, file), '', 'the SVG is well-formed XML');
    assert.equal(nativePictureHash({}, file), expected, format);
  }
}

test('a link value of 60000 characters is refused with a message, and the rest of the link is drawn', async () => {
  // As long as the test server reads an address (64 KiB); the page reads a
  // longer one no differently.
  const long = '1'.repeat(60000);
  await withPage(shared.browser, `${shared.server.address}?elevation-deg=30&x-number=${long}`, async (page) => {
    assert.equal(await passEnded(page), 'done');
    assert.equal(await page.inputValue('#field-x-number'), '10', 'the field keeps its default');
    assert.match(await page.textContent('#message'),
      /^Not taken from the link: The value of x-number is too long \(60000 characters in the link; at most 256 bytes\)\./);
    assert.deepEqual(await markedFields(page), ['x-number']);
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30 }));
    await page.waitForFunction(() => location.search === '?elevation-deg=30');
    await downloadsAre(page, { 'elevation-deg': 30 });
  });
});

test('a typed text over 256 bytes is refused by its field, and the picture stays', async () => {
  await withPage(shared.browser, `${shared.server.address}?elevation-deg=30`, async (page) => {
    assert.equal(await passEnded(page), 'done');
    // Typing or pasting stops at 256 characters, and the page says why.
    await page.fill('#field-move-x', '1'.repeat(100000));
    assert.equal((await page.inputValue('#field-move-x')).length, 256);
    assert.match(await page.textContent('#status'), /^The field move-x is full: a field holds at most 256 bytes/);
    // 100 characters of three bytes each: within the field's length, over the bytes a file takes.
    await page.fill('#field-move-x', 'あ'.repeat(100));
    await page.press('#field-move-x', 'Enter');
    await page.waitForFunction(() => document.getElementById('picture').dataset.state === 'refused');
    assert.equal(await page.textContent('#message'), 'The value of move-x is too long (300 bytes; at most 256).');
    assert.deepEqual(await markedFields(page), ['move-x']);
    await downloadsAre(page, { 'elevation-deg': 30 });
  });
});

describe('a text no file can carry is refused, naming its field, and the SVG stays well-formed', () => {
  const cases = [
    { name: 'U+FFFE from the link', link: '%EF%BF%BE' },
    { name: 'a lone surrogate\'s escape in the link', link: '%ED%A0%80' },
    { name: 'a control character from the link', link: '1%01' },
    // Typed as UTF-16 code units, which reach the page as they are.
    { name: 'U+FFFE typed', typed: [0xfffe] },
    { name: 'a lone surrogate typed', typed: [0x31, 0xd800] },
  ];
  for (const { name, link, typed } of cases) {
    test(name, async () => {
      await withPage(shared.browser, `${shared.server.address}?elevation-deg=20${link ? `&move-x=${link}` : ''}`, async (page) => {
        if (typed !== undefined) {
          assert.equal(await passEnded(page), 'done');
          await page.$eval('#field-move-x', (input, units) => (input.value = String.fromCharCode(...units)), typed);
          await page.press('#field-move-x', 'Enter');
          await page.waitForFunction(() => document.getElementById('picture').dataset.state === 'refused');
        } else {
          assert.equal(await passEnded(page), 'done');
          assert.equal(await page.inputValue('#field-move-x'), '100', 'the field keeps its default');
        }
        assert.match(await page.textContent('#message'), /The value of move-x holds what no file can carry/);
        assert.deepEqual(await markedFields(page), ['move-x']);
        await downloadsAre(page, { 'elevation-deg': 20 });
      });
    });
  }
});

describe('a link is refused whole, as a parameter file is, and the defaults are drawn', () => {
  const cases = [
    { name: 'a parameter named twice', query: 'elevation-deg=30&y-number=4&elevation-deg=40',
      says: /^The link is refused: "elevation-deg" is given twice\./ },
    // Read no further than its first parts, however long it is.
    { name: 'far more parts than parameters', query: `elevation-deg=30&y-number=4${'&a=1'.repeat(12000)}`,
      says: /^The link is refused: it has more than 64 parts\./ },
  ];
  for (const { name, query, says } of cases) {
    test(name, async () => {
      await withPage(shared.browser, `${shared.server.address}?${query}`, async (page) => {
        assert.equal(await passEnded(page), 'done');
        assert.match(await page.textContent('#status'), says);
        assert.equal(await page.inputValue('#field-elevation-deg'), '0');
        assert.equal(await page.inputValue('#field-y-number'), '10');
        assert.equal(await canvasHash(page), nativePictureHash({}));
      });
    });
  }
});

test('unknown names in a link are listed, the first ten of them', async () => {
  const unknown = Array.from({ length: 12 }, (_, i) => `n${i}=1`).join('&');
  await withPage(shared.browser, `${shared.server.address}?elevation-deg=30&${unknown}`, async (page) => {
    assert.equal(await passEnded(page), 'done');
    assert.match(await page.textContent('#status'), /^Not a parameter of the link: n0, n1, .*, n9 and 2 more\. Drawn/);
    assert.equal(await canvasHash(page), nativePictureHash({ 'elevation-deg': 30 }));
  });
});
