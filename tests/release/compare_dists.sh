#!/usr/bin/env bash
# Compares two release folders byte for byte:
#   compare_dists.sh FIRST SECOND [REPORT]
# Both must hold the same files with the same bytes. Every file that differs is named, and
# diffoscope says where and how it differs, inside the archives and programs too; its whole
# report is also kept in REPORT when given. Exits 0 only when the two are the same.
set -euo pipefail
first=$1
second=$2
report=${3:-/dev/null}
: > "$report"
names() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
status=0
only=$(LC_ALL=C comm -3 <(names "$first") <(names "$second"))
if [ -n "$only" ]; then
    echo "Files in one release only (first column: $first, second: $second):"
    echo "$only"
    status=1
fi
account=$(mktemp)
trap 'rm -f "$account"' EXIT
while IFS= read -r name; do
    if ! cmp -s "$first/$name" "$second/$name"; then
        echo "=== $name differs"
        # diffoscope exits 1 when it finds a difference, as here; more is its own failure.
        code=0
        diffoscope --no-progress --text-color never --text "$account" \
            --max-text-report-size 4000000 "$first/$name" "$second/$name" || code=$?
        [ "$code" -le 1 ] || echo "(diffoscope failed with $code on $name)"
        cat "$account" >> "$report"
        # The first of it here; a program's bytes can run to thousands of lines.
        head -n 300 "$account"
        lines=$(wc -l < "$account")
        [ "$lines" -le 300 ] || echo "[... $((lines - 300)) more lines of diffoscope's account]"
        status=1
    fi
done < <(LC_ALL=C comm -12 <(names "$first") <(names "$second"))
if [ "$status" -eq 0 ]; then
    echo "The two releases are the same: $(names "$first" | wc -l) files, byte for byte"
fi
exit "$status"
