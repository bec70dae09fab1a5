// The browser the page tests drive, and what they do in it as a user does:
// every input goes through the browser's keyboard, mouse or touch screen
// (puppeteer-core's Input events); scripts only read what the page shows.
//   ROTAVIX_WEB_DIR    the built page (make web-build)
//   ROTAVIX_WEB_TOOLS  where npm installed puppeteer-core and axe-core (make web-tools)
//   ROTAVIX_BROWSER    chromium (the default) or firefox
//   ROTAVIX_CHROMIUM, ROTAVIX_FIREFOX  the browsers
// Each page opens in a browser context of its own, so that no service worker,
// cache or storage of one test reaches another.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

import { Serve } from '../../web/serve.mjs';
import { DecodePng } from './png.mjs';

const env = process.env;
const tools = createRequire(join(env.ROTAVIX_WEB_TOOLS, 'package.json'));
const puppeteer = tools('puppeteer-core');
export const AxeScript = tools.resolve('axe-core/axe.min.js');
export const Chromium = (env.ROTAVIX_BROWSER || 'chromium') === 'chromium';
export const WebDir = env.ROTAVIX_WEB_DIR;

// The browser, its downloads folder and a folder for the test's files.
export async function Launch() {
  const work = mkdtempSync(join(tmpdir(), 'rotavix-page-'));
  const downloads = join(work, 'downloads');
  mkdirSync(downloads);
  const browser = Chromium
    ? await puppeteer.launch({ executablePath: env.ROTAVIX_CHROMIUM, headless: true, args: ['--no-sandbox'] })
    : await puppeteer.launch({
      browser: 'firefox', executablePath: env.ROTAVIX_FIREFOX, headless: true,
      extraPrefsFirefox: {
        'browser.download.dir': downloads, 'browser.download.folderList': 2, 'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
      },
    });
  return {
    browser, work, downloads,
    async Close() {
      await browser.close();
      rmSync(work, { recursive: true, force: true });
    },
  };
}

// The browser and the page's server for a file of tests, started before its
// tests and ended after them: Page.session, Page.served, Page.Open(options).
export function UsePage() {
  const shared = {};
  before(async () => {
    shared.served = await Serve(WebDir);
    shared.session = await Launch();
  });
  after(async () => {
    await shared.session?.Close();
    shared.served?.server.close();
  });
  shared.Open = (options) => OpenPage(shared.session, shared.served.address, options);
  return shared;
}

// A copy of the built page in a folder of its own, changed by `change(folder)`, served.
export async function ServeChanged(work, name, change) {
  const folder = join(work, name);
  cpSync(WebDir, folder, { recursive: true });
  change(folder);
  return Serve(folder);
}

// A new page in a context of its own at `address` (+ `query`), the focus in
// EdtRz unless `started` is false. `prepare(page)` runs before it loads.
export async function OpenPage(session, address, { query = '', viewport, prepare, started = true } = {}) {
  const context = await session.browser.createBrowserContext(
    Chromium ? { downloadBehavior: { policy: 'allow', downloadPath: session.downloads } } : {});
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  await page.setViewport(viewport || { width: 820, height: 760, deviceScaleFactor: 1 });
  if (prepare) await prepare(page);
  await page.goto(address + query);
  if (started) await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  return page;
}

export const ClosePage = (page) => page.browserContext().close();

export const FieldNames = ['EdtRz', 'EdtRy', 'EdtRx', 'EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4'];

// The seven field texts, angles first.
export const Texts = (page) => page.evaluate((names) => names.map((name) => document.getElementById(name).value), FieldNames);
export const Focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.className);

export async function Press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// A click into the field, Ctrl+A and the new text, as a user replaces a text.
export async function TypeInto(page, name, text) {
  await page.click('#' + name);
  await Press(page, 'KeyA', 'Control');
  if (text === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(text);
}

export async function TypeAll(page, names, texts) {
  for (let i = 0; i < names.length; ++i) await TypeInto(page, names[i], texts[i]);
}

// The open box: its caption and text, and whether OK has the focus.
export async function OpenBox(page) {
  const box = await page.waitForSelector('.msgbox', { visible: true });
  const seen = await box.evaluate((element) => ({
    caption: element.querySelector('.msgbox-caption').textContent,
    text: element.querySelector('.msgbox-text').textContent,
    okFocused: document.activeElement === element.querySelector('.msgbox-ok'),
  }));
  return { box, ...seen };
}

// OK by the key given (Enter, Space or Escape) or, without one, by the mouse.
export async function CloseBox(page, box, key) {
  if (key) await page.keyboard.press(key);
  else await page.click('.msgbox-ok');
  await page.waitForFunction((element) => !element.isConnected, {}, box);
}

// The colour of each quaternion field's background, from a screenshot: a
// pixel near its right edge, where no text is.
export async function QuaternionColours(page) {
  const image = DecodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const points = await page.evaluate(() => ['EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4', 'EdtRz'].map((name) => {
    const rect = document.getElementById(name).getBoundingClientRect();
    return [Math.floor(rect.right - 6), Math.floor(rect.top + rect.height / 2)];
  }));
  return points.map(([x, y]) => image.At(x, y).join(','));
}
export const White = '255,255,255';
export const Yellow = '255,255,0';

export const Sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// A file taken in the browser's file chooser (Firefox: set on the file input as WebDriver sets it).
export async function ChooseFile(page, path) {
  if (Chromium) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#BatchFile')]);
    await chooser.accept([path]);
  } else {
    await (await page.$('#BatchFile')).uploadFile(path);
  }
  await Chosen(page, path);
}

// The panel names the file it took, and offers no earlier result.
export async function Chosen(page, path) {
  await page.waitForFunction((name) => document.getElementById('BatchStatus').textContent.startsWith(name + ': ') &&
    document.getElementById('BatchDownload').hidden && !document.getElementById('BatchConvert').disabled, {},
  basename(path));
}

// A file dragged from elsewhere and dropped with the mouse at `point` (Chromium only).
export async function DropAt(page, point, path) {
  const data = { items: [], files: [path], dragOperationsMask: 1 };
  await page.mouse.dragEnter(point, data);
  await page.mouse.dragOver(point, data);
  await page.mouse.drop(point, data);
}

export async function DropFile(page, path) {
  const zone = await (await page.$('#BatchDrop')).boundingBox();
  await DropAt(page, { x: zone.x + zone.width - 20, y: zone.y + zone.height / 2 }, path);
  await Chosen(page, path);
}

// The panel's state as the user sees it.
export const BatchState = (page) => page.evaluate(() => ({
  status: document.getElementById('BatchStatus').textContent,
  download: document.getElementById('BatchDownload').hidden,
  convert: document.getElementById('BatchConvert').disabled,
  cancel: document.getElementById('BatchCancel').disabled,
  progress: document.getElementById('BatchProgress').value,
}));

export const WaitForResult = (page) => page.waitForSelector('#BatchDownload:not([hidden])', { timeout: 120000 });

// Download by a click on the link; resolves to the path of the saved file.
export async function Download(session, page) {
  const name = await page.$eval('#BatchDownload', (link) => link.download);
  const path = join(session.downloads, name);
  if (existsSync(path)) unlinkSync(path);
  await page.click('#BatchDownload');
  // Saved when the file is there, no partial file beside it, and its size holds still.
  let size = -1;
  for (let turn = 0; turn < 1200; ++turn) {
    await Sleep(100);
    const partial = existsSync(session.downloads) &&
      readdirSync(session.downloads).some((entry) => /\.(crdownload|part)$/.test(entry));
    if (!existsSync(path) || partial) continue;
    const now = statSync(path).size;
    if (now === size) return path;
    size = now;
  }
  assert.fail(`${name} was not downloaded`);
}

export function WriteFile(session, name, data) {
  const path = join(session.work, name);
  writeFileSync(path, data);
  return path;
}
