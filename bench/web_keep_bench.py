#!/usr/bin/python3
"""What keeping the game in progress costs the browser game, in Debian's headless chromium: a
move made by the pole keys in the page as it is, against the same move in the page before it kept
the game, loaded in turn, block after block. For each move: its frame (the two key presses, the
game's frame and the board drawn and laid out: what the player waits for), and all the work it
leaves (its frame, and the work of the page's timers, where the game is kept just after the
screen's next frame). The moves are made back to back, and then PAUSE_MS apart, as a player makes
them. Then the first board as on a phone, a first visit and the service worker's copy, against
the page before, with quartiles.

  web_keep_bench.py SITE SITE_BEFORE [BLOCKS] [PHONE_RUNS] [PAUSE_MS]   (PHONE_RUNS 0: no phone)"""

import statistics
import sys

from web_bench import chromium, phone, serve

MEASURE = """
const [moves, pause, done] = arguments;
const board = document.getElementById('board');
const key = (k) => document.dispatchEvent(new KeyboardEvent('keydown', {key: k}));
// The tasks a move leaves at once, run: a timer after the page's own (a message first, so that
// timers set one after another are not held back by the browser).
const after = () => new Promise((resolve) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => setTimeout(resolve, 0);
  channel.port2.postMessage(null);
});
// The work of the page's timers, timed (the bench's own take no time of their own to speak of).
let timers = 0;
const timer = window.setTimeout;
window.setTimeout = (callback, ms, ...rest) => timer(() => {
  const start = performance.now();
  callback(...rest);
  timers += performance.now() - start;
}, ms);
(async () => {
  let frame = 0;
  for (let move = 0; move < moves; ++move) {
    const [from, to] = move % 2 ? ['2', '1'] : ['1', '2'];
    if (pause) {
      await new Promise((resolve) => setTimeout(resolve, pause));
    }
    await after();
    const start = performance.now();
    key(from);
    key(to);
    void board.offsetWidth;
    frame += performance.now() - start;
    await after();
  }
  // The screen's next frame, and the tasks after it: the last move kept.
  await new Promise((resolve) => requestAnimationFrame(resolve));
  await after();
  await after();
  window.setTimeout = timer;
  done([frame / moves, (frame + timers) / moves]);
})();
"""


def moves(driver, url, count, pause):
    driver.get(url)
    while not driver.execute_script("return performance.getEntriesByName('pylons-board').length"):
        pass
    return driver.execute_async_script(MEASURE, count, pause)


def quartiles(times):
    low, middle, high = statistics.quantiles(sorted(times), n=4)
    return "%.0f (%.0f to %.0f)" % (middle, low, high)


def main():
    site, before = sys.argv[1], sys.argv[2]
    blocks = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    phone_runs = int(sys.argv[4]) if len(sys.argv) > 4 else 9
    pause = int(sys.argv[5]) if len(sys.argv) > 5 else 40
    driver = chromium()
    urls = {"now": serve(site), "before": serve(before)}
    spent = {(name, wait): {"frame": [], "all": []} for name in urls for wait in (0, pause)}
    try:
        for wait in (0, pause):
            for block in range(blocks + 1):
                for name, url in (list(urls.items()) if block % 2 else
                                  list(reversed(urls.items()))):
                    frame, work = moves(driver, url, 40, wait)
                    if block >= 1:  # one round to warm the browser
                        spent[name, wait]["frame"].append(frame * 1000)
                        spent[name, wait]["all"].append(work * 1000)
    finally:
        driver.quit()
    print("| a move by its keys, mean of 40 per load, %d loads each (µs) | keeping the game: "
          "median (quartiles) | before: median (quartiles) |" % blocks)
    print("|---|---|---|")
    for wait in (0, pause):
        paced = "back to back" if wait == 0 else "%d ms apart" % wait
        for part, words in (("frame", "its frame (keys, game, board drawn)"),
                            ("all", "all its work (and its timers: the game kept)")):
            print("| %s, %s | %s | %s |" % (paced, words, quartiles(spent["now", wait][part]),
                                           quartiles(spent["before", wait][part])))
    if phone_runs:
        print()
        times = phone(site, before, phone_runs, ("keeping the game", "before"))
        print()
        print("| as on a phone (ms) | keeping the game: median (quartiles) | before |")
        print("|---|---|---|")
        for visit in ("first", "kept"):
            print("| %s | %s | %s |" % (visit, quartiles(times[visit]["game"]),
                                        quartiles(times[visit]["bare"])))


if __name__ == "__main__":
    sys.exit(main())
