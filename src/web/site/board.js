// The board of the browser game's window: the pole buttons, the poles, the rings, the status
// bar, the hint and the outline of a lifted ring, as elements of the page named as the game
// names them, drawn from the game's frame in window units at the scale the window is fitted to.
'use strict';

function PylonsBoard(board, statusBarName) {
  let fitted = null;
  const px = (twips) => fitted.px(twips) + 'px';
  // A box of the game's by its edges, each rounded on its own, so that boxes that meet in the
  // game meet on the screen; `grow` lets the element be taller where its words need it. A ring
  // and the outline are moved rather than placed: a glide or a drag moves them sixty times a
  // second, and a move costs the browser no new layout.
  function put(element, box, grow) {
    const [left, top, width, height] = box;
    if (element.classList.contains('moves')) {
      element.style.transform = `translate(${px(left)}, ${px(top)})`;
    } else {
      element.style.left = px(left);
      element.style.top = px(top);
    }
    element.style.width = fitted.px(left + width) - fitted.px(left) + 'px';
    element.style[grow ? 'minHeight' : 'height'] = fitted.px(top + height) - fitted.px(top) + 'px';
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
  status.hidden = false;
  status.setAttribute('aria-label', statusBarName);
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

  // What one list of the frame holds: each item the game sent, with its place in the list;
  // the items that did not change are null.
  function each(list, paint) {
    (list || []).forEach((item, i) => {
      if (item) {
        paint(item, i);
      }
    });
  }

  // Draws what `part` holds of the game's frame, at the fit the window has (`state` is all of
  // the frame the page keeps). Only what the game says changed is written: a write of the same
  // value still costs the browser a look at the page, and a screen reader an event.
  function draw(part, state, fit) {
    fitted = fit;
    if ('board' in part) {
      board.setAttribute('aria-label', part.board);
      // A screen reader waits for the rings to land before it reads the board again.
      board.setAttribute('aria-busy', String(part.busy));
    }
    each(part.poles, (pole, i) => {
      if ('visible' in pole) {
        poles[i].hidden = !pole.visible;
      }
      if ('hinted' in pole) {
        poles[i].classList.toggle('hinted', pole.hinted);
      }
      if ('name' in pole) {
        poles[i].setAttribute('aria-label', pole.name);
      }
      if ('box' in pole) {
        put(poles[i], pole.box);
      }
    });
    each(part.options, (option, i) => {
      if ('visible' in option) {
        options[i].hidden = !option.visible;
      }
      if ('selected' in option) {
        options[i].setAttribute('aria-checked', String(option.selected));
      }
      if ('name' in option) {
        options[i].setAttribute('aria-label', option.name);
      }
      if ('box' in option) {
        put(options[i], option.box);
      }
    });
    each(part.rings, (ring, i) => {
      const element = rings[i];
      if ('visible' in ring) {
        element.hidden = !ring.visible;
      }
      if ('box' in ring) {
        put(element, ring.box);
      }
      if ('colour' in ring) {
        element.style.background = ring.colour;
        element.style.setProperty('--light', ring.light);
        element.style.setProperty('--dark', ring.dark);
        element.style.setProperty('--frame', ring.frame);
        element.classList.toggle('hinted', ring.hinted);
      }
      if ('name' in ring && state.rings[i].visible) {
        element.setAttribute('aria-label', ring.name);
      }
    });
    if ('statusBar' in part) {
      put(status, part.statusBar);
    }
    each(part.panels, (panel, i) => {
      if ('text' in panel) {
        panels[i].textContent = panel.text;
      }
      if ('box' in panel) {
        const [left, , width] = panel.box;
        panels[i].style.width = fitted.px(left + width) - fitted.px(left) + 'px';
      }
    });
    if ('hint' in part) {
      hint.hidden = !part.hint;
      if (part.hint && 'words' in part.hint) {
        hint.textContent = part.hint.words;
      }
      if (part.hint && 'box' in part.hint) {
        put(hint, part.hint.box, true); // as tall as its words need where they take two lines
      }
    }
    if ('lift' in part) {
      outline.hidden = !part.lift;
      if (part.lift && 'box' in part.lift) {
        put(outline, part.lift.box);
      }
      if (part.lift && 'name' in part.lift) {
        outline.setAttribute('aria-label', part.lift.name);
      }
    }
  }

  return {draw};
}
