// The web page's form in a real browser (Chromium, or Firefox with
// ROTAVIX_BROWSER=firefox; see browser.mjs), driven by keyboard, mouse and
// touch screen: the window's twin from the form's width up, the narrow layout
// on a phone, the keys, the yellow, the boxes, what a screen reader is told,
// and what the page says when it cannot start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import {
  AxeScript, Chromium, CloseBox, ClosePage, Focused, OpenBox, OpenPage, Press, QuaternionColours, ServeChanged,
  Texts, TypeAll, TypeInto, UsePage, WebDir, White, Yellow,
} from './browser.mjs';

const Page = UsePage();
const Open = (options) => Page.Open(options);

// The form as it shows: caption, outer size, some controls' bounds in the
// client area, captions, font.
const FormShown = (page) => page.evaluate(() => {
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
    sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
  };
});

// The window's own device pixels at 96 dpi (group boxes place their fields).
const WindowTwin = {
  caption: 'Velmora',
  form: [612, 352],
  controls: {
    GroupBox1: [24, 24, 161, 137], EdtRz: [72, 40, 97, 19], Button1: [200, 52, 60, 20],
    GroupBox2: [284, 24, 161, 137], EdtQ4: [332, 116, 97, 19], Button2: [200, 80, 60, 20], Button3: [384, 172, 60, 20],
  },
  captions: ['Rz(A)', 'Q1', 'Euler angles', 'Quaternions', '-->', '<--', 'Exit'],
  font: '10px "Rotavix Sans", sans-serif',
  sideways: false,
};

test('a fresh window: title, caption, layout at 96 dpi, empty white fields, focus in EdtRz', async () => {
  const page = await Open();
  assert.equal(await page.title(), 'Rotavix');
  assert.deepEqual(await FormShown(page), WindowTwin);
  assert.ok(await page.evaluate(() => document.fonts.check('10px "Rotavix Sans"') &&
    [...document.fonts].some((font) => font.status === 'loaded')));
  assert.deepEqual(await Texts(page), ['', '', '', '', '', '', '']);
  assert.deepEqual(await QuaternionColours(page), [White, White, White, White, White]);
  assert.equal(await Focused(page), 'EdtRz');
  assert.deepEqual(page.errors, []);
  // Nothing comes from elsewhere; the font is the page's own.
  assert.deepEqual(page.requests.filter((url) => !url.startsWith(Page.served.address) && !url.startsWith('data:')), []);
  assert.ok(page.requests.some((url) => url.endsWith('/rotavix-sans.woff2')));
  await ClosePage(page);
});

test('from the form\'s width up the page is the window\'s twin, on a touch screen too; narrower, it never scrolls sideways', {
  skip: !Chromium && 'phones are emulated in Chromium',
}, async () => {
  const viewports = [
    { width: 612, height: 700, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
    { width: 1280, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  ];
  for (const viewport of viewports) {
    const page = await Open({ viewport });
    assert.deepEqual(await FormShown(page), WindowTwin, JSON.stringify(viewport));
    await ClosePage(page);
  }
  for (const viewport of [{ width: 611, height: 700 }, { width: 390, height: 844, isMobile: true, hasTouch: true }]) {
    const page = await Open({ viewport });
    const shown = await FormShown(page);
    assert.equal(shown.sideways, false, JSON.stringify(viewport));
    assert.ok(shown.form[0] <= viewport.width, JSON.stringify(viewport));
    await ClosePage(page);
  }
});

test('both conversions by keyboard and mouse; Enter in a field converts nothing', async () => {
  const page = await Open();
  await page.keyboard.type('30');
  await page.keyboard.press('Enter');
  assert.deepEqual(await Texts(page), ['30', '', '', '', '', '', '']);
  await page.keyboard.press('Tab');
  await page.keyboard.type('45');
  await page.keyboard.press('Tab');
  await page.keyboard.type('60');
  await page.keyboard.press('Tab');
  await page.keyboard.press(' ');  // Button1 has the focus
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
  // The picture of the page in docs/web.md comes from here.
  const area = await page.evaluate(() => {
    const rect = document.getElementById('Application').getBoundingClientRect();
    return { x: 0, y: 0, width: Math.ceil(rect.right + 16), height: Math.ceil(rect.bottom + 16) };
  });
  await page.screenshot({ path: join(WebDir, '..', 'rotavix-web.png'), clip: area });
  await ClosePage(page);
});

test('Tab order: a closed cycle that selects a field\'s text; F6 moves to the batch panel and back', async () => {
  const page = await Open();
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

  // No trap: the panel's last control hands the focus on to the browser,
  // and a line outside the form says so.
  const panel = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Tab');
    panel.push(await page.evaluate(() => (document.getElementById('Batch').contains(document.activeElement)
      ? document.activeElement.id : 'left the panel')));
  }
  assert.deepEqual(panel, ['BatchScalarLast', 'BatchMatrix', 'BatchHeader', 'left the panel']);
  assert.ok(await page.evaluate(() => !document.getElementById('Form1').contains(document.activeElement)));
  const help = await page.evaluate(() => {
    const line = document.getElementById('KeyHelp');
    return { text: line.textContent, below: line.getBoundingClientRect().top >= document.getElementById('Form1').getBoundingClientRect().bottom };
  });
  assert.match(help.text, /F6 moves to the batch panel/);
  assert.ok(help.below);
  await ClosePage(page);
});

// What the quaternion fields tell a screen reader: aria-invalid and the
// description of each, and the announcement of the polite region.
const Rejection = (page) => page.evaluate(() => ({
  invalid: ['EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4'].map((name) => document.getElementById(name).getAttribute('aria-invalid')),
  described: ['EdtQ1', 'EdtQ4'].map((name) =>
    document.getElementById(document.getElementById(name).getAttribute('aria-describedby'))?.textContent ?? null),
  announced: document.getElementById('FormAnnounce').textContent,
}));
const RejectionText = 'Not converted: the squared length of the quaternion lies outside 0.95 to 1.05; ' +
                      'the angle fields were emptied.';
const Rejected = { invalid: ['true', 'true', 'true', 'true'], described: [RejectionText, RejectionText], announced: RejectionText };
const NotRejected = { invalid: [null, null, null, null], described: [null, null], announced: '' };

test('yellow on a rejection, read from the screen, until an accepted "<--"; a screen reader is told', async () => {
  const page = await Open();
  assert.deepEqual(await Rejection(page), NotRejected);
  await page.click('#Button2');  // four empty fields: rejected
  assert.deepEqual(await QuaternionColours(page), [Yellow, Yellow, Yellow, Yellow, White]);
  await page.waitForFunction(() => document.getElementById('FormAnnounce').textContent !== '');
  assert.deepEqual(await Rejection(page), Rejected);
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
  assert.deepEqual(await Rejection(page), NotRejected);
  assert.deepEqual((await Texts(page)).slice(0, 3), ['  30.000', '  45.000', '  60.000']);
  await ClosePage(page);
});

test('the math-error box: shown while the fields keep their earlier texts, which change after OK', async () => {
  const page = await Open();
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
  await CloseBox(page, first.box, ' ');
  const second = await OpenBox(page);
  assert.equal(second.text, 'atan2: DOMAIN error');
  assert.deepEqual((await Texts(page)).slice(0, 3), ['old', '', '']);
  await CloseBox(page, second.box);
  assert.deepEqual((await Texts(page)).slice(0, 3), ['    +NAN', '  90.000', '    +NAN']);
  assert.deepEqual(page.errors, []);
  await ClosePage(page);
});

test('the fault box: captioned with the title, the message with its ".", no field changes', async () => {
  const page = await Open();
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
  await ClosePage(page);
});

test('Exit: the program ends, and starts again fresh', async () => {
  // A tab the user opened and came to the page in: the browser keeps it
  // open (a tab with one page in its history may be closed), the notice shows.
  const page = await Open();
  await page.goto(Page.served.address + 'index.html');
  await page.waitForFunction(() => document.activeElement?.id === 'EdtRz');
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
  const opened = page.browserContext().waitForTarget((target) => target.url() === Page.served.address + '?opened');
  await page.evaluate((url) => { window.open(url); }, Page.served.address + '?opened');
  const child = await (await opened).page();
  await child.waitForFunction(() => document.activeElement?.id === 'EdtRz');
  const closed = new Promise((resolve) => child.once('close', resolve));
  // The click may be cut short by the tab it closes.
  await child.click('#Button3').catch(() => {});
  await closed;
  assert.ok(child.isClosed());
  await ClosePage(page);
});


// The accessibility tree's nodes with a role among `roles`, in page order,
// inside the form "Velmora" or, with `everywhere`, on the whole page.
async function Accessible(page, roles, everywhere = false) {
  const found = [];
  const walk = (node, inside) => {
    inside ||= node.role === 'form' && node.name === 'Velmora';
    if (inside && roles.includes(node.role))
      found.push({ role: node.role, name: node.name, description: node.description, invalid: node.invalid });
    for (const child of node.children || []) walk(child, inside);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }), everywhere);
  return found;
}

test('a screen reader: each field named by its label, each group by its caption, a box by its caption and text', {
  skip: !Chromium && 'the accessibility tree is read through Chromium',
}, async () => {
  const page = await Open();
  const field = (name, extra = {}) => ({ role: 'textbox', name, description: undefined, invalid: undefined, ...extra });
  const group = (name) => ({ role: 'group', name, description: undefined, invalid: undefined });
  assert.deepEqual(await Accessible(page, ['group', 'textbox']), [
    group('Euler angles'), field('Rz(A)'), field('Ry(B)'), field('Rx(C)'),
    group('Quaternions'), field('Q1'), field('Q2'), field('Q3'), field('Q4'),
  ]);
  await TypeInto(page, 'EdtQ1', '0.5');
  await page.click('#Button2');
  const rejected = { description: RejectionText, invalid: 'true' };
  assert.deepEqual((await Accessible(page, ['textbox'])).slice(3),
    ['Q1', 'Q2', 'Q3', 'Q4'].map((name) => field(name, rejected)));

  await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['-150', '-30', '90']);
  await page.click('#Button1');
  const box = await OpenBox(page);
  assert.deepEqual(await Accessible(page, ['alertdialog'], true),
    [{ role: 'alertdialog', name: 'rotavix', description: 'sqrt: DOMAIN error', invalid: undefined }]);
  await CloseBox(page, box.box, 'Enter');
  await ClosePage(page);
});

// axe-core's findings on the page as it is, with its default rules (best practices included).
async function AxeViolations(page) {
  if (!await page.evaluate(() => typeof axe === 'object')) await page.addScriptTag({ path: AxeScript });
  return page.evaluate(async () => (await axe.run(document)).violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
}

test('axe-core finds nothing on the form, after "-->", with the yellow, with a box open and on the batch panel', {
  skip: !Chromium && 'axe-core runs in Chromium',
}, async () => {
  const input = join(Page.session.work, 'axe.tsv');
  writeFileSync(input, '30\t45\t60\n'.repeat(10));
  const viewports = [{ width: 1280, height: 800 }, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true }];
  for (const viewport of viewports) {
    const page = await Open({ viewport });
    const seen = {};
    seen.empty = await AxeViolations(page);
    await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['30', '45', '60']);
    await page.click('#Button1');
    seen.converted = await AxeViolations(page);
    await TypeInto(page, 'EdtQ1', '0.5');
    await page.click('#Button2');
    seen.yellow = await AxeViolations(page);
    await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['-150', '-30', '90']);
    await page.click('#Button1');
    const box = await OpenBox(page);
    seen.box = await AxeViolations(page);
    await CloseBox(page, box.box);
    const handle = await page.$('#BatchFile');
    await handle.uploadFile(input);
    await page.click('#BatchConvert');
    await page.waitForSelector('#BatchDownload:not([hidden])');
    seen.batch = await AxeViolations(page);
    assert.deepEqual(seen, { empty: [], converted: [], yellow: [], box: [], batch: [] }, JSON.stringify(viewport));
    await ClosePage(page);
  }
});

test('a phone: the narrow layout at the normal text size, 44 px touch targets, the window\'s ids, keys and digits', {
  skip: !Chromium && 'phones are emulated in Chromium',
}, async () => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const page = await Open({ viewport: phone });
  const shown = await page.evaluate(() => {
    const visible = (element) => element.getClientRects().length > 0 && !element.closest('.visually-hidden, [hidden]');
    const all = [...document.querySelectorAll('#Main *')].filter(visible);
    const outside = all.filter((element) => {
      const rect = element.getBoundingClientRect();
      return rect.left < 0 || rect.right > innerWidth;
    }).map((element) => element.id || element.className || element.tagName);
    const small = all.filter((element) => [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE &&
      node.textContent.trim() !== '') && parseFloat(getComputedStyle(element).fontSize) < 12)
      .map((element) => element.id || element.className || element.tagName);
    // What a finger hits: buttons, fields, the link, and the labels of the option buttons and boxes.
    const targets = [...document.querySelectorAll('#Main button, #Main input[type=text], #Main input[type=file], #Main a[href]'),
      ...[...document.querySelectorAll('#Main input[type=radio], #Main input[type=checkbox]')].map((input) => input.closest('label'))]
      .filter(visible);
    const tiny = targets.filter((element) => {
      const rect = element.getBoundingClientRect();
      return rect.width < 44 || rect.height < 44;
    }).map((element) => element.id || element.className || element.textContent);
    return { width: innerWidth, sideways: document.documentElement.scrollWidth > innerWidth, outside, small, tiny, targets: targets.length };
  });
  assert.deepEqual(shown, { width: 390, sideways: false, outside: [], small: [], tiny: [], targets: 19 });

  // The same tab order and digits, the fields tapped on the touch screen.
  const seen = [];
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press('Tab');
    seen.push(await Focused(page));
  }
  assert.deepEqual(seen, ['EdtRy', 'EdtRx', 'Button1', 'EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4', 'Button2', 'Button3', 'EdtRz']);
  for (const [name, text] of [['EdtRz', '30'], ['EdtRy', '45'], ['EdtRx', '60']]) {
    await page.tap('#' + name);
    await page.keyboard.type(text);
  }
  await page.tap('#Button1');
  assert.deepEqual(await Texts(page), ['30', '45', '60', ' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226']);
  // The picture of the page on a phone in docs/web.md comes from here.
  await page.screenshot({ path: join(WebDir, '..', 'rotavix-web-phone.png'), fullPage: true });

  await TypeAll(page, ['EdtRz', 'EdtRy', 'EdtRx'], ['-150', '-30', '90']);
  await page.tap('#Button1');
  const box = await OpenBox(page);
  const ok = await page.$eval('.msgbox-ok', (button) => {
    const rect = button.closest('.msgbox').getBoundingClientRect();
    const own = button.getBoundingClientRect();
    return rect.left >= 0 && rect.right <= innerWidth && own.width >= 44 && own.height >= 44;
  });
  assert.ok(ok);
  await page.tap('.msgbox-ok');
  await page.waitForFunction((element) => !element.isConnected, {}, box.box);
  assert.deepEqual(page.errors, []);
  await ClosePage(page);
});

test('a page that cannot start says what failed where the form would be', async () => {
  const cases = [
    { name: 'no-core', remove: 'rotavix-core.js',
      text: 'The converter (rotavix-core.js) could not be loaded: the server answered 404 Not Found.' },
    { name: 'no-wasm', remove: 'rotavix-core.wasm',
      text: 'The converter (rotavix-core.wasm) could not be loaded: the server answered 404 Not Found.' },
    { name: 'no-webassembly', prepare: (page) => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }),
      text: 'This browser has no WebAssembly, which the converter needs: turn it on, or use a browser that has it.' },
    { name: 'damaged-wasm', write: Buffer.from('not WebAssembly'),
      text: /^The converter \(rotavix-core\.wasm\) is damaged and cannot run: ./ },
    // A module that asks for a function the core's script does not give it.
    { name: 'foreign-wasm', write: Buffer.from('0061736d01000000010401600000020c0103656e76046e6f70650000', 'hex'),
      text: /^The converter could not be started: ./ },
  ];
  const change = (row) => (folder) => {
    if (row.remove) rmSync(join(folder, row.remove));
    else writeFileSync(join(folder, 'rotavix-core.wasm'), row.write);
  };
  for (const row of cases) {
    const server = row.prepare ? Page.served : await ServeChanged(Page.session.work, row.name, change(row));
    const page = await OpenPage(Page.session, server.address, { prepare: row.prepare, started: false });
    await page.waitForSelector('#StartFailure:not([hidden])', { timeout: 10000 });
    const shown = await page.evaluate(() => ({
      text: document.getElementById('StartFailureText').textContent,
      role: document.getElementById('StartFailure').getAttribute('role'),
      form: document.getElementById('Form1').hidden && document.getElementById('Batch').hidden,
      focused: document.activeElement.id,
    }));
    if (row.text instanceof RegExp) assert.match(shown.text, row.text, row.name);
    else assert.equal(shown.text, row.text, row.name);
    assert.deepEqual({ ...shown, text: undefined }, { text: undefined, role: 'alert', form: true, focused: 'Reload' }, row.name);
    await ClosePage(page);
    if (server !== Page.served) server.server.close();
  }
});
