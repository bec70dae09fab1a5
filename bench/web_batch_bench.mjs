// node bench/web_batch_bench.mjs WEB_DIR WEB_TOOLS CONVERT GENERATOR [LINES]
// The batch panel on a big file: LINES (2,000,000) random to-quaternion lines
// from GENERATOR (rotavix-random-lines), converted in chromium by the page as
// a user does it (file chooser, Convert, Download), once on every core (as
// many workers as navigator.hardwareConcurrency, at most 8) and once with
// ?workers=1, in one run. Prints for each the conversion's speed, the longest
// task on the page's main thread (the Long Tasks API, and the longest gap
// between two turns of a timer loop), the peak memory of all the browser's
// processes against their memory before converting, and whether the download
// is byte for byte what CONVERT (a native rotavix-convert) writes; then the
// ratio of the two speeds and the page's time to interactive (from the start
// of navigation to the form taking the focus, the median of 9 loads). The
// browser is $ROTAVIX_CHROMIUM, or else /usr/bin/chromium.
import { spawn, spawnSync } from 'node:child_process';
import { createReadStream, createWriteStream, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Serve } from '../web/serve.mjs';

const [webDir, webTools, convert, generator, lines = '2000000'] = process.argv.slice(2);
const puppeteer = createRequire(resolve(webTools, 'package.json'))('puppeteer-core');
const work = mkdtempSync(join(tmpdir(), 'rotavix-web-bench-'));

function Run(command, args, output, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: [input ? 'pipe' : 'ignore', 'pipe', 'inherit'] });
    if (input) input.pipe(child.stdin);
    child.stdout.pipe(createWriteStream(output));
    child.on('error', reject);
    child.on('close', (status) => (status === 0 ? resolve() : reject(new Error(`${command} ended with ${status}`))));
  });
}

// Resident memory of a process and all its descendants, in bytes.
function TreeRss(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'latin1').split(') ')[1].split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* gone */ }
  }
  let total = 0;
  for (const stack = [pid]; stack.length > 0;) {
    const at = stack.pop();
    try {
      total += Number(readFileSync(`/proc/${at}/statm`, 'latin1').split(' ')[1]) * 4096;
    } catch { /* gone */ }
    stack.push(...(children.get(at) || []));
  }
  return total;
}

const MiB = (bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;

// One conversion of `input` by the page at `address`: its speed, main-thread
// gaps, memory, workers, and whether the download matches `expected`.
async function Convert(browser, address, input, expected, downloads) {
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.BenchLongest = 0;
    window.BenchGap = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.BenchLongest = Math.max(window.BenchLongest, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
    let last = performance.now();
    const turn = () => {
      const now = performance.now();
      window.BenchGap = Math.max(window.BenchGap, now - last);
      last = now;
      setTimeout(turn, 0);
    };
    setTimeout(turn, 0);
  });
  let workers = 0;
  page.on('workercreated', () => ++workers);
  await page.goto(address);
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.evaluate(() => { window.BenchLongest = 0; window.BenchGap = 0; });

  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#BatchFile')]);
  await chooser.accept([input]);
  await page.waitForFunction(() => !document.getElementById('BatchConvert').disabled);

  const idle = TreeRss(browser.process().pid);
  let peak = 0;
  const sampler = setInterval(() => { peak = Math.max(peak, TreeRss(browser.process().pid)); }, 100);
  const started = Date.now();
  await page.click('#BatchConvert');
  await page.waitForSelector('#BatchDownload:not([hidden])', { timeout: 0 });
  const seconds = (Date.now() - started) / 1000;
  const name = await page.$eval('#BatchDownload', (link) => link.download);
  await page.click('#BatchDownload');
  const downloaded = join(downloads, name);
  for (let size = -1; ;) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    const partial = readdirSync(downloads).some((entry) => entry.endsWith('.crdownload'));
    if (partial || !readdirSync(downloads).includes(name)) continue;
    if (statSync(downloaded).size === size) break;
    size = statSync(downloaded).size;
  }
  clearInterval(sampler);
  const { longest, gap, cores } = await page.evaluate(() => ({
    longest: window.BenchLongest, gap: window.BenchGap, cores: navigator.hardwareConcurrency,
  }));
  await context.close();
  const same = spawnSync('cmp', ['-s', downloaded, expected]).status === 0;
  rmSync(downloaded);
  return { seconds, longest, gap, idle, peak, same, workers, cores, output: statSync(expected).size };
}

// Milliseconds from the start of navigation to the form taking the focus, the median of `loads`.
async function TimeToInteractive(browser, address, loads = 9) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForFunction(() => performance.getEntriesByName('rotavix-interactive').length > 0);
    times.push(await page.evaluate(() => performance.getEntriesByName('rotavix-interactive')[0].startTime));
    await context.close();
  }
  return times.sort((a, b) => a - b)[Math.floor(loads / 2)];
}

try {
  const input = join(work, 'angles.tsv');
  await Run(generator, ['to-quaternion', lines, '7'], input);
  const expected = join(work, 'expected.tsv');
  await Run(convert, ['to-quaternion', '--jobs', '4'], expected, createReadStream(input));
  const { server, address } = await Serve(webDir);
  const browser = await puppeteer.launch({ executablePath: process.env.ROTAVIX_CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
  const downloads = join(work, 'downloads');
  const all = await Convert(browser, address, input, expected, downloads);
  const one = await Convert(browser, address + '?workers=1', input, expected, downloads);
  await browser.close();
  // A browser of its own: the page loads as in a new window, nothing else running.
  const fresh = await puppeteer.launch({ executablePath: process.env.ROTAVIX_CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
  const interactive = await TimeToInteractive(fresh, address);
  await fresh.close();
  server.close();

  console.log(`lines: ${lines}, input ${MiB(statSync(input).size)}, output ${MiB(all.output)}; ` +
              `navigator.hardwareConcurrency ${all.cores}`);
  for (const [label, run] of [[`${all.workers} workers`, all], ['?workers=1', one]]) {
    console.log(`${label}: ${run.seconds.toFixed(1)} s, ${(Number(lines) / run.seconds / 1e6).toFixed(2)} M lines/s; ` +
                `longest main-thread task: ${run.longest > 0 ? run.longest.toFixed(0) + ' ms' : 'none of 50 ms or more'}, ` +
                `longest gap between timer turns: ${run.gap.toFixed(0)} ms; ` +
                `peak memory of the browser's processes: ${MiB(run.peak)} (${MiB(run.idle)} before converting); ` +
                `download identical to rotavix-convert: ${run.same ? 'yes' : 'NO'}`);
  }
  console.log(`${all.workers} workers against one: ${(one.seconds / all.seconds).toFixed(2)} times as fast`);
  console.log(`time to interactive: ${interactive.toFixed(0)} ms (median of 9 loads)`);
  if (!all.same || !one.same) process.exitCode = 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
