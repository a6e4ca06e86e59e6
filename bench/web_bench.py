#!/usr/bin/python3
"""Times the browser game in Debian's headless chromium against the bare page built the same way:
the time from the start of the page's load to its first drawn board (median of alternating
loads), and one drag-move of a ring (the page's pointer event, the game's hit test and drag-over,
the board drawn again and laid out), each timed on its own inside the page, on a monitor's screen.
Then the same first board as on a phone: the CPU slowed 4 times, a mobile network of 150 ms round
trips and 1.6 Mbit/s down, the files served gzipped, on a first visit (no cache, no service
worker) and on a visit the service worker serves.

  web_bench.py SITE BARE RUNS [PHONE_RUNS]"""

import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        pass


class GzipHandler(QuietHandler):
    """Serves every file gzipped where the browser takes it, as a web host does; every load asks
    again (no-cache), as on a first visit."""

    def do_GET(self):
        path = self.translate_path(self.path.split("?")[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        packed = "gzip" in self.headers.get("Accept-Encoding", "") and not path.endswith(".png")
        if packed:
            data = gzip.compress(data, 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        if packed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(data)


def serve(folder, handler_class=QuietHandler):
    handler = functools.partial(handler_class, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return "http://127.0.0.1:%d/" % server.server_address[1]


# Run before the page's own script: every frame the page asks for, and every timer it sets,
# counted, and each frame's work timed (the game's frame and the board drawn and laid out).
COUNTING = """
(() => {
  const counts = window.pylonsCounts = {frames: 0, timers: 0, frameMs: []};
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((time) => {
    counts.frames += 1;
    const start = performance.now();
    callback(time);
    void document.getElementById('board').offsetWidth;
    counts.frameMs.push(performance.now() - start);
  });
  const timer = window.setTimeout.bind(window);
  window.setTimeout = (callback, ms, ...rest) => timer((...args) => {
    counts.timers += 1;
    callback(...args);
  }, ms, ...rest);
})();
"""


def glide_frames_and_idle_wakes(driver, url):
    """On the largest screen: the page's frames and timers in ten seconds of an idle game, then
    the work of each frame while ring 1 glides to and fro by its keys (ms, as the browser times
    them, to its 100 µs)."""
    script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNTING})
    try:
        driver.get(url + "?counted")
        while not driver.execute_script(
                "return performance.getEntriesByName('pylons-board').length"):
            pass
        time.sleep(2)  # the start's own frames and timers are over
        driver.execute_script("pylonsCounts.frames = 0; pylonsCounts.timers = 0;")
        time.sleep(10)
        idle = driver.execute_script("return [pylonsCounts.frames, pylonsCounts.timers]")
        driver.execute_script("pylonsCounts.frameMs = []")
        for glide in range(40):
            for key in (("1", "3") if glide % 2 == 0 else ("3", "1")):
                driver.execute_script(
                    "document.dispatchEvent(new KeyboardEvent('keydown', {key: arguments[0]}))",
                    key)
            driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const board = document.getElementById('board');
                const wait = () => board.getAttribute('aria-busy') === 'true'
                  ? setTimeout(wait, 20) : done();
                wait();""")
        frames = driver.execute_script("return pylonsCounts.frameMs")
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": script["identifier"]})
    return sorted(frames), idle


def chromium():
    """Debian's chromium, headless, with a profile of its own."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + tempfile.mkdtemp()):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def board_time(driver, url):
    """Loads the page and waits for its first drawn board: the time to it, in ms."""
    driver.get(url)
    mark = None
    while mark is None:
        mark = driver.execute_script(
            "const m = performance.getEntriesByName('pylons-board');"
            "return m.length ? m[0].startTime : null")
    return mark


def phone(site, bare, runs, names=("game", "bare page")):
    """The first board as on a phone: medians of `runs` loads of each page, alternating; `names`
    head the two pages' columns."""
    driver = chromium()
    urls = {"game": serve(site, GzipHandler), "bare": serve(bare, GzipHandler)}
    times = {"first": {"game": [], "bare": []}, "kept": {"game": [], "bare": []}}
    cdp = driver.execute_cdp_cmd
    try:
        cdp("Network.enable", {})
        cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        for run in range(runs + 1):
            for name, url in urls.items():
                # A first visit: nothing of the page's kept, no service worker.
                cdp("Emulation.setCPUThrottlingRate", {"rate": 1})
                cdp("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 0, "downloadThroughput": -1,
                    "uploadThroughput": -1})
                driver.get(url + "blank-%d" % run)
                cdp("Storage.clearDataForOrigin", {"origin": url.rstrip("/"),
                                                   "storageTypes": "all"})
                cdp("Emulation.setCPUThrottlingRate", {"rate": 4})
                cdp("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
                    "uploadThroughput": 0.75e6 / 8, "connectionType": "cellular4g"})
                first = board_time(driver, url + "?run=%d" % run)
                # The visit after it: the page as the service worker kept it.
                driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    if (!('serviceWorker' in navigator) ||
                        !document.querySelector('link[rel=manifest]')) { done(); return; }
                    navigator.serviceWorker.ready.then(() => done());""")
                kept = board_time(driver, url + "?again=%d" % run)
                if run >= 1:  # one round to warm the browser itself
                    times["first"][name].append(first)
                    times["kept"][name].append(kept)
    finally:
        driver.quit()
    print("| as on a phone, median of %d (ms) | %s | %s | ratio |" % ((runs,) + tuple(names)))
    print("|---|---|---|---|")
    for visit, words in (("first", "first visit, nothing kept"),
                         ("kept", "the visit after, the service worker's copy")):
        game = statistics.median(times[visit]["game"])
        base = statistics.median(times[visit]["bare"])
        print("| %s | %.0f | %.0f | %.2f |" % (words, game, base, game / base))
    return times


def main():
    site, bare, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    phone_runs = int(sys.argv[4]) if len(sys.argv) > 4 else 9
    driver = chromium()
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
        # A drag on the largest screen, where the page draws the most pixels.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 3840, "height": 2160, "deviceScaleFactor": 1, "mobile": False})
        driver.get(urls["game"])
        while not driver.execute_script("return performance.getEntriesByName('pylons-board').length"):
            pass
        moves = driver.execute_script("""
            const board = document.getElementById('board');
            const ring = document.getElementById('picRing1').getBoundingClientRect();
            const box = board.getBoundingClientRect();
            const at = (type, x, y, buttons) => board.dispatchEvent(new PointerEvent(type,
                {clientX: x, clientY: y, buttons, button: 0, pointerId: 1, bubbles: true,
                 isPrimary: true, pointerType: 'mouse'}));
            at('pointerdown', ring.left + 5, ring.top + 5, 1);
            const spent = [];
            const began = performance.now();
            for (let i = 0; i < 5000; ++i) {
              const x = box.left + 10 + (i * 7) % (box.width - 20);
              const start = performance.now();
              at('pointermove', x, box.top + 40 + (i % 150), 1);
              void board.offsetWidth;
              spent.push(performance.now() - start);
            }
            spent.push((performance.now() - began) / 5000); // the mean, last
            at('pointerup', box.left - 50, box.top - 50, 0);
            return spent;""")
        mean = moves.pop()
        glides, idle = glide_frames_and_idle_wakes(driver, urls["game"])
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
    # The browser rounds performance.now() to 100 µs: the mean over all moves is the finer figure.
    print("| one drag-move on a 3840 x 2160 screen (event, game, drawing, layout), mean / p99 "
          "(µs) | %.0f / %.0f | | |" % (mean * 1000, moves[len(moves) * 99 // 100] * 1000))
    print("| one frame of a gliding ring at 3840 x 2160 (the game's frame, drawing, layout), "
          "%d frames, p50 / p99 (µs) | %.0f / %.0f | | |" %
          (len(glides), glides[len(glides) // 2] * 1000, glides[len(glides) * 99 // 100] * 1000))
    print("| frames and timers of an idle game in 10 s | %d and %d | | |" % tuple(idle))
    print()
    phone(site, bare, phone_runs)


if __name__ == "__main__":
    main()
