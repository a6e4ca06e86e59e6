"""What every browser's player of the browser game shares: the page's folder on a static server of
its own, and a player that plays it through WebDriver as a player would, with real pointer
events and keys, reading what the page shows from its elements and HiScore.Dat from the
browser's storage."""

import functools
import http.server
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException, WebDriverException
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from play_as_player import SIGNATURE, StepFailed, check, solve  # noqa: E402

TWIPS = 15
# The window's geometry, and every flaw a player would see in it, measured in the page.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "measure.js")) as f:
    MEASURE = f.read()
# What the page shows of the game: its caption, panels, rings, the ring in hand, the question.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "shown.js")) as f:
    SHOWN = f.read()


def seconds(clock):
    h, m, s = (int(part) for part in clock.split(":"))
    return h * 3600 + m * 60 + s


class Site:
    """The page's folder on a plain static server of its own, which can be stopped, and whose
    files named in `slow` come late, as over a slow network."""

    def __init__(self, folder):
        self.folder = folder
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.slow = set()
        self.server.served = []  # the files asked for, in order
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load asks the server again, as after a new version was published.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/")
        self.server.served.append(name)
        if name in self.server.slow:
            time.sleep(0.5)
        super().do_GET()


def folders(out, prefix):
    """The output folder, emptied, and a work folder of the player's own."""
    out = os.path.abspath(out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    return out, tempfile.mkdtemp(prefix=prefix)


def chromium(work, downloads=None, flags=()):
    """Debian's chromium, headless, with a profile of its own in `work`, saving downloads in
    `downloads`."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=900,700",
                 "--user-data-dir=" + os.path.join(work, "profile"),
                 "--force-renderer-accessibility") + tuple(flags):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    if downloads:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
    return driver


class Player:
    """A player of the page in one browser, driven through WebDriver; `work` is a folder of the
    player's own, `out` the folder for its pictures."""

    def __init__(self, driver, site, out, work):
        self.driver = driver
        self.site = site
        self.out = out
        self.work = work
        self.shots = 0
        self.stacks = [[3, 2, 1], [], []]
        self.ok = "OK"  # the button that accepts a dialog, in the language the page speaks

    # --- looking ---

    def shot(self, name):
        self.shots += 1
        self.driver.save_screenshot(os.path.join(self.out, "%02d-%s.png" % (self.shots, name)))

    def wait_for(self, what, condition, timeout=15):
        end = time.time() + timeout
        while True:
            try:
                result = condition()
            except WebDriverException:
                result = None
            if result:
                return result
            if time.time() > end:
                raise StepFailed(what)
            time.sleep(0.05)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def text(self, element_id):
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return e ? e.textContent : null", element_id)

    def panel(self, n):
        return self.text("panel%d" % n)

    def moves(self):
        return self.panel(1)

    def title(self):
        return self.driver.title

    def box(self, element_id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]", element_id)

    def settled(self):
        """Waits until no ring glides (the board is busy while one does)."""
        self.wait_for("a ring never landed", lambda: self.js(
            "return document.getElementById('board').getAttribute('aria-busy') !== 'true'"))

    def ring_centre(self, ring):
        self.settled()
        left, top, width, height = self.box("picRing%d" % ring)
        return left + width / 2, top + height / 2

    def column_point(self, pole):
        left, top, width, _ = self.box("board")
        columns = len(self.stacks)
        return left + width * (2 * pole - 1) / (2 * columns), top + 60

    def dialog(self):
        """The dialog the page shows: its title and its element, or None."""
        found = self.driver.find_elements(By.CSS_SELECTOR, "dialog.game[open]")
        return found[0] if found else None

    def wait_dialog(self, title):
        self.wait_for("no dialog titled %r came" % title,
                      lambda: self.dialog() and
                      self.words(self.dialog().find_element(By.TAG_NAME, "header")) == title)
        return self.dialog()

    def press(self, dialog, caption):
        def gone():
            try:
                return not dialog.is_displayed()
            except StaleElementReferenceException:
                return True
        for button in dialog.find_elements(By.TAG_NAME, "button"):
            if self.words(button) == caption:
                button.click()
                self.wait_for("the dialog stayed open", gone)
                return
        raise StepFailed("the dialog has no button %r, only %r" % (
            caption, [self.words(b) for b in dialog.find_elements(By.TAG_NAME, "button")]))

    def words(self, element):
        """An element's text as the page holds it (WebKit's driver reads no text inside a
        modal dialog)."""
        return self.js("return arguments[0].textContent", element)

    def said(self):
        return self.text("announcer")

    def in_storage(self, path):
        """A file of the game's folder as the browser's storage keeps it, or None."""
        data = self.driver.execute_async_script("""
            const [path, done] = arguments;
            const open = indexedDB.open('/scores');
            open.onerror = () => done(null);
            open.onsuccess = () => {
              const db = open.result;
              const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA')
                            .get(path);
              get.onsuccess = () => { done(get.result ? Array.from(get.result.contents) : null);
                                      db.close(); };
              get.onerror = () => { done(null); db.close(); };
            };""", path)
        return bytes(b & 0xFF for b in data) if data is not None else None

    def scores(self):
        """HiScore.Dat as the browser's storage keeps it."""
        return self.in_storage("/scores/HiScore.Dat")

    def kept(self):
        """The game in progress as the page keeps it in the browser's storage, or None."""
        return self.in_storage("/scores/Session.Dat")

    def shown(self):
        return self.js(SHOWN)

    def taken_away(self, what, take_away, expected=None, kept_at=None, picture=None):
        """The page taken away (`take_away` does it and opens the page again): it comes back
        with the frame `expected` (what it shows now, or the board a ring in hand or on its way
        left), the waiting question asked again, no ring in hand, and its clock as it stood
        when the game was last kept (at the time `kept_at`; None: as it was taken away; the
        time away is not counted). The clock shows a second more than it counted, two at its
        first tick: a tick between the look and the page taken away moves it by up to two."""
        if expected is None:
            self.settled()
            expected = self.shown()
        shown = self.shown()
        unkept = 0 if kept_at is None else time.time() - kept_at
        take_away()
        if expected["question"]:
            self.wait_for("%s: the question was not asked again" % what,
                          lambda: self.dialog() is not None)
        self.settled()
        back = self.shown()
        self.shot(picture or what.replace(" ", "-"))
        for key in ("title", "rings", "question"):
            check(back[key] == expected[key], "%s: %s came back as %r, not %r" % (
                what, key, back[key], expected[key]))
        check(back["panels"][:2] == expected["panels"][:2], "%s: the panels came back as %r, "
              "not %r" % (what, back["panels"][:2], expected["panels"][:2]))
        check(not back["held"], "%s: a ring came back in hand" % what)
        came, was = seconds(back["panels"][2]), seconds(shown["panels"][2])
        check(was - unkept - 2 <= came <= was + 2, "%s: the clock came back at %s, shown %s, "
              "the game kept %.1f s before" % (what, back["panels"][2], shown["panels"][2],
                                               unkept))

    def pointer(self, kind="mouse"):
        if kind == "touch":
            return ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH,
                                                                 "finger"))
        return ActionBuilder(self.driver)

    def drag_points(self, start, end, kind="mouse", escape_half_way=False):
        """A press, eight moves and a release; Escape pressed half way, the button still down."""
        def moves(first, last):
            actions = self.pointer(kind)
            for step in range(first, last + 1):
                actions.pointer_action.move_to_location(
                    int(start[0] + (end[0] - start[0]) * step / 8),
                    int(start[1] + (end[1] - start[1]) * step / 8))
                if step == 0:
                    actions.pointer_action.pointer_down()
            return actions
        if escape_half_way:
            moves(0, 4).perform()
            webdriver.ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
            actions = moves(5, 8)
        else:
            actions = moves(0, 8)
        actions.pointer_action.pointer_up()
        actions.perform()

    def move(self, source, target, kind="mouse"):
        ring = self.stacks[source - 1][-1]
        self.drag_points(self.ring_centre(ring), self.column_point(target), kind)
        if not self.stacks[target - 1] or self.stacks[target - 1][-1] > ring:
            self.stacks[source - 1].pop()
            self.stacks[target - 1].append(ring)

    def keys(self, *keys):
        """Keys as the player presses them, to whatever has the focus."""
        for key in keys:
            webdriver.ActionChains(self.driver).send_keys(key).perform()

    def key_chord(self, *keys):
        chain = webdriver.ActionChains(self.driver)
        for key in keys[:-1]:
            chain.key_down(key)
        chain.send_keys(keys[-1])
        for key in reversed(keys[:-1]):
            chain.key_up(key)
        chain.perform()

    def menu(self, menu, item):
        self.driver.find_element(By.ID, menu).click()
        element = self.driver.find_element(By.ID, item)
        self.wait_for("the menu did not open", element.is_displayed)
        element.click()

    def play_level(self, level, name):
        """The level in its fewest moves, by drags; the live region says every move but the
        last, which ends the level."""
        self.stacks = [list(range(level, 0, -1))] + [[] for _ in range(2 if level <= 5 else 3)]
        moves = solve(level, len(self.stacks))
        for number, (source, target) in enumerate(moves, 1):
            ring = self.stacks[source - 1][-1]
            self.move(source, target)
            if number < len(moves):
                words = "Ring %d to pole %d" % (ring, target)
                self.wait_for("move %d was not said: %r" % (number, self.said()),
                              lambda: self.said() == words and self.moves() == "Moves = %d" % number)

    def answer_first_place(self, name):
        self.press(self.wait_dialog("Pylons"), "OK")
        prompt = self.wait_dialog("Hiscore")
        self.type_into(prompt.find_element(By.ID, "name"), name, "the name prompt")
        self.press(prompt, "OK")

    def type_into(self, field, text, what):
        """Types over a dialog's field key by key, as a player does, and reads it back: every
        letter typed is in it, the game's shortcut letters and pole digits too."""
        field.clear()
        field.send_keys(text)
        held = self.js("return arguments[0].value", field)
        if held != text:
            lost = sorted(set(text) - set(held))
            raise StepFailed("%s holds %r of %r typed; lost: %r" % (what, held, text,
                                                                      "".join(lost)))

    def open_game(self, path, first_button=False):
        """A saved game opened from the disk; `first_button`: accepted by the dialog's first
        button, whatever the language calls it."""
        self.menu("mnuFile", "mnuLoad")
        dialog = (self.wait_for("the open dialog did not show", self.dialog) if first_button
                  else self.wait_dialog("Pylons"))
        dialog.find_element(By.ID, "file").send_keys(path)
        if first_button:
            dialog.find_elements(By.TAG_NAME, "button")[0].click()
            self.wait_for("the open dialog stayed", lambda: self.dialog() != dialog)
        else:
            self.press(dialog, self.ok)

    def write_game(self, name, level, poles, moves, elapsed):
        record = bytearray(SIGNATURE + bytes([level]))
        for p in range(9):
            rings = poles[p] if p < len(poles) else []
            record += bytes(rings + [0] * (9 - len(rings)))
        record += struct.pack("<dd", moves, elapsed)
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(record)
        return path

    def stop(self):
        try:
            self.driver.quit()
        except WebDriverException:
            pass
        self.site.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def browser_log(self):
        """What the browser said, where its driver keeps it."""
        try:
            for entry in self.driver.get_log("browser"):
                print("browser:", entry["message"])
        except (WebDriverException, AttributeError, ValueError):
            pass

    def load_page(self):
        self.driver.get(self.site.url)
        self.wait_for("the page never showed the game",
                      lambda: self.title().startswith("Pylons - "), timeout=30)

    def new_visit(self, **load):
        """The game ended as a player ends it (File, Quit), and the page opened again: the page
        keeps no game then, and the visit starts at level 3."""
        if not self.driver.current_url.startswith(self.site.url):
            self.load_page()  # the page of this site, whose storage keeps the game
        for _ in range(4):  # a level's end asks up to three questions in turn
            if self.dialog() is None:
                break
            shown = self.dialog()
            self.keys(Keys.ESCAPE)  # No, or Cancel
            self.wait_for("Escape left a dialog open", lambda: self.dialog() != shown)
        if self.js("const w = document.getElementById('frmMain'); return !!w && !w.hidden"):
            self.menu("mnuFile", "mnuQuit")
            self.wait_for("the game the player ended is still kept", lambda: self.kept() is None)
        self.load_page(**load)


def run(player, steps):
    """Plays the steps in order: 0 when all passed; at the first that fails, its name, why, a
    picture and what the browser said, and 1."""
    current = "starting"
    try:
        for step in steps:
            current = step.__name__[len("step_"):].replace("_", " ")
            print("step:", current, flush=True)
            step()
        print("all steps passed; screenshots in", player.out)
        return 0
    except (StepFailed, WebDriverException, OSError, subprocess.SubprocessError) as failure:
        print("FAILED at step '%s': %s" % (current, failure), flush=True)
        try:
            player.shot("failed-" + current.replace(" ", "-"))
        except WebDriverException:
            pass
        player.browser_log()
        return 1
