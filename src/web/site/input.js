// The player's input on the page: the pointer (a mouse, a pen or a finger), the keys and the
// window's focus, handed on to the game as they come. What each means, the game decides; the
// page then draws what it answers (`page.refresh`).
'use strict';

function PylonsInput(game, board, page) {
  const TWIPS = 15;

  // A point of the board in window units.
  function at(event) {
    const box = board.getBoundingClientRect();
    return [(event.clientX - box.left) * TWIPS / page.scale(),
            (event.clientY - box.top) * TWIPS / page.scale()];
  }
  // What pressed: the game decides what a mouse, a pen or a finger lifts.
  const POINTER = {mouse: 0, pen: 1, touch: 2};
  // Only the first finger plays; a second one, or a palm, is not a second player.
  board.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || !event.isPrimary) {
      return;
    }
    page.menus.close();
    board.setPointerCapture(event.pointerId);
    page.call(game._pylons_pointer, 0, ...at(event), POINTER[event.pointerType] || 0);
  });
  board.addEventListener('pointermove', (event) => {
    if (event.isPrimary && page.state() && page.state().lift && !page.state().lift.held) {
      page.call(game._pylons_pointer, 1, ...at(event), (event.buttons & 1) ? 1 : 0);
    }
  });
  board.addEventListener('pointerup', (event) => {
    if (event.button === 0 && event.isPrimary) {
      page.call(game._pylons_pointer, 2, ...at(event), 0);
    }
  });
  // The browser took the touch for a gesture of its own (a swipe of the system's, a scroll).
  board.addEventListener('pointercancel', (event) => {
    if (event.isPrimary) {
      page.call(game._pylons_pointer, 3, 0, 0, 0);
    }
  });
  // A long press opens no menu of the browser's over the board.
  board.addEventListener('contextmenu', (event) => event.preventDefault());
  board.tabIndex = 0;

  const POLE_KEYS = {'1': 1, '2': 2, '3': 3, '4': 4};
  const GAME_KEY = {escape: 5, other: 6};
  document.addEventListener('keydown', (event) => {
    const state = page.state();
    if (page.asked() || !state || state.unloaded) {
      return; // a dialog has the keys
    }
    if (page.menus.keyDown(event)) {
      event.preventDefault();
      return;
    }
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    const pole = plain ? POLE_KEYS[event.key] : undefined;
    const code = event.key === 'Escape' ? GAME_KEY.escape : pole || GAME_KEY.other;
    if (game._pylons_key(code)) {
      event.preventDefault();
    }
    page.refresh();
  });
  document.addEventListener('keyup', (event) => {
    if (!page.asked() && page.menus.keyUp(event)) {
      event.preventDefault();
    }
  });

  const focus = (gained) => page.state() && page.call(game._pylons_focus, gained);
  window.addEventListener('blur', () => focus(0));
  window.addEventListener('focus', () => focus(1));
}
