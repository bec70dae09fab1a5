// The web page in Debian's chromium, driven as a user drives it: every input
// goes through the browser's keyboard and mouse (puppeteer-core's Input
// events); scripts only read what the page shows.
//   ROTAVIX_WEB_DIR    the built page (make web-build)
//   ROTAVIX_WEB_TOOLS  where npm installed puppeteer-core (make web-tools)
//   ROTAVIX_CHROMIUM   the browser
//   ROTAVIX_CONVERT    a native rotavix-convert on the software backend
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

import { Serve } from '../../web/serve.mjs';
import { DecodePng } from './png.mjs';

const env = process.env;
const puppeteer = createRequire(join(env.ROTAVIX_WEB_TOOLS, 'package.json'))('puppeteer-core');

let browser, served, work;

before(async () => {
  served = await Serve(env.ROTAVIX_WEB_DIR);
  browser = await puppeteer.launch({ executablePath: env.ROTAVIX_CHROMIUM, headless: true, args: ['--no-sandbox'] });
  work = mkdtempSync(join(tmpdir(), 'rotavix-page-'));
});

after(async () => {
  await browser?.close();
  served?.server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const FieldNames = ['EdtRz', 'EdtRy', 'EdtRx', 'EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4'];

async function OpenPage() {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  await page.setViewport({ width: 820, height: 760, deviceScaleFactor: 1 });
  await page.goto(served.address);
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  return page;
}

// The seven field texts, angles first.
const Texts = (page) => page.evaluate((names) => names.map((name) => document.getElementById(name).value), FieldNames);
const Focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.className);

async function Press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// A click into the field, Ctrl+A and the new text, as a user replaces a text.
async function TypeInto(page, name, text) {
  await page.click('#' + name);
  await Press(page, 'KeyA', 'Control');
  if (text === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(text);
}

async function TypeAll(page, names, texts) {
  for (let i = 0; i < names.length; ++i) await TypeInto(page, names[i], texts[i]);
}

// The open box: its caption and text, and whether OK has the focus.
async function OpenBox(page) {
  const box = await page.waitForSelector('.msgbox', { visible: true });
  const seen = await box.evaluate((element) => ({
    caption: element.querySelector('.msgbox-caption').textContent,
    text: element.querySelector('.msgbox-text').textContent,
    okFocused: document.activeElement === element.querySelector('.msgbox-ok'),
  }));
  return { box, ...seen };
}

// OK by the key given (Enter, Space or Escape) or, without one, by the mouse.
async function CloseBox(page, box, key) {
  if (key) await page.keyboard.press(key);
  else await page.click('.msgbox-ok');
  await page.waitForFunction((element) => !element.isConnected, {}, box);
}

// The colour of each quaternion field's background, from a screenshot: a
// pixel near its right edge, where no text is.
async function QuaternionColours(page) {
  const image = DecodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const points = await page.evaluate(() => ['EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4', 'EdtRz'].map((name) => {
    const rect = document.getElementById(name).getBoundingClientRect();
    return [Math.floor(rect.right - 6), Math.floor(rect.top + rect.height / 2)];
  }));
  return points.map(([x, y]) => image.At(x, y).join(','));
}
const White = '255,255,255';
const Yellow = '255,255,0';

test('a fresh window: title, caption, layout at 96 dpi, empty white fields, focus in EdtRz', async () => {
  const page = await OpenPage();
  assert.equal(await page.title(), 'Rotavix');
  const shown = await page.evaluate(() => {
    const client = document.querySelector('#Form1 .window-client').getBoundingClientRect();
    const bounds = (name) => {
      const rect = document.getElementById(name).getBoundingClientRect();
      return [rect.left - client.left, rect.top - client.top, rect.width, rect.height];
    };
    const form = document.getElementById('Form1').getBoundingClientRect();
    return {
      caption: document.querySelector('#Form1 .window-title').textContent,
      form: [form.width, form.height],
      controls: Object.fromEntries(['GroupBox1', 'EdtRz', 'Button1', 'GroupBox2', 'EdtQ4', 'Button2', 'Button3']
        .map((name) => [name, bounds(name)])),
      captions: ['#Label1', '#Label4', '#GroupBox1 > .group-caption', '#GroupBox2 > .group-caption', '#Button1',
        '#Button2', '#Button3'].map((selector) => document.querySelector(selector).textContent),
      font: getComputedStyle(document.getElementById('EdtRz')).font,
      fontLoaded: document.fonts.check('10px "Rotavix Sans"') && [...document.fonts].some((f) => f.status === 'loaded'),
    };
  });
  assert.equal(shown.caption, 'Velmora');
  assert.deepEqual(shown.form, [612, 352]);
  // The window's own device pixels at 96 dpi (group boxes place their fields).
  assert.deepEqual(shown.controls, {
    GroupBox1: [24, 24, 161, 137], EdtRz: [72, 40, 97, 19], Button1: [200, 52, 60, 20],
    GroupBox2: [284, 24, 161, 137], EdtQ4: [332, 116, 97, 19], Button2: [200, 80, 60, 20], Button3: [384, 172, 60, 20],
  });
  assert.deepEqual(shown.captions, ['Rz(A)', 'Q1', 'Euler angles', 'Quaternions', '-->', '<--', 'Exit']);
  assert.match(shown.font, /^10px "Rotavix Sans"/);
  assert.ok(shown.fontLoaded);
  assert.deepEqual(await Texts(page), ['', '', '', '', '', '', '']);
  assert.deepEqual(await QuaternionColours(page), [White, White, White, White, White]);
  assert.equal(await Focused(page), 'EdtRz');
  assert.deepEqual(page.errors, []);
  // Nothing comes from elsewhere.
  assert.deepEqual(page.requests.filter((url) => !url.startsWith(served.address) && !url.startsWith('data:')), []);
  assert.ok(page.requests.some((url) => url.endsWith('/DejaVuSans.ttf')));
  await page.close();
});

test('both conversions by keyboard and mouse; Enter in a field converts nothing', async () => {
  const page = await OpenPage();
  await page.keyboard.type('30');
  await page.keyboard.press('Enter');
  assert.deepEqual(await Texts(page), ['30', '', '', '', '', '', '']);
  await page.keyboard.press('Tab');
  await page.keyboard.type('45');
  await page.keyboard.press('Tab');
  await page.keyboard.type('60');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');  // Button1 has the focus
  assert.deepEqual(await Texts(page), ['30', '45', '60', ' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226']);

  // A decimal comma stays as typed; "<--" by the mouse, then Enter on Button2.
  await TypeAll(page, ['EdtQ1', 'EdtRz', 'EdtRy', 'EdtRx'], ['0,82236', '', '', '']);
  await page.click('#Button2');
  assert.deepEqual(await Texts(page), ['  30.000', '  45.000', '  60.000', '0,82236', ' 0.36042', ' 0.43968', ' 0.02226']);
  await TypeInto(page, 'EdtRz', '-90');
  await Press(page, 'Tab', 'Shift');  // round the closed cycle to Button2
  await Press(page, 'Tab', 'Shift');
  assert.equal(await Focused(page), 'Button2');
  await page.keyboard.press('Enter');
  assert.deepEqual((await Texts(page)).slice(0, 3), ['  30.000', '  45.000', '  60.000']);
  assert.deepEqual(page.errors, []);
  // The picture of the page in the README comes from here.
  const area = await page.evaluate(() => {
    const rect = document.getElementById('Application').getBoundingClientRect();
    return { x: 0, y: 0, width: Math.ceil(rect.right + 16), height: Math.ceil(rect.bottom + 16) };
  });
  await page.screenshot({ path: join(env.ROTAVIX_WEB_DIR, '..', 'rotavix-web.png'), clip: area });
  await page.close();
});

test('Tab order: a closed cycle that selects a field\'s text; F6 moves to the batch panel and back', async () => {
  const page = await OpenPage();
  await page.keyboard.type('12.5');
  const seen = [];
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press('Tab');
    seen.push(await Focused(page));
  }
  assert.deepEqual(seen, ['EdtRy', 'EdtRx', 'Button1', 'EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4', 'Button2', 'Button3', 'EdtRz']);
  // Back in EdtRz by Tab: its whole text is selected, so typing replaces it.
  assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]), [0, 4]);
  await page.keyboard.type('7');
  assert.equal((await Texts(page))[0], '7');
  await Press(page, 'Tab', 'Shift');
  assert.equal(await Focused(page), 'Button3');

  await page.keyboard.press('F6');
  assert.equal(await Focused(page), 'BatchFile');
  await page.keyboard.press('Tab');
  assert.equal(await Focused(page), 'BatchToQuaternion');
  await page.keyboard.press('F6');
  assert.equal(await Focused(page), 'Button3');
  await page.keyboard.press('F6');
  assert.equal(await Focused(page), 'BatchToQuaternion');
  await page.close();
});

test('yellow on a rejection, read from the screen, until an accepted "<--"', async () => {
  const page = await OpenPage();
  await page.click('#Button2');  // four empty fields: rejected
  assert.deepEqual(await QuaternionColours(page), [Yellow, Yellow, Yellow, Yellow, White]);
  await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['30', '45', '60']);
  await page.click('#Button1');  // "-->" writes the fields and leaves them yellow
  assert.deepEqual(await QuaternionColours(page), [Yellow, Yellow, Yellow, Yellow, White]);
  await TypeInto(page, 'EdtQ1', '0.5');  // length 0.61: rejected, the angles are emptied
  await page.click('#Button2');
  assert.deepEqual(await Texts(page), ['', '', '', '0.5', ' 0.36042', ' 0.43968', ' 0.02226']);
  assert.deepEqual(await QuaternionColours(page), [Yellow, Yellow, Yellow, Yellow, White]);
  await TypeInto(page, 'EdtQ1', '0.82236');
  await page.click('#Button2');
  assert.deepEqual(await QuaternionColours(page), [White, White, White, White, White]);
  assert.deepEqual((await Texts(page)).slice(0, 3), ['  30.000', '  45.000', '  60.000']);
  await page.close();
});

test('the math-error box: shown while the fields keep their earlier texts, which change after OK', async () => {
  const page = await OpenPage();
  await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['30', '45', '60']);
  await page.click('#Button1');
  const earlier = await Texts(page);
  await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['-150', '-30', '90']);
  await page.click('#Button1');
  const box = await OpenBox(page);
  assert.deepEqual([box.caption, box.text, box.okFocused], ['rotavix', 'sqrt: DOMAIN error', true]);
  assert.deepEqual((await Texts(page)).slice(3), earlier.slice(3));
  // The box is modal: a click on "-->" and Tab reach nothing behind it.
  await page.mouse.click(...await page.evaluate(() => {
    const rect = document.getElementById('Button1').getBoundingClientRect();
    return [rect.left + 5, rect.top + 5];
  }));
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.querySelectorAll('.msgbox').length), 1);
  assert.equal(await Focused(page), 'control button msgbox-ok');
  await CloseBox(page, box.box, 'Enter');
  assert.deepEqual((await Texts(page)).slice(3), [' 0.35355', '    +NAN', '-0.70711', '-0.61237']);
  assert.equal(await Focused(page), 'Button1');

  // Gimbal lock after a rejection: the colour goes back before the first box,
  // each angle waits for both boxes.
  await TypeAll(page, ['EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4'], ['2', '0', '0', '0']);
  await page.click('#Button2');
  assert.deepEqual(await QuaternionColours(page), [Yellow, Yellow, Yellow, Yellow, White]);
  await TypeAll(page, ['EdtQ1', 'EdtQ3', 'EdtRz'], ['0.70711', '0.70711', 'old']);
  await page.click('#Button2');
  const first = await OpenBox(page);
  assert.deepEqual([first.caption, first.text], ['rotavix', 'atan2: DOMAIN error']);
  assert.deepEqual(await QuaternionColours(page), [White, White, White, White, White]);
  assert.deepEqual((await Texts(page)).slice(0, 3), ['old', '', '']);
  await CloseBox(page, first.box, 'Space');
  const second = await OpenBox(page);
  assert.equal(second.text, 'atan2: DOMAIN error');
  assert.deepEqual((await Texts(page)).slice(0, 3), ['old', '', '']);
  await CloseBox(page, second.box);
  assert.deepEqual((await Texts(page)).slice(0, 3), ['    +NAN', '  90.000', '    +NAN']);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the fault box: captioned with the title, the message with its ".", no field changes', async () => {
  const page = await OpenPage();
  await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['30', '45', '60']);
  await page.click('#Button1');
  const cases = [
    { fields: ['EdtRz'], texts: ['5.2e17'], button: 'Button1', text: 'Invalid floating point operation.' },
    { fields: ['EdtRz'], texts: ['1e39'], button: 'Button1', text: 'Floating point overflow.' },
    { fields: ['EdtQ1'], texts: ['+NAN'], button: 'Button2', text: 'Invalid floating point operation.' },
  ];
  for (const row of cases) {
    await TypeAll(page, row.fields, row.texts);
    const before = await Texts(page);
    await page.click('#' + row.button);
    const box = await OpenBox(page);
    assert.deepEqual([box.caption, box.text], ['Rotavix', row.text]);
    await CloseBox(page, box.box, 'Escape');
    assert.deepEqual(await Texts(page), before);
    assert.equal(await Focused(page), row.button);
    assert.equal(await page.evaluate(() => document.querySelectorAll('.msgbox').length), 0);
  }
  assert.deepEqual(await QuaternionColours(page), [White, White, White, White, White]);
  await page.close();
});

test('Exit: the program ends, and starts again fresh', async () => {
  // A tab the user opened: the browser keeps it open, the notice shows.
  const page = await OpenPage();
  await page.click('#Button2');  // four empty quaternion fields: rejected, yellow
  assert.deepEqual(await QuaternionColours(page), [Yellow, Yellow, Yellow, Yellow, White]);
  await TypeAll(page, ['EdtQ1', 'EdtRz'], ['0.5', '30']);
  await Press(page, 'Tab', 'Shift');
  await page.keyboard.press('Enter');  // Button3
  assert.deepEqual(await page.evaluate(() => [document.getElementById('Application').hidden,
    document.getElementById('Ended').hidden, document.querySelector('#Ended p').textContent]),
  [true, false, 'Rotavix has ended.']);
  await page.click('#StartAgain');
  assert.deepEqual(await Texts(page), ['', '', '', '', '', '', '']);
  assert.deepEqual(await QuaternionColours(page), [White, White, White, White, White]);
  assert.equal(await Focused(page), 'EdtRz');

  // A tab opened by a script: the browser lets the page close it.
  const opened = browser.waitForTarget((target) => target.url() === served.address + 'index.html');
  await page.evaluate((url) => { window.open(url); }, served.address + 'index.html');
  const child = await (await opened).page();
  await child.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  const closed = new Promise((resolve) => child.once('close', resolve));
  await child.click('#Button3');
  await closed;
  assert.ok(child.isClosed());
  await page.close();
});

// Rows that test the converter's line handling, spread over several chunks.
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

async function ChooseFile(page, path) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#BatchFile')]);
  await chooser.accept([path]);
  await Chosen(page, path);
}

// The panel names the file it took, and offers no earlier result.
async function Chosen(page, path) {
  await page.waitForFunction((name) => document.getElementById('BatchStatus').textContent.startsWith(name + ': ') &&
    document.getElementById('BatchDownload').hidden && !document.getElementById('BatchConvert').disabled, {},
  basename(path));
}

// A file dragged from elsewhere and dropped with the mouse on the drop zone.
async function DropFile(page, path) {
  const zone = await (await page.$('#BatchDrop')).boundingBox();
  const point = { x: zone.x + zone.width - 20, y: zone.y + zone.height / 2 };
  const data = { items: [], files: [path], dragOperationsMask: 1 };
  await page.mouse.dragEnter(point, data);
  await page.mouse.dragOver(point, data);
  await page.mouse.drop(point, data);
  await Chosen(page, path);
}

test('the batch panel, offline: downloads are rotavix-convert\'s output byte for byte', async () => {
  const page = await OpenPage();
  await page.setOfflineMode(true);  // everything it needs came with the page
  const downloads = join(work, 'downloads');
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  const input = join(work, 'hostile.tsv');
  writeFileSync(input, HostileInput());

  const runs = [
    { clicks: ['#BatchHeader'], args: ['to-quaternion', '--header'], name: 'hostile-to-quaternion.tsv' },
    { clicks: ['#BatchHeader', '#BatchToEuler', '#BatchScalarLast', '#BatchMatrix'],
      args: ['to-euler', '--scalar-last', '--matrix'], name: 'hostile-to-euler.tsv' },
  ];
  for (const run of runs) {
    await (run === runs[0] ? ChooseFile : DropFile)(page, input);
    for (const selector of run.clicks) await page.click(selector);
    await page.click('#BatchConvert');
    await page.waitForSelector('#BatchDownload:not([hidden])', { timeout: 120000 });
    const done = new Promise((resolve) => session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') resolve(event);
    }));
    await page.click('#BatchDownload');
    await done;
    const expected = spawnSync(env.ROTAVIX_CONVERT, run.args, { input: readFileSync(input), maxBuffer: 1 << 30 });
    assert.equal(expected.status, 0);
    const path = join(downloads, run.name);
    assert.ok(existsSync(path), run.name);
    assert.ok(readFileSync(path).equals(expected.stdout), run.args.join(' '));
  }
  assert.deepEqual(page.errors, []);
  await session.detach();
  await page.close();
});

// The panel's state as the user sees it.
const BatchState = (page) => page.evaluate(() => ({
  status: document.getElementById('BatchStatus').textContent,
  download: document.getElementById('BatchDownload').hidden,
  convert: document.getElementById('BatchConvert').disabled,
  cancel: document.getElementById('BatchCancel').disabled,
  progress: document.getElementById('BatchProgress').value,
}));

test('the batch panel: a double click on Convert before the converter has arrived starts one run', async () => {
  const page = await browser.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (request.url().endsWith('/batch-worker.js')) await held;
    request.continue();
  });
  const workers = [];
  page.on('workercreated', (worker) => workers.push(worker.url()));
  await page.goto(served.address);
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  const input = join(work, 'double.tsv');
  writeFileSync(input, '30\t45\t60\n'.repeat(1000));
  await ChooseFile(page, input);
  await page.click('#BatchConvert', { count: 2 });
  release();
  await page.waitForSelector('#BatchDownload:not([hidden])', { timeout: 60000 });
  assert.equal((await BatchState(page)).status, 'Done: 36000 bytes.');
  assert.equal(workers.length, 1);
  await page.close();
});

test('the batch panel: progress, and a cancel that stops the conversion', async () => {
  const page = await OpenPage();
  const input = join(work, 'many.tsv');
  writeFileSync(input, '30\t45\t60\n'.repeat(400000));
  await ChooseFile(page, input);
  // A whole run first, to know how long one takes.
  const started = Date.now();
  await page.click('#BatchConvert');
  await page.waitForSelector('#BatchDownload:not([hidden])', { timeout: 120000 });
  const runTime = Date.now() - started;
  assert.deepEqual(await BatchState(page),
    { status: 'Done: 14400000 bytes.', download: false, convert: false, cancel: true, progress: 3600000 });

  await page.click('#BatchConvert');
  await page.waitForFunction(() => document.getElementById('BatchProgress').value > 0, { timeout: 60000 });
  await page.click('#BatchCancel');
  const cancelled = { status: 'Cancelled.', download: true, convert: false, cancel: true, progress: 0 };
  assert.deepEqual(await BatchState(page), cancelled);
  // Nothing of the run comes back, not even after the time it would have
  // needed, and its worker is gone.
  await new Promise((resolve) => setTimeout(resolve, runTime + 1000));
  assert.deepEqual(await BatchState(page), cancelled);
  assert.equal(page.workers().length, 0);
  await page.close();
});
