#!/usr/bin/env bash
# Measures the browser game against a bare page built the same way (emscripten, one rectangle),
# in Debian's headless chromium, and prints the tables for docs/performance.md: the page's bytes
# (plain and gzipped), the time to its first drawn board on a monitor and as on a phone (the CPU
# slowed 4 times, a slow mobile network; a first visit and the service worker's copy), and a
# drag's cost per move on a 4K screen. RUNS and PHONE_RUNS set the loads of each (21 and 9).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" emscripten chromium chromium-driver python3-selenium
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web --target all bare_web >/dev/null
exec /usr/bin/python3 bench/web_bench.py build/web/site build/web/bare "${RUNS:-21}" "${PHONE_RUNS:-9}"
