// Message boxes inside the page, modal for the whole application as the
// desktop's are: while one is open the rest of the page is inert, and when it
// closes the focus goes back where it was. ShowMessageBox resolves on OK
// (a click, Enter or Space on OK, or Escape).
'use strict';

let MessageBoxes = 0;

function ShowMessageBox(caption, text) {
  return new Promise((resolve) => {
    const application = document.getElementById('Application');
    const previousFocus = document.activeElement;

    const backdrop = document.createElement('div');
    backdrop.className = 'modal-backdrop';
    const box = document.createElement('div');
    box.className = 'msgbox';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.innerHTML =
      '<div class="window-caption"><span class="window-title msgbox-caption"></span></div>' +
      '<div class="msgbox-body"><span class="msgbox-icon" aria-hidden="true">&#x2715;</span>' +
      '<span class="msgbox-text"></span></div>' +
      '<div class="msgbox-buttons"><button type="button" class="control button msgbox-ok">OK</button></div>';
    // A screen reader names the box by its caption and reads its text.
    const id = `MessageBox${++MessageBoxes}`;
    box.querySelector('.msgbox-caption').id = id + 'Caption';
    box.querySelector('.msgbox-caption').textContent = caption;
    box.querySelector('.msgbox-text').id = id + 'Text';
    box.querySelector('.msgbox-text').textContent = text;
    box.setAttribute('aria-labelledby', id + 'Caption');
    box.setAttribute('aria-describedby', id + 'Text');
    backdrop.appendChild(box);

    const ok = box.querySelector('.msgbox-ok');
    const close = () => {
      backdrop.remove();
      application.inert = document.querySelector('.modal-backdrop') !== null;
      if (previousFocus && previousFocus.isConnected) previousFocus.focus();
      resolve();
    };
    ok.addEventListener('click', close);
    box.addEventListener('keydown', (event) => {
      // OK is the only control: Tab stays on it, Escape answers OK.
      if (event.key === 'Tab') event.preventDefault();
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
      }
    });
    // A click beside the box goes nowhere, and the focus never leaves it.
    backdrop.addEventListener('mousedown', (event) => {
      if (event.target !== ok) event.preventDefault();
    });

    application.inert = true;
    document.body.appendChild(backdrop);
    ok.focus();
  });
}
