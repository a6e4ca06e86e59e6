#!/usr/bin/python3
"""Times the browser game in Debian's headless chromium against the bare page built the same way:
the time from the start of the page's load to its first drawn board (median of alternating
loads), and one drag-move of a ring (the page's pointer event, the game's hit test and drag-over,
the board drawn again and laid out), each timed on its own inside the page.

  web_bench.py SITE BARE RUNS"""

import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    site, bare, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + tempfile.mkdtemp()):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    urls = {"game": serve(site), "bare": serve(bare)}
    times = {"game": [], "bare": []}
    try:
        for run in range(runs + 2):
            for name, url in urls.items():
                driver.get(url + "?run=%d" % run)
                mark = None
                while mark is None:
                    mark = driver.execute_script(
                        "const m = performance.getEntriesByName('pylons-board');"
                        "return m.length ? m[0].startTime : null")
                if run >= 2:  # two loads to warm the browser's caches for both
                    times[name].append(mark)
        driver.get(urls["game"])
        while not driver.execute_script("return performance.getEntriesByName('pylons-board').length"):
            pass
        moves = driver.execute_script("""
            const board = document.getElementById('board');
            const ring = document.getElementById('picRing1').getBoundingClientRect();
            const box = board.getBoundingClientRect();
            const at = (type, x, y, buttons) => board.dispatchEvent(new PointerEvent(type,
                {clientX: x, clientY: y, buttons, button: 0, pointerId: 1, bubbles: true}));
            at('pointerdown', ring.left + 5, ring.top + 5, 1);
            const spent = [];
            for (let i = 0; i < 5000; ++i) {
              const x = box.left + 10 + (i * 7) % (box.width - 20);
              const start = performance.now();
              at('pointermove', x, box.top + 40 + (i % 150), 1);
              void board.offsetWidth;
              spent.push(performance.now() - start);
            }
            at('pointerup', box.left - 50, box.top - 50, 0);
            return spent;""")
    finally:
        driver.quit()
    game, base = statistics.median(times["game"]), statistics.median(times["bare"])
    moves.sort()
    sizes = {}
    for name in ("pylons.wasm", "pylons.js", "page.js", "pylons.css", "index.html", "sw.js",
                 "manifest.webmanifest"):
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            data = f.read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    print("| file | bytes | gzipped |")
    print("|---|---|---|")
    for name, (raw, packed) in sizes.items():
        print("| %s | %d | %d |" % (name, raw, packed))
    print("| all | %d | %d |" % (sum(s[0] for s in sizes.values()), sum(s[1] for s in sizes.values())))
    print()
    print("| measure | game | bare page | ratio |")
    print("|---|---|---|---|")
    print("| load to first drawn board, median of %d (ms) | %.1f | %.1f | %.2f |" %
          (runs, game, base, game / base))
    print("| one drag-move (event, game, drawing, layout), p50 / p99 (µs) | %.0f / %.0f | | |" %
          (moves[len(moves) // 2] * 1000, moves[len(moves) * 99 // 100] * 1000))


if __name__ == "__main__":
    main()
