#!/usr/bin/python3
"""Plays the browser game in Debian's headless chromium as a player would: the page served on
127.0.0.1, real pointer events (a mouse and a finger) and keys through chromedriver, what the
page shows read from its elements and its accessibility tree, a name and a file name typed with
every letter a player may type, HiScore.Dat read back from the browser's storage byte for byte,
saved games downloaded, saved again and opened, the last level's question left by Escape, two
tabs at once, and the page played again with its server gone. A picture of every step is kept in the output folder.

  play_in_chromium.py --site build/web/site --wim-tool build/web/host/pylons_wim --out build/web/e2e"""

import argparse
import base64
import io
import os
import re
import shutil
import string
import struct
import subprocess
import sys

from PIL import Image
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from player import Player, Site, chromium, folders, run
from play_as_player import DEFAULT_RECORD, SIGNATURE, check, contrast  # noqa: E402

# Every letter a player may type into the name prompt or a file name: the game's shortcut letter
# (H, the hint) and the pole keys' digits among them, capitals, all the digits and the accented
# letters of the game's single-byte text.
EVERY_LETTER = ("h1234 Zo\u00eb " + string.ascii_lowercase + string.ascii_uppercase +
                string.digits + " \u00e9\u00e8\u00e0\u00e7\u00f1\u00f6\u00fc\u00df\u00c6\u00d8\u00c5-")
# The pole keys as the browser hands them on, keyboard by keyboard: the digit in `key`, its
# place on the top row in `code`, and Shift held where the keyboard gives the digit only with it.
KEYBOARDS = [("US", False), ("French AZERTY", True), ("Belgian AZERTY", True),
             ("German QWERTZ", False)]
SHIFT, CTRL = 8, 2  # the modifier bits of DevTools' key events
# The name as HiScore.Dat keeps it: its first 25 letters.
NAME_KEPT = EVERY_LETTER[:25].encode("cp1252")


def storage_faults(unreadable=False, store_delay_ms=0):
    """A script run before the page's own: the browser's storage refuses to hand the game's
    folder over while window.storageDown holds (a read fails, what the page stores is taken), or
    takes what the page stores only after a delay, as a slow disk does."""
    return """
    (() => {
      let createPylons = null;
      window.storageDown = %s;
      Object.defineProperty(window, 'createPylons', {
        configurable: true,
        set: (create) => { createPylons = create; },
        get: () => createPylons && ((module) => {
          const loading = createPylons(module);
          const syncfs = module.FS.syncfs;
          module.FS.syncfs = (populate, done) => {
            if (populate && window.storageDown) {
              setTimeout(() => done(new Error('The storage is not available')));
            } else if (!populate) {
              setTimeout(() => syncfs(populate, done), %d);
            } else {
              syncfs(populate, done);
            }
          };
          return loading;
        }),
      });
    })();
""" % ("true" if unreadable else "false", store_delay_ms)


# A script run before the page's own: the page's clock (performance.now, which the game reads
# through emscripten) held at a time the test sets, until it lets go.
HELD_CLOCK = """
(() => {
  const real = performance.now.bind(performance);
  let held = null;
  performance.now = () => (held === null ? real() : held);
  window.heldClock = {
    hold: () => (held = real()),
    at: (ms) => { held = ms; },
    release: () => { held = null; },
  };
})();
"""


class WebPlayer(Player):
    def __init__(self, args):
        out, work = folders(args.out, "pylons-web-")
        self.downloads = os.path.join(work, "downloads")
        os.makedirs(self.downloads)
        self.wim_tool = args.wim_tool
        site = Site(os.path.abspath(args.site))
        super().__init__(chromium(work, self.downloads), site, out, work)

    def accessibility(self):
        """The names and roles the browser hands to screen readers."""
        tree = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})
        nodes = []
        for node in tree["nodes"]:
            if node.get("ignored"):
                continue
            name = node.get("name", {}).get("value", "")
            role = node.get("role", {}).get("value", "")
            nodes.append((role, name))
        return nodes

    # --- doing ---

    def load_page(self, faults=None):
        """Loads the page, with a script of storage faults run before its own."""
        script = None
        if faults:
            script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                 {"source": faults})
        try:
            self.driver.get(self.site.url)
        finally:
            if script:
                self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                            {"identifier": script["identifier"]})
        self.wait_for("the page never showed the game",
                      lambda: self.title().startswith("Pylons - "), timeout=30)

    # --- the story ---

    def step_start(self):
        self.new_visit()
        self.shot("start")
        check(self.title() == "Pylons - Level 3", "the title is %r" % self.title())
        check(self.moves() == "Moves 0", "panel 1 reads %r" % self.moves())
        check(self.panel(2) == "Fastest time 0:00:00   ", "panel 2 reads %r" % self.panel(2))
        check(self.panel(3) == "0:00:00", "panel 3 reads %r" % self.panel(3))
        self.wait_for("HiScore.Dat was not stored", lambda: self.scores() == DEFAULT_RECORD * 21)
        nodes = self.accessibility()
        for role, name in (("image", "Pole 1: rings 3, 2, 1"),
                           ("image", "Ring 1 on pole 1, can be moved"),
                           ("image", "Ring 3 on pole 1"), ("radio", "Pole 1"),
                           ("application", "Pylons - Level 3. Pole 1: rings 3, 2, 1. "
                                           "Pole 2: no rings. Pole 3: no rings"),
                           ("group", "Status bar"), ("menuitem", "Game")):
            check((role, name) in nodes, "screen readers get no %s named %r" % (role, name))
        check(all("Pole 4" not in name and "Ring 4" not in name for _, name in nodes),
              "a ring or a pole that level 3 does not use is read out")
        with open(os.path.join(self.out, "accessibility.txt"), "w") as f:
            f.write("\n".join("%s: %s" % node for node in nodes if node[1]))

    def press_key(self, key, code, virtual, modifiers=0, text=None):
        """One key pressed and let go, as the browser's own input sends it, with the modifiers'
        own keys held around it."""
        held = [("Control", "ControlLeft", 17, CTRL), ("Shift", "ShiftLeft", 16, SHIFT)]
        held = [h for h in held if modifiers & h[3]]
        down = 0
        for name, place, number, bit in held:
            down |= bit
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": "rawKeyDown", "key": name, "code": place,
                "windowsVirtualKeyCode": number, "modifiers": down})
        event = {"key": key, "code": code, "windowsVirtualKeyCode": virtual,
                 "modifiers": modifiers}
        if text is not None:
            event.update(text=text, unmodifiedText=text)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent",
                                    dict(event, type="keyDown" if text else "rawKeyDown"))
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(event, type="keyUp"))
        for name, place, number, bit in reversed(held):
            down &= ~bit
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": "keyUp", "key": name, "code": place, "windowsVirtualKeyCode": number,
                "modifiers": down})

    def pole_key(self, pole, shift, ctrl=False):
        modifiers = (SHIFT if shift else 0) | (CTRL if ctrl else 0)
        self.press_key(str(pole), "Digit%d" % pole, 48 + pole, modifiers,
                       None if ctrl else str(pole))

    def step_pole_keys_on_every_keyboard(self):
        """On each keyboard, a pole's key as the browser reports it there (the digit, with Shift
        on AZERTY) lifts ring 1 and puts it on pole 3, and takes it back; Ctrl with the digit
        lifts nothing. Restart then puts the level back as it began."""
        moves = 0
        for name, shift in KEYBOARDS:
            self.pole_key(1, shift, ctrl=True)
            self.pole_key(2, shift)
            check(self.moves() == ("Moves = %d" % moves if moves else "Moves 0") and
                  not self.driver.find_element(By.ID, "dragOutline").is_displayed() and
                  not self.said().startswith("Ring 1 lifted"),
                  "%s: Ctrl and pole 1's key lifted ring 1 (%r, %r)" % (name, self.moves(),
                                                                       self.said()))
            self.pole_key(1, shift)
            self.wait_for("%s: pole 1's key lifted nothing: %r" % (name, self.said()),
                          lambda: self.said() == "Ring 1 lifted from pole 1")
            self.pole_key(3, shift)
            moves += 1
            self.wait_for("%s: pole 3's key put ring 1 nowhere: %r" % (name, self.said()),
                          lambda: self.said() == "Ring 1 to pole 3" and
                          self.moves() == "Moves = %d" % moves)
            self.pole_key(3, shift)
            self.pole_key(1, shift)
            moves += 1
            self.wait_for("%s: the keys did not bring ring 1 back: %r" % (name, self.said()),
                          lambda: self.said() == "Ring 1 to pole 1" and
                          self.moves() == "Moves = %d" % moves)
        self.shot("pole-keys-on-every-keyboard")
        self.menu("mnuGame", "mnuRestart")
        self.wait_for("Restart left the moves", lambda: self.moves() == "Moves 0")
        self.settled()

    def step_refused_released_escape_and_keys(self):
        self.move(1, 2)
        self.wait_for("the first drag moved nothing", lambda: self.moves() == "Moves = 1")
        check(self.said() == "Ring 1 to pole 2", "the live region says %r" % self.said())
        self.move(1, 2)  # ring 2 onto ring 1: refused, yet counted
        self.wait_for("a refused drop was not counted", lambda: self.moves() == "Moves = 2")
        check(self.said() == "Ring 2 stays on pole 1: ring 1 on pole 2 is narrower",
              "the live region says %r" % self.said())
        self.shot("refused")
        self.drag_points(self.ring_centre(1), self.ring_centre(3))  # let go over a ring
        self.drag_points(self.ring_centre(1), self.column_point(3), escape_half_way=True)
        self.shot("released-over-a-ring-and-escaped")
        check(self.moves() == "Moves = 2", "a release over a ring or after Escape counted: %r" %
              self.moves())
        check(self.said() == "Ring 1 put back on pole 2", "the live region says %r" % self.said())
        self.keys("2", "3")
        self.stacks = [[3, 2], [], [1]]
        self.wait_for("the pole keys moved nothing", lambda: self.moves() == "Moves = 3")
        self.wait_for("ring 1 did not come to pole 3",
                      lambda: self.box("picRing1")[0] > self.box("picRing2")[0] + 100)
        check(self.said() == "Ring 1 to pole 3", "the live region says %r" % self.said())
        self.keys("3")
        self.wait_for("pole 3's key lifted nothing", lambda: self.said() == "Ring 1 lifted from pole 3")
        self.keys(Keys.ESCAPE)
        self.wait_for("Escape put nothing back", lambda: self.said() == "Ring 1 put back on pole 3")
        check(not self.driver.find_element(By.ID, "dragOutline").is_displayed(),
              "the outline stayed after Escape")
        check(self.moves() == "Moves = 3", "Escape counted a move: %r" % self.moves())

    def step_undo_redo_hint_restart(self):
        self.key_chord(Keys.CONTROL, "z")
        self.wait_for("Ctrl+Z took nothing back", lambda: self.moves() == "Moves = 4")
        self.key_chord(Keys.CONTROL, Keys.SHIFT, "z")
        self.wait_for("Ctrl+Shift+Z made nothing again", lambda: self.moves() == "Moves = 5")
        self.keys("h")
        self.wait_for("H showed no hint", lambda: self.text("hintText").startswith("Hint: ring"))
        check(self.js("return document.querySelectorAll('.pole.hinted').length") == 1,
              "no pole is lit for the hint")
        self.shot("hint")
        self.wait_for("the hint never went", lambda: self.js(
            "return document.getElementById('hintText').hidden"), timeout=8)
        self.menu("mnuGame", "mnuRestart")
        self.stacks = [[3, 2, 1], [], []]
        self.wait_for("Restart left the moves", lambda: self.moves() == "Moves 0")
        check(self.panel(3) == "0:00:00", "the clock reads %r after Restart" % self.panel(3))
        self.shot("restarted")

    def step_keys_after_a_menu(self):
        """Alt, then H opens Help; Escape closes it, a second Escape leaves the menu bar, and H
        is the hint's key again."""
        self.keys(Keys.ALT)
        self.keys("h")
        self.wait_for("Alt, H did not open Help",
                      lambda: self.driver.find_element(By.ID, "mnuAbout").is_displayed())
        self.shot("help-by-alt-h")
        self.keys(Keys.ESCAPE)
        self.wait_for("Escape left Help open",
                      lambda: not self.driver.find_element(By.ID, "mnuAbout").is_displayed())
        self.keys(Keys.ESCAPE, "h")
        self.wait_for("H after leaving the menus gave no hint",
                      lambda: self.text("hintText").startswith("Hint: ring"))
        check(not self.driver.find_element(By.ID, "mnuAbout").is_displayed(), "H opened Help again")
        self.shot("hint-after-the-menus")

    def step_level_3_and_a_high_score(self):
        self.play_level(3, EVERY_LETTER)
        self.answer_first_place(EVERY_LETTER)
        self.press(self.wait_dialog("Pylons"), "OK")
        self.wait_for("level 4 did not start", lambda: self.title() == "Pylons - Level 4")
        self.shot("level-4")
        data = self.wait_for("HiScore.Dat holds no new result",
                             lambda: self.scores() if self.scores()[:3] == NAME_KEPT[:3] else None)
        check(len(data) == 903, "HiScore.Dat is %d bytes" % len(data))
        check(data[:25] == NAME_KEPT, "the name is stored as %r, not %r" % (data[:25], NAME_KEPT))
        check(struct.unpack("<d", data[35:43])[0] == 7, "the moves are %r" % data[35:43])
        check(data[43:] == DEFAULT_RECORD * 20, "other records changed")
        time_text = data[25:35].decode("ascii")
        check(re.fullmatch(r"0:00:[0-5][0-9]   ", time_text) is not None,
              "the time is stored as %r" % time_text)
        self.first_record = data[:43]

    def step_solve_enters_no_score(self):
        """Solve stopped by a key and by a menu opened, each where it was; then played to the
        level's end, which enters no high score."""
        before = self.scores()
        solve_offered = lambda: self.driver.find_element(By.ID, "mnuSolve").get_attribute(
            "aria-disabled") == "false"
        self.menu("mnuGame", "mnuSolve")
        self.wait_for("Solve made no move", lambda: self.moves().startswith("Moves = "))
        self.keys("x")
        self.wait_for("a key did not stop Solve", solve_offered)
        self.menu("mnuGame", "mnuSolve")
        made = self.moves()
        self.wait_for("Solve made no move again", lambda: self.moves() != made)
        self.driver.find_element(By.ID, "mnuGame").click()
        self.wait_for("opening a menu did not stop Solve", solve_offered)
        self.driver.find_element(By.ID, "mnuSolve").click()
        self.wait_for("Solve made no move", lambda: self.moves().startswith("Moves = "))
        message = self.wait_dialog("Pylons")
        check("Good, Next Level!" in message.text, "Solve's level ended with %r" % message.text)
        self.shot("solved")
        self.press(message, "OK")
        self.wait_for("level 5 did not start", lambda: self.title() == "Pylons - Level 5")
        check(self.scores() == before, "a solved level changed HiScore.Dat")

    def step_high_score_window(self):
        self.menu("mnuFile", "mnuHiScore")
        window = self.wait_dialog("Hiscore")
        check(window.find_elements(By.CSS_SELECTOR, "#lsvHiScore tbody tr") == [],
              "the list is not empty when it opens")
        levels = window.find_element(By.ID, "cmbLevels")
        levels.send_keys(Keys.ARROW_DOWN)
        self.js("arguments[0].selectedIndex = 1; arguments[0].dispatchEvent(new Event('change'))",
                levels)
        rows = [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")]
                for row in window.find_elements(By.CSS_SELECTOR, "#lsvHiScore tbody tr")]
        self.shot("hiscore")
        check(rows[0][0] == EVERY_LETTER[:25].rstrip() and rows[0][2] == "7",
              "the first row reads %r" % rows[0])
        check(rows[1] == ["Wim Kolckenberger", "0:00:00", "9999999"], "row 2 reads %r" % rows[1])
        self.press(window, "OK")

    def step_about_and_the_links(self):
        """The About window and the web site item hand their addresses to the browser: the web
        site, and a mail to the author."""
        self.js("window.opened = []; window.open = (url) => { window.opened.push(url); return null; };")
        self.menu("mnuHelp", "mnuWeb")
        self.menu("mnuHelp", "mnuAbout")
        about = self.wait_dialog("About")
        texts = [self.js("return document.querySelector('dialog.game .theme').textContent")]
        self.shot("about")
        for link in ("lblWebSite", "lblEmail"):
            about.find_element(By.ID, link).click()
        check(texts == ["Pylons Version 1.0"], "About names %r" % texts)
        check("by Wim Kolckenberger" in about.text, "About reads %r" % about.text)
        opened = self.js("return window.opened")
        check(opened == ["http://www.example.com/", "http://www.example.com/",
                         "mailto:pylons@example.com"], "opened %r" % opened)
        check(self.dialog() is not None, "the About window closed by a link")
        self.press(about, "OK")

    def save_dialog_offers(self, offered, button):
        """Opens the Save dialog, which offers `offered` (the last file's name), and leaves it
        with `button`, the name untouched."""
        self.menu("mnuFile", "mnuSave")
        dialog = self.wait_dialog("Pylons")
        shown = self.js("return arguments[0].value", dialog.find_element(By.ID, "file"))
        check(shown == offered, "the Save dialog offers %r, not the file's name %r" % (
            shown, offered))
        self.press(dialog, button)

    def download_times(self):
        """Each downloaded file's name and when it was last written."""
        return {name: os.stat(os.path.join(self.downloads, name)).st_mtime_ns
                for name in os.listdir(self.downloads)}

    def downloaded(self, before):
        """The saved games downloaded, whole, since `before` (download_times() then): new files,
        or a file of the same name written again."""
        return [name for name, written in self.download_times().items()
                if before.get(name) != written and not name.endswith(".crdownload") and
                os.path.getsize(os.path.join(self.downloads, name)) == 118]

    def step_save_open_and_a_foreign_file(self):
        """A game saved under a name of every letter, saved again under the name the dialog
        offers, a foreign and a damaged file refused, and the saved game opened; then the dialog
        offers the opened file's name."""
        self.menu("mnuFile", "mnuSave")
        dialog = self.wait_dialog("Pylons")
        self.type_into(dialog.find_element(By.ID, "file"), EVERY_LETTER, "the file name")
        self.press(dialog, "OK")
        name = EVERY_LETTER + ".WIM"
        saved = os.path.join(self.downloads, name)
        self.wait_for("no %s was downloaded" % name, lambda: os.path.exists(saved) and
                      os.path.getsize(saved) == 118)
        before = self.download_times()
        self.save_dialog_offers(name, "OK")
        again = self.wait_for("the second save was not downloaded", lambda: self.downloaded(before))
        stem = os.path.splitext(name)[0]
        check(all(n.startswith(stem) for n in again), "saved again as %r, not as %r" % (again, name))
        with open(saved, "rb") as f:
            data = f.read()
        check(data[:20] == SIGNATURE and data[20] == 5, "signature or level wrong: %r" % data[:21])
        check(data[21:30] == bytes([5, 4, 3, 2, 1, 0, 0, 0, 0]), "pole 1 saved as %r" % data[21:30])
        check(data[30:110] == bytes(80), "the other poles or the moves are not empty")
        self.saved = saved

        foreign = os.path.join(self.work, "foreign.WIM")
        with open(foreign, "wb") as f:
            f.write(b"PK\x03\x04 this is no game of ours" + bytes(200))
        self.keys("1", "3")
        self.wait_for("the keys moved nothing", lambda: self.moves() == "Moves = 1")
        self.open_game(foreign)
        message = self.wait_dialog("Pylons")
        self.shot("not-a-valid-savegame")
        check("Not A valid savegame" in message.text, "the message reads %r" % message.text)
        self.press(message, "OK")
        check(self.moves() == "Moves = 1", "the foreign file changed the game")
        # The game's own signature, then a board no game can have: ring 5 twice.
        damaged = self.write_game("damaged.WIM", 5, [[5, 4, 3], [5, 1], [2]], 3, 10)
        self.open_game(damaged)
        message = self.wait_dialog("Pylons")
        check("Not A valid savegame" in message.text, "the damaged game: %r" % message.text)
        self.press(message, "OK")
        check(self.moves() == "Moves = 1", "the damaged file changed the game")
        self.open_game(saved)
        self.wait_for("the saved game did not come back", lambda: self.moves() == "Moves 0")
        check(self.title() == "Pylons - Level 5", "the loaded game is at %r" % self.title())
        self.save_dialog_offers(name, "Cancel")

    def step_games_between_the_desktop_and_the_web(self):
        """A game the desktop game saved opens in the web game as it stood there, and one the
        web game saved opens in the desktop game."""
        desktop = os.path.join(self.work, "desktop.WIM")
        made = subprocess.run([self.wim_tool, "save", desktop, "13", "12", "32"],
                              capture_output=True, text=True, timeout=30, check=True)
        board = made.stdout.splitlines()[0]
        self.open_game(desktop)
        self.wait_for("the desktop's game did not open", lambda: self.moves() == "Moves 3")
        shown = self.js("return document.getElementById('board').getAttribute('aria-label')")
        check(shown == board, "the web game shows %r, the desktop game %r" % (shown, board))
        self.shot("desktop-game-in-the-web")
        self.stacks = [[3], [2, 1], []]
        self.move(1, 3)
        self.wait_for("the move was not made", lambda: self.moves() == "Moves = 4")
        self.menu("mnuFile", "mnuSave")
        dialog = self.wait_dialog("Pylons")
        field = dialog.find_element(By.ID, "file")
        field.clear()
        field.send_keys("web.wim")
        self.press(dialog, "OK")
        saved = os.path.join(self.downloads, "web.wim")
        self.wait_for("no web.wim was downloaded", lambda: os.path.exists(saved) and
                      os.path.getsize(saved) == 118)
        read = subprocess.run([self.wim_tool, "load", saved], capture_output=True, text=True,
                              timeout=30, check=True).stdout.splitlines()
        shown = self.js("return document.getElementById('board').getAttribute('aria-label')")
        check(read[0] == shown, "the desktop game reads %r of the web's %r" % (read[0], shown))
        check(read[1] == "Moves 4", "the desktop game reads %r" % read[1])

    def step_reload_keeps_the_scores(self):
        """Reloaded over a slow network: the stored scores are read before the game's .wasm
        has come, and the game still starts with them."""
        expected = self.first_record + DEFAULT_RECORD * 20
        self.site.server.slow = {"pylons.wasm"}
        self.site.server.served = []
        # As on a first visit of a new version: past the service worker's copy.
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        try:
            self.new_visit()
        finally:
            self.site.server.slow = set()
            self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": False})
        check("pylons.wasm" in self.site.server.served, "the .wasm did not come over the network")
        self.shot("reloaded")
        stored = self.scores()
        check(stored == expected, "HiScore.Dat after a reload differs: %r, not %r" % (
            stored[:86] if stored else stored, expected[:86]))
        time_text = self.first_record[25:35].decode("ascii")
        check(self.panel(2) == "Fastest time " + time_text, "panel 2 reads %r" % self.panel(2))

    def step_a_finger(self):
        self.stacks = [[3, 2, 1], [], []]
        self.move(1, 3, kind="touch")
        self.wait_for("a finger's drag moved nothing", lambda: self.moves() == "Moves = 1")
        self.shot("touch")

    def step_rings_glide(self):
        """A ring put down by its keys glides: half way at half its time (the page's clock is
        held by hand here, so that a busy machine shows the same), then where it goes. With the
        browser asking for less motion, the next one is there at once."""
        self.new_visit(faults=HELD_CLOCK)
        self.stacks = [[3, 2, 1], [], []]

        def ring_1_at(left, top):
            """Whether ring 1 is drawn at this place of the board, in window units."""
            return self.js("""
                const s = parseFloat(getComputedStyle(document.documentElement)
                                       .getPropertyValue('--s'));
                const board = document.getElementById('board').getBoundingClientRect();
                const ring = document.getElementById('picRing1').getBoundingClientRect();
                const near = (a, b) => Math.abs(a - b) <= 1;
                return near(ring.left - board.left, arguments[0] / 15 * s) &&
                       near(ring.top - board.top, arguments[1] / 15 * s);""", left, top)

        # What the board tells screen readers of its motion, as it changes.
        self.js("""window.busySeen = [];
            const board = document.getElementById('board');
            new MutationObserver(() => window.busySeen.push(board.getAttribute('aria-busy')))
                .observe(board, {attributes: true, attributeFilter: ['aria-busy']});""")
        start = self.js("return window.heldClock.hold()")
        self.keys("1", "3")
        self.wait_for("the pole keys moved nothing", lambda: self.moves() == "Moves = 1")
        check(ring_1_at(477.5, 3000), "ring 1 left before its time")
        check(self.js("return document.getElementById('board').getAttribute('aria-busy')") ==
              "true", "the board is not busy while ring 1 glides")
        # The move started the clock, which next wakes the game a second from now; a glide's
        # frames come at the screen's own frames all the same: a few of them later, ring 1 is
        # drawn where half its time puts it.
        self.js("window.heldClock.at(arguments[0])", start + 100)
        self.after_frames(5)
        check(ring_1_at(2157.5, 105), "ring 1 was not drawn half way within five of the "
              "screen's frames: the glide waits for the clock")
        self.shot("glide-half-way")
        self.js("window.heldClock.at(arguments[0])", start + 200)
        self.wait_for("ring 1 never landed on pole 3", lambda: ring_1_at(3117.5, 3720))
        self.settled()
        check(self.js("return window.busySeen") == ["true", "false"],
              "the board's aria-busy went %r during the glide, not busy and then not" %
              self.js("return window.busySeen"))
        self.js("window.heldClock.release()")

        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        try:
            self.wait_for("the page did not hear of less motion", lambda: self.js(
                "return matchMedia('(prefers-reduced-motion: reduce)').matches"))
            self.keys("3", "2")
            self.wait_for("the pole keys moved nothing", lambda: self.moves() == "Moves = 2")
            check(ring_1_at(1797.5, 3720), "with less motion, ring 1 was not at once on pole 2")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def step_schemes(self):
        """The browser's scheme followed while the page runs: light, dark, and forced colours
        (a high-contrast theme), each measured in the screen's own pixels, with a hint shown and
        ring 1 held: every ring's rim and the poles against the board's ground, the hint's frame
        against its ring, the lit pole against a plain one by lightness (it shows in grey), the
        held ring's outline, and the words of the panels and the hint."""
        self.new_visit()
        schemes = (("light", [{"name": "prefers-color-scheme", "value": "light"}]),
                   ("dark", [{"name": "prefers-color-scheme", "value": "dark"}]),
                   ("forced colours", [{"name": "forced-colors", "value": "active"}]))
        try:
            for name, features in schemes:
                # Ring 1 held above pole 1 and a hint shown (a dialog before put the ring back).
                if self.js("return document.getElementById('dragOutline').hidden"):
                    self.keys("1")
                self.menu("mnuGame", "mnuHint")
                self.settled()
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
                dark = name == "dark"
                self.wait_for("the page did not take up the %s scheme" % name, lambda: self.js(
                    "return document.documentElement.style.colorScheme") ==
                    ("dark" if dark else "light"))
                self.after_frames(2)
                self.shot("scheme-" + name.replace(" ", "-"))
                self.measure_scheme(name)
                # The About window in the same scheme: its words stand out from its ground.
                self.menu("mnuHelp", "mnuAbout")
                about = self.wait_dialog("About")
                self.after_frames(2)
                self.shot("scheme-%s-about" % name.replace(" ", "-"))
                for element in ("lblWebSite", "lblEmail"):
                    self.measure_words(name, element)
                self.press(about, "OK")
            # Still dark: level 9, every ring on the board; the high-score window; a level's end
            # with its message and the name prompt.
            nine = self.write_game("nine.WIM", 9, [[9, 8, 7], [6, 5, 4], [3, 2], [1]], 0, 0)
            self.open_game(nine)
            self.wait_for("level 9 did not open", lambda: self.title() == "Pylons - Level 9")
            self.keys("4")
            self.menu("mnuGame", "mnuHint")
            self.settled()
            self.shot("scheme-dark-level9")
            self.measure_scheme("dark, level 9", rings=9)
            self.menu("mnuFile", "mnuHiScore")
            window = self.wait_dialog("Hiscore")
            self.after_frames(2)
            for element in ("dialog-title", "cmbLevels", "lsvHiScore"):
                self.measure_words("dark, high scores", element)
            self.press(window, "OK")
            near = self.write_game("near.WIM", 3, [[1], [], [3, 2]], 6, 10)
            self.open_game(near)
            self.wait_for("the near game did not open",
                          lambda: self.title() == "Pylons - Level 3")
            self.keys("1", "3")
            # Each question of the level's end in turn (a place in the scores, the name prompt,
            # the next level), until level 4 starts.
            asked = 0
            while self.title() != "Pylons - Level 4":
                self.wait_for("the level's end asked nothing", lambda: self.dialog() is not None)
                dialog = self.dialog()
                self.after_frames(2)
                asked += 1
                self.shot("scheme-dark-level-end-%d" % asked)
                # A message's words, or the name prompt's title.
                words = ("dialog-text" if self.js("return !!document.getElementById('dialog-text')")
                         else "dialog-title")
                self.measure_words("dark, the level's end", words)
                self.press(dialog, "OK")
            check(asked >= 1, "the level's end showed no message")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.keys(Keys.ESCAPE)

    def measure_scheme(self, name, rings=3):
        png = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        image = Image.open(io.BytesIO(base64.b64decode(png))).convert("RGB")
        ratio = self.js("return window.devicePixelRatio")

        def pixel(x, y):
            return image.getpixel((int(x * ratio), int(y * ratio)))

        board = self.box("board")
        ground = pixel(board[0] + 2, board[1] + board[3] / 2)
        for n in range(1, rings + 1):
            ring = self.box("picRing%d" % n)
            # Its left edge, or its right where it stands at the board's own edge.
            left = ring[0] - board[0] >= 3
            x = ring[0] + 0.5 if left else ring[0] + ring[2] - 0.5
            edge = pixel(x, ring[1] + ring[3] / 2)
            beside = pixel(x - 2.5 if left else x + 2.5, ring[1] + ring[3] / 2)
            check(contrast(edge, beside) >= 3, "%s: ring %d's rim %r on %r" % (name, n, edge, beside))
        hinted = self.box(self.js("return document.querySelector('.ring.hinted').id"))
        frame = pixel(hinted[0] + 2.5, hinted[1] + hinted[3] / 2)
        inside = pixel(hinted[0] + hinted[2] / 2, hinted[1] + hinted[3] / 2)
        check(contrast(frame, inside) >= 3, "%s: the hint's frame %r on ring 1 %r" %
              (name, frame, inside))
        count = 4 if rings > 5 else 3
        poles = [self.box("shpPaal%d" % p) for p in range(1, count + 1)]
        for p, pole in enumerate(poles, 1):
            edge = pixel(pole[0] + 0.5, pole[1] + 8)
            beside = pixel(pole[0] - 2, pole[1] + 8)
            check(contrast(edge, beside) >= 3, "%s: pole %d's edge %r on %r" % (name, p, edge, beside))
        lit = self.js("return [...document.querySelectorAll('.pole')]"
                      ".findIndex((pole) => pole.classList.contains('hinted'))")
        fills = [pixel(pole[0] + pole[2] / 2, pole[1] + 8) for pole in poles]
        plain = fills[(lit + 1) % count]
        check(contrast(fills[lit], plain) >= 2, "%s: the lit pole %r against a plain one %r" %
              (name, fills[lit], plain))
        outline = self.box("dragOutline")
        check(max(contrast(pixel(x, outline[1] + 0.5), ground)
                  for x in range(int(outline[0]), int(outline[0] + outline[2])))
              >= 3, "%s: the held ring's outline" % name)
        for element in ("panel1", "panel3", "hintText"):
            self.measure_words(name, element, image)

    def measure_words(self, name, element, image=None):
        """The words of an element stand out from its ground (the colour at its corner) by 4.5
        to 1 at least, measured in the screen's pixels."""
        if image is None:
            png = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
            image = Image.open(io.BytesIO(base64.b64decode(png))).convert("RGB")
        ratio = self.js("return window.devicePixelRatio")
        left, top, width, height = (v * ratio for v in self.box(element))
        # Inside its frame, if it has one: the words alone against the ground.
        inset = 2 * ratio
        back = image.getpixel((int(left + inset), int(top + inset)))
        best = max(contrast(image.getpixel((x, y)), back)
                   for y in range(int(top + inset), int(top + height - inset))
                   for x in range(int(left + inset), int(left + width - inset)))
        check(best >= 4.5, "%s: the words of %s stand out %.1f to 1 from %r" %
              (name, element, best, back))

    def after_frames(self, count):
        """Returns once the page has drawn `count` of the screen's frames more."""
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            let left = arguments[0];
            const frame = () => (--left <= 0 ? done() : requestAnimationFrame(frame));
            requestAnimationFrame(frame);""", count)

    def step_two_tabs_at_once(self):
        """Two tabs, each one move from the end of level 3, both finish, and their names are
        entered one right after the other while the first tab's storage is slow to take its
        result: both results are kept, the second tab waiting for the first. Then the first tab,
        told of the second's result, ranks a slow finish against both."""
        driver = self.driver
        near = self.write_game("near.WIM", 3, [[], [1], [3, 2]], 6, 20)
        first = driver.current_window_handle
        self.new_visit(faults=storage_faults(store_delay_ms=1500))
        self.open_game(near)
        driver.switch_to.new_window("tab")
        second = driver.current_window_handle
        self.load_page()
        self.open_game(near)
        for handle in (first, second):
            driver.switch_to.window(handle)
            self.stacks = [[], [1], [3, 2]]
            self.move(2, 3)
            self.wait_dialog("Pylons")
        for handle, name in ((first, "Ann"), (second, "Bob")):
            driver.switch_to.window(handle)
            self.answer_first_place(name)
        for handle in (first, second):
            driver.switch_to.window(handle)
            self.press(self.wait_dialog("Pylons"), "OK")
        self.shot("two-tabs")
        data = self.wait_for("both results did not reach HiScore.Dat", lambda: (
            lambda d: d if {d[0:3], d[43:46], d[86:89]} >= {b"Ann", b"Bob"} else None)(
                self.scores()))
        names = [data[i * 43:i * 43 + 25].rstrip() for i in range(3)]
        check(b"Ann" in names and b"Bob" in names, "level 3 holds %r" % names)
        driver.close()
        driver.switch_to.window(first)
        self.wait_for("the first tab never read the second tab's result", lambda: (
            self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.locks.query().then((s) => done(s.held.length + s.pending.length === 0));
            """)))
        late = self.write_game("late.WIM", 3, [[], [1], [3, 2]], 6, 600)
        self.open_game(late)
        self.wait_for("the late game did not open", lambda: self.moves() == "Moves 6")
        self.stacks = [[], [1], [3, 2]]
        self.move(2, 3)
        message = self.wait_dialog("Pylons")
        check("Good, Next Level!" in message.text,
              "a finish slower than the three kept was ranked against an old table: %r"
              % message.text)
        self.press(message, "OK")
        self.wait_for("level 4 did not start", lambda: self.title() == "Pylons - Level 4")

    def step_storage_that_cannot_be_read(self):
        """The browser's storage will not hand the scores over: the game plays with its
        defaults, and neither its start nor a result entered meanwhile writes over the player's
        stored scores; once the storage answers again, a new result joins the stored ones."""
        stored = self.scores()
        self.load_page(faults=storage_faults(unreadable=True))
        default_time = DEFAULT_RECORD[25:35].decode("ascii")
        check(self.panel(2) == "Fastest time " + default_time,
              "the page read its scores after all: panel 2 reads %r" % self.panel(2))
        self.shot("storage-refused")
        check(self.scores() == stored, "the game's start wrote over the stored scores")
        self.finish_near_the_end(4, "Cy")
        check(self.scores() == stored, "a result entered wrote over the stored scores")
        self.js("window.storageDown = false")
        self.finish_near_the_end(5, "Di")
        data = self.wait_for("the level-5 result did not reach HiScore.Dat",
                             lambda: self.scores() if self.scores()[258:260] == b"Di" else None)
        check(data[:258] == stored[:258], "the results before level 5's were lost or changed")
        check(data[301:] == stored[301:], "the records after level 5's first changed")

    def step_escape_at_the_last_question(self):
        """Level 9 finished: Escape at its question "Quit?" answers No, as closing any dialog
        does. The game stays, and its board still takes the keys."""
        poles = [[1], [], [], list(range(9, 1, -1))]
        near = self.write_game("near9.WIM", 9, poles, 40, 100)
        self.open_game(near)
        self.wait_for("the level-9 game did not open", lambda: self.moves() == "Moves 40")
        self.stacks = poles
        self.move(1, 4)
        self.answer_first_place("Last")
        question = self.wait_dialog("Pylons")
        check("Quit?" in self.words(question), "level 9 ended with %r" % self.words(question))
        self.keys(Keys.ESCAPE)
        self.wait_for("Escape left the question open", lambda: self.dialog() is None)
        self.keys("4")
        self.wait_for("Escape at \"Quit?\" ended the game: pole 4's key lifts nothing",
                      lambda: self.said() == "Ring 1 lifted from pole 4")
        self.shot("stayed-after-escape")
        check(self.title() == "Pylons - Level 9", "the page shows %r" % self.title())
        self.keys(Keys.ESCAPE)

    def finish_near_the_end(self, level, name):
        """Opens a game one move from the end of a level of three poles, makes the move and
        enters the name for its first place."""
        poles = [[], [1], list(range(level, 1, -1))]
        near = self.write_game("near%d.WIM" % level, level, poles, 20, 30)
        self.open_game(near)
        self.wait_for("the level-%d game did not open" % level, lambda: self.moves() == "Moves 20")
        self.stacks = poles
        self.move(2, 3)
        self.answer_first_place(name)
        self.press(self.wait_dialog("Pylons"), "OK")
        self.wait_for("level %d did not start" % (level + 1),
                      lambda: self.title() == "Pylons - Level %d" % (level + 1))

    def step_offline(self):
        self.wait_for("the service worker never took the page", lambda: self.js(
            "return navigator.serviceWorker && navigator.serviceWorker.controller !== null"))
        self.site.stop()
        self.new_visit()
        self.stacks = [[3, 2, 1], [], []]
        self.keys("1", "2")
        self.wait_for("the page did not play offline", lambda: self.moves() == "Moves = 1")
        self.shot("offline")

    def step_a_new_version_is_taken_up(self):
        """The page a visit finds kept is played at once, even where a new one is published;
        the new version is kept whole meanwhile and played on the visit after."""
        folder = os.path.join(self.work, "published")
        shutil.copytree(self.site.folder, folder)
        first = self.site
        self.site = Site(folder)
        try:
            self.load_page()
            self.wait_for("the service worker never took the page", lambda: self.js(
                "return navigator.serviceWorker && navigator.serviceWorker.controller !== null"))
            with open(os.path.join(folder, "pylons.css"), "a") as f:
                f.write("body { background: rgb(1, 2, 3); }\n")
            with open(os.path.join(folder, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(re.sub(r"const CACHE = '[^']*'", "const CACHE = 'pylons-next'", worker))
            background = "return getComputedStyle(document.body).backgroundColor"
            self.site.server.served = []
            self.load_page()
            check(self.js(background) != "rgb(1, 2, 3)", "the page waited for the network")
            check("pylons.wasm" not in self.site.server.served,
                  "the kept page fetched its .wasm again")
            self.wait_for("the new version was not kept", lambda: self.driver.execute_async_script(
                """const done = arguments[arguments.length - 1];
                   caches.keys().then((names) => done(names.join() === 'pylons-next'));"""))
            self.load_page()
            check(self.js(background) == "rgb(1, 2, 3)", "the new version did not come")
            self.shot("new-version")
        finally:
            self.site.stop()
            self.site = first

    def step_names_in_every_alphabet(self):
        """Names typed with each language's letters, the page speaking that language: stored
        in HiScore.Dat in its code page, one byte a letter, '?' for a letter it lacks."""
        agent = self.js("return navigator.userAgent")
        rows = [("pl", "\u0141ukasz \u017b\u00f3\u0142\u0107", "cp1250"),
                ("ru", "\u0416\u0430\u043d\u043d\u0430", "cp1251"),
                ("el", "\u0395\u03bb\u03ad\u03bd\u03b7", "cp1253"),
                ("tr", "I\u015f\u0131l \u011e", "cp1254"),
                ("uk", "\u0395\u03bb\u03ad\u03bd\u03b7 \u0407", "cp1251")]
        try:
            # One move to the end, each game quicker than the one before: a first place each.
            for seconds, (language, name, page) in zip((500, 400, 300, 200, 100), rows):
                self.driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                                            {"userAgent": agent, "acceptLanguage": language})
                self.new_visit()
                check(self.js("return document.documentElement.lang") == language,
                      "the page speaks %r, not %r" % (self.js(
                          "return document.documentElement.lang"), language))
                self.open_game(self.write_game("near-%s.WIM" % language, 3,
                                               [[], [1], [3, 2]], 0, seconds),
                               first_button=True)
                self.wait_for("the near game did not open in %s" % language,
                              lambda: self.shown()["rings"] == [2, 3, 3])
                self.settled()
                self.keys("2", "3")
                for what in ("the place's message", "the name prompt"):
                    dialog = self.wait_for("no %s in %s" % (what, language), self.dialog)
                    if what == "the name prompt":
                        self.type_into(dialog.find_element(By.ID, "name"), name, what)
                    dialog.find_elements(By.TAG_NAME, "button")[0].click()
                    self.wait_for("%s stayed" % what, lambda: self.dialog() != dialog)
                written = name.encode(page, errors="replace").ljust(25)
                stored = self.wait_for("%r was not stored as %r" % (name, written), lambda: (
                    self.scores() if self.scores()[:25] == written else None))
                check(stored[:25] == written, "%s: %r" % (language, stored[:25]))
                self.wait_for("the level's message", self.dialog)
                self.dialog().find_elements(By.TAG_NAME, "button")[0].click()
        finally:
            self.driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                                        {"userAgent": agent, "acceptLanguage": "en"})
        self.new_visit()

    def step_page_says_nothing_wrong(self):
        foreign = self.js("return performance.getEntriesByType('resource')"
                          ".map((r) => r.name).filter((n) => !n.startsWith(location.origin))")
        check(foreign == [], "the page loaded from elsewhere: %r" % foreign)
        errors = [entry["message"] for entry in self.driver.get_log("browser")
                  if entry["level"] == "SEVERE" and "favicon" not in entry["message"] and
                  "ERR_CONNECTION_REFUSED" not in entry["message"]]
        check(errors == [], "the page reported errors: %r" % errors)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--wim-tool", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    player = WebPlayer(args)
    steps = [player.step_start, player.step_pole_keys_on_every_keyboard,
             player.step_refused_released_escape_and_keys,
             player.step_undo_redo_hint_restart, player.step_keys_after_a_menu,
             player.step_level_3_and_a_high_score, player.step_solve_enters_no_score,
             player.step_high_score_window, player.step_about_and_the_links,
             player.step_save_open_and_a_foreign_file,
             player.step_games_between_the_desktop_and_the_web,
             player.step_reload_keeps_the_scores, player.step_a_finger, player.step_rings_glide,
             player.step_two_tabs_at_once,
             player.step_storage_that_cannot_be_read,
             player.step_escape_at_the_last_question,
             player.step_a_new_version_is_taken_up, player.step_page_says_nothing_wrong,
             player.step_offline,
             # Last: their levels' ends enter results in HiScore.Dat, which the steps before
             # count.
             player.step_schemes, player.step_names_in_every_alphabet]
    try:
        return run(player, steps)
    finally:
        player.stop()

if __name__ == "__main__":
    sys.exit(main())
