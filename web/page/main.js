// The application: the title, the main form and its three handlers over the
// core in WebAssembly, the batch panel, and the end of the program.
//
// A handler asks the core for the conversion's effects in order and plays
// them back: a domain report's box is shown while the fields still show their
// earlier texts, the next field changes only after OK, and a fault's box comes
// where the fault arose, leaving every field as it was then.
//
// If the page cannot start (the core or a script of the page did not load,
// or the browser has no WebAssembly), a message where the form would be says
// what failed.
'use strict';

const ApplicationTitle = 'Rotavix';  // the caption of the exception box
const ProgramFileName = 'rotavix';   // the caption of the math-error box
// Read to a screen reader where the window shows only the yellow.
const RejectionText = 'Not converted: the squared length of the quaternion lies outside 0.95 to 1.05; ' +
                      'the angle fields were emptied.';

function ShowStartFailure(error) {
  document.getElementById('Form1').hidden = true;
  document.getElementById('Batch').hidden = true;
  document.getElementById('KeyHelp').hidden = true;
  document.getElementById('StartFailureText').textContent =
    typeof TStartFailure === 'function' && error instanceof TStartFailure
    ? error.message : `Rotavix could not start: ${error.message || error}`;
  document.getElementById('StartFailure').hidden = false;
  const reload = document.getElementById('Reload');
  reload.addEventListener('click', () => location.reload());
  reload.focus();
}

(async function StartUp() {
  try {
    await Run(await LoadCore());
  } catch (error) {
    ShowStartFailure(error);
    return;
  }
  performance.mark('rotavix-interactive');
  // Offline after the first visit: the service worker keeps the page's files.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
})();

async function Run(core) {
  const application = document.getElementById('Application');
  const ended = document.getElementById('Ended');
  const announce = document.getElementById('FormAnnounce');
  let running = false;  // a handler is playing its effects back

  const form = new TPageForm(RotavixFormLayout, document.getElementById('Form1'), {
    Button1Click: () => Dispatch(Button1Click),
    Button2Click: () => Dispatch(Button2Click),
    Button3Click: () => Terminate(),
  });
  const field = (name) => form.Control(name);
  const angleFields = ['EdtRz', 'EdtRy', 'EdtRx'].map(field);
  const quaternionFields = ['EdtQ1', 'EdtQ2', 'EdtQ3', 'EdtQ4'].map(field);
  const batch = new TBatchPanel(document.getElementById('Batch'), CoreFiles);
  const rejection = document.createElement('span');
  rejection.id = 'RejectionText';
  rejection.hidden = true;  // read only as the fields' description
  rejection.textContent = RejectionText;
  announce.after(rejection);

  // One handler at a time, as on the window's single thread.
  async function Dispatch(handler) {
    if (running) return;
    running = true;
    try {
      await handler();
    } finally {
      running = false;
    }
  }

  async function Play(effects, onVerdict, resultFields) {
    let next = 0;
    for (const effect of effects) {
      if (effect.kind === 'report') await ShowMessageBox(ProgramFileName, effect.text);
      else if (effect.kind === 'fault') await ShowMessageBox(ApplicationTitle, effect.boxText);
      else if (effect.kind === 'verdict') onVerdict(effect.accepted);
      else resultFields[next++].value = effect.text;
    }
  }

  // The yellow, and for a screen reader the fields marked invalid, described
  // by the rejection's text, which is also announced.
  function MarkRejected(rejected) {
    for (const edit of quaternionFields) {
      edit.classList.toggle('yellow', rejected);
      if (rejected) {
        edit.setAttribute('aria-invalid', 'true');
        edit.setAttribute('aria-describedby', rejection.id);
      } else {
        edit.removeAttribute('aria-invalid');
        edit.removeAttribute('aria-describedby');
      }
    }
    announce.textContent = '';
    // A new text in a later task, so that a second rejection is announced too.
    if (rejected) setTimeout(() => { announce.textContent = RejectionText; }, 50);
  }

  // "-->": the angle texts to the quaternion fields; no colour changes.
  async function Button1Click() {
    const [a, b, c] = angleFields.map((edit) => edit.value);
    await Play(core.convertAngles(a, b, c), () => {}, quaternionFields);
  }

  // "<--": rejected, the quaternion fields turn yellow and the angle fields
  // are emptied; accepted, they turn back to the window colour first.
  async function Button2Click() {
    const [q1, q2, q3, q4] = quaternionFields.map((edit) => edit.value);
    const onVerdict = (accepted) => {
      MarkRejected(!accepted);
      if (!accepted) for (const edit of angleFields) edit.value = '';
    };
    await Play(core.convertQuaternion(q1, q2, q3, q4), onVerdict, angleFields);
  }

  // "Exit" and the close box: the tab closes where the browser lets a page
  // close it; otherwise the notice stays, with a way to start again.
  function Terminate() {
    batch.Cancel();
    application.hidden = true;
    ended.hidden = false;
    document.getElementById('StartAgain').focus();
    window.close();
  }

  function Start() {
    for (const edit of [...angleFields, ...quaternionFields]) edit.value = '';
    MarkRejected(false);
    batch.Reset();
    ended.hidden = true;
    application.hidden = false;
    form.FocusFirst();
  }

  document.querySelector('#Form1 .window-close').addEventListener('click', Terminate);
  document.getElementById('StartAgain').addEventListener('click', Start);

  // F6 moves between the form and the batch panel, each keeping its focus.
  // The form keeps the window's closed Tab cycle; the panel has none, so
  // Tab from its last control goes on to the browser.
  let formFocus = null;
  let panelFocus = null;
  document.addEventListener('focusin', (event) => {
    if (form.Contains(event.target)) formFocus = event.target;
    else if (batch.Contains(event.target)) panelFocus = event.target;
  });
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'F6' || application.hidden || application.inert) return;
    event.preventDefault();
    if (form.Contains(document.activeElement)) batch.Focus(panelFocus);
    else (formFocus || form.TabOrder[0]).focus();
  });

  document.title = ApplicationTitle;
  Start();
}
