#!/usr/bin/python3
"""The browser game on the screens players have, in Debian's headless chromium with each
screen's size, pixel ratio and touch emulated: a phone upright and sideways, a tablet both ways,
a laptop, a monitor and a 4K monitor. On each, level 3 and level 9 (opened from a saved game) in
the game's thirteen languages: the whole window shows with nothing scrolled, the board takes the
room the screen has, every ring's and pole's edge lies on a whole device pixel, and every text (the
caption, the menus and their items, the panels, the hint and the dialogs) is whole and at least
12 CSS pixels tall. On each touch screen a finger plays: a drag, two taps, a touch the browser
takes back, a press beside the narrowest ring inside its pole's column and one outside every
column. A picture of every screen and level is kept in the output folder.

  every_screen.py --site build/web/site --out build/web/screens"""

import argparse
import base64
import os
import sys

from PIL import Image

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from player import MEASURE, Player, Site, chromium, folders, run
from play_as_player import check  # noqa: E402

# name, CSS width and height, device pixels to a CSS pixel, touch
SCREENS = [
    ("phone-upright", 390, 844, 3, True),
    ("phone-sideways", 844, 390, 3, True),
    ("tablet-upright", 768, 1024, 2, True),
    ("tablet-sideways", 1024, 768, 2, True),
    ("laptop", 1366, 768, 1, False),
    ("monitor", 1920, 1080, 1, False),
    ("monitor-4k", 3840, 2160, 1, False),
]
# Screens whose pixel ratio is not a whole number, as many laptops' (125 %, 150 %) and phones'
# are: a window placed on whole CSS pixels would blur every edge there.
FRACTIONAL = [
    ("laptop-at-125", 1536, 864, 1.25, False),
    ("laptop-at-150", 1280, 720, 1.5, False),
    ("phone-at-2625", 412, 915, 2.625, True),
]
# Each language the page speaks, as the browser asks for it, its word for a level and its
# button that accepts a dialog.
LANGUAGES = [("en", "Level", "OK"), ("cs", "Úroveň", "OK"), ("de", "Level", "OK"),
             ("el", "Επίπεδο", "OK"), ("es", "Nivel", "Aceptar"), ("fr", "Niveau", "OK"),
             ("it", "Livello", "OK"), ("nl", "Niveau", "OK"), ("pl", "Poziom", "OK"),
             ("pt-BR", "Nível", "OK"), ("ru", "Уровень", "ОК"), ("tr", "Seviye", "Tamam"),
             ("uk", "Рівень", "OK")]
# The screens axe-core checks every state on, in every language: a phone's and a monitor's.
CHECKED = ("phone-upright", "monitor")
# The rules it checks by: WCAG 2.0, 2.1 and 2.2, levels A and AA. No rule is switched off.
WCAG = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]
MARGIN = 8  # CSS pixels the page keeps around the window
# A level-9 game with rings on every pole, the narrowest alone on the last.
LEVEL_9 = [[9, 8, 7, 6], [5, 4], [3, 2], [1]]



class ScreenPlayer(Player):
    def __init__(self, args):
        out, work = folders(args.out, "pylons-screens-")
        super().__init__(chromium(work), Site(os.path.abspath(args.site)), out, work)
        self.screens = [s for s in SCREENS if not args.screen or s[0] == args.screen]
        self.level_9 = self.write_game("level9.WIM", 9, LEVEL_9, 0, 0)
        self.near_end = self.write_game("near.WIM", 3, [[], [1], [3, 2]], 1, 0)
        self.agent = self.js("return navigator.userAgent")
        with open(args.axe) as f:
            self.axe_source = f.read()
        self.checking = False  # axe-core checks each state measured on this screen
        self.checked = 0

    def emulate(self, width, height, ratio, touch, language="en"):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
            "enabled": touch, "maxTouchPoints": 5 if touch else 1})
        self.driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                                    {"userAgent": self.agent, "acceptLanguage": language})

    def picture(self, name):
        """The screen as its own pixels show it, kept and returned."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        path = os.path.join(self.out, name + ".png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return Image.open(path).convert("RGB")

    def sharp_edges(self, where, image):
        """Every ring's left edge, in the screen's own pixels, along its middle row: the pixel
        before it is the window's colour and the first of the ring its raised edge's, each
        exactly. A ring placed between two device pixels shows a blend of the two there."""
        rings = self.js("""
            const rgb = (c) => (c.match(/\\d+/g) || []).slice(0, 3).map(Number);
            return [...document.querySelectorAll('.board > .ring')]
              .filter((e) => e.getClientRects().length > 0).map((e) => {
                const box = e.getBoundingClientRect();
                return {id: e.id, left: box.left, top: box.top, height: box.height,
                        edge: rgb(getComputedStyle(e).borderLeftColor)};
              });""")
        back = tuple(self.js("""return (getComputedStyle(document.getElementById('frmMain'))
            .backgroundColor.match(/\\d+/g) || []).slice(0, 3).map(Number)"""))
        ratio = self.js("return devicePixelRatio")
        board_left = self.box("board")[0]
        flaws = []
        for ring in rings:
            x = int(round(ring["left"] * ratio))
            y = int((ring["top"] + ring["height"] / 2) * ratio)
            if x - 1 < board_left * ratio:
                continue  # the widest ring reaches past the window's left edge
            seen = (image.getpixel((x - 1, y)), image.getpixel((x, y)))
            # A level or two off is the rasteriser's rounding beside a dark rim; a ring between
            # two device pixels blends the rim and the window half and half.
            near = lambda a, b: all(abs(p - q) <= 2 for p, q in zip(a, b))
            if not (near(seen[0], back) and near(seen[1], ring["edge"])):
                flaws.append("%s at (%d, %d) shows %s, not %s" % (ring["id"], x, y, seen,
                                                                   (back, tuple(ring["edge"]))))
        check(not flaws, "%s: edges blurred: %s" % (where, "; ".join(flaws[:6])))
        check(len(rings) >= 3, "%s: only %d rings found" % (where, len(rings)))

    def measured(self, where):
        """The window's flaws on this screen: none may be."""
        found = self.js(MEASURE)
        view = found["view"]
        left, top, right, bottom = found["frame"]
        check(left >= 0 and top >= 0 and right <= view["width"] and bottom <= view["height"],
              "%s: the window %r is not all on the screen %r" % (where, found["frame"], view))
        check(found["scrolled"] == [0, 0, 0, 0] or max(found["scrolled"]) <= 0,
              "%s: the page scrolls: %r" % (where, found["scrolled"]))
        # The board takes the room along the dimension that binds it.
        board_width, board_height = found["board"]
        across = board_width / (view["width"] - 2 * MARGIN)
        down = board_height / (view["height"] - 2 * MARGIN - found["chrome"])
        check(max(across, down) >= 0.85,
              "%s: the board takes %.0f %% of the width and %.0f %% of the height left" %
              (where, 100 * across, 100 * down))
        check(found["flaws"] == [], "%s: %s" % (where, "; ".join(found["flaws"])))
        self.axe(where)
        return max(across, down)

    def axe(self, where):
        """axe-core's WCAG rules over the page as it stands: not one violation."""
        if not self.checking:
            return
        if not self.js("return typeof window.axe === 'object'"):
            self.js(self.axe_source)
        found = self.driver.execute_async_script("""
            const [tags, done] = arguments;
            axe.run(document, {runOnly: {type: 'tag', values: tags}}).then((results) => done(
              results.violations.map((v) => v.id + ' (' + v.help + '): ' +
                v.nodes.map((n) => n.target.join(' ')).join(', '))));""", WCAG)
        check(found == [], "%s: axe-core finds %s" % (where, "; ".join(found)))
        self.checked += 1

    def level_end(self, where):
        """A level's end: its place's message, the name prompt and the level's message, each
        measured (and checked)."""
        self.open_game(self.near_end)
        self.wait_for("%s: the near game did not open" % where,
                      lambda: self.js("return document.getElementById('panel1').textContent")
                      .endswith("1"))
        self.stacks = [[], [1], [3, 2]]
        self.keys("2", "3")
        for what in ("the place's message", "the name prompt", "the level's message"):
            dialog = self.wait_for("%s: no %s" % (where, what), self.dialog)
            self.measured("%s, %s" % (where, what))
            dialog.find_elements(By.TAG_NAME, "button")[0].click()  # OK
            self.wait_for("%s: %s stayed" % (where, what), lambda: self.dialog() != dialog)

    def texts_everywhere(self, where):
        """The window's texts, then with each menu open, the hint, and each dialog."""
        self.measured(where)
        for menu in ("mnuFile", "mnuGame", "mnuHelp"):
            self.driver.find_element(By.ID, menu).click()
            self.wait_for("%s did not open" % menu, lambda: self.js(
                "return document.querySelector('.menu:not([hidden])') !== null"))
            self.measured("%s, %s open" % (where, menu))
            heights = self.js("""return [...document.querySelectorAll(
                '.menu:not([hidden]) [role="menuitem"], .menubar > .title')]
                .map((e) => e.getBoundingClientRect().height)""")
            if self.js("return matchMedia('(pointer: coarse)').matches"):
                check(min(heights) >= 24 - 0.01, "%s: a menu's item is %.1f px tall for a "
                      "finger" % (where, min(heights)))
            self.driver.find_element(By.ID, menu).click()
        self.keys("h")
        self.wait_for("H showed no hint", lambda: self.text("hintText"))
        self.measured(where + ", the hint")
        for menu, item, title in (("mnuHelp", "mnuAbout", None), ("mnuFile", "mnuHiScore", None),
                                  ("mnuFile", "mnuSave", None)):
            self.menu(menu, item)
            dialog = self.wait_for("%s showed no dialog" % item, self.dialog)
            if item == "mnuHiScore":
                self.js("const s = document.getElementById('cmbLevels'); s.selectedIndex = 1;"
                        "s.dispatchEvent(new Event('change'))")
            self.measured("%s, the %s dialog" % (where, item))
            if self.js("return matchMedia('(pointer: coarse)').matches"):
                smallest = self.js("""return Math.min(...[...document.querySelectorAll(
                    'dialog[open] button')].map((b) => b.getBoundingClientRect().height))""")
                check(smallest >= 24 - 0.01, "%s: a button of %s is %.1f px tall for a finger"
                      % (where, item, smallest))
            buttons = dialog.find_elements(By.TAG_NAME, "button")
            buttons[-1].click()  # OK, or Cancel
            self.wait_for("the %s dialog stayed" % item, lambda: self.dialog() is None)

    def step_every_screen(self):
        for name, width, height, ratio, touch in self.screens:
            for language, level_word, self.ok in LANGUAGES:
                self.emulate(width, height, ratio, touch, language)
                self.checking = False
                self.new_visit()
                self.checking = name in CHECKED
                check(self.title() == "Pylons - %s 3" % level_word,
                      "%s in %s: the caption reads %r" % (name, language, self.title()))
                check(self.js("return document.documentElement.lang") == language,
                      "%s: the page speaks %r, not %r" % (
                          name, self.js("return document.documentElement.lang"), language))
                check((self.moves() == "Moves 0") == (language == "en"),
                      "%s: panel 1 reads %r in %s" % (name, self.moves(), language))
                where = "%s, %s, level 3" % (name, language)
                if language == "en":
                    taken = self.measured(where)
                    self.picture("%s-level3" % name)
                    print("  %s: the board takes %.0f %%" % (name, 100 * taken), flush=True)
                self.texts_everywhere(where)
                self.open_game(self.level_9)
                self.wait_for("%s: level 9 did not open" % name,
                              lambda: self.title() == "Pylons - %s 9" % level_word)
                where = "%s, %s, level 9" % (name, language)
                if language == "en":
                    self.measured(where)
                    self.picture("%s-level9" % name)
                self.texts_everywhere(where)
                if self.checking:
                    self.keys("4")  # ring 1 held above its pole
                    self.wait_for("%s: pole 4's key held nothing" % where, lambda: self.js(
                        "return !document.getElementById('dragOutline').hidden"))
                    self.axe(where + ", ring 1 held")
                    self.keys(Keys.ESCAPE)
                    self.level_end("%s, %s, level 3's end" % (name, language))
                self.checking = False

    def step_axe_checked_every_state(self):
        """axe-core checked the states of both screens in all thirteen languages."""
        if any(screen[0] in CHECKED for screen in self.screens):
            check(self.checked >= 100, "axe-core checked only %d states" % self.checked)
            print("  axe-core: %d states, no violation" % self.checked, flush=True)

    def step_sharp_at_fractional_ratios(self):
        """At 125 %, 150 % and 262.5 %, the window and every ring and pole on whole device
        pixels, and every ring's outer edge sharp in the screen's own pixels, at levels 3 and
        9."""
        for name, width, height, ratio, touch in FRACTIONAL:
            self.emulate(width, height, ratio, touch)
            self.new_visit()
            self.measured("%s, level 3" % name)
            self.sharp_edges("%s, level 3" % name, self.picture("%s-level3" % name))
            self.open_game(self.level_9)
            self.wait_for("%s: level 9 did not open" % name,
                          lambda: self.title() == "Pylons - Level 9")
            self.settled()
            self.measured("%s, level 9" % name)
            self.sharp_edges("%s, level 9" % name, self.picture("%s-level9" % name))

    def step_the_screen_turns(self):
        """The phone turned sideways and back: the window fits each time, with no reload."""
        self.emulate(390, 844, 3, True)
        self.new_visit()
        self.measured("upright")
        self.emulate(844, 390, 3, True)
        self.wait_for("the window was not fitted to the turned screen", lambda: self.js(
            "return document.getElementById('frmMain').getBoundingClientRect().bottom <= 390"))
        self.measured("turned sideways")
        self.emulate(390, 844, 3, True)
        self.wait_for("the window was not fitted back", lambda: self.js(
            "return document.getElementById('frmMain').getBoundingClientRect().right <= 390"))
        self.measured("turned back")

    def step_an_installed_app(self):
        """On a tablet upright the caption has its line; in an installed app, whose window shows
        the game's name, its words close the menu bar (browsers show no installed app here, so
        the page's fit is asked with the screen it would see)."""
        self.emulate(768, 1024, 2, True)
        self.new_visit()
        check("compact" not in self.js("return document.getElementById('frmMain').className"),
              "the caption has no line of its own on a tablet upright")
        compact = self.js("""const view = PylonsFit.screen();
            return [false, true].map((installed) => PylonsFit.layout(
                Object.assign({}, view, {installed}), 4005, 4575, false).compact)""")
        check(compact == [False, True], "in a tab and installed, the caption's line: %r" % compact)

    # --- a finger ---

    def touch(self, kind, point=None):
        points = [] if point is None else [{"x": point[0], "y": point[1], "id": 1,
                                            "radiusX": 5, "radiusY": 5}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def finger_drag(self, start, end, cancel=False):
        self.touch("touchStart", start)
        for step in range(1, 9):
            self.touch("touchMove", (start[0] + (end[0] - start[0]) * step / 8,
                                     start[1] + (end[1] - start[1]) * step / 8))
        self.touch("touchCancel" if cancel else "touchEnd", None if cancel else end)

    def tap(self, point):
        self.touch("touchStart", point)
        self.touch("touchEnd", point)

    def lifted(self):
        """The outline's words while a ring is in hand, else None."""
        return self.js("const o = document.getElementById('dragOutline');"
                       "return o.hidden ? null : o.getAttribute('aria-label')")

    def pole_top(self, pole):
        """A point of a pole's column on its top ring's row."""
        return self.column_point(pole)[0], self.ring_centre(self.stacks[pole - 1][-1])[1]

    def step_fingers(self):
        for name, width, height, ratio, touch in SCREENS:
            if not touch:
                continue
            self.emulate(width, height, ratio, True)
            self.new_visit()
            self.stacks = [[3, 2, 1], [], []]
            where = name + ": "
            # A drag of ring 1 to pole 3, let go high in the column.
            self.finger_drag(self.ring_centre(1), self.column_point(3))
            self.wait_for(where + "a finger's drag moved nothing",
                          lambda: self.moves() == "Moves = 1")
            self.stacks = [[3, 2], [], [1]]
            # Two taps: ring 1 from pole 3 to pole 2.
            self.tap(self.column_point(3))
            self.wait_for(where + "a tap held nothing", lambda: self.lifted() == "Ring 1 lifted")
            self.shot(name + "-held-by-a-tap")
            self.tap(self.column_point(2))
            self.wait_for(where + "the second tap put nothing down",
                          lambda: self.moves() == "Moves = 2" and self.lifted() is None)
            check(self.said() == "Ring 1 to pole 2", where + "the live region says %r"
                  % self.said())
            self.stacks = [[3, 2], [1], []]
            # A drag the browser takes back half way: the ring stays, nothing counts.
            self.finger_drag(self.ring_centre(2), self.column_point(3), cancel=True)
            self.wait_for(where + "the ring taken back stayed lifted",
                          lambda: self.lifted() is None)
            check(self.moves() == "Moves = 2", where + "a touch taken back counted: %r"
                  % self.moves())
            check(self.box("picRing2")[0] < self.column_point(2)[0] - 40,
                  where + "ring 2 left pole 1")
            # 12 CSS pixels beside the narrowest ring's middle (and beside the ring itself,
            # where the screen draws it wider), inside its column, a finger lifts it.
            x, y = self.ring_centre(1)
            beside = x + max(12, self.box("picRing1")[2] / 2 + 6)
            self.touch("touchStart", (beside, y))
            self.wait_for(where + "a finger %.0f px beside ring 1 lifted nothing" % (beside - x),
                          lambda: self.lifted() == "Ring 1 lifted")
            self.touch("touchEnd", (beside, y))  # a tap: held above its pole
            self.tap((beside, y))  # and put down on it again, which counts
            self.wait_for(where + "a tap on its own pole did not put ring 1 down there",
                          lambda: self.lifted() is None and self.moves() == "Moves = 3" and
                          self.said() == "Ring 1 stays on pole 2")
            # Outside every column: the status bar.
            left, top, width, _ = self.box("stbStatusBar")
            self.touch("touchStart", (left + width / 2, top + 5))
            check(self.lifted() is None, where + "a finger on the status bar lifted %r"
                  % self.lifted())
            self.touch("touchEnd", (left + width / 2, top + 5))
            check(self.moves() == "Moves = 3", where + "the fingers counted %r" % self.moves())
            self.shot(name + "-fingers")

    def step_a_mouse_keeps_its_rule(self):
        """On a laptop's screen, the same press 12 pixels beside ring 1 lifts nothing."""
        self.emulate(1366, 768, 1, False)
        self.new_visit()
        x, y = self.ring_centre(1)
        width = self.box("picRing1")[2]
        self.drag_points((x + width / 2 + 12, y), (x + width / 2 + 12, y - 200))
        check(self.moves() == "Moves 0", "a mouse beside ring 1 moved it: %r" % self.moves())
        self.drag_points((x, y), self.column_point(2))
        self.wait_for("a mouse on ring 1 moved nothing", lambda: self.moves() == "Moves = 1")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--screen", help="only this screen's pictures and texts")
    parser.add_argument("--axe", required=True, help="axe-core's axe.min.js")
    args = parser.parse_args()
    player = ScreenPlayer(args)
    try:
        return run(player, [player.step_every_screen, player.step_axe_checked_every_state,
                            player.step_sharp_at_fractional_ratios,
                            player.step_the_screen_turns,
                            player.step_an_installed_app,
                            player.step_fingers, player.step_a_mouse_keeps_its_rule])
    finally:
        player.stop()


if __name__ == "__main__":
    sys.exit(main())
