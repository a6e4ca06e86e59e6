#!/usr/bin/python3
"""Checks what a browser or a phone reads when the page is installed as an app: the manifest
(its fields, and every icon it names at the size and type it says), the maskable icons (filled to
their edges, the tower inside the middle circle that every launcher's shape keeps), the icon for
the home screens of iPhones and iPads, the theme colour, and that the service worker keeps every
file the page needs offline, and that all of it stays within 150 KB gzipped. Prints each fault;
exits 1 if there is one.

  check_install.py build/web/site"""

import gzip
import html.parser
import json
import os
import re
import sys

from PIL import Image


class Head(html.parser.HTMLParser):
    """The page's <link> and <meta> elements."""

    def __init__(self):
        super().__init__()
        self.links = {}
        self.metas = {}

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "link":
            self.links[attrs.get("rel")] = attrs.get("href")
        elif tag == "meta" and "name" in attrs:
            self.metas[attrs["name"]] = attrs.get("content")


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def main():
    site = sys.argv[1]
    faults = []

    def check(ok, fault):
        if not ok:
            faults.append(fault)

    with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    for field in ("name", "short_name", "start_url", "scope", "display", "background_color",
                  "theme_color", "icons"):
        check(field in manifest, "the manifest has no %s" % field)
    check(len(manifest.get("short_name", "")) <= 12, "the short name is longer than a launcher "
          "shows")
    check(manifest.get("display") in ("standalone", "fullscreen", "minimal-ui"),
          "the app would open as a browser tab: display is %r" % manifest.get("display"))
    for field in ("background_color", "theme_color"):
        check(re.fullmatch(r"#[0-9a-f]{6}", manifest.get(field, "")) is not None,
              "%s is %r" % (field, manifest.get(field)))
    check(manifest.get("start_url", "").startswith(manifest.get("scope", "-")),
          "the start is outside the app's scope")

    sizes = {"any": set(), "maskable": set()}
    for icon in manifest.get("icons", []):
        path = os.path.join(site, icon["src"])
        if not os.path.exists(path):
            faults.append("the manifest names %s, which the page does not have" % icon["src"])
            continue
        image = Image.open(path)
        check(image.format == "PNG" and icon.get("type") == "image/png",
              "%s is %s, said to be %s" % (icon["src"], image.format, icon.get("type")))
        said = tuple(int(n) for n in icon.get("sizes", "0x0").split("x"))
        check(image.size == said, "%s is %dx%d, said to be %s" % (icon["src"], *image.size,
                                                                 icon.get("sizes")))
        purpose = icon.get("purpose", "any")
        check(purpose in sizes, "%s's purpose is %r" % (icon["src"], purpose))
        sizes.setdefault(purpose, set()).add(image.size[0])
        if purpose == "maskable":
            faults.extend(maskable_faults(icon["src"], image.convert("RGBA"),
                                          colour(manifest["background_color"])))
    for purpose in ("any", "maskable"):
        for size in (192, 512):
            check(size in sizes[purpose], "no %s icon of %d pixels" % (purpose, size))

    head = Head()
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        head.feed(f.read())
    check(head.links.get("manifest") == "manifest.webmanifest", "the page names no manifest")
    check(head.metas.get("theme-color") == manifest.get("theme_color"),
          "the page's theme colour %r is not the manifest's %r" % (
              head.metas.get("theme-color"), manifest.get("theme_color")))
    check("viewport-fit=cover" in head.metas.get("viewport", ""),
          "the page keeps out of the notch's corners: %r" % head.metas.get("viewport"))
    touch = head.links.get("apple-touch-icon")
    if not touch or not os.path.exists(os.path.join(site, touch)):
        faults.append("no icon for the home screens of iPhones and iPads: %r" % touch)
    else:
        image = Image.open(os.path.join(site, touch)).convert("RGBA")
        check(image.size == (180, 180), "%s is %dx%d, not 180x180" % (touch, *image.size))
        check(image.getextrema()[3][0] == 255,
              "%s is not opaque (the home screen would show black behind it)" % touch)

    # Offline, the service worker must hold every file the page and the app need.
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        kept = set(re.findall(r"'([^']+)'", f.read().split("const FILES")[1].split("];")[0]))
    wanted = {"index.html", "page.js", "pylons.js", "pylons.wasm", "pylons.css",
              "manifest.webmanifest"}
    wanted |= {icon["src"] for icon in manifest.get("icons", [])}
    wanted |= {href for href in head.links.values() if href and not href.startswith("http")}
    for name in sorted(wanted - kept):
        faults.append("the service worker does not keep %s" % name)
    for name in sorted(kept - {"./"}):
        check(os.path.exists(os.path.join(site, name)), "the service worker keeps %s, which "
              "the page does not have" % name)

    # What a phone fetches, gzipped as every web host serves it.
    weight = sum(len(gzip.compress(open(os.path.join(site, name), "rb").read(), 9))
                 for name in kept - {"./"} if os.path.exists(os.path.join(site, name)))
    check(weight <= 150 * 1024, "the page weighs %.1f KB gzipped, more than 150" %
          (weight / 1024))

    for fault in faults:
        print("FAULT:", fault)
    if not faults:
        print("the manifest, its %d icons and the app's icons are in order; the page weighs "
              "%.1f KB gzipped" % (len(manifest["icons"]), weight / 1024))
    return 1 if faults else 0


def maskable_faults(name, image, background):
    """A launcher shows a maskable icon through a shape of its own, at the least the circle of
    the middle 80 %: the icon must fill its square, and everything but its background must lie
    inside that circle."""
    faults = []
    if image.getextrema()[3][0] != 255:
        faults.append("%s is not filled to its edges" % name)
    width, height = image.size
    radius = 0.4 * width
    pixels = image.load()
    outside = 0
    for y in range(height):
        for x in range(width):
            if (x + 0.5 - width / 2) ** 2 + (y + 0.5 - height / 2) ** 2 <= radius ** 2:
                continue
            if pixels[x, y][:3] != background:
                outside += 1
    if outside:
        faults.append("%s draws %d pixels outside the circle every launcher keeps" %
                      (name, outside))
    return faults


if __name__ == "__main__":
    sys.exit(main())
