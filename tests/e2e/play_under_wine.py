#!/usr/bin/python3
"""Plays the Windows game under wine, from outside, as a player would: a fresh wine prefix, an X
server with a window manager, real mouse drags and keys through xdotool, what it shows read from
screenshots, and HiScore.Dat checked byte by byte. Level 3 is played to its end: a drag, the
keys, a refused drop, the place message, the name prompt and the level message; then level 4.

  play_under_wine.py --exe build/windows/bin/Pylons.exe --out build/windows/e2e"""

import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_as_player import (CLIENT_HEIGHT, DEFAULT_RECORD, HINT_POLE, KEYBOARDS,  # noqa: E402
                            RING_COLOURS, TWIPS, StepFailed, check, contrast, opened_in,
                            pole_key, solve)

WINE = "/usr/lib/wine/wine64"


class WinePlayer:
    def __init__(self, args):
        self.out = os.path.abspath(args.out)
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.work = tempfile.mkdtemp(prefix="pylons-wine-")
        self.folder = os.path.join(self.work, "game")
        os.makedirs(self.folder)
        self.exe = os.path.join(self.folder, "Pylons.exe")
        shutil.copy(args.exe, self.exe)
        self.lister = args.list_controls
        self.window_tests = getattr(args, "window_tests", None)
        self.games = os.path.join(self.work, "games")
        os.makedirs(self.games)
        # The shell's "open" reaches the desktop's opener through wine's browser bridge; a fake
        # one records what it was given.
        self.opened_log = os.path.join(self.work, "opened.txt")
        fake_bin = os.path.join(self.work, "fakebin")
        os.makedirs(fake_bin)
        for opener in ("xdg-open", "xdg-email"):
            with open(os.path.join(fake_bin, opener), "w") as script:
                script.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened_log)
            os.chmod(os.path.join(fake_bin, opener), 0o755)
        self.scores = os.path.join(self.folder, "HiScore.Dat")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        self.env.update({"WINEPREFIX": os.path.join(self.work, "prefix"), "WINEDEBUG": "-all",
                         "WINEDLLOVERRIDES": "mscoree,mshtml=", "HOME": self.work,
                         "PATH": fake_bin + ":" + os.environ["PATH"]})
        self.run_as = []
        self.scale = 1  # the screen's DPI over 96
        self.processes = []
        self.shots = 0
        self.stacks = [[3, 2, 1], [], []]

    def wine(self, *args):
        """A command run by wine as the player (run_as: the unprivileged user, when root)."""
        return self.run_as + [WINE, *args]

    def wineserver(self, *args):
        return self.run_as + [os.path.join(os.path.dirname(WINE), "wineserver"), *args]

    def start(self):
        self.start_desktop()
        self.make_prefix()
        # Wine hands a mailto: link to the first of its mailers it can start, and its list
        # begins with /usr/bin/open, which on Debian is another program (kbd's openvt): the
        # desktop's own mailer is set, as a player would set it.
        subprocess.run(self.wine("reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Mailers",
                                 "/t", "REG_SZ", "/d", "xdg-email", "/f"), env=self.env,
                       capture_output=True, timeout=60, check=True)
        self.game = subprocess.Popen(self.wine(self.exe), cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.game)
        self.main = self.wait_window("^Pylons - Level 3$")

    def start_desktop(self):
        """Xvfb with openbox."""
        for _ in range(30):
            number = random.randint(1000, 31000)
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp", "-noreset"], stderr=subprocess.DEVNULL)
            self.env["DISPLAY"] = ":%d" % number
            if self.wait_for(lambda: xvfb.poll() is None and subprocess.run(
                    ["xdpyinfo"], env=self.env, capture_output=True).returncode == 0,
                    "", timeout=10, fail=False):
                self.processes.append(xvfb)
                break
            xvfb.kill()
        else:
            raise StepFailed("no Xvfb server could be started")
        wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.processes.append(wm)
        self.wait_for(lambda: "window id #" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
            text=True).stdout, "openbox did not start")

    def make_prefix(self):
        """A fresh prefix. Making one is set-up, not the game: wine has been seen to give up on
        it now and then (exit status 53 at once), so it is made afresh up to three times, and
        what wine said is kept in wineboot.log."""
        with open(os.path.join(self.out, "wineboot.log"), "w") as log:
            for attempt in range(3):
                shutil.rmtree(self.env["WINEPREFIX"], ignore_errors=True)
                made = subprocess.run(self.wine("wineboot", "-i"), env=self.env, stdout=log,
                                      stderr=log, timeout=240)
                log.write("attempt %d: exit status %d\n" % (attempt + 1, made.returncode))
                log.flush()
                if made.returncode == 0:
                    break
                subprocess.run(self.wineserver("-k"), env=self.env, capture_output=True,
                               timeout=30)
            else:
                raise StepFailed("wine could not make a prefix; see wineboot.log")

    def stop(self):
        subprocess.run(self.wineserver("-k"), env=self.env, capture_output=True, timeout=30)
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def wait_for(self, condition, what, timeout=30, fail=True):
        end = time.time() + timeout
        while time.time() < end:
            result = condition()
            if result:
                return result
            time.sleep(0.1)
        if fail:
            raise StepFailed(what)
        return None

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def wait_window(self, pattern):
        found = self.wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", pattern),
                              "no window named %s appeared" % pattern)
        return found.split()[-1]

    def wait_gone(self, pattern):
        self.wait_for(lambda: not self.xdotool("search", "--onlyvisible", "--name", pattern),
                      "the window named %s stayed open" % pattern)

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.shots, name))
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        return Image.open(path).convert("RGB")

    def shot_when(self, name, shows, timeout=15):
        end = time.time() + timeout
        while True:
            image = self.shot(name)
            if shows(image) or time.time() > end:
                return image
            self.shots -= 1

    def origin(self):
        """The board's top-left corner on the screen: below the menu bar of the window."""
        info = subprocess.run(["xwininfo", "-id", self.main], env=self.env, capture_output=True,
                              text=True).stdout
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"),
                value("Absolute upper-left Y") + value("Height") - CLIENT_HEIGHT * self.scale)

    def ring_centre(self, ring):
        x0, y0 = self.origin()
        for pole, stack in enumerate(self.stacks, start=1):
            if ring in stack:
                slot = stack.index(ring) + 1
                return (x0 + (590 + 1320 * (pole - 1)) * self.scale // TWIPS,
                        y0 + ((3720 - 360 * (slot - 1)) // TWIPS + 12) * self.scale)
        raise StepFailed("ring %d is on no pole" % ring)

    def column_point(self, pole):
        x0, y0 = self.origin()
        return x0 + (590 + 1320 * (pole - 1)) * self.scale // TWIPS, y0 + 110 * self.scale

    def drag(self, source, target):
        ring = self.stacks[source - 1][-1]
        self.press_and_move(self.ring_centre(ring), self.column_point(target))
        self.xdotool("mouseup", "1")
        self.moved(source, target)

    def moved(self, source, target):
        ring = self.stacks[source - 1][-1]
        if not self.stacks[target - 1] or self.stacks[target - 1][-1] > ring:
            self.stacks[source - 1].pop()
            self.stacks[target - 1].append(ring)

    def keys(self, *names):
        for name in names:
            self.xdotool("key", "--clearmodifiers", name)
            time.sleep(0.1)

    def rings_shown(self, image, rings=3):
        return all(image.getpixel(self.ring_centre(r)) == RING_COLOURS[r - 1]
                   for r in range(1, rings + 1))

    # --- the story ---

    def step_start(self):
        self.size_at_96 = self.window_size()
        image = self.shot_when("start", self.rings_shown)
        check(self.rings_shown(image), "the tower is not drawn on pole 1")
        with open(self.scores, "rb") as f:
            check(f.read() == DEFAULT_RECORD * 21, "HiScore.Dat does not hold 21 default records")

    def step_controls_named(self):
        """Every control a screen reader reaches has a name: the rings and poles as the game
        describes them, the status panels as they read."""
        result = subprocess.run(self.wine(self.lister, "Pylons - Level 3"), env=self.env,
                                capture_output=True, timeout=60)
        listing = result.stdout.decode("utf-8", errors="replace")
        with open(os.path.join(self.out, "controls.txt"), "w") as f:
            f.write(listing)
        check(result.returncode == 0, "controls without a name:\n" + listing)
        self.check_icon()
        for words in ("Ring 1 on pole 1, can be moved", "Ring 3 on pole 1", "Pole 1",
                      "status panel 1: Moves 0", "status panel 2: Fastest time 0:00:00"):
            check(words in listing, "%r is not among the controls:\n%s" % (words, listing))

    def check_icon(self):
        # The icon the taskbar and the window list show, as wine hands it to the desktop: the
        # .exe's own in full colour, with the tower's red, yellow and green rings.
        raw = subprocess.run(["xprop", "-id", str(self.main), "-notype", "-f", "_NET_WM_ICON",
                              "32c", "=$0+", "_NET_WM_ICON"], env=self.env, capture_output=True,
                             text=True, timeout=30).stdout
        numbers = [int(n) for n in re.findall(r"\d+", raw.partition("=")[2])]
        check(len(numbers) > 2, "the window has no icon: " + raw[:200])
        width, height = numbers[0], numbers[1]
        pixels = numbers[2:2 + width * height]
        colours = {p & 0xFFFFFF for p in pixels if p >> 24 >= 128}
        for name, rgb in (("red", 0xFF8080), ("yellow", 0xFFFF80), ("green", 0x80FF80)):
            check(rgb in colours, "the %dx%d icon has no %s ring" % (width, height, name))
        check(len(colours) > 16, "the %dx%d icon has only %d colours" % (width, height, len(colours)))
        print("icon %dx%d, %d colours" % (width, height, len(colours)), flush=True)

    def step_drag_and_keys(self):
        self.drag(1, 3)  # a real drag: ring 1 to pole 3
        image = self.shot_when("dragged", self.rings_shown)
        check(self.rings_shown(image), "ring 1 did not land on pole 3")
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("1", "3")  # ring 2 onto ring 1: refused
        self.keys("1", "2")  # ring 2 to pole 2
        self.moved(1, 2)
        image = self.shot_when("keys", self.rings_shown)
        check(self.rings_shown(image), "the keys did not move ring 2 to pole 2")

    def panel(self, number):
        """A status panel's text, read as a screen reader reads it; a reader that finds no panel
        asks again, for a while."""
        found = self.wait_for(lambda: re.search(r"status panel %d: (.*)" % number,
                                                self.controls("Pylons - Level 3")),
                              "", fail=False)
        check(found is not None,
              "status panel %d cannot be read:\n%s" % (number, self.last_listing))
        return found.group(1).strip()

    def press_and_move(self, start, end):
        self.xdotool("mousemove", str(start[0]), str(start[1]))
        self.xdotool("mousedown", "1")
        for step in range(1, 9):
            self.xdotool("mousemove", str(start[0] + (end[0] - start[0]) * step // 8),
                         str(start[1] + (end[1] - start[1]) * step // 8))
            time.sleep(0.02)

    def step_released_over_a_ring_and_escape(self):
        """A ring released over another ring, and a drag ended by Escape: neither moves a ring
        nor counts."""
        moves = self.panel(1)
        self.press_and_move(self.ring_centre(2), self.ring_centre(3))
        self.xdotool("mouseup", "1")
        image = self.shot("released-over-a-ring")
        check(self.rings_shown(image), "a release over ring 3 moved a ring")
        check(self.panel(1) == moves, "a release over a ring counted: %s" % self.panel(1))
        self.press_and_move(self.ring_centre(2), self.column_point(3))
        # Without --clearmodifiers, which would let go of the held button first.
        self.xdotool("key", "Escape")
        self.xdotool("mouseup", "1")
        image = self.shot("escaped")
        check(self.rings_shown(image), "Escape during a drag did not put ring 2 back")
        check(self.panel(1) == moves, "a drag ended by Escape counted: %s" % self.panel(1))

    def hinted_pole(self, image):
        """The pole a hint lights, seen by its gold above the rings."""
        x0, y0 = self.origin()
        for pole in range(1, len(self.stacks) + 1):
            point = (x0 + (590 + 1320 * (pole - 1)) * self.scale // TWIPS, y0 + 100 * self.scale)
            if image.getpixel(point) == HINT_POLE:
                return pole
        return None

    def step_hint_after_a_menu(self):
        """Alt, H opens Help; Escape closes it and a second Escape leaves the menu bar: H is the
        hint's key again, and a pole turns gold."""
        self.xdotool("windowactivate", "--sync", self.main)
        before = self.shot("before-alt-h")
        check(self.hinted_pole(before) is None, "the board shows a hint before H")
        self.keys("alt", "h")
        opened = self.shot_when("help-opened-by-alt-h", lambda i: i.tobytes() != before.tobytes())
        check(opened.tobytes() != before.tobytes(), "Alt, H opened no menu")
        self.keys("Escape")
        self.shot_when("help-closed", lambda i: i.tobytes() != opened.tobytes())
        self.keys("Escape", "h")
        image = self.shot_when("hint-after-the-menus", lambda i: self.hinted_pole(i) is not None)
        check(self.hinted_pole(image) is not None, "H after leaving the menus gave no hint")
        self.shot_when("hint-gone", lambda i: self.hinted_pole(i) is None, timeout=8)

    def menu(self, menu_key, item_key):
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("alt+" + menu_key)
        self.keys(item_key)

    def choose_file(self, path):
        dialog = self.wait_window("^Pylons$")
        self.xdotool("windowactivate", "--sync", dialog)
        self.keys("ctrl+a")
        # Wine shows the machine's root as drive Z:.
        self.xdotool("type", "--delay", "30", "Z:" + path.replace("/", "\\"))
        self.shot("file-dialog")
        self.keys("Return")

    def step_save_and_load(self):
        self.menu("f", "s")
        self.choose_file(os.path.join(self.games, "mygame"))
        # The default extension, in the case the dialog gives it (Windows' names ignore case).
        def written():
            names = [n for n in os.listdir(self.games) if n.lower() == "mygame.wim"]
            path = os.path.join(self.games, names[0]) if names else None
            return path if path and os.path.getsize(path) == 118 else None
        saved = self.wait_for(written, "no mygame.WIM of 118 bytes was written")
        with open(saved, "rb") as f:
            data = f.read()
        check(data[:21] == b"Pylons1.0V1265AKPQ45" + bytes([3]), "signature or level: %r" % data[:21])
        check(data[21:48] == bytes([3, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                    1, 0, 0, 0, 0, 0, 0, 0, 0]), "the poles saved as %r" % data[21:48])
        self.keys("3", "1")  # a move after saving, which loading takes back
        self.moved(3, 1)
        self.menu("f", "o")
        self.choose_file(saved)
        self.stacks = [[3], [2], [1]]
        image = self.shot_when("loaded", self.rings_shown)
        check(self.rings_shown(image), "the loaded board differs from the saved one")

        foreign = os.path.join(self.games, "foreign.WIM")
        with open(foreign, "wb") as f:
            f.write(b"PK\x03\x04 this is no game of ours" + bytes(200))
        self.menu("f", "o")
        self.choose_file(foreign)
        self.wait_window("^Pylons$")
        self.shot("not-a-valid-savegame")
        self.keys("Return")
        self.wait_gone("^Pylons$")
        check(self.rings_shown(self.shot("after-refusal")), "the refused file changed the board")

    def opened(self):
        return opened_in(self.opened_log)

    def controls(self, title):
        """What the control lister reads of a window of the game's."""
        result = subprocess.run(self.wine(self.lister, title), env=self.env, capture_output=True,
                                timeout=60)
        self.last_listing = "exit %d\n%s\n%s" % (result.returncode,
                                                  result.stdout.decode("utf-8", errors="replace"),
                                                  result.stderr.decode("utf-8", errors="replace"))
        return result.stdout.decode("utf-8", errors="replace")

    def step_links_and_windows(self):
        self.menu("h", "w")
        self.wait_for(lambda: self.opened() == ["http://www.example.com/"],
                      "the web site was not opened: %r" % self.opened())
        self.menu("h", "a")
        about = self.wait_window("^About$")
        self.shot("about")
        # The links, Windows' own, clicked: the web site, then a mail.
        listing = self.controls("About")
        for text, opened in (("http://www.example.com/", "http://www.example.com/"),
                             ("pylons@example.com", "mailto:pylons@example.com")):
            place = re.search(r"SysLink: (?:<a>)?%s(?:</a>)? @ (\d+),(\d+)" % re.escape(text),
                              listing)
            check(place is not None, "About shows no link %s:\n%s" % (text, listing))
            before = self.opened()
            self.xdotool("mousemove", place.group(1), place.group(2))
            self.xdotool("click", "1")
            self.wait_for(lambda: self.opened()[len(before):] == [opened],
                          "clicking %s opened %r:\n%s" % (text, self.opened()[len(before):],
                                                             listing))
        self.xdotool("windowactivate", "--sync", about)
        self.keys("Escape")
        self.wait_gone("^About$")
        # And by the keys alone: the focus starts on OK, Tab reaches the web site and Enter opens
        # it, a second Tab the mail address and Space opens it.
        self.menu("h", "a")
        about = self.wait_window("^About$")
        self.xdotool("windowactivate", "--sync", about)
        for key, opened in (("Return", "http://www.example.com/"),
                            ("space", "mailto:pylons@example.com")):
            before = self.opened()
            self.keys("Tab", key)
            self.wait_for(lambda: self.opened()[len(before):] == [opened],
                          "Tab, %s opened %r" % (key, self.opened()[len(before):]))
        self.shot("about-by-keys")
        check(self.xdotool("search", "--onlyvisible", "--name", "^About$"),
              "the links closed the About window")
        self.keys("Escape")
        self.wait_gone("^About$")
        self.menu("f", "h")
        scores = self.wait_window("^Hiscore$")
        self.xdotool("windowactivate", "--sync", scores)
        self.keys("Down")
        self.shot("hiscore")
        self.keys("Escape")
        self.wait_gone("^Hiscore$")

    def type_name(self, title, prompt, name):
        """Types a name into the name prompt and reads it back from the field, as a screen reader
        reads it, typing it again where a busy wine lost a letter or the field took the keys
        late."""
        for _ in range(5):
            self.xdotool("windowactivate", "--sync", prompt)
            self.keys("ctrl+a")
            self.xdotool("type", "--delay", "50", name)
            if self.wait_for(lambda: "Edit: %s @" % name in self.controls(title), "", timeout=5,
                             fail=False):
                return
            print("the name prompt held otherwise:\n%s" % self.last_listing, flush=True)
        raise StepFailed("the name prompt never held %r" % name)

    def step_finish_level_3(self):
        for source, target in ((3, 2), (1, 3), (2, 1), (2, 3), (1, 3)):
            self.keys(str(source), str(target))
        self.wait_window("^Pylons$")
        self.shot("first-place")
        self.keys("Return")
        prompt = self.wait_window("^Hiscore$")
        self.type_name("Hiscore", prompt, "Ann")
        self.shot("name")
        self.keys("Return")
        self.wait_gone("^Hiscore$")
        self.wait_window("^Pylons$")
        self.shot("next-level")
        self.keys("Return")
        self.main = self.wait_window("^Pylons - Level 4$")
        self.shot("level4")
        # The high-score window shows the new result in level 3's list.
        self.menu("f", "h")
        scores = self.wait_window("^Hiscore$")

        def level_3_listed():
            # The window opens on the level being played; Home takes its list to level 3, and is
            # pressed again where the window took the first press before its list had the keys.
            self.xdotool("windowactivate", "--sync", scores)
            self.keys("Home")
            listing = self.controls("Hiscore")
            return listing if re.search(r"row 1: Ann \| \d+:\d\d:\d\d \| 8\b", listing) else None
        listing = self.wait_for(level_3_listed, "level 3's list shows no Ann")
        self.shot("hiscore-level3")
        check("row 2: Wim Kolckenberger | 0:00:00 | 9999999" in listing,
              "level 3's second row is not the default:\n" + listing)
        self.keys("Escape")
        self.wait_gone("^Hiscore$")
        self.xdotool("windowactivate", "--sync", self.main)
        with open(self.scores, "rb") as f:
            data = f.read()
        check(len(data) == 903, "HiScore.Dat is %d bytes" % len(data))
        check(data[:25] == b"Ann".ljust(25), "level 3's first name is %r" % data[:25])
        check(struct.unpack("<d", data[35:43])[0] == 8, "level 3's moves are %r" % data[35:43])
        check(data[43:] == DEFAULT_RECORD * 20, "other records changed")

    def step_play_aids(self):
        """Undo and Redo with their keys, Restart level, then Solve to the end of level 4: its
        message comes, level 5 starts, and HiScore.Dat is byte for byte as it was."""
        with open(self.scores, "rb") as f:
            scores = f.read()
        self.xdotool("windowactivate", "--sync", self.main)
        self.stacks = [[4, 3, 2, 1], [], [], []]
        self.keys("1", "2")
        self.keys("ctrl+z")
        image = self.shot_when("undone", lambda i: self.rings_shown(i, 4))
        check(self.rings_shown(image, 4), "Ctrl+Z did not put ring 1 back")
        self.keys("ctrl+shift+z")
        self.stacks = [[4, 3, 2], [1], [], []]
        image = self.shot_when("redone", lambda i: self.rings_shown(i, 4))
        check(self.rings_shown(image, 4), "Ctrl+Shift+Z did not move ring 1 again")
        self.menu("g", "s")
        self.stacks = [[4, 3, 2, 1], [], [], []]
        image = self.shot_when("restarted", lambda i: self.rings_shown(i, 4))
        check(self.rings_shown(image, 4), "Restart did not put the tower back")
        self.menu("g", "o")
        self.wait_window("^Pylons$")  # the level's message, and no place
        self.shot("solved")
        self.keys("Return")
        self.main = self.wait_window("^Pylons - Level 5$")
        with open(self.scores, "rb") as f:
            check(f.read() == scores, "a solved level changed HiScore.Dat")

    def step_levels_5_to_9(self):
        """Each level in the fewest moves, by keys: every one places first under the name
        offered from last time, and the last one ends the game when asked to quit."""
        for level in range(5, 10):
            self.main = self.wait_window("^Pylons - Level %d$" % level)
            self.xdotool("windowactivate", "--sync", self.main)
            for source, target in solve(level, 3 if level <= 5 else 4):
                self.keys(str(source), str(target))
            self.wait_window("^Pylons$")
            self.keys("Return")  # first place
            self.xdotool("windowactivate", "--sync", self.wait_window("^Hiscore$"))
            self.keys("Return")  # the name offered: the one typed last time
            self.wait_gone("^Hiscore$")
            self.wait_window("^Pylons$")
            self.shot("level%d-message" % level)
            self.keys("Return")  # next level; after level 9, Yes to quit
        try:
            self.game.wait(30)
        except subprocess.TimeoutExpired:
            raise StepFailed("Yes to quitting after level 9 did not end the game")
        with open(self.scores, "rb") as f:
            data = f.read()
        check(data[3 * 43:6 * 43] == DEFAULT_RECORD * 3, "the solved level 4 entered a score")
        for level, moves in ((3, 8), (5, 31), (6, 17), (7, 25), (8, 33), (9, 41)):
            record = data[(level - 3) * 3 * 43:][:43]
            check(record[:25] == b"Ann".ljust(25), "level %d's first name is %r" % (level, record[:25]))
            check(struct.unpack("<d", record[35:])[0] == moves,
                  "level %d's moves are %r" % (level, struct.unpack("<d", record[35:])[0]))

    def window_size(self):
        info = subprocess.run(["xwininfo", "-id", self.main], env=self.env, capture_output=True,
                              text=True).stdout
        return tuple(int(re.search(key + r":\s+(\d+)", info).group(1))
                     for key in ("Width", "Height"))

    def step_window_from_inside(self, log="window_tests.txt", *options):
        """What cannot be done to the window from outside under wine, done from inside its own
        process: a move to a screen of twice the DPI and back, the mouse capture taken away in the
        middle of a drag, what the live region says, every menu item's state, the name prompt's
        answers, the small windows and every language's texts measured against their places."""
        tests = os.path.join(self.work, "window_tests.exe")
        shutil.copy(self.window_tests, tests)
        ran = subprocess.run(self.wine(tests, *options), cwd=self.work, env=self.env,
                             capture_output=True, text=True, timeout=180)
        with open(os.path.join(self.out, log), "w") as kept:
            kept.write(ran.stdout + ran.stderr)
        check(ran.returncode == 0 and "passed: 0 failed" in ran.stdout,
              "the window's own checks failed:\n" + ran.stdout)

    def step_how_to_play(self):
        """F1 shows how to play: the rules, the mouse and the keys."""
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("F1")
        self.wait_window("^Pylons$")
        said = self.wait_for(lambda: (lambda t: t if "tower" in t else None)(self.controls("Pylons")),
                             "the help cannot be read")
        self.shot("how-to-play")
        for words in ("Move the whole tower from pole 1 to the last pole",
                      "With the keys: press the number of a pole", "Escape puts it back"):
            check(words in said, "the help lacks %r:\n%s" % (words, said))
        self.keys("Return")
        self.wait_gone("^Pylons$")

    def step_opened_with_the_game(self):
        """`Pylons.exe saved.wim`, as the shell runs it for a double-click on a saved game: the
        game starts on the saved level and board; a foreign file gets Open's message and the game
        starts at level 3."""
        saved = os.path.join(self.games, "saved.wim")
        with open(saved, "wb") as f:
            f.write(b"Pylons1.0V1265AKPQ45" + bytes([6, 6, 5, 4, 3, 2, 0, 0, 0, 0, 1]) +
                    bytes(8 + 63) + struct.pack("<dd", 9, 40))
        game = subprocess.Popen(self.wine(self.exe, saved), cwd=self.folder, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(game)
        window = self.wait_window("^Pylons - Level 6$")
        listing = self.wait_for(lambda: (lambda t: t if "Moves 9" in t else None)(
            self.controls("Pylons - Level 6")), "the saved game's count is not shown")
        self.shot("opened-with-the-game")
        for words in ("Ring 1 on pole 2, can be moved", "Ring 2 on pole 1, can be moved",
                      "Ring 6 on pole 1"):
            check(words in listing, "%r is not on the board:\n%s" % (words, listing))
        self.xdotool("windowactivate", "--sync", window)
        self.keys("alt+F4")
        self.wait_for(lambda: game.poll() is not None, "the game did not end")
        foreign = os.path.join(self.games, "foreign.wim")
        with open(foreign, "wb") as f:
            f.write(b"this is no game of ours")
        game = subprocess.Popen(self.wine(self.exe, foreign), cwd=self.folder, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(game)
        self.wait_window("^Pylons$")
        said = self.wait_for(lambda: (lambda t: t if "savegame" in t else None)(self.controls("Pylons")),
                             "the message cannot be read")
        check("Not A valid savegame" in said, "the message reads:\n" + said)
        self.keys("Return")
        window = self.wait_window("^Pylons - Level 3$")
        self.xdotool("windowactivate", "--sync", window)
        self.keys("alt+F4")
        self.wait_for(lambda: game.poll() is not None, "the game did not end")

    def step_german(self):
        """The game on a German desktop (wine hands LC_ALL on as the user's UI language): level 3
        played by keys, its status bar, the place message, the name prompt and the level
        message read back in German as a screen reader reads them."""
        with open(self.scores, "wb") as f:
            f.write(DEFAULT_RECORD * 21)
        german = dict(self.env, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
        # A German player's keyboard, with its own ü key. xdotool would otherwise put the ü on a
        # spare key for one press and take it off again at once; a busy wine reads the map after
        # that and types nothing.
        subprocess.run(["setxkbmap", "-layout", "de"], env=self.env, check=True, timeout=30)
        self.game = subprocess.Popen(self.wine(self.exe), cwd=self.folder, env=german,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.game)
        self.main = self.wait_window("^Pylons - Level 3$")
        self.stacks = [[3, 2, 1], [], []]
        self.shot_when("de-start", self.rings_shown)
        listing = self.controls("Pylons - Level 3")
        with open(os.path.join(self.out, "controls-de.txt"), "w") as f:
            f.write(listing)
        for words in ("status panel 1: Z\u00fcge 0", "status panel 2: Bestzeit 0:00:00",
                      "Ring 1 auf Stab 1, kann bewegt werden", "Stab 2"):
            check(words in listing, "%r is not among the controls:\n%s" % (words, listing))
        self.xdotool("windowactivate", "--sync", self.main)
        for source, target in solve(3, 3):
            self.keys(str(source), str(target))
        self.wait_window("^Pylons$")
        said = self.wait_for(lambda: (lambda t: t if "Platz" in t else None)(self.controls("Pylons")),
                             "the place message cannot be read")
        self.shot("de-first-place")
        check("Dein Ergebnis reicht f\u00fcr den ERSTEN Platz!" in said, "the message reads:\n" + said)
        self.keys("Return")
        prompt = self.wait_window("^Bestenliste$")
        said = self.controls("Bestenliste")
        check("Dein Name" in said and "Abbrechen" in said, "the name prompt reads:\n" + said)
        self.type_name("Bestenliste", prompt, "Jürgen")
        self.shot("de-name")
        self.keys("Return")
        self.wait_gone("^Bestenliste$")
        self.wait_window("^Pylons$")
        said = self.wait_for(lambda: (lambda t: t if "Level" in t else None)(self.controls("Pylons")),
                             "the level message cannot be read")
        check("Gut, n\u00e4chstes Level!" in said, "the level message reads:\n" + said)
        self.shot("de-next-level")
        self.keys("Return")
        self.main = self.wait_window("^Pylons - Level 4$")
        with open(self.scores, "rb") as f:
            check(f.read()[:25] == "Jürgen".encode("cp1252").ljust(25), "the name is not stored as typed")
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("alt+F4")
        self.wait_for(lambda: self.game.poll() is not None, "the German game did not end")
        subprocess.run(["setxkbmap", "-layout", "us"], env=self.env, check=True, timeout=30)

    def step_pole_keys_on_every_keyboard(self):
        """On each keyboard, the physical key that gives a pole's digit there (with Shift on
        AZERTY) lifts ring 1 from pole 1 and puts it on pole 3, and takes it back; Ctrl with the
        same key lifts nothing (the pole 2 key that follows finds no ring to put down)."""
        self.game = subprocess.Popen(self.wine(self.exe), cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.game)
        self.main = self.wait_window("^Pylons - Level 3$")
        self.stacks = [[3, 2, 1], [], []]
        self.shot_when("keyboards-start", self.rings_shown)
        moves = 0
        try:
            for keyboard in KEYBOARDS:
                layout, name = keyboard[0], keyboard[1]
                subprocess.run(["setxkbmap", "-layout", layout], env=self.env, check=True,
                               timeout=30)
                self.xdotool("windowactivate", "--sync", self.main)
                self.keys(pole_key(keyboard, 1, "ctrl"), pole_key(keyboard, 2), "Escape")
                image = self.shot("%s-ctrl-and-pole-1" % layout)
                check(self.rings_shown(image), "%s: Ctrl and pole 1's key lifted ring 1" % name)
                check(self.panel(1) == "Moves %s%d" % ("= " if moves else "", moves),
                      "%s: Ctrl and pole 1's key counted: %s" % (name, self.panel(1)))
                self.keys(pole_key(keyboard, 1), pole_key(keyboard, 3))
                self.stacks = [[3, 2], [], [1]]
                moves += 1
                image = self.shot_when("%s-pole-1-to-3" % layout, self.rings_shown)
                check(self.rings_shown(image),
                      "%s: the keys of poles 1 and 3 did not move ring 1 to pole 3" % name)
                check(self.panel(1) == "Moves = %d" % moves, "%s: panel 1 reads %s" %
                      (name, self.panel(1)))
                self.keys(pole_key(keyboard, 3), pole_key(keyboard, 1))
                self.stacks = [[3, 2, 1], [], []]
                moves += 1
                image = self.shot_when("%s-back-to-pole-1" % layout, self.rings_shown)
                check(self.rings_shown(image),
                      "%s: the keys of poles 3 and 1 did not bring ring 1 back" % name)
        finally:
            subprocess.run(["setxkbmap", "-layout", "us"], env=self.env, timeout=30)
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("alt+F4")
        self.wait_for(lambda: self.game.poll() is not None, "the game did not end")

    def step_twice_the_dpi(self):
        """The screen at 200 %: the game starts twice as large, every part of it, and its rings
        are drawn sharp at their doubled places."""
        game_size = self.size_at_96
        subprocess.run(self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                 "/t", "REG_DWORD", "/d", "192", "/f"), env=self.env,
                       capture_output=True, timeout=60, check=True)
        self.scale = 2
        self.stacks = [[3, 2, 1], [], []]
        with open(self.scores, "wb") as f:
            f.write(DEFAULT_RECORD * 21)  # level 3 again
        self.game = subprocess.Popen(self.wine(self.exe), cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.game)
        self.main = self.wait_window("^Pylons - Level 3$")
        image = self.shot_when("200-percent", self.rings_shown)
        width, height = self.window_size()
        # The window is 4005 window units wide outside at either DPI: 267 pixels, then 534,
        # less wine's frame, which stays the same at every DPI.
        frame = 267 - game_size[0]
        check(abs(width - (534 - frame)) <= 1,
              "at 200 %% the window is %d wide, at 100 %% %d" % (width, game_size[0]))
        check(height > 1.8 * game_size[1],
              "at 200 %% the window is %d high, at 100 %% %d" % (height, game_size[1]))
        check(self.rings_shown(image), "at 200 % the rings are not at their doubled places")
        # Sharp: each ring's face is one colour edge to edge, no blur at its sides.
        for ring in (1, 2, 3):
            x, y = self.ring_centre(ring)
            row = [image.getpixel((x + dx, y)) for dx in range(-10, 11)]
            check(all(p == RING_COLOURS[ring - 1] for p in row), "ring %d is blurred" % ring)
        self.drag(1, 3)
        image = self.shot_when("200-percent-dragged", self.rings_shown)
        check(self.rings_shown(image), "at 200 % a drag did not move ring 1 to pole 3")
        # The window's own checks again, from twice the DPI: the hint, the columns, the widths.
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("alt+F4")
        self.wait_for(lambda: self.game.poll() is not None, "the game at 200 % did not end")
        self.step_window_from_inside("window_tests_200.txt", "--at-this-dpi")

    def step_dark_scheme(self):
        """Apps set to dark in Windows' settings: the game starts in the dark scheme, and in its
        pixels every ring's rim and every pole's edge stand out from the dark ground, and the
        pole a hint lights from a plain one, by lightness."""
        personalize = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
        for key, name, kind, value in ((personalize, "AppsUseLightTheme", "REG_DWORD", "0"),
                                       (r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD",
                                        "96")):
            subprocess.run(self.wine("reg", "add", key, "/v", name, "/t", kind, "/d", value, "/f"),
                           env=self.env, capture_output=True, timeout=60, check=True)
        self.scale = 1
        subprocess.run(self.wineserver("-k"), env=self.env, capture_output=True, timeout=60)
        subprocess.run(self.wineserver("-w"), env=self.env, capture_output=True, timeout=60)
        with open(self.scores, "wb") as f:
            f.write(DEFAULT_RECORD * 21)  # level 3 again
        self.game = subprocess.Popen(self.wine(self.exe), cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.game)
        self.main = self.wait_window("^Pylons - Level 3$")
        self.stacks = [[3, 2, 1], [], []]
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("h")
        x0, y0 = self.origin()
        poles = [x0 + (590 + 1320 * (pole - 1)) // TWIPS for pole in (1, 2, 3)]
        lit_dark = (255, 214, 64)  # the dark scheme's lit pole
        image = self.shot_when("dark-scheme-hint", lambda i: self.rings_shown(i) and any(
            i.getpixel((x, y0 + 100)) == lit_dark for x in poles))
        ground = image.getpixel((x0 + 3, y0 + 100))
        check(ground == (32, 32, 32), "the board's ground is %s, not the dark scheme's" % (ground,))
        for ring, width in ((1, 225), (2, 375), (3, 495)):
            x, y = self.ring_centre(ring)
            left = x0 + round((590 - width / 2) / TWIPS)  # its first column of pixels
            rim, beside = image.getpixel((left, y)), image.getpixel((left - 2, y))
            check(contrast(rim, beside) >= 3, "ring %d's rim %s on %s" % (ring, rim, beside))
        fills = []
        for pole, x in enumerate(poles, 1):
            edge = next(image.getpixel((x - dx, y0 + 100)) for dx in range(0, 10)
                        if image.getpixel((x - dx - 1, y0 + 100)) == ground)
            check(contrast(edge, ground) >= 3, "pole %d's edge %s on %s" % (pole, edge, ground))
            fills.append(image.getpixel((x, y0 + 100)))
        lit = max(fills, key=lambda rgb: sum(rgb))
        plain = min(fills, key=lambda rgb: sum(rgb))
        check(contrast(lit, plain) >= 2, "the lit pole %s against a plain one %s" % (lit, plain))
        self.xdotool("windowactivate", "--sync", self.main)
        self.keys("alt+F4")
        self.wait_for(lambda: self.game.poll() is not None, "the game in the dark did not end")
        subprocess.run(self.wine("reg", "add", personalize, "/v", "AppsUseLightTheme", "/t",
                                 "REG_DWORD", "/d", "1", "/f"), env=self.env,
                       capture_output=True, timeout=60, check=True)

    def step_high_contrast(self):
        """A black colour scheme, as high contrast gives: the outline of a ring in the hand shows
        on the board beneath it, and the rings keep their colours."""
        colours = {"ButtonFace": "0 0 0", "ButtonText": "255 255 255", "Window": "0 0 0",
                   "WindowText": "255 255 255", "Highlight": "0 255 255", "InfoWindow": "0 0 0",
                   "InfoText": "255 255 0"}
        for name, rgb in colours.items():
            subprocess.run(self.wine("reg", "add", r"HKCU\Control Panel\Colors", "/v", name, "/t",
                                     "REG_SZ", "/d", rgb, "/f"), env=self.env,
                           capture_output=True, timeout=60, check=True)
        subprocess.run(self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                 "/t", "REG_DWORD", "/d", "96", "/f"), env=self.env,
                       capture_output=True, timeout=60, check=True)
        self.scale = 1
        # Wine reads the colours when its session starts: a new session takes the scheme.
        subprocess.run(self.wineserver("-k"), env=self.env, capture_output=True, timeout=60)
        subprocess.run(self.wineserver("-w"), env=self.env, capture_output=True, timeout=60)
        self.game = subprocess.Popen(self.wine(self.exe), cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.game)
        self.main = self.wait_window("^Pylons - Level 3$")
        self.stacks = [[3, 2, 1], [], []]
        self.shot_when("high-contrast", self.rings_shown)
        start = self.ring_centre(1)
        x0, y0 = self.origin()
        # Ring 1 carried to an empty part of the board, between the poles, the button held.
        end = (x0 + 1250 // TWIPS, y0 + 1500 // TWIPS)
        self.xdotool("windowactivate", "--sync", self.main)
        self.press_and_move(start, end)
        # The outline's frame: its left edge, half a ring's width left of the pointer, which took
        # the ring by its middle.
        left = end[0] - (225 // TWIPS) // 2
        edge_of = lambda image: [image.getpixel((left + dx, end[1])) for dx in range(-2, 3)]
        image = self.shot_when("high-contrast-drag",
                               lambda i: any(p != (0, 0, 0) for p in edge_of(i)), timeout=5)
        board = image.getpixel((end[0] - 25, end[1]))  # between pole 1 and the outline
        check(board == (0, 0, 0), "the board is %s, not the scheme's black" % (board,))
        edge = edge_of(image)
        check(any(pixel != board for pixel in edge),
              "the outline cannot be seen on the board: %s" % (edge,))
        self.xdotool("mouseup", "1")
        image = self.shot_when("high-contrast-dropped", self.rings_shown)
        check(self.rings_shown(image), "the rings lost their colours")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--list-controls", required=True,
                        help="the Windows program that lists the main window's controls")
    parser.add_argument("--window-tests", required=True,
                        help="the Windows program that drives the main window from inside")
    args = parser.parse_args()
    player = WinePlayer(args)
    return play_steps(player, player.start, (
        player.step_start, player.step_controls_named, player.step_drag_and_keys,
        player.step_released_over_a_ring_and_escape, player.step_hint_after_a_menu,
        player.step_save_and_load,
        player.step_links_and_windows, player.step_finish_level_3, player.step_play_aids,
        player.step_how_to_play, player.step_levels_5_to_9, player.step_window_from_inside,
        player.step_opened_with_the_game, player.step_german,
        player.step_pole_keys_on_every_keyboard, player.step_twice_the_dpi,
        player.step_dark_scheme, player.step_high_contrast))


def play_steps(player, start, steps):
    """Starts, then runs each step in turn; on a failure, says which step and keeps a picture.
    Returns the exit status."""
    step = "starting wine"
    try:
        start()
        for action in steps:
            step = action.__name__[len("step_"):].replace("_", " ")
            print("step:", step, flush=True)
            action()
        print("all steps passed; screenshots in", player.out)
        return 0
    except (StepFailed, subprocess.CalledProcessError, subprocess.TimeoutExpired,
            OSError) as failure:
        print("FAILED at step '%s': %s" % (step, failure), flush=True)
        try:
            player.shot("failed")
        except Exception:  # pylint: disable=broad-except
            pass
        return 1
    finally:
        player.stop()

if __name__ == "__main__":
    sys.exit(main())
