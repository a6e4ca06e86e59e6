// The browser game's page: it hands what the player does to the game (pylons.wasm, the same core
// as the desktop games) and draws what the game answers. HiScore.Dat lives in the browser's
// storage (IndexedDB, through emscripten's IDBFS), saved games are downloaded and opened from
// the player's disk, and the game's questions are the page's own dialogs.
'use strict';

(async () => {
  const TWIPS = 15;
  const SCORES = '/scores';
  const GAMES = '/games';
  const $ = (id) => document.getElementById(id);

  // --- HiScore.Dat in the browser's storage -------------------------------------------------

  let scoresToKeep = false;
  // Scores the page could not read from the storage are never written over there: a failed read
  // leaves the game with its defaults for this visit, and the player's stored results as they are.
  let scoresRead = false;
  // Reads the folder from the storage (true) or stores it there (false); gives the storage's
  // error, or null.
  const sync = (populate) => new Promise((resolve) => {
    FS.syncfs(populate, (error) => resolve(error || null));
  });
  // Reads the file as the other tabs left it, lets the game read, merge and write it, and makes
  // what it wrote lasting: one step for all tabs of the game at once.
  async function withScores(step) {
    const run = async () => {
      const unread = await sync(true);
      await step();
      if (scoresToKeep) {
        scoresToKeep = false;
        if (!unread) {
          await sync(false);
        }
      }
    };
    if (navigator.locks) {
      await navigator.locks.request('pylons-HiScore.Dat', run);
    } else {
      await run();
    }
  }
  function keepScores() {
    if (!scoresRead) {
      return;
    }
    const run = () => sync(false);
    if (navigator.locks) {
      navigator.locks.request('pylons-HiScore.Dat', run);
    } else {
      run();
    }
  }

  // The game loads (the .wasm is fetched and compiled) while the browser opens HiScore.Dat's
  // storage. The file itself is read once the module's memory is there: a file read into the
  // module's file system before that has nowhere to go, and the game would find none.
  const module = {};
  const loading = createPylons(module);
  const FS = module.FS;
  FS.mkdir(SCORES);
  FS.mount(FS.filesystems.IDBFS, {}, SCORES);
  FS.mkdir(GAMES);
  FS.filesystems.IDBFS.getDB(SCORES, () => {});
  let pageBuilt = null;
  const built = new Promise((resolve) => {
    pageBuilt = resolve;
  });
  loading.catch(() => pageBuilt(false));
  // The game starts (and reads the scores) once the page around it stands. Reading alone needs
  // no lock: the storage hands over the folder as one tab last wrote it whole.
  const started = loading.then(() => sync(true)).then(async (unread) => {
    scoresRead = !unread;
    if (await built) {
      call(game._pylons_start);
    }
  });

  const game = await loading;
  // The game speaks the first of the browser's languages it has, English where it has none.
  const spoken = game.ccall('pylons_languages', 'string', ['string'],
                            [(navigator.languages || [navigator.language]).join(',')]);
  document.documentElement.lang = spoken || 'en';
  const fixed = JSON.parse(game.UTF8ToString(game._pylons_static()));
  let state = null;
  let asked = null; // the question the page shows now
  let wakeTimer = 0;

  // --- the window -----------------------------------------------------------------------------

  const board = $('board');
  const look = fixed.look;
  const root = document.documentElement.style;
  root.setProperty('--pole', look.pole);
  root.setProperty('--pole-edge', look.poleEdge);
  root.setProperty('--hint-pole', look.hintPole);
  root.setProperty('--hint-frame', look.hintFrame);
  root.setProperty('--hint-frame-width', look.hintFrameWidth + 'px');
  root.setProperty('--hint-text', look.hintText);
  root.setProperty('--hint-back', look.hintBack);
  root.setProperty('--outline', look.outline);
  root.setProperty('--outline-inside', look.outlineInside);
  root.setProperty('--link', look.link);

  // Window units as CSS pixels, on whole device pixels, so that every edge is sharp.
  const px = (twips) => Math.round(twips / TWIPS * devicePixelRatio) / devicePixelRatio + 'px';
  function put(element, left, top, width, height) {
    element.style.left = px(left);
    element.style.top = px(top);
    element.style.width = px(width);
    element.style.height = px(height);
  }
  function make(className, role, parent) {
    const element = document.createElement('div');
    element.className = className;
    if (role) {
      element.setAttribute('role', role);
    }
    (parent || board).append(element);
    element.hidden = true;
    return element;
  }

  const layout = fixed.layout;
  const options = layout.optionLefts.map((left, i) => {
    const option = make('option', 'radio');
    option.id = 'optPaal' + (i + 1);
    option.setAttribute('aria-disabled', 'true');
    option.setAttribute('aria-label', fixed.texts.poleNames[i]);
    put(option, left, layout.optionTop, layout.optionSize, layout.optionSize);
    return option;
  });
  const poles = layout.poleLefts.map((left, i) => {
    const pole = make('pole', 'img');
    pole.id = 'shpPaal' + (i + 1);
    put(pole, left, layout.poleTop, layout.poleWidth, layout.poleHeight);
    return pole;
  });
  const rings = [];
  for (let n = 1; n <= 9; ++n) {
    const ring = make('ring', 'img');
    ring.id = 'picRing' + n;
    rings.push(ring);
  }
  const status = make('statusbar', 'group');
  status.id = 'stbStatusBar';
  status.setAttribute('aria-label', fixed.texts.statusBar);
  const panels = [1, 2, 3].map((n) => {
    const panel = make('panel', null, status);
    panel.id = 'panel' + n;
    panel.hidden = false;
    return panel;
  });
  const hint = make('hint');
  hint.id = 'hintText';
  const outline = make('outline', 'img');
  outline.id = 'dragOutline';

  // --- the menus ------------------------------------------------------------------------------

  const menubar = $('menubar');
  const accessKey = (caption) => (caption.match(/&(.)/) || [])[1].toLowerCase();
  function captioned(element, caption) {
    const at = caption.indexOf('&');
    const key = document.createElement('span');
    key.className = 'key';
    key.textContent = caption[at + 1];
    element.append(caption.slice(0, at), key, caption.slice(at + 2));
    element.setAttribute('aria-label', caption.replace('&', ''));
  }
  const items = new Map(); // command: its menu item
  const shortcuts = [];
  const menus = fixed.menus.map((entry) => {
    const title = document.createElement('button');
    title.className = 'title';
    title.type = 'button';
    title.id = entry.name;
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'menu');
    title.setAttribute('aria-expanded', 'false');
    title.tabIndex = -1;
    captioned(title, entry.caption);
    const popup = document.createElement('div');
    popup.className = 'menu';
    popup.setAttribute('role', 'menu');
    popup.setAttribute('aria-label', entry.caption.replace('&', ''));
    popup.hidden = true;
    for (const item of entry.items) {
      if (item.separatorBefore) {
        const line = document.createElement('div');
        line.setAttribute('role', 'separator');
        popup.append(line);
      }
      const element = document.createElement('div');
      element.setAttribute('role', 'menuitem');
      element.id = item.name;
      element.tabIndex = -1;
      const text = document.createElement('span');
      captioned(text, item.caption);
      element.append(text);
      if (item.shortcut) {
        const keys = document.createElement('span');
        keys.className = 'shortcut';
        keys.textContent = item.shortcut;
        element.append(keys);
        element.setAttribute('aria-keyshortcuts', item.shortcut.replace(/Ctrl/g, 'Control'));
        const parts = item.shortcut.split('+');
        shortcuts.push({command: item.command, key: parts.pop().toLowerCase(),
                        ctrl: parts.includes('Ctrl'), shift: parts.includes('Shift'),
                        alt: parts.includes('Alt')});
      }
      element.addEventListener('click', () => choose(item.command));
      items.set(item.command, element);
      popup.append(element);
    }
    title.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (openMenu === menu) {
        closeMenus();
      } else {
        open(menu, false);
      }
    });
    title.addEventListener('pointerenter', () => {
      if (openMenu && openMenu !== menu) {
        open(menu, false);
      }
    });
    menubar.append(title, popup);
    const menu = {title, popup, key: accessKey(entry.caption), items: entry.items};
    return menu;
  });

  let openMenu = null;
  function open(menu, byKeys) {
    closeMenus(true);
    openMenu = menu;
    menubar.classList.add('open');
    menu.title.setAttribute('aria-expanded', 'true');
    menu.popup.style.left = menu.title.offsetLeft + 'px';
    menu.popup.hidden = false;
    call(game._pylons_menu_opened); // Solve stops where it is; the items as they are now
    const first = [...menu.popup.querySelectorAll('[role="menuitem"]')]
      .find((item) => item.getAttribute('aria-disabled') !== 'true');
    (byKeys && first ? first : menu.popup).focus();
  }
  function closeMenus(keepKeys) {
    for (const menu of menus) {
      menu.popup.hidden = true;
      menu.title.setAttribute('aria-expanded', 'false');
    }
    openMenu = null;
    menubar.classList.remove('open');
    if (!keepKeys) {
      menubar.classList.remove('keyboard');
    }
  }
  function choose(command) {
    if (items.get(command).getAttribute('aria-disabled') === 'true') {
      return;
    }
    closeMenus();
    call(game._pylons_run, command);
  }
  document.addEventListener('pointerdown', (event) => {
    if (openMenu && !menubar.contains(event.target)) {
      closeMenus();
    }
  });

  // --- what the game says -----------------------------------------------------------------------

  const announcer = $('announcer');
  let beeper = null;
  function beep() {
    try {
      beeper = beeper || new AudioContext();
      const tone = beeper.createOscillator();
      const volume = beeper.createGain();
      volume.gain.value = 0.1;
      tone.frequency.value = 880;
      tone.connect(volume).connect(beeper.destination);
      tone.start();
      tone.stop(beeper.currentTime + 0.12);
    } catch (error) {
      // A page that may not make a sound stays silent.
    }
  }
  function shellOpen(target) {
    window.open(target, '_blank', 'noopener');
  }

  function call(fn, ...args) {
    fn(...args);
    refresh();
  }

  function refresh() {
    state = JSON.parse(game.UTF8ToString(game._pylons_state()));
    document.title = state.caption;
    $('caption').textContent = state.caption;
    board.style.width = px(state.width);
    board.style.height = px(layout.height);
    board.setAttribute('aria-label', state.board);
    state.poles.forEach((pole, i) => {
      poles[i].hidden = !pole.visible;
      poles[i].classList.toggle('hinted', pole.hinted);
      poles[i].setAttribute('aria-label', pole.name);
      options[i].hidden = !pole.visible;
      options[i].setAttribute('aria-checked', String(pole.selected));
    });
    state.rings.forEach((ring, i) => {
      const element = rings[i];
      element.hidden = !ring.visible;
      put(element, ring.left, ring.top, ring.width, ring.height);
      element.style.background = ring.colour;
      element.style.borderColor = `${ring.light} ${ring.dark} ${ring.dark} ${ring.light}`;
      element.classList.toggle('hinted', ring.hinted);
      if (ring.visible) {
        element.setAttribute('aria-label', ring.name);
      }
    });
    put(status, 0, layout.statusTop, state.width, layout.statusHeight);
    status.hidden = false;
    state.panels.forEach((text, i) => {
      panels[i].textContent = text;
      panels[i].style.width = px(state.panelWidths[i]);
    });
    hint.textContent = state.hint;
    hint.hidden = state.hint === '';
    put(hint, ...state.hintBox);
    if (state.lift) {
      const ring = state.rings[state.lift.ring - 1];
      put(outline, state.lift.left, state.lift.top, ring.width, ring.height);
      outline.setAttribute('aria-label', state.lift.name);
      outline.hidden = false;
    } else {
      outline.hidden = true;
    }
    state.enabled.forEach((on, command) => {
      items.get(command).setAttribute('aria-disabled', String(!on));
    });
    if (state.said.length > 0) {
      announcer.textContent = state.said.join('. ');
    }
    for (let i = 0; i < state.beeps; ++i) {
      beep();
    }
    state.opened.forEach(shellOpen);
    if (state.scoresWritten) {
      scoresToKeep = true;
      setTimeout(() => scoresToKeep && (scoresToKeep = false, keepScores()));
    }
    clearTimeout(wakeTimer);
    if (state.wake >= 0) {
      wakeTimer = setTimeout(() => call(game._pylons_wake), state.wake);
    }
    if (state.unloaded) {
      quit();
      return;
    }
    if (state.question && !asked) {
      ask(state.question);
    }
  }

  // --- the game's questions ---------------------------------------------------------------------

  async function ask(question) {
    asked = question;
    closeMenus();
    const show = PylonsDialogs[question.kind];
    const answer = await show(question, fixed, (target) => shellOpen(target));
    asked = null;
    const reply = (name, file) => game.ccall('pylons_answer', null, ['number', 'string', 'string'],
                                             [answer.button || 0, name, file]);
    if (question.kind === 'name') {
      await withScores(() => call(reply, answer.name === undefined ? null : answer.name, null));
    } else if (question.kind === 'file') {
      await answerFile(question, answer.file, reply);
    } else {
      call(reply, null, null);
    }
    board.focus();
  }

  // A saved game is written by the game into the page's own folder, then downloaded; a game to
  // open is put there from the player's disk for the game to read and check.
  async function answerFile(question, chosen, reply) {
    if (!chosen) {
      call(reply, null, null);
      return;
    }
    if (question.mode === 'save') {
      const path = GAMES + '/' + chosen;
      call(reply, null, path);
      if (FS.analyzePath(path).exists) {
        const bytes = FS.readFile(path);
        FS.unlink(path);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        link.download = chosen;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      }
      return;
    }
    // Only a saved game's first bytes are ever read: a huge file is not taken whole.
    const head = new Uint8Array(await chosen.slice(0, 4096).arrayBuffer());
    const path = GAMES + '/' + chosen.name.replace(/[\\/]/g, '_');
    FS.writeFile(path, head);
    call(reply, null, path);
    FS.unlink(path);
  }

  function quit() {
    clearTimeout(wakeTimer);
    $('frmMain').hidden = true;
    const again = $('again');
    again.querySelector('span').textContent = fixed.texts.title;
    again.hidden = false;
    again.addEventListener('click', () => location.reload(), {once: true});
    again.focus();
  }

  // --- the player's input -----------------------------------------------------------------------

  // A point of the board in window units.
  function at(event) {
    const box = board.getBoundingClientRect();
    return [(event.clientX - box.left) * TWIPS, (event.clientY - box.top) * TWIPS];
  }
  board.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) {
      return;
    }
    closeMenus();
    board.setPointerCapture(event.pointerId);
    call(game._pylons_pointer, 0, ...at(event), 1);
  });
  board.addEventListener('pointermove', (event) => {
    if (state && state.lift && !state.lift.keys) {
      call(game._pylons_pointer, 1, ...at(event), (event.buttons & 1) ? 1 : 0);
    }
  });
  board.addEventListener('pointerup', (event) => {
    if (event.button === 0) {
      call(game._pylons_pointer, 2, ...at(event), 0);
    }
  });
  board.addEventListener('pointercancel', () => call(game._pylons_pointer, 3, 0, 0, 0));
  board.tabIndex = 0;

  const POLE_KEYS = {'1': 1, '2': 2, '3': 3, '4': 4};
  const GAME_KEY = {escape: 5, other: 6};
  let altAlone = false;
  document.addEventListener('keydown', (event) => {
    if (asked || !state || state.unloaded) {
      return; // a dialog has the keys
    }
    const key = event.key.toLowerCase();
    altAlone = event.key === 'Alt';
    if (openMenu || menubar.classList.contains('keyboard')) {
      if (menuKey(event, key)) {
        event.preventDefault();
        return;
      }
    }
    if (event.altKey && !event.ctrlKey) {
      const menu = menus.find((m) => m.key === key);
      if (menu) {
        event.preventDefault();
        open(menu, true);
        return;
      }
    }
    const shortcut = shortcuts.find((s) => s.key === key && s.ctrl === event.ctrlKey &&
                                     s.shift === event.shiftKey && s.alt === event.altKey);
    if (shortcut) {
      event.preventDefault();
      choose(shortcut.command);
      return;
    }
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    const pole = plain ? POLE_KEYS[event.key] : undefined;
    const code = event.key === 'Escape' ? GAME_KEY.escape : pole || GAME_KEY.other;
    if (game._pylons_key(code)) {
      event.preventDefault();
    }
    refresh();
  });
  document.addEventListener('keyup', (event) => {
    // Alt, let go on its own: the menu bar takes the keys, its menus' letters open them.
    if (event.key === 'Alt' && altAlone && !asked) {
      event.preventDefault();
      menubar.classList.add('keyboard');
      menus[0].title.focus();
    }
    altAlone = false;
  });

  // The keys while a menu is open or the menu bar has them.
  function menuKey(event, key) {
    const active = openMenu || menus.find((m) => m.title === document.activeElement) || menus[0];
    const index = menus.indexOf(active);
    if (event.key === 'Escape') {
      if (openMenu) {
        closeMenus(true);
        active.title.focus();
      } else {
        closeMenus();
        board.focus();
      }
      return true;
    }
    if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      const next = menus[(index + (event.key === 'ArrowLeft' ? menus.length - 1 : 1)) % menus.length];
      openMenu ? open(next, true) : next.title.focus();
      return true;
    }
    if (!openMenu) {
      const menu = menus.find((m) => m.key === key);
      if (menu || event.key === 'Enter' || event.key === 'ArrowDown') {
        open(menu || active, true);
        return true;
      }
      closeMenus();
      return false;
    }
    const list = [...openMenu.popup.querySelectorAll('[role="menuitem"]')];
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const now = list.indexOf(document.activeElement);
      const step = event.key === 'ArrowDown' ? 1 : list.length - 1;
      list[(Math.max(now, event.key === 'ArrowDown' ? -1 : 0) + step) % list.length].focus();
      return true;
    }
    if (event.key === 'Enter' && list.includes(document.activeElement)) {
      choose(openMenu.items[list.indexOf(document.activeElement)].command);
      return true;
    }
    const item = openMenu.items.find((i) => accessKey(i.caption) === key);
    if (item) {
      choose(item.command);
      return true;
    }
    return !event.ctrlKey; // the other keys wait while a menu is open
  }

  window.addEventListener('blur', () => state && call(game._pylons_focus, 0));
  window.addEventListener('focus', () => state && call(game._pylons_focus, 1));

  // --- start ------------------------------------------------------------------------------------

  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(() => {});
  }
  $('frmMain').hidden = false;
  pageBuilt(true);
  await started;
  board.focus();
  requestAnimationFrame(() => performance.mark('pylons-board')); // the first board is drawn
  // The page keeps working offline once it has been opened.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
