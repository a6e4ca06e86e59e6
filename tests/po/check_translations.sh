#!/usr/bin/env bash
# Keeps the translations whole, failing on the first fault of any language: the template made
# afresh from the sources must be the one in po/ (a text added or changed in the code reaches
# the translators), every text of every .po is translated and none is fuzzy, msgfmt's own
# checks pass (a plural form for each of the language's forms, one access key where the English
# has one), and every translation has the same numbered places (%1, %2...) as its English.
set -euo pipefail
root=${1:?the project folder}
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
po/update-template --only "$work/pylons.pot" 2>"$work/xgettext.log" || {
    cat "$work/xgettext.log"; exit 1; }
if ! diff -u po/pylons.pot "$work/pylons.pot" >"$work/template.diff"; then
    echo "po/pylons.pot is not made from the sources as they are now; run po/update-template:"
    cat "$work/template.diff"
    status=1
fi
# Every text reaches the translators with a word of what it is for, and with that word once.
if ! /usr/bin/python3 - po/pylons.pot <<'PY'
import sys
entries = open(sys.argv[1], encoding="utf-8").read().split("\n\n")[1:]
bad = 0
for entry in entries:
    lines = entry.splitlines()
    # The English, by its first line of words.
    english = next((l for l in lines if l.startswith(("msgid", '"')) and not l.endswith('""')),
                   "")
    notes = [l for l in lines if l.startswith("#. TRANSLATORS:")]
    if len(notes) != 1:
        print("the template's text %s has %d TRANSLATORS: comments, not one" %
              (english, len(notes)))
        bad = 1
sys.exit(bad)
PY
then
    status=1
fi
for language in $(cat po/LINGUAS); do
    po=po/$language.po
    if ! msgcmp "$po" po/pylons.pot 2>"$work/msgcmp.log"; then
        echo "$po lacks texts of the template:"; cat "$work/msgcmp.log"; status=1
    fi
    for kind in untranslated only-fuzzy; do
        if [ -n "$(msgattrib --$kind --no-obsolete "$po" | sed -n '/^msgid [^"]*"./p')" ]; then
            echo "$po has $kind texts:"; msgattrib --$kind --no-obsolete "$po"; status=1
        fi
    done
    if ! msgfmt --check --check-accelerators='&' -o /dev/null "$po" 2>"$work/msgfmt.log"; then
        echo "$po fails msgfmt's checks:"; cat "$work/msgfmt.log"; status=1
    fi
    # The numbered places: the same set in every form as in the English.
    if ! /usr/bin/python3 - "$po" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
bad = 0
for entry in text.split("\n\n"):
    def joined(key):
        found = re.search(r"^%s \"(.*)\"\n((?:\".*\"\n?)*)" % re.escape(key), entry + "\n", re.M)
        if not found:
            return None
        return found.group(1) + "".join(re.findall(r"^\"(.*)\"$", found.group(2), re.M))
    english = joined("msgid")
    if not english:
        continue
    places = sorted(set(re.findall(r"%\d", english)))
    forms = [joined("msgstr")] if joined("msgstr") is not None else []
    i = 0
    while joined("msgstr[%d]" % i) is not None:
        forms.append(joined("msgstr[%d]" % i))
        i += 1
    for form in forms:
        if sorted(set(re.findall(r"%\d", form))) != places:
            print("%s: %r has the places %s, not %s" % (sys.argv[1], form,
                  sorted(set(re.findall(r"%\d", form))), places))
            bad = 1
sys.exit(bad)
PY
    then
        status=1
    fi
done
[ $status -eq 0 ] && echo "every language whole: $(cat po/LINGUAS | tr '\n' ' ')"
exit $status
