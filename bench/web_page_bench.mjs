// The page's speed in Debian's Chromium beside the native pass, measured in
// the same run (run it on an otherwise quiet machine):
//   node bench/web_page_bench.mjs   (after make web and the native build)
// Prints the default and dense-grid pass times, straight and turned (page
// and native, and their ratio), slider and yaw redraws per second, page
// load to the first picture, and the site's size compressed.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openPage, passEnded, site, sourceRoot, startBrowser, startServer } from '../web/tests/browser.js';

const build = process.env.PEXOLAR_BUILD ?? join(sourceRoot, 'build');
// The benchmark's dense grid: 2 x 4001 x 4001 = 32 million samples.
const dense = { 'elevation-deg': 30, 'x-interval': 1, 'y-interval': 1, 'x-number': 2000, 'y-number': 2000,
  'move-x': 2000, 'move-y': 2000 };
// The turn the native benchmark's turned passes take.
const turn = { 'yaw-deg': 30, 'roll-deg': 10 };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function nativeMs() {
  const out = join(tmpdir(), `pexolar-web-bench-${process.pid}.json`);
  execFileSync(join(build, 'pexolar_bench'),
    ['--benchmark_filter=^(Pass/(Default|Dense)_fast|TurnedPass/TurnedD)', `--benchmark_out=${out}`, '--benchmark_out_format=json',
      '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'], { stdio: 'ignore' });
  const rows = JSON.parse(readFileSync(out, 'utf8')).benchmarks.filter((b) => b.aggregate_name === 'median');
  const ms = (name) => rows.find((b) => b.run_name.startsWith(name)).real_time; // the benchmark's unit is ms
  return { default: ms('Pass/Default_fast'), dense: ms('Pass/Dense_fast'),
    turnedDefault: ms('TurnedPass/TurnedDefault_fast'), turnedDense: ms('TurnedPass/TurnedDense_fast') };
}

// Median of the page's own pass times (the worker's clock) for one link.
async function pagePassMs(page, address, params, times) {
  await page.goto(`${address}?${new URLSearchParams(params)}`);
  await passEnded(page);
  const samples = [];
  for (let i = 0; i < times; i++) {
    await page.evaluate(() => (document.getElementById('picture').dataset.state = 'asked'));
    await page.click('#draw');
    await passEnded(page);
    samples.push([Number((await page.textContent('#status')).match(/([\d.]+) ms/)[1]),
      Number(await page.getAttribute('#picture', 'data-pass-ms'))]);
  }
  return { whole: median(samples.map((s) => s[0])), pass: median(samples.map((s) => s[1])) };
}

// Passes the page finishes per second while the slider moves a degree at a
// time, as fast as input events come, for two seconds.
async function sliderRedraws(page, address) {
  await page.goto(address);
  await passEnded(page);
  return page.evaluate(async () => {
    const picture = document.getElementById('picture');
    const slider = document.getElementById('elevation-slider');
    let done = 0;
    // A pass ends where the state leaves "running" (the next may start in the same task).
    new MutationObserver((records) => {
      for (const r of records) if (r.oldValue === 'running') done++;
    }).observe(picture, { attributeFilter: ['data-state'], attributeOldValue: true });
    const start = performance.now();
    let step = 0;
    while (performance.now() - start < 2000) {
      slider.value = String(step++ % 91);
      slider.dispatchEvent(new Event('input'));
      await new Promise((resolve) => setTimeout(resolve, 4));
    }
    while (picture.dataset.state !== 'done') await new Promise((resolve) => setTimeout(resolve, 1));
    return done / ((performance.now() - start) / 1000);
  });
}

// Passes the page finishes per second while the Yaw field turns the gaze a
// degree at a time (as a drag with Shift does), for two seconds.
async function yawRedraws(page, address) {
  await page.goto(address);
  await passEnded(page);
  return page.evaluate(async () => {
    const picture = document.getElementById('picture');
    const yaw = document.getElementById('yaw');
    let done = 0;
    new MutationObserver((records) => {
      for (const r of records) if (r.oldValue === 'running') done++;
    }).observe(picture, { attributeFilter: ['data-state'], attributeOldValue: true });
    const start = performance.now();
    let step = 0;
    while (performance.now() - start < 2000) {
      yaw.value = String(1 + (step++ % 120));  // never the straight gaze
      yaw.dispatchEvent(new Event('change'));
      await new Promise((resolve) => setTimeout(resolve, 4));
    }
    while (picture.dataset.state !== 'done') await new Promise((resolve) => setTimeout(resolve, 1));
    return done / ((performance.now() - start) / 1000);
  });
}

async function firstPictureMs(page, address) {
  const samples = [];
  for (let i = 0; i < 5; i++) {
    await page.goto(address);
    await passEnded(page);
    samples.push(await page.evaluate(() => performance.getEntriesByName('first-picture')[0].startTime));
  }
  return median(samples);
}

function siteKilobytesCompressed() {
  let bytes = 0;
  for (const name of readdirSync(site, { recursive: true })) {
    const path = join(site, name);
    if (statSync(path).isFile()) bytes += gzipSync(readFileSync(path), { level: 9 }).length;
  }
  return bytes / 1000;
}

// Both ways the page can be served: with the isolation headers (the
// threaded module) and without them (the plain one).
const results = {};
for (const plain of [false, true]) {
  const server = await startServer({ plain });
  const browser = await startBrowser();
  const { page } = await openPage(browser, server.address);
  console.error(`page passes (${plain ? 'plain' : 'isolated'})…`);
  results[plain ? 'plain' : 'isolated'] = {
    default: await pagePassMs(page, server.address, {}, 30),
    dense: await pagePassMs(page, server.address, dense, 5),
    turnedDefault: await pagePassMs(page, server.address, turn, 30),
    turnedDense: await pagePassMs(page, server.address, { ...dense, ...turn }, 5),
    redraws: await sliderRedraws(page, server.address),
    yawRedraws: await yawRedraws(page, server.address),
    first: await firstPictureMs(page, server.address),
  };
  await browser.close();
  server.stop();
}
console.error('native passes…');
const native = nativeMs();

const cpu = readFileSync('/proc/cpuinfo', 'utf8').match(/model name\s*:\s*(.*)/)[1];
console.log(`machine: ${cpu}, ${readFileSync('/proc/cpuinfo', 'utf8').match(/^processor/gm).length} cores`);
console.log('| measure | page, isolated (threads) | page, plain host | native | ratio (isolated, plain) | target |');
console.log('|---|---|---|---|---|---|');
const { isolated: i, plain: p } = results;
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
for (const [name, key, digits] of [['default picture', 'default', 2], ['dense grid (32 M samples)', 'dense', 0],
  ['default picture turned (yaw 30, roll 10)', 'turnedDefault', 2], ['dense grid turned', 'turnedDense', 0]]) {
  console.log(`| ${name}, the pass | ${i[key].pass.toFixed(digits)} ms | ${p[key].pass.toFixed(digits)} ms | ${native[key].toFixed(digits)} ms | ${ratio(i[key].pass, native[key])}, ${ratio(p[key].pass, native[key])} | ${key.endsWith('efault') ? 'within 3x' : '< 500 ms'} |`);
  console.log(`| ${name}, the worker's whole request | ${i[key].whole.toFixed(digits)} ms | ${p[key].whole.toFixed(digits)} ms | | | |`);
}
console.log(`| slider redraws per second | ${i.redraws.toFixed(0)} | ${p.redraws.toFixed(0)} | | | >= 30 |`);
console.log(`| yaw redraws per second (turned) | ${i.yawRedraws.toFixed(0)} | ${p.yawRedraws.toFixed(0)} | | | >= 30 |`);
console.log(`| page load to first picture | ${i.first.toFixed(0)} ms | ${p.first.toFixed(0)} ms | | | < 1000 ms |`);
console.log(`| site compressed (gzip -9) | ${siteKilobytesCompressed().toFixed(0)} kB | | | | < 400 kB |`);
