#!/usr/bin/python3
"""Plays the browser game in WebKit, the engine of every browser on an iPhone or an iPad: Debian's
WebKitGTK, its MiniBrowser driven by WebKitWebDriver on an X display of its own (Xvfb; WebKitGTK
has no headless mode), with real mouse drags and keys. Level 3 to its end, the place message, a
name typed and the next level; HiScore.Dat read back from the browser's storage byte for byte,
and again after a reload; the page left at moments of a level and opened again where it was. A picture of every step is kept in the output folder.

  play_in_webkit.py --site build/web/site --out build/web/webkit"""

import argparse
import os
import re
import struct
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options

from player import MEASURE, Player, Site, folders, run
from play_as_player import DEFAULT_RECORD, StepFailed, check  # noqa: E402

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class Display:
    """An X server of its own, on the first display number free."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise StepFailed("Xvfb did not start")
        self.name = ":" + number

    def stop(self):
        self.server.terminate()
        self.server.wait(timeout=30)


class WebKitPlayer(Player):
    def __init__(self, args):
        out, work = folders(args.out, "pylons-webkit-")
        self.display = Display()
        os.environ["DISPLAY"] = self.display.name
        os.environ.pop("WAYLAND_DISPLAY", None)
        # The browser's storage, cache and settings in the player's own folder.
        os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
        os.environ["XDG_CACHE_HOME"] = os.path.join(work, "cache")
        os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        os.environ["LANGUAGE"] = "en"
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options,
                                     service_log_path=os.path.join(work, "driver.log"))
        driver.set_window_size(900, 700)
        super().__init__(driver, Site(os.path.abspath(args.site)), out, work)

    def stop(self):
        super().stop()
        self.display.stop()

    def step_start(self):
        self.new_visit()
        self.shot("start")
        check(self.title() == "Pylons - Level 3", "the title is %r" % self.title())
        check(self.moves() == "Moves 0", "panel 1 reads %r" % self.moves())
        self.wait_for("HiScore.Dat was not stored", lambda: self.scores() == DEFAULT_RECORD * 21)
        found = self.js(MEASURE)
        check(found["flaws"] == [], "in WebKit: %s" % "; ".join(found["flaws"]))

    def step_level_3_by_drags_and_a_name(self):
        self.play_level(3, "Zoë")
        place = self.words(self.wait_dialog("Pylons"))
        check("FIRST place" in place, "the place message reads %r" % place)
        self.shot("first-place")
        self.answer_first_place("Zoë")
        message = self.wait_dialog("Pylons")
        check("Good, Next Level!" in self.words(message), "the level ended with %r" %
              self.words(message))
        self.press(message, "OK")
        self.wait_for("level 4 did not start", lambda: self.title() == "Pylons - Level 4")
        self.shot("level-4")
        data = self.wait_for("HiScore.Dat holds no new result",
                             lambda: self.scores() if self.scores()[:3] == b"Zo\xeb" else None)
        check(len(data) == 903, "HiScore.Dat is %d bytes" % len(data))
        check(data[:25] == b"Zo\xeb".ljust(25), "the name is stored as %r" % data[:25])
        check(re.fullmatch(rb"0:00:[0-5][0-9]   ", data[25:35]) is not None,
              "the time is stored as %r" % data[25:35])
        check(struct.unpack("<d", data[35:43])[0] == 7, "the moves are %r" % data[35:43])
        check(data[43:] == DEFAULT_RECORD * 20, "other records changed")
        self.stored = data

    def step_reload_keeps_the_scores(self):
        self.new_visit()
        self.shot("reloaded")
        check(self.scores() == self.stored, "HiScore.Dat changed over a reload: %r" %
              (self.scores() or b"")[:43])
        time_text = self.stored[25:35].decode("ascii")
        check(self.panel(2) == "Fastest time " + time_text, "panel 2 reads %r" % self.panel(2))

    def moment(self, what, expected=None):
        """The page left and opened again (it keeps its game, clock and all, as it goes): it
        shows the frame the player saw, or `expected` where a ring was on its way."""
        self.taken_away(what, self.load_page, expected)

    def step_taken_away_and_back(self):
        """The page left at moments of a level and opened again: after a move, mid-glide, after
        Undo, at each of the level's questions; Undo still undoes, and the result is entered
        once."""
        self.keys("1", "3")
        self.moment("a move")
        board = self.shown()
        self.keys("1", "2")
        counted = "Moves = %d" % (int(board["panels"][0].split()[-1]) + 1)
        self.moment("mid-glide", dict(board, rings=[3, 2, 1],
                                      panels=[counted] + board["panels"][1:]))
        self.key_chord(Keys.CONTROL, "z")
        self.wait_for("Undo did not take ring 2 back", lambda: self.shown()["rings"][1] == 1)
        self.moment("after Undo")
        for source, target in ((1, 2), (3, 2), (1, 3), (2, 1), (2, 3), (1, 3)):
            self.keys(str(source), str(target))
            self.settled()
        self.wait_dialog("Pylons")
        finished = self.shown()
        self.moment("the place's message")
        self.press(self.dialog(), "OK")
        self.wait_dialog("Hiscore")
        self.moment("the name prompt")
        self.type_into(self.dialog().find_element(By.ID, "name"), "Wen", "the name prompt")
        self.press(self.dialog(), "OK")
        self.wait_dialog("Pylons")
        self.moment("the level's message")
        self.press(self.dialog(), "OK")
        self.wait_for("level 4 did not start", lambda: self.title() == "Pylons - Level 4")
        data = self.scores()
        names = [data[i * 43:i * 43 + 25].rstrip() for i in range(3)]
        check(names.count(b"Wen") == 1, "level 3's results are %r" % names)
        at = names.index(b"Wen") * 43
        check(data[at + 25:at + 35].rstrip().decode("ascii") == finished["panels"][2] and
              struct.unpack("<d", data[at + 35:at + 43])[0] ==
              int(finished["panels"][0].split()[-1]), "the result is stored as %r" %
              data[at:at + 43])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    player = WebKitPlayer(args)
    try:
        return run(player, [player.step_start, player.step_level_3_by_drags_and_a_name,
                            player.step_reload_keeps_the_scores,
                            player.step_taken_away_and_back])
    finally:
        player.stop()


if __name__ == "__main__":
    sys.exit(main())
