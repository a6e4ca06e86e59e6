"""The page taken away while it plays, and opened again: at more than thirty moments of a played
game, the page's process is crashed (or the page frozen and thrown away, as a phone discards a
hidden page), and the page opened again must show the last frame the player saw: the level, the rings
on their poles, the counts and the panels, the question that was waiting, the clock by the
game's rule (it comes back as it stood when the game was last kept: after the last change, or
when the page was hidden or frozen; the time away is not counted). Undo still undoes, and
HiScore.Dat holds each result once."""

import argparse
import os
import struct
import sys
import time

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from player import Player, Site, chromium, folders, run
from play_as_player import DEFAULT_RECORD, check  # noqa: E402

class TakenAway(Player):
    def __init__(self, args):
        out, work = folders(args.out, "pylons-taken-away-")
        super().__init__(chromium(work), Site(os.path.abspath(args.site)), out, work)
        self.home = self.driver.current_window_handle  # a tab that stays when the game's goes
        self.driver.switch_to.new_window("tab")
        self.moments = []
        self.changed = time.time()  # when the game last changed
        self.entered = []  # the results HiScore.Dat should hold: level, name, time, moves

    def acted(self):
        self.changed = time.time()

    # --- the page taken away ---

    def reopen(self):
        """The game's tab is gone: the player opens the page in a new one."""
        gone = self.driver.current_window_handle
        self.driver.switch_to.window(gone)
        self.driver.close()
        self.driver.switch_to.window(self.home)
        self.driver.switch_to.new_window("tab")
        ActionBuilder(self.driver).clear_actions()  # a button held in the tab that went
        self.load_page()

    def crash(self):
        """The page's process crashes."""
        try:
            self.driver.execute_cdp_cmd("Page.crash", {})
        except WebDriverException:
            pass  # the driver tells of the crash
        self.reopen()

    def discard(self):
        """The browser freezes the page, as a phone freezes a hidden one, and throws it away."""
        self.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        self.reopen()

    def moment(self, what, expected=None, how=None):
        """The page taken away now and opened again: it shows what it showed (or `expected`
        where a ring was in hand or on its way), with the clock as it stood when the game was
        last kept."""
        how = how or (self.discard if len(self.moments) % 3 == 2 else self.crash)
        # Frozen, the game kept its clock as it stood; crashed, as it stood at its last change.
        self.taken_away(what, how, expected, None if how == self.discard else self.changed,
                        "%02d-%s" % (len(self.moments) + 1, what.replace(" ", "-")))
        self.moments.append((what, how.__name__))
        self.changed = time.time()
        print("  %2d %s (%s)" % (len(self.moments), what, how.__name__), flush=True)

    # --- playing ---

    def key_move(self, source, target):
        ring = self.stacks[source - 1][-1]
        self.keys(str(source), str(target))
        self.stacks[source - 1].pop()
        self.stacks[target - 1].append(ring)
        self.acted()

    def undo_undoes(self, what, source, target):
        """Undo takes back the last move (its ring from `target` to `source`), Redo makes it
        again."""
        before = self.shown()
        self.key_chord(Keys.CONTROL, "z")
        self.settled()
        after = self.shown()
        ring = self.stacks[target - 1][-1]
        check(after["rings"][ring - 1] == source, "%s: Undo did not take ring %d back to pole %d: "
              "%r" % (what, ring, source, after["rings"]))
        self.key_chord(Keys.CONTROL, Keys.SHIFT, "z")
        self.settled()
        check(self.shown()["rings"] == before["rings"], "%s: Redo did not make it again" % what)
        self.acted()

    def answer(self, caption):
        self.press(self.dialog(), caption)
        self.acted()

    # --- the story ---

    def step_level_3(self):
        self.new_visit()
        self.stacks = [[3, 2, 1], [], []]
        self.moment("the level's start")
        self.key_move(1, 3)
        self.moment("a move")
        self.undo_undoes("a move", 1, 3)
        # Mid-glide: the ring on its way, the move made.
        board = self.shown()
        self.key_move(1, 2)
        counted = "Moves = %d" % (int(board["panels"][0].split()[-1]) + 1)
        expected = dict(board, rings=[3, 2, 1], panels=[counted] + board["panels"][1:])
        self.moment("mid-glide", expected)
        # Mid-drag: ring 1 carried half way to pole 2, the button still down.
        self.settled()
        board = self.shown()
        start, end = self.ring_centre(1), self.column_point(2)
        drag = self.pointer()
        drag.pointer_action.move_to_location(int(start[0]), int(start[1])).pointer_down()
        drag.pointer_action.move_to_location(int((start[0] + end[0]) / 2), int(start[1] - 40))
        drag.perform()
        self.wait_for("the drag lifted nothing", lambda: self.shown()["held"])
        self.moment("mid-drag", board)
        # Held by its pole's key.
        self.keys("3")
        self.wait_for("pole 3's key lifted nothing", lambda: self.shown()["held"])
        self.moment("a ring held by its key", board)
        self.keys("h")
        self.wait_for("no hint", lambda: self.js(
            "return !document.getElementById('hintText').hidden"))
        self.moment("a hint shown")
        self.key_move(3, 2)  # ring 1 onto ring 2
        self.moment("a second ring on a pole")
        self.key_chord(Keys.CONTROL, "z")
        self.stacks = [[3], [2], [1]]
        self.acted()
        self.moment("after Undo")
        self.key_chord(Keys.CONTROL, Keys.SHIFT, "z")
        self.stacks = [[3], [2, 1], []]
        self.acted()
        self.moment("after Redo")
        self.drag_points(self.ring_centre(3), self.column_point(2))  # refused, but it counts
        self.acted()
        self.moment("a refused drop")
        for source, target in ((1, 3), (2, 1), (2, 3)):
            self.key_move(source, target)
            self.moment("ring %d to pole %d" % (self.stacks[target - 1][-1], target))
        self.key_move(1, 3)  # the level's last move: a first place
        self.wait_dialog("Pylons")
        finished = self.shown()
        self.moment("the place's message")
        self.answer("OK")
        prompt = self.wait_dialog("Hiscore")
        prompt.find_element(By.ID, "name").send_keys("Half a na")
        self.moment("the name prompt, a name half typed")
        self.type_into(self.dialog().find_element(By.ID, "name"), "Ann", "the name prompt")
        self.answer("OK")
        self.wait_dialog("Pylons")
        self.entered.append((3, "Ann", finished["panels"][2], int(finished["panels"][0][8:])))
        self.wait_for("the result was not stored", lambda: self.scores()[:3] == b"Ann")
        self.moment("the level's message")
        self.answer("OK")
        self.wait_for("level 4 did not start", lambda: self.title() == "Pylons - Level 4")
        self.moment("just after the level's end")

    def step_level_4(self):
        self.stacks = [[4, 3, 2, 1], [], []]
        for source, target in ((1, 2), (1, 3), (2, 3)):
            self.key_move(source, target)
        self.moment("three moves into level 4")
        self.undo_undoes("three moves into level 4", 2, 3)
        self.driver.find_element(By.ID, "mnuGame").click()
        self.moment("a menu open")
        self.keys(Keys.ESCAPE)
        self.menu("mnuHelp", "mnuAbout")
        self.wait_for("the About window did not show", lambda: self.dialog() is not None)
        # A window the player opened is not opened again: the board is.
        expected = dict(self.shown(), question=None)
        self.moment("the About window", expected)
        self.menu("mnuFile", "mnuHiScore")
        self.wait_for("the high scores did not show", lambda: self.dialog() is not None)
        expected = dict(self.shown(), question=None)
        self.moment("the high-score window", expected)
        self.menu("mnuGame", "mnuRestart")
        self.stacks = [[4, 3, 2, 1], [], []]
        self.acted()
        self.moment("a level restarted")
        # A move, kept at once, then two more before the screen draws again: kept together, just
        # after the screen's next frame, and none of them lost.
        burst = ((1, 2), (1, 3), (2, 3))
        self.driver.execute_async_script("""
            const [keys, done] = arguments;
            const press = (poles) => poles.forEach((key) => {
              document.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true}));
            });
            press(keys.slice(0, 2));
            setTimeout(() => {
              press(keys.slice(2));
              requestAnimationFrame(() => setTimeout(() => setTimeout(done, 0), 0));
            }, 0);""", [str(pole) for move in burst for pole in move])
        for source, target in burst:
            self.stacks[target - 1].append(self.stacks[source - 1].pop())
        self.acted()
        self.moment("three moves quicker than the screen draws")
        for source, target in ((1, 2), (3, 1), (3, 2)):
            self.key_move(source, target)
            self.moment("level 4, ring %d to pole %d" % (self.stacks[target - 1][-1], target))

    def step_the_last_level(self):
        poles = [[1], [], [], list(range(9, 1, -1))]
        self.open_game(self.write_game("near9.WIM", 9, poles, 40, 100))
        self.wait_for("the level-9 game did not open", lambda: self.moves() == "Moves 40")
        self.stacks = poles
        self.acted()
        self.moment("a saved game opened")
        self.move(1, 4)
        self.acted()
        self.wait_dialog("Pylons")
        finished = self.shown()
        self.moment("level 9's place")
        self.answer("OK")
        self.wait_dialog("Hiscore")
        self.moment("level 9's name prompt")
        self.type_into(self.dialog().find_element(By.ID, "name"), "Nia", "the name prompt")
        self.answer("OK")
        self.entered.append((9, "Nia", finished["panels"][2], 41))
        question = self.wait_dialog("Pylons")
        check("Quit?" in self.words(question), "level 9 ended with %r" % self.words(question))
        self.moment("the last level's question")
        self.answer("No")
        self.moment("the last level's board, kept")
        # Its finishing move taken back; made again, it would finish the level once more.
        self.key_chord(Keys.CONTROL, "z")
        self.stacks = [[1], [], [], list(range(9, 1, -1))]
        self.acted()
        self.settled()
        check(self.shown()["rings"][0] == 1, "Undo did not take level 9's last move back")
        self.moment("the last level's move taken back")

    def step_quit_ends_the_game(self):
        """Quit ends the game: nothing is kept, and a new visit starts at level 3."""
        self.menu("mnuFile", "mnuQuit")
        self.wait_for("the game the player ended is still kept", lambda: self.kept() is None)
        self.crash()
        check(self.title() == "Pylons - Level 3", "after Yes, the page opened at %r" % self.title())
        check(self.moves() == "Moves 0", "after Yes, panel 1 reads %r" % self.moves())

    def put_kept(self, data):
        """Puts bytes in the storage as the game kept (None: nothing kept), as the page's own
        storage holds a file."""
        self.driver.execute_async_script("""
            const [data, done] = arguments;
            const open = indexedDB.open('/scores');
            open.onsuccess = () => {
              const db = open.result;
              const transaction = db.transaction(['FILE_DATA'], 'readwrite');
              const files = transaction.objectStore('FILE_DATA');
              if (data === null) {
                files.delete('/scores/Session.Dat');
              } else {
                files.put({timestamp: new Date(), mode: 33206, contents: new Uint8Array(data)},
                          '/scores/Session.Dat');
              }
              transaction.oncomplete = () => { db.close(); done(); };
            };""", None if data is None else list(data))

    def step_damaged_kept_games_are_refused(self):
        """A kept game cut short, with a bit turned, of another version, or not the game's at
        all: the page starts at level 3 and plays, and keeps its own game from then on."""
        self.keys("1", "3")
        self.wait_for("the move was not kept", lambda: (self.kept() or b"")[18:19] == b"\x03")
        whole = self.kept()
        damaged = {
            "cut short": whole[:-1],
            "cut in half": whole[:len(whole) // 2],
            "a bit turned": whole[:30] + bytes([whole[30] ^ 4]) + whole[31:],
            "another version": whole[:16] + b"\x02" + whole[17:],
            "a saved game": open(self.write_game("a.WIM", 3, [[3, 2, 1]], 0, 0), "rb").read(),
            "empty": b"",
            "text": b"level=9 moves=0\n",
        }
        for what, data in damaged.items():
            self.put_kept(data)
            self.crash()
            check(self.title() == "Pylons - Level 3" and self.moves() == "Moves 0",
                  "a kept game %s: the page shows %r, %r" % (what, self.title(), self.moves()))
            self.stacks = [[3, 2, 1], [], []]
            self.key_move(1, 2)
            self.wait_for("a kept game %s: the page did not play" % what,
                          lambda: self.moves() == "Moves = 1")
            self.wait_for("a kept game %s: the page kept no game of its own" % what,
                          lambda: (self.kept() or b"")[18:19] == b"\x02")
            print("  refused: %s" % what, flush=True)

    def step_two_tabs_the_newer_wins(self):
        """Two tabs play the kept game on: each keeps the game whole, the tab left behind writes
        nothing over the other's as it is closed, and the page opened again goes on with the
        game played last."""
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        second = self.driver.current_window_handle
        self.load_page()
        check(self.moves() == "Moves = 1", "the second tab did not open the kept game")
        self.keys("1", "3")  # ring 2 to pole 3 in the second tab
        self.wait_for("the second tab's move was not counted", lambda: self.moves() == "Moves = 2")
        self.wait_for("the second tab's game was not kept",
                      lambda: (self.kept() or b"")[17:21] == b"\x03\x02\x03\x01")
        self.driver.switch_to.window(first)
        self.keys("2", "3")  # ring 1 to pole 3 in the first tab
        self.wait_for("the first tab's move was not counted", lambda: self.moves() == "Moves = 2")
        self.settled()
        newer = self.shown()
        self.wait_for("the first tab's game was not kept",
                      lambda: (self.kept() or b"")[17:21] == b"\x03\x03\x01\x01")
        # The second tab, left behind, is closed: it keeps nothing of its older game as it goes.
        self.driver.switch_to.window(second)
        self.driver.close()
        self.driver.switch_to.window(first)
        self.crash()
        back = self.shown()
        check((back["rings"], back["panels"][0]) == (newer["rings"], newer["panels"][0]),
              "two tabs: the page came back with %r, not the newer %r" % (back, newer))

    def step_every_kind_and_the_scores(self):
        check(len(self.moments) >= 30, "only %d moments" % len(self.moments))
        check({how for _, how in self.moments} == {"crash", "discard"},
              "the page was taken away only by %r" % {how for _, how in self.moments})
        expected = bytearray(DEFAULT_RECORD * 21)
        for level, name, clock, moves in self.entered:
            at = (level - 3) * 3 * 43
            expected[at:at + 43] = (name.encode("cp1252").ljust(25) +
                                    clock.encode("ascii").ljust(10) + struct.pack("<d", moves))
        stored = self.scores()
        check(stored == bytes(expected), "HiScore.Dat differs: %r" % (
            [stored[i:i + 43] for i in range(0, len(stored), 43) if stored[i:i + 43] !=
             expected[i:i + 43]] if stored else stored))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    player = TakenAway(args)
    try:
        return run(player, [player.step_level_3, player.step_level_4, player.step_the_last_level,
                            player.step_quit_ends_the_game, player.step_every_kind_and_the_scores,
                            player.step_damaged_kept_games_are_refused,
                            player.step_two_tabs_the_newer_wins])
    finally:
        player.stop()


if __name__ == "__main__":
    sys.exit(main())
