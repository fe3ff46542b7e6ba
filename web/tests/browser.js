// Starts what the browser tests need: the page's server (web/serve.py) on a
// free port and Debian's Chromium, headless, driven by playwright-core.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceRoot = join(here, '..', '..');
export const site = process.env.PEXOLAR_SITE ?? join(sourceRoot, 'build-web', 'site');
export const renderProgram = process.env.PEXOLAR_RENDER ?? join(sourceRoot, 'build', 'pexolar-render');

// The server for the site, with or without the isolation headers; resolves
// to {address, stop}.
export async function startServer({ plain = false } = {}) {
  const args = [join(sourceRoot, 'web', 'serve.py'), site, '--port', '0', '--stop-with-stdin'];
  if (plain) args.push('--plain');
  const server = spawn('python3', args, { stdio: ['pipe', 'pipe', 'inherit'] }); // ends when this process does
  const [chunk] = await once(server.stdout, 'data');
  const address = chunk.toString().split('\n')[0].trim();
  return { address, stop: () => server.kill() };
}

// Chromium as this machine runs it: headless, as root without the sandbox,
// with no background connections (playwright gives it a fresh profile).
export async function startBrowser() {
  return chromium.launch({
    executablePath: process.env.PEXOLAR_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A page that collects every console error and uncaught exception.
export async function openPage(browser, address, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1100, height: 900 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(address);
  return { page, errors, context };
}

// Waits until the last pass asked for has ended, and returns its state.
export async function passEnded(page) {
  await page.waitForFunction(() => {
    const state = document.getElementById('picture').dataset.state;
    return state === 'done' || state === 'error';
  });
  return page.locator('#picture').getAttribute('data-state');
}
