// The main form, built from the form's layout (form-layout.js): every control
// an element whose id is its name. Tab and Shift+Tab walk the layout's tab
// order in a closed cycle and select a field's whole text on entry; Enter in a
// field presses nothing, Space or Enter on a button presses it.
//
// Each control carries its device-pixel bounds as CSS properties (--left,
// --top, --width, --height); from the form's width up the style sheet places
// it there, the window's twin. Narrower, the controls flow in tab order
// (--order among the form's own controls, --row for a field and its label
// inside a group box), and the ids, the tab order and the keys stay as they are.
//
// For assistive technology: each field is named by the label beside it (a
// label in the same parent, left of the field, its middle within the field's
// height), each group box is a group named by its caption.
'use strict';

class TPageForm {
  constructor(layout, element, handlers) {
    this.Layout = layout;
    this.Element = element;
    this.Controls = new Map();
    element.style.setProperty('--width', layout.width + 'px');
    element.style.setProperty('--height', layout.height + 'px');
    element.style.setProperty('--font', layout.fontPixels + 'px');
    // The window's twin from its width up, the narrow layout below.
    const wide = matchMedia(`(min-width: ${layout.width}px)`);
    const root = document.documentElement;
    root.style.setProperty('--form-width', layout.width + 'px');
    root.classList.toggle('narrow', !wide.matches);
    wide.addEventListener('change', () => root.classList.toggle('narrow', !wide.matches));
    element.querySelector('.window-title').textContent = layout.caption;
    const client = element.querySelector('.window-client');
    for (const row of layout.controls) {
      const control = TPageForm.NewControl(row);
      for (const edge of ['left', 'top', 'width', 'height']) control.style.setProperty('--' + edge, row[edge] + 'px');
      if (row.onClick) control.addEventListener('click', () => handlers[row.onClick]());
      (row.parent ? this.Controls.get(row.parent) : client).appendChild(control);
      this.Controls.set(row.name, control);
    }
    this.TabOrder = layout.tabOrder.map((name) => this.Controls.get(name));
    // A field or button out of tab order takes no Tab; boxes and labels never take the focus.
    for (const control of this.Controls.values())
      if (control.matches('input, button') && !this.TabOrder.includes(control)) control.tabIndex = -1;
    this.NameFields();
    this.SetFlowOrder();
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
        control.setAttribute('role', 'group');
        control.setAttribute('aria-labelledby', row.name + 'Caption');
        control.innerHTML = '<div class="group-frame"></div><span class="group-caption"></span>';
        control.querySelector('.group-caption').id = row.name + 'Caption';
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

  // Ties each field to the label beside it.
  NameFields() {
    const rows = this.Layout.controls;
    for (const edit of rows.filter((row) => row.className === 'TEdit')) {
      const label = rows.find((row) => row.className === 'TLabel' && row.parent === edit.parent &&
        row.left < edit.left && Math.abs(2 * row.top + row.height - 2 * edit.top - edit.height) <= edit.height);
      if (label) this.Controls.get(edit.name).setAttribute('aria-labelledby', label.name);
    }
  }

  // The narrow layout's order: a control, or a group by its first control,
  // where it comes in tab order; controls that never take the focus after
  // them, top to bottom. A field's label shares its row.
  SetFlowOrder() {
    const rank = (row) => {
      const control = this.Controls.get(row.name);
      const ranks = this.TabOrder.map((stop, at) => (control.contains(stop) ? at : Infinity));
      return Math.min(...ranks);
    };
    const topLevel = this.Layout.controls.filter((row) => !row.parent)
      .map((row) => ({ row, rank: rank(row) }))
      .sort((a, b) => a.rank - b.rank || a.row.top - b.row.top || a.row.left - b.row.left);
    topLevel.forEach(({ row }, order) => this.Controls.get(row.name).style.setProperty('--order', order));
    for (const group of this.Layout.controls.filter((row) => row.className === 'TGroupBox')) {
      const fields = this.TabOrder.filter((stop) => stop.parentElement === this.Controls.get(group.name));
      fields.forEach((edit, at) => {
        edit.style.setProperty('--row', at + 1);
        const label = edit.getAttribute('aria-labelledby');
        if (label) this.Controls.get(label).style.setProperty('--row', at + 1);
      });
    }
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
