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

  // The game loads (the .wasm is fetched and compiled) while the browser opens HiScore.Dat's
  // storage; the scores are read once the module's memory is there, and the game starts with
  // them once the page around it stands.
  const module = {};
  const loading = createPylons(module);
  const FS = module.FS;
  const scores = PylonsScores(FS, SCORES);
  scores.open();
  const files = PylonsFiles(FS, GAMES, call);
  let pageBuilt = null;
  const built = new Promise((resolve) => {
    pageBuilt = resolve;
  });
  loading.catch(() => pageBuilt(false));
  const started = loading.then(() => scores.read()).then(async () => {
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
  let glideFrame = 0;

  // --- the window -----------------------------------------------------------------------------

  const board = $('board');
  // The board's colours as CSS properties: hintFrameWidth as --hint-frame-width, in pixels.
  const root = document.documentElement.style;
  for (const [key, value] of Object.entries(fixed.look)) {
    const name = '--' + key.replace(/[A-Z]/g, (letter) => '-' + letter.toLowerCase());
    root.setProperty(name, typeof value === 'number' ? value + 'px' : value);
  }

  // The window at the scale that fits the screen: window units as CSS pixels, on whole device
  // pixels, so that every edge is sharp.
  const frame = $('frmMain');
  let fitted = null;
  function refit() {
    const view = PylonsFit.screen();
    fitted = PylonsFit.layout(view, state.width, state.height, false);
    place();
    if (fitted.compact && words.scrollWidth > words.clientWidth) {
      fitted = PylonsFit.layout(view, state.width, state.height, true);
      place();
    }
    fitted.for = state.width + state.caption;
  }
  function place() {
    words.textContent = state.caption;
    frame.classList.toggle('compact', fitted.compact);
    // Moved rather than placed: a place in the page is kept in 64ths of a CSS pixel, where
    // 303.2 pixels (379 of the screen's at 125 %) is 303.1875, and every edge of the window
    // would then be drawn between two of the screen's pixels.
    frame.style.transform = `translate(${fitted.left}px, ${fitted.top}px)`;
    frame.style.width = fitted.width + 'px';
    frame.style.height = fitted.height + 'px';
    root.setProperty('--s', String(fitted.scale));
    root.setProperty('--border', fitted.border + 'px');
    root.setProperty('--caption', fitted.caption + 'px');
    root.setProperty('--menubar', fitted.menubar + 'px');
    const bar = state.statusBar;
    root.setProperty('--status-line', fitted.px(bar[1] + bar[3]) - fitted.px(bar[1]) - 2 + 'px');
  }
  const px = (twips) => fitted.px(twips) + 'px';
  // An element's style, attribute or words written only when they change: a write of the same
  // value still costs the browser a look at the page, and a screen reader an event.
  const written = new WeakMap();
  function write(element, key, value, apply) {
    let last = written.get(element);
    if (!last) {
      written.set(element, (last = {}));
    }
    if (last[key] !== value) {
      last[key] = value;
      apply(value);
    }
  }
  const style = (element, name, value) => write(element, name, value, (v) => {
    element.style[name] = v;
  });
  const attribute = (element, name, value) => write(element, '@' + name, value,
                                                      (v) => element.setAttribute(name, v));
  const text = (element, value) => write(element, '#text', value, (v) => {
    element.textContent = v;
  });
  const shown = (element, visible) => write(element, '#hidden', !visible, (v) => {
    element.hidden = v;
  });
  // A box of the game's by its edges, each rounded on its own, so that boxes that meet in the
  // game meet on the screen; `grow` lets the element be taller where its words need it. A ring
  // and the outline are moved rather than placed: a glide or a drag moves them sixty times a
  // second, and a move costs the browser no new layout.
  const placed = new WeakMap(); // the box each element was last put in, and at which fit
  function put(element, box, grow) {
    const last = placed.get(element);
    if (last && last.fitted === fitted && last.box.every((edge, i) => edge === box[i])) {
      return;
    }
    placed.set(element, {fitted, box});
    const [left, top, width, height] = box;
    if (element.classList.contains('moves')) {
      style(element, 'transform', `translate(${px(left)}, ${px(top)})`);
    } else {
      style(element, 'left', px(left));
      style(element, 'top', px(top));
    }
    style(element, 'width', fitted.px(left + width) - fitted.px(left) + 'px');
    const tall = fitted.px(top + height) - fitted.px(top) + 'px';
    style(element, grow ? 'minHeight' : 'height', tall);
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

  const options = [1, 2, 3, 4].map((n) => {
    const option = make('option', 'radio');
    option.id = 'optPaal' + n;
    option.setAttribute('aria-disabled', 'true');
    return option;
  });
  const poles = [1, 2, 3, 4].map((n) => {
    const pole = make('pole', 'img');
    pole.id = 'shpPaal' + n;
    return pole;
  });
  const rings = [];
  for (let n = 1; n <= 9; ++n) {
    const ring = make('ring moves', 'img');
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
  const outline = make('outline moves', 'img');
  outline.id = 'dragOutline';

  // --- the menus ------------------------------------------------------------------------------

  const menus = PylonsMenus($('menubar'), fixed.menus, {
    opened: () => call(game._pylons_menu_opened),
    run: (command) => call(game._pylons_run, command),
    back: () => board.focus(),
  });
  // The caption's words, at the end of the menu bar where they have no line of their own.
  const words = document.createElement('span');
  words.className = 'words';
  words.setAttribute('aria-hidden', 'true');
  $('menubar').append(words);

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

  // Draws the window as the game's state says, at the scale that fits the screen.
  function draw() {
    if (!fitted || fitted.for !== state.width + state.caption) {
      refit(); // a level of the other number of poles, or a caption of other words
    }
    if (document.title !== state.caption) {
      document.title = state.caption;
    }
    text($('caption'), state.caption);
    style(board, 'width', px(state.width));
    style(board, 'height', px(state.height));
    attribute(board, 'aria-label', state.board);
    // A screen reader waits for the rings to land before it reads the board again.
    attribute(board, 'aria-busy', String(state.gliding));
    state.poles.forEach((pole, i) => {
      shown(poles[i], pole.visible);
      poles[i].classList.toggle('hinted', pole.hinted);
      attribute(poles[i], 'aria-label', pole.name);
      put(poles[i], pole.box);
    });
    state.options.forEach((option, i) => {
      shown(options[i], option.visible);
      attribute(options[i], 'aria-checked', String(option.selected));
      attribute(options[i], 'aria-label', option.name);
      put(options[i], option.box);
    });
    state.rings.forEach((ring, i) => {
      const element = rings[i];
      shown(element, ring.visible);
      put(element, ring.box);
      style(element, 'background', ring.colour);
      style(element, 'borderColor', `${ring.light} ${ring.dark} ${ring.dark} ${ring.light}`);
      element.classList.toggle('hinted', ring.hinted);
      if (ring.visible) {
        attribute(element, 'aria-label', ring.name);
      }
    });
    put(status, state.statusBar);
    shown(status, true);
    state.panels.forEach((panel, i) => {
      text(panels[i], panel.text);
      const [left, , width] = panel.box;
      style(panels[i], 'width', fitted.px(left + width) - fitted.px(left) + 'px');
    });
    shown(hint, Boolean(state.hint));
    if (state.hint) {
      text(hint, state.hint.words);
      put(hint, state.hint.box, true); // as tall as its words need where they take two lines
    }
    if (state.lift) {
      put(outline, state.lift.box);
      attribute(outline, 'aria-label', state.lift.name);
    }
    shown(outline, Boolean(state.lift));
  }

  function refresh() {
    // The game sends what changed: of a list, the items that did not are null.
    const changed = JSON.parse(game.UTF8ToString(game._pylons_state()));
    state = state || {};
    for (const [key, value] of Object.entries(changed)) {
      if (Array.isArray(value) && Array.isArray(state[key])) {
        state[key].length = value.length;
        value.forEach((item, i) => {
          if (item !== null) {
            state[key][i] = item;
          }
        });
      } else {
        state[key] = value;
      }
    }
    draw();
    state.enabled.forEach((on, command) => menus.enable(command, on));
    if (state.said !== '') {
      announcer.textContent = state.said;
    }
    for (let i = 0; i < state.beeps; ++i) {
      beep();
    }
    state.opened.forEach(shellOpen);
    if (state.scoresWritten) {
      scores.written();
    }
    clearTimeout(wakeTimer);
    cancelAnimationFrame(glideFrame);
    if (state.gliding) {
      glideFrame = requestAnimationFrame(() => call(game._pylons_wake)); // the screen's next frame
    } else if (state.wake >= 0) {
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
    menus.close();
    const show = PylonsDialogs[question.kind];
    const answer = await show(question, fixed, (target) => shellOpen(target), fitted.scale);
    // The question stays asked until the game has its answer: an answer that waits (for the
    // scores another tab is writing, for a file to be read) is not asked for a second time.
    const reply = (name, file) => {
      asked = null;
      game.ccall('pylons_answer', null, ['number', 'string', 'string'],
                 [answer.button || 0, name, file]);
    };
    if (question.kind === 'name') {
      await scores.withScores(() => call(reply, answer.name === undefined ? null : answer.name,
                                         null));
    } else if (question.kind === 'file') {
      await files.answer(question, answer.file, reply);
    } else {
      call(reply, null, null);
    }
    board.focus();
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

  PylonsInput(game, board, {
    call,
    refresh,
    menus,
    state: () => state,
    asked: () => asked,
    scale: () => fitted.scale,
  });
  // The screen turned, the window was resized, the browser zoomed or moved to a screen of
  // another pixel ratio: the window is fitted again.
  PylonsFit.watch(() => {
    if (state) {
      refit();
      draw();
    }
  });

  // --- start ------------------------------------------------------------------------------------

  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(() => {});
  }
  // Laid out unseen, so that the window can be fitted, and shown once drawn.
  frame.style.visibility = 'hidden';
  frame.hidden = false;
  pageBuilt(true);
  await started;
  // A player who asked the browser for less motion sees no ring glide.
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const motion = () => call(game._pylons_less_motion, lessMotion.matches ? 1 : 0);
  motion();
  lessMotion.addEventListener('change', motion);
  frame.style.visibility = '';
  board.focus();
  requestAnimationFrame(() => performance.mark('pylons-board')); // the first board is drawn
  // The page keeps working offline once it has been opened.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
