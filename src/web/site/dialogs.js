// The game's questions as the page's own dialogs: a message, the name prompt, the file to save
// or to open, the high-score window and the About window. Each is made afresh, shown modal to
// the page (which goes on running: the clock counts on behind it) and gives its answer as a
// promise: {button: 0 OK, 1 Yes, 2 No; name: the typed text or null; file: a File or a name}.
'use strict';

const PylonsDialogs = (() => {
  const TWIPS = 15;

  function make(tag, className, text) {
    const element = document.createElement(tag);
    if (className) {
      element.className = className;
    }
    if (text !== undefined) {
      element.textContent = text;
    }
    return element;
  }

  // A control at its place in window units, at the dialog's scale.
  function place(element, box, scale) {
    element.classList.add('placed');
    element.style.left = box[0] / TWIPS * scale + 'px';
    element.style.top = box[1] / TWIPS * scale + 'px';
    element.style.width = box[2] / TWIPS * scale + 'px';
    element.style.height = box[3] / TWIPS * scale + 'px';
    return element;
  }

  // A dialog with its title, at the scale of the game's window; `cancel` is the answer Escape
  // gives.
  function frame(title, cancel, scale) {
    const dialog = make('dialog', 'game');
    dialog.style.setProperty('--s', String(scale));
    const header = make('header', '', title);
    header.id = 'dialog-title';
    dialog.setAttribute('aria-labelledby', header.id);
    const body = make('div', 'body');
    dialog.append(header, body);
    document.body.append(dialog);
    let settle;
    const answered = new Promise((resolve) => { settle = resolve; });
    const finish = (answer) => {
      dialog.close();
      dialog.remove();
      settle(answer);
    };
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      finish(cancel());
    });
    return {dialog, body, answered, finish};
  }

  function buttons(parent, list) {
    const row = make('div', 'buttons');
    const made = list.map(([text, act]) => {
      const button = make('button', '', text);
      button.type = 'button';
      button.addEventListener('click', act);
      row.append(button);
      return button;
    });
    parent.append(row);
    return made;
  }

  // `said`: the words said with the message, read before it (unseen: the screen shows them
  // elsewhere).
  function message(q, fixed, shellOpen, scale, said) {
    const t = fixed.texts;
    const yesNo = q.style === 'yesno';
    const box = frame(t.title, () => ({button: yesNo ? 2 : 0}), scale);
    const content = make('div', 'message');
    const icon = make('div', 'icon ' + q.style, q.style === 'critical' ? '\u00d7' : 'i');
    icon.setAttribute('aria-hidden', 'true');
    const text = make('div', 'text', q.text.replace(/\r\n/g, '\n'));
    text.id = 'dialog-text';
    box.dialog.setAttribute('role', 'alertdialog');
    content.append(icon);
    if (said) {
      const words = make('div', 'unseen', said);
      words.id = 'dialog-said';
      content.append(words);
    }
    content.append(text);
    box.dialog.setAttribute('aria-describedby', said ? 'dialog-said ' + text.id : text.id);
    box.body.append(content);
    const [first] = buttons(box.body, yesNo
      ? [[t.yes, () => box.finish({button: 1})], [t.no, () => box.finish({button: 2})]]
      : [[t.ok, () => box.finish({button: 0})]]);
    box.dialog.showModal();
    first.focus();
    return box.answered;
  }

  function name(q, fixed, shellOpen, scale) {
    const t = fixed.texts;
    const box = frame(q.title, () => ({name: null}), scale);
    const label = make('label', '', q.prompt);
    const field = make('input');
    field.type = 'text';
    field.id = 'name';
    field.value = q.offered;
    label.htmlFor = field.id;
    box.body.append(label, field);
    const ok = () => box.finish({name: field.value});
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        ok();
      }
    });
    buttons(box.body, [[t.ok, ok], [t.cancel, () => box.finish({name: null})]]);
    box.dialog.showModal();
    field.focus();
    field.select();
    return box.answered;
  }

  // Saving: the name of the file to download, the game's extension added to a name without one.
  // Opening: a file of the player's disk.
  function file(q, fixed, shellOpen, scale) {
    const t = fixed.texts;
    const description = q.filterName;
    const pattern = q.filterPattern;
    const box = frame(q.title, () => ({file: null}), scale);
    const label = make('label', '', description + ' (' + pattern + ')');
    const field = make('input');
    field.id = 'file';
    label.htmlFor = field.id;
    if (q.mode === 'save') {
      field.type = 'text';
      field.value = q.fileName;
    } else {
      field.type = 'file';
      field.accept = pattern.replace('*', '') + ',' + pattern.replace('*', '').toLowerCase();
    }
    box.body.append(label, field);
    const ok = () => {
      if (q.mode === 'save') {
        let chosen = field.value.trim().replace(/[\\/]/g, '_');
        if (chosen === '' || chosen === '.' || chosen === '..') {
          field.focus();
          return;
        }
        if (!/\.[^.]+$/.test(chosen)) {
          chosen += '.' + q.extension;
        }
        box.finish({file: chosen});
      } else if (field.files.length > 0) {
        box.finish({file: field.files[0]});
      }
    };
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        ok();
      }
    });
    buttons(box.body, [[t.ok, ok], [t.cancel, () => box.finish({file: null})]]);
    box.dialog.showModal();
    field.focus();
    return box.answered;
  }

  // frmHiscore: the level chosen in the list shows its three records.
  function hiscore(q, fixed, shellOpen, windowScale) {
    const t = fixed.texts;
    const at = fixed.layout.hiscore;
    const scale = PylonsFit.dialogScale(PylonsFit.screen(), windowScale, at.width, at.height);
    const box = frame(t.hiscoreCaption, () => ({}), scale);
    box.body.classList.add('placed', 'body-box');
    box.body.style.width = at.width / TWIPS * scale + 'px';
    box.body.style.height = at.height / TWIPS * scale + 'px';
    const label = place(make('label', '', t.level), at.label, scale);
    label.style.width = 'auto';
    const levels = place(make('select'), at.levels, scale);
    levels.id = 'cmbLevels';
    label.htmlFor = levels.id;
    const none = make('option', '', '');
    none.hidden = true;
    levels.append(none, ...t.levels.map((level) => make('option', '', level)));
    levels.selectedIndex = 0;
    const list = place(make('div', 'list'), at.list, scale);
    const table = make('table');
    table.id = 'lsvHiScore';
    list.append(table);
    const head = make('tr');
    t.columns.forEach((column, i) => {
      const cell = make('th', '', column);
      cell.style.width = at.columns[i] / TWIPS * scale + 'px';
      head.append(cell);
    });
    const rows = make('tbody');
    table.append(make('thead'), rows);
    table.tHead.append(head);
    levels.addEventListener('change', () => {
      const position = levels.selectedIndex - 1;
      if (position < 0) {
        return;
      }
      rows.replaceChildren(...q.rows[position].map((row) => {
        const line = make('tr');
        // Drawn without the fields' trailing blanks, which would push a name past its column.
        row.forEach((cell) => line.append(make('td', '', cell.replace(/ +$/, ''))));
        return line;
      }));
    });
    const ok = place(make('button', '', t.ok), at.ok, scale);
    ok.type = 'button';
    ok.id = 'cmdOk';
    ok.addEventListener('click', () => box.finish({}));
    box.body.append(label, levels, list, ok);
    box.dialog.showModal();
    levels.focus();
    return box.answered;
  }

  // frmAbout: the game, its version and author, and links to the web site and a mail.
  function about(q, fixed, shellOpen, windowScale) {
    const t = fixed.texts;
    const at = fixed.layout.about;
    const scale = PylonsFit.dialogScale(PylonsFit.screen(), windowScale, at.width, at.height);
    const box = frame(t.aboutCaption, () => ({}), scale);
    box.body.classList.add('placed', 'body-box');
    box.body.style.width = at.width / TWIPS * scale + 'px';
    box.body.style.height = at.height / TWIPS * scale + 'px';
    const theme = place(make('div', 'theme', t.theme), at.theme, scale);
    theme.style.fontSize = `max(12px, ${at.themePoints * scale}pt)`;
    const author = place(make('div', '', t.author), at.author, scale);
    const links = fixed.links.map((link, i) => {
      const anchor = place(make('a', '', link.text), i === 0 ? at.site : at.mail, scale);
      anchor.id = link.name;
      anchor.href = link.target;
      anchor.addEventListener('click', (event) => {
        event.preventDefault();
        shellOpen(link.target);
      });
      return anchor;
    });
    const ok = place(make('button', '', t.ok), at.ok, scale);
    ok.type = 'button';
    ok.id = 'cmdOk';
    ok.addEventListener('click', () => box.finish({}));
    box.body.append(theme, author, ...links, ok);
    box.dialog.showModal();
    ok.focus();
    return box.answered;
  }

  return {message, name, file, hiscore, about};
})();
