#!/usr/bin/env python3
"""Makes a zip file that is the same, byte for byte, whoever makes it, wherever and whenever.

    make_zip.py OUTPUT.zip FOLDER [FILE...] [--prefix NAME/]

Puts the named files of FOLDER (every file under it when none is named) into OUTPUT, in the
order of their names. Nothing of the machine goes in: every entry is dated SOURCE_DATE_EPOCH
(in UTC; the newest file's time when it is not set), has the mode 644, or 755 where the file may
be run, and carries no owner, no extra field and no comment. A plain zip tool puts in each
file's own time, in the local time zone, and the user's numbers.
"""

import argparse
import os
import sys
import time
import zipfile

ZIP_EARLIEST = 315532800  # 1980-01-01 00:00 UTC, the first time a zip entry can hold


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("output")
    parser.add_argument("folder")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--prefix", default="", help="a folder to put every entry in")
    args = parser.parse_args()

    names = args.files
    if not names:
        for root, _, files in os.walk(args.folder):
            for name in files:
                names.append(os.path.relpath(os.path.join(root, name), args.folder))
    names = sorted(name.replace(os.sep, "/") for name in names)
    paths = [os.path.join(args.folder, name) for name in names]

    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    stamp = int(epoch) if epoch else max(int(os.stat(path).st_mtime) for path in paths)
    date_time = time.gmtime(max(stamp, ZIP_EARLIEST))[:6]

    partial = args.output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, path in zip(names, paths):
            entry = zipfile.ZipInfo(args.prefix + name, date_time)
            entry.create_system = 3  # the mode below is a Unix one
            runnable = os.stat(path).st_mode & 0o111
            entry.external_attr = (0o100755 if runnable else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(partial, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
