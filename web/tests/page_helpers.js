// What the browser tests read from the page: the canvas's pixels, the
// downloads, and a page opened for one test with no console error allowed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { openPage, startBrowser, startServer } from './browser.js';
import { scratch, sha256 } from './native.js';

// Starts the test server and the browser before a file's tests and stops
// them after: the object returned holds them ({server, browser}) meanwhile.
export function sharedServerAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.browser = await startBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.stop();
  });
  return shared;
}

// The SHA-256 of the canvas's RGB bytes, the way the native side hashes a
// BMP; with the overlay, its drawn pixels over the picture's, as a raster
// file takes them.
export async function canvasHash(page, { withOverlay = false } = {}) {
  const rgb = await page.evaluate((withOverlay) => {
    const data = document.getElementById('picture').getContext('2d').getImageData(0, 0, 500, 500).data;
    if (withOverlay) {
      const layer = document.getElementById('overlay').getContext('2d').getImageData(0, 0, 500, 500).data;
      for (let p = 0; p < data.length; p += 4) if (layer[p + 3] > 0) data.set(layer.subarray(p, p + 3), p);
    }
    const out = new Uint8Array(500 * 500 * 3);
    for (let p = 0, q = 0; p < data.length; p += 4, q += 3) out.set(data.subarray(p, p + 3), q);
    let text = '';
    for (let i = 0; i < out.length; i += 0x8000) text += String.fromCharCode(...out.subarray(i, i + 0x8000));
    return btoa(text);
  }, withOverlay);
  return sha256(Buffer.from(rgb, 'base64'));
}

// Whether a downloaded PNG's pixels are the canvas's, as the browser decodes it.
export async function pngIsTheCanvas(page, file) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const scratchCanvas = new OffscreenCanvas(500, 500);
    scratchCanvas.getContext('2d').drawImage(image, 0, 0);
    const a = scratchCanvas.getContext('2d').getImageData(0, 0, 500, 500).data;
    const b = document.getElementById('picture').getContext('2d').getImageData(0, 0, 500, 500).data;
    return a.every((v, i) => v === b[i]);
  }, readFileSync(file).toString('base64'));
}

// Clicks a download button ('png' or 'svg') and returns the saved file's path.
export async function downloaded(page, format) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#download-${format}`)]);
  const file = join(scratch, `page-${Math.random().toString(36).slice(2)}.${format}`);
  await download.saveAs(file);
  return file;
}

// The browser's XML parser's complaint about an SVG file, or '' when it takes it.
export async function svgParseError(page, file) {
  return page.evaluate((text) => {
    const document = new DOMParser().parseFromString(text, 'image/svg+xml');
    return document.querySelector('parsererror')?.textContent ?? '';
  }, readFileSync(file, 'utf8'));
}

// Runs body(page) on a fresh page at address and fails on any console error.
export async function withPage(browser, address, body) {
  const { page, errors, context } = await openPage(browser, address);
  try {
    await body(page);
    assert.deepEqual(errors, [], 'console errors');
  } finally {
    await context.close();
  }
}
