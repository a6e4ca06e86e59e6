#!/usr/bin/env bash
# The release's own tools, on small files made here:
# - make_zip.py makes the same bytes from the same files, whatever their times and modes, the
#   time zone and the order the files are named in; another date gives another zip, and a date
#   before 1980 the zip's first time;
# - site_version.cmake names the page's service worker cache after what the files hold: a byte
#   changed in any kept file is a new name (returning players take the new page up), the same
#   files the same name;
# - compare_dists.sh passes two equal releases, and fails two that differ, naming each file
#   that differs or is missing, with diffoscope's account of the difference.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
make_zip=$here/../../cmake/make_zip.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

mkdir -p "$work/a/site/sub" "$work/b/site/sub"
for folder in a b; do
    printf 'game\n' > "$work/$folder/site/Game.exe"
    printf 'about\n' > "$work/$folder/site/about.txt"
    printf 'nested\n' > "$work/$folder/site/sub/page.js"
done
chmod 755 "$work/a/site/Game.exe"
chmod 700 "$work/b/site/Game.exe"
chmod 600 "$work/b/site/about.txt"
touch -d '2001-02-03 04:05:06' "$work/a/site/about.txt"
touch -d '2031-12-31 23:59:59' "$work/b/site/about.txt"
export SOURCE_DATE_EPOCH=1700000000
TZ=UTC python3 "$make_zip" "$work/a/named.zip" "$work/a/site" about.txt Game.exe sub/page.js
TZ=XYZ-12:45 python3 "$make_zip" "$work/b/named.zip" "$work/b/site" sub/page.js Game.exe about.txt
cmp "$work/a/named.zip" "$work/b/named.zip" || fail "the same files made two zips"
TZ=UTC python3 "$make_zip" "$work/a/all.zip" "$work/a/site" --prefix top/
TZ=XYZ-12:45 python3 "$make_zip" "$work/b/all.zip" "$work/b/site" --prefix top/
cmp "$work/a/all.zip" "$work/b/all.zip" || fail "the same folder made two zips"
python3 - "$work/a/all.zip" <<'EOF' || fail "the zip's entries are not as made"
import sys, zipfile
entries = zipfile.ZipFile(sys.argv[1]).infolist()
assert [e.filename for e in entries] == ["top/Game.exe", "top/about.txt", "top/sub/page.js"], entries
assert all(e.date_time == (2023, 11, 14, 22, 13, 20) for e in entries), entries
assert [e.external_attr >> 16 for e in entries] == [0o100755, 0o100644, 0o100644], entries
assert all(e.extra == b"" for e in entries), entries
EOF
SOURCE_DATE_EPOCH=1700000002 python3 "$make_zip" "$work/b/later.zip" "$work/b/site" --prefix top/
! cmp -s "$work/a/all.zip" "$work/b/later.zip" || fail "another date made the same zip"
# A commit dated before 1980, the first time a zip can hold: its entries take that first time.
for early in 0 1 315532799; do
    SOURCE_DATE_EPOCH=$early python3 "$make_zip" "$work/early.zip" "$work/a/site" ||
        fail "a date of $early made no zip"
    python3 - "$work/early.zip" <<'EOF' || fail "a date of $early gave the zip other times"
import sys, zipfile
entries = zipfile.ZipFile(sys.argv[1]).infolist()
assert len(entries) == 3 and all(e.date_time == (1980, 1, 1, 0, 0, 0) for e in entries), entries
EOF
done

# The service worker's cache, named anew when a kept file changes, and only then.
site_version=$here/../../cmake/site_version.cmake
mkdir -p "$work/page"
printf 'const CACHE = "pylons-@PYLONS_SITE_VERSION@";\n' > "$work/page/sw.template"
printf '<html>one</html>\n' > "$work/page/index.html"
printf 'wasm' > "$work/page/pylons.wasm"
cache_name() {
    cmake -DTEMPLATE="$work/page/sw.template" -DSITE="$work/page" \
          "-DFILES=index.html|pylons.wasm" -DOUTPUT="$work/page/sw.js" -P "$site_version"
    sed -n 's/.*"pylons-\([0-9a-f]*\)".*/\1/p' "$work/page/sw.js"
}
first=$(cache_name)
[ ${#first} -eq 16 ] || fail "the cache's name is '$first'"
[ "$(cache_name)" = "$first" ] || fail "the same files gave the cache another name"
printf 'wasn' > "$work/page/pylons.wasm"
changed=$(cache_name)
[ "$changed" != "$first" ] || fail "a changed pylons.wasm kept the cache's name $first"
printf '<html>two</html>\n' > "$work/page/index.html"
[ "$(cache_name)" != "$changed" ] || fail "a changed index.html kept the cache's name"

# Two releases alike, then unlike: a zip dated otherwise, and a file in one of them only.
mkdir -p "$work/one" "$work/two"
for folder in one two; do
    cp "$work/a/all.zip" "$work/$folder/game.zip"
    printf 'same\n' > "$work/$folder/same.txt"
done
"$here/compare_dists.sh" "$work/one" "$work/two" > "$work/alike.txt" ||
    { cat "$work/alike.txt"; fail "two equal releases were called different"; }
cp "$work/b/later.zip" "$work/two/game.zip"
printf 'extra\n' > "$work/two/extra.txt"
status=0
"$here/compare_dists.sh" "$work/one" "$work/two" "$work/report.txt" > "$work/unlike.txt" 2>&1 ||
    status=$?
cat "$work/unlike.txt"
[ "$status" -eq 1 ] || fail "two different releases passed (exit $status)"
grep -q '^=== game.zip differs$' "$work/unlike.txt" || fail "the differing zip is not named"
grep -q 'extra.txt' "$work/unlike.txt" || fail "the file in one release only is not named"
! grep -q 'same.txt' "$work/unlike.txt" || fail "an equal file is named as differing"
# diffoscope looks inside the zip: the entries' times are what differs.
grep -q '^│ - .*22:13:20' "$work/report.txt" && grep -q '^│ + .*22:13:22' "$work/report.txt" ||
    fail "diffoscope's report does not show the zip's dates"
echo "the release tools pass"
