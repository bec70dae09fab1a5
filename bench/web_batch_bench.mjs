// node bench/web_batch_bench.mjs WEB_DIR WEB_TOOLS CONVERT GENERATOR [LINES]
// The batch panel on a big file: LINES (10,000,000) random to-quaternion lines
// from GENERATOR (rotavix-random-lines), converted in chromium by the page as
// a user does it (file chooser, Convert, Download). Prints the longest task
// on the page's main thread (the Long Tasks API, and the longest gap between
// two turns of a timer loop), the peak memory of all the browser's processes
// against their memory before converting and the file sizes, the conversion's speed, and whether the download is
// byte for byte what CONVERT (a native rotavix-convert) writes. The browser is
// $ROTAVIX_CHROMIUM, or else /usr/bin/chromium.
import { spawn, spawnSync } from 'node:child_process';
import { createWriteStream, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Serve } from '../web/serve.mjs';

const [webDir, webTools, convert, generator, lines = '10000000'] = process.argv.slice(2);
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

try {
  const input = join(work, 'angles.tsv');
  await Run(generator, ['to-quaternion', lines, '7'], input);
  const { server, address } = await Serve(webDir);
  const browser = await puppeteer.launch({ executablePath: process.env.ROTAVIX_CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
  const page = await browser.newPage();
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
  await page.goto(address);
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.evaluate(() => { window.BenchLongest = 0; window.BenchGap = 0; });

  const downloads = join(work, 'downloads');
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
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
  const done = new Promise((resolve) => session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') resolve();
  }));
  await page.click('#BatchDownload');
  await done;
  clearInterval(sampler);
  const { longest, gap } = await page.evaluate(() => ({ longest: window.BenchLongest, gap: window.BenchGap }));
  await browser.close();
  server.close();

  const downloaded = join(downloads, readdirSync(downloads)[0]);
  const expected = join(work, 'expected.tsv');
  await Run(convert, ['to-quaternion', '--jobs', '4'], expected, (await import('node:fs')).createReadStream(input));
  const same = spawnSync('cmp', ['-s', downloaded, expected]).status === 0;
  console.log(`lines: ${lines}, input ${MiB(statSync(input).size)}, output ${MiB(statSync(downloaded).size)}`);
  console.log(`conversion in the page: ${seconds.toFixed(1)} s, ${(Number(lines) / seconds / 1e6).toFixed(2)} M lines/s`);
  console.log(`longest main-thread task: ${longest > 0 ? longest.toFixed(0) + ' ms' : 'none of 50 ms or more'}; ` +
              `longest gap between timer turns: ${gap.toFixed(0)} ms`);
  console.log(`peak memory of the browser's processes: ${MiB(peak)} (${MiB(idle)} with the page loaded, before converting)`);
  console.log(`download identical to rotavix-convert: ${same ? 'yes' : 'NO'}`);
  if (!same) process.exitCode = 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
