// The web page's batch panel in a real browser (Chromium, or Firefox with
// ROTAVIX_BROWSER=firefox; see browser.mjs), driven as a user drives it:
// downloads byte for byte rotavix-convert's output on several workers, its
// run's progress, cancel, focus and announcements, its failures, and the page
// offline after a first visit.
//   ROTAVIX_CONVERT       a native rotavix-convert on the software backend
//   ROTAVIX_RANDOM_LINES  rotavix-random-lines
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { Serve } from '../../web/serve.mjs';
import {
  BatchState, ChooseFile, Chromium, ClosePage, DropAt, DropFile, Download, Focused, OpenPage, ServeChanged,
  Sleep, Texts, TypeAll, UsePage, WaitForResult, WebDir, WriteFile,
} from './browser.mjs';

const env = process.env;
const Page = UsePage();
const Open = (options) => Page.Open(options);

function Expected(input, args) {
  const expected = spawnSync(env.ROTAVIX_CONVERT, args, { input: readFileSync(input), maxBuffer: 1 << 30 });
  assert.equal(expected.status, 0);
  return expected.stdout;
}

// Rows that test the converter's line handling, spread over many chunks; one
// line longer than a chunk and one longer than the converter's line limit.
function HostileInput() {
  const parts = [];
  const rows = ['30\t45\t60\r\n', '-150\t-30\t90\n', '\n', '\r\n', '30\u0000' + '99\t45\t60\u0000\n', '\u0000' + '30\t45\t60\n',
    '30\t45\t\u0000\t\n', '1,5\t0\t0\n', '+INF\t0\t0\n', '1e39\t0\t0\n', '5.2e17\t1\t2\n', '0.70711\t0\t0.70711\t0\n'];
  for (let i = 0; i < 3000; ++i) parts.push(Buffer.from(rows[i % rows.length], 'latin1'));
  parts.push(Buffer.from([0xff, 0xfe, 0x33, 0x30, 0x09, 0x34, 0x35, 0x0a, 0x33, 0x30, 0xc3, 0x28, 0x09, 0x31, 0x0a]));
  parts.push(Buffer.from('30.' + '0'.repeat(5000000) + '\t45\t60\n'));
  parts.push(Buffer.from('7'.repeat((16 << 20) + 1) + '\n'));
  for (let i = 0; i < 3000; ++i) parts.push(Buffer.from(rows[(i * 7) % rows.length], 'latin1'));
  parts.push(Buffer.from('30\t45\t60\t1\t2'));  // too many fields, no final line end
  return Buffer.concat(parts);
}

test('the batch panel, offline: downloads are rotavix-convert\'s output byte for byte', async () => {
  const own = await Serve(WebDir);
  const page = await OpenPage(Page.session, own.address);
  own.server.close();  // everything it needs came with the page
  own.server.closeAllConnections();
  const input = WriteFile(Page.session, 'hostile.tsv', HostileInput());
  const runs = [
    { clicks: ['#BatchHeader'], args: ['to-quaternion', '--header'] },
    { clicks: ['#BatchHeader', '#BatchToEuler', '#BatchScalarLast', '#BatchMatrix'], args: ['to-euler', '--scalar-last', '--matrix'] },
  ];
  for (const run of runs) {
    // The second run: the same file dropped with the mouse, or in Firefox still the chosen one.
    if (run === runs[0]) await ChooseFile(page, input);
    else if (Chromium) await DropFile(page, input);
    for (const selector of run.clicks) await page.click(selector);
    await page.click('#BatchConvert');
    await WaitForResult(page);
    const path = await Download(Page.session, page);
    assert.equal(path, join(Page.session.downloads, `hostile-${run.args[0]}.tsv`));
    assert.ok(readFileSync(path).equals(Expected(input, run.args)), run.args.join(' '));
  }
  assert.deepEqual(page.errors, []);
  await ClosePage(page);
});

test('random lines on every core, and on one with ?workers=1, are rotavix-convert\'s lines', async () => {
  const random = (direction, seed) => execFileSync(env.ROTAVIX_RANDOM_LINES, [direction, '150000', seed], { maxBuffer: 1 << 30 });
  const runs = [
    { name: 'random-q', direction: 'to-quaternion', query: '', lines: random('to-quaternion', '11') },
    { name: 'random-e', direction: 'to-euler', query: '?workers=1', lines: random('to-euler', '12') },
    // 16-byte lines: every chunk of 1 MiB ends with a line end and the next starts with a line.
    { name: 'aligned', direction: 'to-quaternion', query: '?workers=3', lines: '30\t45\t60.000000\n'.repeat(3 << 16), workers: 3 },
  ];
  for (const run of runs) {
    const input = WriteFile(Page.session, `${run.name}.tsv`, run.lines);
    const page = await Open({ query: run.query });
    const workers = [];
    page.on('workercreated', (worker) => workers.push(worker));
    await ChooseFile(page, input);
    if (run.direction === 'to-euler') await page.click('#BatchToEuler');
    await page.click('#BatchConvert');
    await WaitForResult(page);
    const path = await Download(Page.session, page);
    assert.ok(readFileSync(path).equals(Expected(input, [run.direction])), run.direction);
    const cores = await page.evaluate(() => navigator.hardwareConcurrency);
    assert.equal(workers.length, run.workers ?? (run.query ? 1 : Math.min(8, cores)), `${run.query} on ${cores} cores`);
    await ClosePage(page);
  }
});

test('the batch panel: a double click on Convert before the converter has arrived starts one run', async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const workers = [];
  const page = await Open({
    started: false,
    prepare: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', async (request) => {
        if (request.url().endsWith('/batch-worker.js')) await held;
        request.continue();
      });
      page.on('workercreated', (worker) => workers.push(worker));
    },
  });
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  await ChooseFile(page, WriteFile(Page.session, 'double.tsv', '30\t45\t60\n'.repeat(1000)));
  await page.click('#BatchConvert', { count: 2 });
  release();
  await WaitForResult(page);
  assert.equal((await BatchState(page)).status, 'Done: 36000 bytes.');
  assert.equal(workers.length, 1);
  await ClosePage(page);
});

// Records the texts of the polite region that announces the batch status, with their times.
const RecordAnnouncements = (page) => page.evaluate(() => {
  const region = document.getElementById('BatchAnnounce');
  window.Announced = [];
  new MutationObserver(() => window.Announced.push([performance.now(), region.textContent]))
    .observe(region, { childList: true, characterData: true, subtree: true });
});

test('the batch panel: progress, focus, announcements, and a cancel that stops every worker', async () => {
  // Two workers, so that a run lasts long enough to be cancelled on any machine.
  const page = await Open({ query: '?workers=2' });
  const input = WriteFile(Page.session, 'many.tsv', '30\t45\t60\n'.repeat(800000));
  await ChooseFile(page, input);
  await RecordAnnouncements(page);
  // A whole run first, to know how long one takes; the focus goes from Convert to Cancel, then to the link.
  const started = Date.now();
  await page.click('#BatchConvert');
  assert.equal(await Focused(page), 'BatchCancel');
  await WaitForResult(page);
  const runTime = Date.now() - started;
  assert.deepEqual(await BatchState(page),
    { status: 'Done: 28800000 bytes.', download: false, convert: false, cancel: true, progress: 7200000 });
  assert.equal(await Focused(page), 'BatchDownload');
  // The region follows the status, changing at most once a second, the last text last.
  await page.waitForFunction(() => document.getElementById('BatchAnnounce').textContent.startsWith('Done'));
  const announced = await page.evaluate(() => window.Announced);
  const gaps = announced.slice(1).map(([at], i) => at - announced[i][0]);
  assert.ok(gaps.every((gap) => gap >= 990), JSON.stringify(announced));
  assert.equal(announced.at(-1)[1], 'Done: 28800000 bytes.');

  await page.click('#BatchConvert');
  await page.waitForFunction(() => document.getElementById('BatchProgress').value > 0, { timeout: 60000 });
  await page.click('#BatchCancel');
  const cancelled = { status: 'Cancelled.', download: true, convert: false, cancel: true, progress: 0 };
  assert.deepEqual(await BatchState(page), cancelled);
  assert.equal(await Focused(page), 'BatchConvert');
  // Nothing of the run comes back, not even after the time it would have
  // needed, and its workers are gone.
  await Sleep(runTime + 1000);
  assert.deepEqual(await BatchState(page), cancelled);
  assert.equal(page.workers().length, 0);
  await ClosePage(page);
});

test('another file chosen during a run cancels it; each result is named after its own file', async () => {
  const page = await Open({ query: '?workers=1' });
  const big = WriteFile(Page.session, 'first.tsv', '30\t45\t60\n'.repeat(400000));
  const small = WriteFile(Page.session, 'second.tsv', '0\t0\t90\n'.repeat(3));
  await ChooseFile(page, big);
  await page.click('#BatchConvert');
  await page.waitForFunction(() => document.getElementById('BatchProgress').value > 0, { timeout: 60000 });
  await ChooseFile(page, small);
  assert.equal((await BatchState(page)).status, 'second.tsv: 21 bytes (the conversion of first.tsv was cancelled)');
  await Sleep(1000);
  assert.equal((await BatchState(page)).download, true);
  await page.click('#BatchConvert');
  await WaitForResult(page);
  const path = await Download(Page.session, page);
  assert.equal(path, join(Page.session.downloads, 'second-to-quaternion.tsv'));
  assert.ok(readFileSync(path).equals(Expected(small, ['to-quaternion'])));
  await ClosePage(page);
});

test('a file dropped outside the drop zone leaves the page as it is', {
  skip: !Chromium && 'files are dragged in Chromium',
}, async () => {
  const page = await Open();
  await TypeAll(page, ['EdtRz'], ['30']);
  const input = WriteFile(Page.session, 'stray.tsv', '30\t45\t60\n');
  // The browser opens a dropped file in place of the page unless the page
  // refuses it while it is dragged over: the "no drop" pointer.
  await page.evaluate(() => {
    window.DraggedOver = [];
    window.addEventListener('dragover', (event) => window.DraggedOver.push([event.defaultPrevented, event.dataTransfer.dropEffect]));
  });
  const form = await (await page.$('#Button3')).boundingBox();
  await DropAt(page, { x: form.x + 100, y: form.y + 40 }, input);
  await Sleep(500);
  const refused = await page.evaluate(() => window.DraggedOver);
  assert.ok(refused.length > 0 && refused.every(([prevented, effect]) => prevented && effect === 'none'), JSON.stringify(refused));
  assert.equal(page.url(), Page.served.address);
  assert.deepEqual((await Texts(page)).slice(0, 1), ['30']);
  assert.equal((await BatchState(page)).status, '');
  await ClosePage(page);
});

test('a batch converter that cannot be loaded or stops is reported, and Convert can be pressed again', async () => {
  const cases = [
    { name: 'no-worker', change: (folder) => rmSync(join(folder, 'batch-worker.js')),
      status: 'Failed: The batch converter (batch-worker.js) could not be loaded: the server answered 404 Not Found.' },
    { name: 'broken-worker', change: (folder) => writeFileSync(join(folder, 'batch-worker.js'), 'throw new Error("broken");\n'),
      status: /^Failed: the converter stopped: (Uncaught )?Error: broken$/ },
  ];
  for (const row of cases) {
    const server = await ServeChanged(Page.session.work, row.name, row.change);
    const page = await OpenPage(Page.session, server.address);
    await ChooseFile(page, WriteFile(Page.session, `${row.name}.tsv`, '30\t45\t60\n'));
    await page.click('#BatchConvert');
    await page.waitForFunction(() => document.getElementById('BatchStatus').textContent.startsWith('Failed'), { timeout: 10000 });
    const state = await BatchState(page);
    if (typeof row.status === 'string') assert.equal(state.status, row.status);
    else assert.match(state.status, row.status);
    assert.deepEqual([state.convert, state.cancel, state.download], [false, true, true], row.name);
    assert.equal(await Focused(page), 'BatchConvert');
    assert.equal(page.workers().length, 0);
    await ClosePage(page);
    server.server.close();
  }
});

test('offline after a first visit: the page reloads, converts and converts a file; the core came once', async () => {
  const own = await Serve(WebDir);
  const page = await OpenPage(Page.session, own.address);
  const input = WriteFile(Page.session, 'offline.tsv', '30\t45\t60\n'.repeat(3000));
  await ChooseFile(page, input);
  await page.click('#BatchConvert');
  await WaitForResult(page);
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active?.state === 'activated');
  // Installable: a manifest with the window's icon, and a favicon.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const icons = (await (await fetch(link.href)).json()).icons;
    return Promise.all(icons.map(async (icon) => [icon.src, (await fetch(icon.src)).headers.get('content-type')]));
  });
  assert.deepEqual(manifest, [['rotavix.svg', 'image/svg+xml'], ['rotavix-128.png', 'image/png'], ['rotavix-256.png', 'image/png']]);
  assert.ok(readFileSync(join(WebDir, 'rotavix-128.png')).equals(readFileSync(new URL('../../packaging/icons/rotavix-128.png', import.meta.url))));
  assert.ok(await page.evaluate(async () => (await fetch(document.querySelector('link[rel=icon]').href)).ok));
  // Asked for once for the page and its workers, and sent once only, the service worker's copy included.
  const core = ['rotavix-core.js', 'rotavix-core.wasm'];
  assert.deepEqual(core.map((name) => page.requests.filter((url) => url === own.address + name).length), [1, 1]);
  const bodies = (name) => own.log.filter((entry) => entry.name === name && entry.status === 200).length;
  assert.deepEqual(core.map(bodies), [1, 1]);

  own.server.close();
  own.server.closeAllConnections();
  await page.reload();
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  await page.keyboard.type('30');
  await page.click('#Button1');
  assert.deepEqual((await Texts(page)).slice(3), [' 0.96593', ' 0.00000', ' 0.00000', ' 0.25882']);
  await ChooseFile(page, input);
  await page.click('#BatchConvert');
  await WaitForResult(page);
  assert.ok(readFileSync(await Download(Page.session, page)).equals(Expected(input, ['to-quaternion'])));
  assert.deepEqual(page.errors, []);
  await ClosePage(page);
});
