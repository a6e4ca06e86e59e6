// The window's menu bar, as a desktop's: File, Game and Help with their items, access keys and
// shortcuts, opened by a click, by Alt and a letter, or by Alt alone and the arrow keys. What an
// item does, and whether it can be chosen, is the game's: an item is handed on by its command.
'use strict';

const PylonsMenus = (menubar, entries, game) => {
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
  let openMenu = null;
  let altAlone = false;

  const menus = entries.map((entry) => {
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
        keys.textContent = item.shortcutShown;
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
        close();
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

  function open(menu, byKeys) {
    close(true);
    openMenu = menu;
    menubar.classList.add('open');
    menu.title.setAttribute('aria-expanded', 'true');
    menu.popup.hidden = false;
    // Under its title, or as far left as keeps it inside the window.
    const room = menubar.clientWidth - menu.popup.offsetWidth;
    menu.popup.style.left = Math.max(0, Math.min(menu.title.offsetLeft, room)) + 'px';
    game.opened(); // Solve stops where it is; the items as they are now
    const first = [...menu.popup.querySelectorAll('[role="menuitem"]')]
      .find((item) => item.getAttribute('aria-disabled') !== 'true');
    (byKeys && first ? first : menu.popup).focus();
  }
  function close(keepKeys) {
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
    close();
    game.run(command);
  }
  document.addEventListener('pointerdown', (event) => {
    if (openMenu && !menubar.contains(event.target)) {
      close();
    }
  });

  // The keys while a menu is open or the menu bar has them.
  function menuKey(event, key) {
    const active = openMenu || menus.find((m) => m.title === document.activeElement) || menus[0];
    const index = menus.indexOf(active);
    if (event.key === 'Escape') {
      if (openMenu) {
        close(true);
        active.title.focus();
      } else {
        close();
        game.back();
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
      close();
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

  return {
    // Whether an item can be chosen, as the game says; written only when it changes.
    enable(command, on) {
      const item = items.get(command);
      if (item.getAttribute('aria-disabled') !== String(!on)) {
        item.setAttribute('aria-disabled', String(!on));
      }
    },
    close,
    // A key pressed: true when the menus took it (an open menu's keys, Alt and a letter, a
    // shortcut), false when it is the game's.
    keyDown(event) {
      const key = event.key.toLowerCase();
      altAlone = event.key === 'Alt';
      if (openMenu || menubar.classList.contains('keyboard')) {
        if (menuKey(event, key)) {
          return true;
        }
      }
      if (event.altKey && !event.ctrlKey) {
        const menu = menus.find((m) => m.key === key);
        if (menu) {
          open(menu, true);
          return true;
        }
      }
      const shortcut = shortcuts.find((s) => s.key === key && s.ctrl === event.ctrlKey &&
                                       s.shift === event.shiftKey && s.alt === event.altKey);
      if (shortcut) {
        choose(shortcut.command);
        return true;
      }
      return false;
    },
    // A key let go: Alt on its own gives the menu bar the keys, its menus' letters open them.
    keyUp(event) {
      const taken = event.key === 'Alt' && altAlone;
      altAlone = false;
      if (taken) {
        menubar.classList.add('keyboard');
        menus[0].title.focus();
      }
      return taken;
    },
  };
};
