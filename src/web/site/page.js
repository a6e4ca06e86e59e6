// The browser game's page: it hands what the player does to the game (pylons.wasm, the same core
// as the desktop games) and draws what the game answers. HiScore.Dat lives in the browser's
// storage (IndexedDB, through emscripten's IDBFS), saved games are downloaded and opened from
// the player's disk, and the game's questions are the page's own dialogs.
'use strict';

(async () => {
  const TWIPS = 15;
  const SCORES = '/scores';
  const KEPT = SCORES + '/Session.Dat';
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
  document.documentElement.lang = (spoken || 'en').replace('_', '-'); // pt_BR: pt-BR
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
  const view = PylonsBoard(board, fixed.texts.statusBar);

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

  // Draws what `part` holds of the game's frame: what changed since the frame before, or all of
  // it (the state the page keeps) once the window is fitted anew.
  function draw(part) {
    if (!fitted || fitted.for !== state.width + state.caption) {
      refit(); // a level of the other number of poles, or a caption of other words
      part = state;
    }
    if ('palette' in part) {
      // Every colour of the scheme as a CSS property (hintBack as --hint-back), the page's own
      // controls and scroll bars in the scheme, and the browser's bar in the caption's colour.
      for (const [role, colour] of Object.entries(part.palette)) {
        root.setProperty('--' + role.replace(/[A-Z]/g, (letter) => '-' + letter.toLowerCase()),
                         colour);
      }
      root.colorScheme = part.dark ? 'dark' : 'light';
      document.querySelector('meta[name="theme-color"]').content = part.palette.band;
    }
    if ('caption' in part) {
      document.title = part.caption;
      $('caption').textContent = part.caption;
    }
    if ('width' in part) {
      board.style.width = px(part.width);
      board.style.height = px(part.height);
    }
    view.draw(part, state, fitted);
    if ('enabled' in part) {
      part.enabled.forEach((on, command) => menus.enable(command, on));
    }
  }

  // Takes what changed into the state the page keeps: of the board's lists, the items that did
  // not change are null, and of an item, the hint or the lift, only what changed of it is sent.
  const LISTS = ['rings', 'poles', 'options', 'panels'];
  const PARTS = ['hint', 'lift'];
  const merged = (was, now) => (was && now ? {...was, ...now} : now);
  function merge(changed) {
    state = state || {};
    for (const [key, value] of Object.entries(changed)) {
      if (LISTS.includes(key) && state[key]) {
        value.forEach((item, i) => {
          state[key][i] = item === null ? state[key][i] : merged(state[key][i], item);
        });
      } else {
        state[key] = PARTS.includes(key) ? merged(state[key], value) : value;
      }
    }
  }

  function refresh() {
    const changed = JSON.parse(game.UTF8ToString(game._pylons_state()));
    merge(changed);
    draw(changed);
    if (changed.said !== '') {
      announcer.textContent = changed.said;
    }
    for (let i = 0; i < changed.beeps; ++i) {
      beep();
    }
    changed.opened.forEach(shellOpen);
    if (changed.scoresWritten) {
      scores.written();
    }
    if (changed.keep) {
      keepAfter();
    }
    clearTimeout(wakeTimer);
    cancelAnimationFrame(glideFrame);
    if (changed.wake === 0) {
      glideFrame = requestAnimationFrame(() => call(game._pylons_wake)); // the screen's next frame
    } else if (changed.wake > 0) {
      wakeTimer = setTimeout(() => call(game._pylons_wake), changed.wake);
    }
    if (changed.unloaded) {
      quit();
      return;
    }
    if (state.question && !asked) {
      ask(state.question, changed.said);
    }
  }

  // --- the game kept -----------------------------------------------------------------------------

  // The browser may take the page away without the player's word (a phone discards it, a tab is
  // reloaded, its process crashes): the game in progress is kept beside HiScore.Dat whenever it
  // changed, the clock aside, and with its clock whenever the page is hidden, left or frozen.
  // The page opened again goes on from it; a game the player ended leaves nothing kept.
  // Of two tabs, the game kept last wins: a tab keeps its clock as it is hidden only while no
  // other tab has kept a game since it did, and so a tab left behind never writes its old game
  // over the one played on in another. It keeps its game again once it is played.
  const keeping = 'BroadcastChannel' in window ? new BroadcastChannel('pylons-kept') : null;
  let keptLast = true;
  if (keeping) {
    keeping.onmessage = () => {
      keptLast = false;
    };
  }
  let keepSoon = false;
  let keptThisFrame = false;
  function keep(always) {
    keepSoon = false;
    if (game._pylons_keep(always && keptLast ? 1 : 0)) {
      keptLast = true;
      if (keeping) {
        keeping.postMessage('kept');
      }
      scores.written(KEPT);
      if (!keptThisFrame && !document.hidden) {
        keptThisFrame = true;
        requestAnimationFrame(() => {
          keptThisFrame = false;
        });
      }
    }
  }
  // A change is kept in the task after the frame that shows it, so that the frame is drawn
  // first. Moves made quicker than the screen draws are kept together, once a frame, just after
  // it, so that the browser's storage never competes with the frames of the moves (a hidden page
  // draws no frames). Within a step of the scores, at once, so that a result and the game after
  // it are stored together.
  function keepAfter() {
    if (scores.stepping()) {
      keep(false);
    } else if (!keepSoon) {
      keepSoon = true;
      const kept = () => setTimeout(() => keepSoon && keep(false), 0);
      if (keptThisFrame && !document.hidden) {
        requestAnimationFrame(kept);
      } else {
        kept();
      }
    }
  }
  const keepAll = () => {
    if (state) {
      keep(true);
    }
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      keepAll();
    }
  });
  window.addEventListener('pagehide', keepAll);
  document.addEventListener('freeze', keepAll);

  // --- the game's questions ---------------------------------------------------------------------

  // A question asked with words the game said in the same frame (a level's end, with its
  // moves) carries those words in its description: a screen reader turns to the dialog at once
  // and would not read them from the live region.
  async function ask(question, said) {
    asked = question;
    menus.close();
    const show = PylonsDialogs[question.kind];
    const answer = await show(question, fixed, (target) => shellOpen(target), fitted.scale,
                              said);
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
      draw(state);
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
  // The browser's scheme, light or dark, followed as it changes; under forced colours (a
  // high-contrast theme) the system's own colours, read as the browser resolves them.
  const darkScheme = matchMedia('(prefers-color-scheme: dark)');
  const forcedColours = matchMedia('(forced-colors: active)');
  const SYSTEM = ['Canvas', 'CanvasText', 'GrayText', 'Highlight', 'HighlightText', 'ButtonFace',
                  'ButtonText', 'LinkText'];
  function systemColours() {
    if (!forcedColours.matches) {
      return null;
    }
    const probe = document.createElement('span');
    document.body.append(probe);
    const colours = SYSTEM.map((name) => {
      probe.style.color = name;
      return (getComputedStyle(probe).color.match(/\d+/g) || []).slice(0, 3).join(',');
    });
    probe.remove();
    return colours.join(';');
  }
  const scheme = () => call(() => game.ccall('pylons_scheme', null, ['number', 'string'],
                                             [darkScheme.matches ? 1 : 0, systemColours()]));
  scheme();
  darkScheme.addEventListener('change', scheme);
  forcedColours.addEventListener('change', scheme);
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
