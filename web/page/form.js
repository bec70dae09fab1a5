// The main form, built from the form's layout (form-layout.js): every control
// an element whose id is its name, placed at its device-pixel bounds. Tab and
// Shift+Tab walk the layout's tab order in a closed cycle and select a field's
// whole text on entry; Enter in a field presses nothing, Space or Enter on a
// button presses it.
'use strict';

class TPageForm {
  constructor(layout, element, handlers) {
    this.Layout = layout;
    this.Element = element;
    this.Controls = new Map();
    element.style.width = layout.width + 'px';
    element.style.height = layout.height + 'px';
    element.style.fontSize = layout.fontPixels + 'px';
    element.querySelector('.window-title').textContent = layout.caption;
    const client = element.querySelector('.window-client');
    for (const row of layout.controls) {
      const control = TPageForm.NewControl(row);
      control.style.left = row.left + 'px';
      control.style.top = row.top + 'px';
      if (row.className !== 'TLabel') {
        control.style.width = row.width + 'px';
        control.style.height = row.height + 'px';
      }
      if (row.onClick) control.addEventListener('click', () => handlers[row.onClick]());
      (row.parent ? this.Controls.get(row.parent) : client).appendChild(control);
      this.Controls.set(row.name, control);
    }
    this.TabOrder = layout.tabOrder.map((name) => this.Controls.get(name));
    for (const control of this.Controls.values())
      if (!this.TabOrder.includes(control)) control.tabIndex = -1;
    element.addEventListener('keydown', (event) => this.KeyDown(event));
  }

  static NewControl(row) {
    let control;
    switch (row.className) {
      case 'TEdit':
        control = document.createElement('input');
        control.type = 'text';
        control.className = 'control edit';
        control.spellcheck = false;
        control.autocomplete = 'off';
        control.value = row.caption;
        break;
      case 'TButton':
        control = document.createElement('button');
        control.type = 'button';
        control.className = 'control button';
        control.textContent = row.caption;
        break;
      case 'TGroupBox':
        // Children are placed from the box's top left corner, as in the window.
        control = document.createElement('div');
        control.className = 'control group-box';
        control.innerHTML = '<div class="group-frame"></div><span class="group-caption"></span>';
        control.querySelector('.group-caption').textContent = row.caption;
        break;
      default:  // TLabel: as wide as its text
        control = document.createElement('span');
        control.className = 'control label';
        control.textContent = row.caption;
    }
    control.id = row.name;
    return control;
  }

  Control(name) { return this.Controls.get(name); }

  // The first control in tab order gets the focus.
  FocusFirst() { this.TabOrder[0].focus(); }

  Contains(element) { return this.TabOrder.includes(element); }

  KeyDown(event) {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const count = this.TabOrder.length;
    const at = this.TabOrder.indexOf(document.activeElement);
    const next = at < 0 ? 0 : (at + (event.shiftKey ? count - 1 : 1)) % count;
    const control = this.TabOrder[next];
    control.focus();
    if (control instanceof HTMLInputElement) control.select();
  }
}
