#!/usr/bin/python3
"""Plays level 3 of the browser game by its keys in chromium, with its accessibility on the
desktop's accessibility bus and Orca, the screen reader of the Linux desktops, running beside it
under Xvfb, and checks what Orca said, in order: the board at the level's start, each ring lifted
and each move, a refused drop, the hint, the finished level, the place's message, the name
prompt and the level's message. Orca's debug log, which holds every utterance, stays in the
output folder.

Run it inside a session bus of its own: dbus-run-session -- orca_hears_page.py ..."""

import argparse
import os
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from play_as_player import Player as Desktop, StepFailed  # noqa: E402
from hear_with_orca import Listener  # noqa: E402
from read_as_screen_reader import Reader, find_app  # noqa: E402
from player import Player, Site  # noqa: E402


class PageListener(Listener):
    def wait_said(self, words, timeout=30):
        """Waits until Orca has said the words, after everything it said before, in one
        utterance or across several in a row (it reads a live region's sentences one by one);
        fails naming what it said instead."""
        end = time.time() + timeout
        while time.time() < end:
            spoken = self.spoken()
            for first in range(self.heard_from, len(spoken)):
                said = ""
                for last in range(first, len(spoken)):
                    said += spoken[last]
                    if words in said:
                        self.heard_from = last + 1
                        return said
                    if not words.startswith(said.strip()[:len(words)]):
                        break
            if self.orca.poll() is not None:
                raise StepFailed("Orca ended")
            time.sleep(0.1)
        raise StepFailed("Orca did not say %r; after the last thing heard it said %r"
                         % (words, self.spoken()[self.heard_from:]))


def chromium_on_the_desktop(desktop, work):
    """Debian's chromium in a window of the desktop's display (a screen reader reads no headless
    browser), its accessibility on from the start."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-quic",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=900,700", "--window-position=0,0",
                 "--force-renderer-accessibility", "--password-store=basic",
                 "--user-data-dir=" + os.path.join(work, "profile")):
        options.add_argument(flag)
    env = dict(desktop.env, DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver", env=env), options=options)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    empty = tempfile.mkdtemp(prefix="pylons-orca-page-")
    desktop = Desktop(argparse.Namespace(prefix=empty, out=args.out, wm="openbox", scale=1,
                                         story="full", wayland=False, valgrind=False,
                                         language=None))
    reader = Reader(desktop, desktop.out)
    listener = PageListener(desktop, desktop.out)
    page = None
    step = "starting the display, the bus and Orca"
    try:
        desktop.start_display()
        reader.start_bus()
        listener.start_orca()
        step = "the page in chromium"
        page = Player(chromium_on_the_desktop(desktop, desktop.work),
                      Site(os.path.abspath(args.site)), desktop.out, tempfile.mkdtemp())
        page.load_page()
        find_app("Chromium", timeout=60)
        step = "the start of level 3"
        listener.wait_said("Level 3. Pole 1: rings 3, 2, 1. Poles 2 and 3: no rings")
        step = "moves by key"
        page.keys("1")
        listener.wait_said("Ring 1 lifted from pole 1")
        page.keys("3")
        listener.wait_said("Ring 1 to pole 3")
        page.keys("1")
        listener.wait_said("Ring 2 lifted from pole 1")
        page.keys("3")
        listener.wait_said("Ring 2 stays on pole 1: ring 1 on pole 3 is narrower")
        step = "the hint"
        page.keys("h")
        listener.wait_said("Hint: ring 2 to pole 2")
        for source, target in ((1, 2), (3, 2), (1, 3), (2, 1), (2, 3)):
            page.keys(str(source))
            listener.wait_said("lifted from pole %d" % source)
            page.keys(str(target))
            listener.wait_said("to pole %d" % target)
        step = "the end of level 3"
        page.keys("1", "3")
        listener.wait_said("Level 3 finished in 8 moves")
        listener.wait_said("You score is good for FIRST place!")
        page.press(page.wait_dialog("Pylons"), "OK")
        step = "the name prompt"
        listener.wait_said("You name")
        prompt = page.wait_dialog("Hiscore")
        page.press(prompt, "OK")
        step = "the level's message"
        listener.wait_said("Good, Next Level!")
        page.shot("level-message")
        print("Orca said the page's board, moves, hint and questions; its log is", listener.log)
        return 0
    except (StepFailed, WebDriverException, OSError) as failure:
        print("FAILED at step '%s': %s" % (step, failure), flush=True)
        if page:
            try:
                page.shot("failed")
            except WebDriverException:
                pass
        return 1
    finally:
        listener.stop()
        if page:
            page.stop()
        desktop.stop()
        if getattr(reader, "bus", None):
            reader.bus.terminate()
        time.sleep(0)


if __name__ == "__main__":
    sys.exit(main())
