// The game's window fitted to the screen: the desktop game's layout at one scale, the largest at
// which the whole window (its caption where one shows, the menus, the board and the status bar)
// fits the viewport inside the notch's and the rounded corners' insets, with a small margin.
// Every edge lies on a whole device pixel, the window's own place too; texts scale with the
// board, never below 12 CSS pixels.
'use strict';

const PylonsFit = (() => {
  const TWIPS = 15;
  const MARGIN = 8; // CSS pixels around the window
  const CAPTION = 24; // the caption's and the menu bar's heights at scale 1, in CSS pixels
  const MENUBAR = 20;
  const FINGER = 24; // the least height of anything a finger chooses

  // Everything about the screen that the fit depends on.
  function screen() {
    const probe = document.getElementById('safeArea');
    const style = probe ? getComputedStyle(probe) : null;
    const inset = (side) => (style ? parseFloat(style['padding' + side]) || 0 : 0);
    const matches = (query) => window.matchMedia(query).matches;
    return {
      width: document.documentElement.clientWidth,
      height: document.documentElement.clientHeight,
      insets: {top: inset('Top'), right: inset('Right'), bottom: inset('Bottom'),
               left: inset('Left')},
      ratio: window.devicePixelRatio || 1,
      finger: matches('(pointer: coarse)'),
      installed: matches('(display-mode: standalone)') || matches('(display-mode: fullscreen)'),
    };
  }

  // The window's place and its parts' sizes on a screen, for a board of the given size in
  // window units. Where the caption would cost the board room (the height binds, as on a phone
  // turned sideways or a monitor), and in an installed app, whose own window shows the game's
  // name, the caption's words go to the end of the menu bar instead of a line of their own:
  // unless `captionLine` asks for the line, where the words do not fit beside the menus.
  function layout(view, boardWidth, boardHeight, captionLine) {
    const snap = (css) => Math.round(css * view.ratio) / view.ratio;
    const roomWidth = view.width - view.insets.left - view.insets.right;
    const roomHeight = view.height - view.insets.top - view.insets.bottom;
    function sized(scale, compact) {
      const bar = (height) => snap(Math.max(height * scale, view.finger ? FINGER : 0));
      const parts = {
        scale,
        compact,
        // The lines of the window's parts, in whole CSS pixels, which every engine draws
        // alike; they lie inside the parts' boxes and move no edge.
        border: Math.max(1, Math.floor(scale)),
        caption: compact ? 0 : bar(CAPTION),
        menubar: bar(MENUBAR),
        boardWidth: snap(boardWidth / TWIPS * scale),
        boardHeight: snap(boardHeight / TWIPS * scale),
      };
      parts.width = parts.boardWidth;
      parts.height = parts.caption + parts.menubar + parts.boardHeight;
      return parts;
    }
    // The window's frame is drawn in the margin, outside its box.
    const fits = (parts) => parts.width <= roomWidth - 2 * MARGIN &&
                            parts.height <= roomHeight - 2 * MARGIN;
    function largest(compact) {
      let low = 0.05;
      let high = 64;
      for (let step = 0; step < 40; ++step) {
        const middle = (low + high) / 2;
        if (fits(sized(middle, compact))) {
          low = middle;
        } else {
          high = middle;
        }
      }
      return sized(low, compact);
    }
    const compact = largest(true);
    const parts = !captionLine &&
      (view.installed || compact.scale > largest(false).scale * 1.001) ? compact : largest(false);
    parts.left = view.insets.left + snap((roomWidth - parts.width) / 2);
    parts.top = view.insets.top + snap((roomHeight - parts.height) / 2);
    // Window units as CSS pixels at this scale, on whole device pixels.
    parts.px = (twips) => snap(twips / TWIPS * parts.scale);
    return parts;
  }

  // The scale of a small window of the given size in window units: the main window's, or less
  // where the screen is too small for it.
  function dialogScale(view, scale, width, height) {
    const roomWidth = view.width - view.insets.left - view.insets.right - 2 * MARGIN - 2;
    const roomHeight = view.height - view.insets.top - view.insets.bottom - 2 * MARGIN - 2;
    return Math.min(scale, roomWidth / (width / TWIPS), roomHeight / (height / TWIPS + CAPTION));
  }

  // Calls `changed` whenever the fit may change: the screen turned, the window was resized, the
  // browser zoomed or moved to a screen of another pixel ratio.
  function watch(changed) {
    window.addEventListener('resize', changed);
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', changed);
    }
    new ResizeObserver(changed).observe(document.documentElement);
    (function watchRatio() {
      matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
        changed();
        watchRatio();
      }, {once: true});
    })();
  }

  return {screen, layout, dialogScale, watch};
})();
