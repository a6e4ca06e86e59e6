#!/usr/bin/env bash
# Makes the release twice from the same commit, the second time as unlike the first as another
# machine may be, and compares the two dist/ folders byte for byte:
#
#              first                    second
#   folder     WORK/first/pylons        WORK/second/elsewhere/pylons-rebuilt
#   user       root                     nobody
#   time       now                      398 days on (faketime)
#   time zone  UTC                      +12:45
#   language   C.UTF-8                  Dutch (nl_NL.UTF-8, which sorts without regard to case)
#   umask      022                      077
#   host name  this machine's           another (in a namespace of its own)
#
# Any difference fails the check, naming every file that differs with diffoscope's account of
# it (kept in OUT/diffoscope.txt, with both releases in OUT/first and OUT/second). Then the
# release is checked as a player and Debian would: SHA256SUMS, and lintian on the .deb.
#   build_twice.sh OUT
# The commit is HEAD, with the checkout's changes to tracked files when there are any. Run as
# root, with the release's packages installed (the second build cannot install them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$1
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

commit=$(git -C "$repo" stash create)
if [ -n "$commit" ]; then
    echo "Releasing HEAD with the checkout's changes to tracked files"
else
    commit=$(git -C "$repo" rev-parse HEAD)
fi
untracked=$(git -C "$repo" ls-files --others --exclude-standard)
[ -z "$untracked" ] || printf 'Not in the release (untracked):\n%s\n' "$untracked"

work=$(mktemp -d "${TMPDIR:-/tmp}/pylons-twice.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
chmod 755 "$work"
checkout() {
    git clone --quiet --shared --no-checkout "$repo" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
}

# The Dutch locale, compiled into the check's own folder: nothing of the system's changes.
mkdir -p "$work/locale"
localedef -i nl_NL -f UTF-8 "$work/locale/nl_NL.UTF-8"

first=$work/first/pylons
second=$work/second/elsewhere/pylons-rebuilt
checkout "$first"
checkout "$second"
mkdir -p "$work/first/home" "$work/second/home"
chown -R nobody:nogroup "$work/second"

echo "=== first build: $first, as root, now, in UTC"
start=$SECONDS
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/first/home" TZ=UTC LANG=C.UTF-8 \
    LC_ALL=C.UTF-8 bash -c 'umask 022 && cd "$1" && scripts/release' first "$first"
echo "(the first build took $((SECONDS - start)) s)"

echo "=== second build: $second, as nobody, 398 days on, at +12:45, in Dutch, umask 077"
start=$SECONDS
unshare --uts -- bash -c 'hostname pylons-rebuilt && exec "$@"' hostname \
    runuser -u nobody -- env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/second/home" \
    TZ=XYZ-12:45 LOCPATH="$work/locale" LANG=nl_NL.UTF-8 LANGUAGE=nl \
    FAKETIME_DONT_FAKE_MONOTONIC=1 \
    faketime -f +398d bash -c 'umask 077 && cd "$1" && scripts/release' second "$second"
echo "(the second build took $((SECONDS - start)) s)"

cp -r "$first/dist" "$out/first"
cp -r "$second/dist" "$out/second"
if ! "$here/compare_dists.sh" "$out/first" "$out/second" "$out/diffoscope.txt"; then
    echo "The release is not the same when made again: see the differences above" \
         "(and $out/diffoscope.txt)"
    exit 1
fi
# What a player checks after a download.
(cd "$out/second" && sha256sum --check --quiet SHA256SUMS)
# The package published is one lintian has nothing to say about, as the release build's.
lintian --fail-on error,warning --display-info --pedantic --display-experimental \
    "$out"/first/*.deb > "$out/lintian.txt" 2>&1 || { cat "$out/lintian.txt"; exit 1; }
! grep -E '^[EWIPX]: ' "$out/lintian.txt" || { echo "lintian has something to say"; exit 1; }
echo "Every file of the release is the same when made again; SHA256SUMS checks"
