#!/usr/bin/env python3
"""How often Morvantix names a file with the values exiftool reads from it.

For every file of a kind the template names (photo, video), exiftool's date
taken, make, camera model and lens are compared with what `morvantix-cli
--template` plans (a dry run: nothing is renamed). Only values exiftool reads
are counted; a value Morvantix gives that exiftool lacks is listed, not counted.
Texts are compared as the name's cleaning leaves them (what is not text
dropped), case ignored; a lens agrees when one name holds the other.

  tests/metadata/compare-exiftool.py [--cli PATH] [--list] [FOLDER...]

Folders default to the real files scripts/fetch-sample-files.sh fetches from
Debian's sources (Exiv2's test/data, ExifTool's t/images). Both programs run in
UTC, so that a video's UTC creation time reads the same in either.
"""
import argparse
import base64
import collections
import json
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIELDS = ("date", "make", "model", "lens")
SEPARATOR = "~~"
# The file's own name first, so that no two planned names clash.
TEMPLATE = SEPARATOR.join(
    ["{이름}", "{찍은날짜:yyyy-MM-dd HH.mm.ss}", "{제조사}", "{카메라}", "{렌즈}"])
# The kinds MediaKindOf (src/metadata/MediaReader.cpp) gives by extension.
PHOTO = set("jpg jpeg jpe tif tiff png webp heic heif hif avif xmp dng cr2 cr3 crw nef nrw "
            "arw srw sr2 orf rw2 raf pef mrw 3fr erf".split())
VIDEO = set("mp4 m4v mov 3gp mkv webm avi wmv mts m2ts".split())
# exiftool's tags for each field, the first one present wins.
EXIFTOOL_TAGS = {
    "date": ["DateTimeOriginal", "CreateDate", "DateTimeCreated", "DateCreated"],
    "make": ["Make"],
    "model": ["Model"],
    # LensID is exiftool's own naming of a lens a maker's note numbers.
    "lens": ["LensModel", "LensID", "XMP-aux:Lens"],
}


# Exiv2's fuzzing cases, crafted to break readers rather than made by a camera:
# counted apart from the real files.
CRAFTED = re.compile(r"poc|^issue_|ghsa|overread|out-of|heap|invalid|crash", re.I)


def kind_of(path):
    ext = path.suffix[1:].lower()
    return "photo" if ext in PHOTO else "video" if ext in VIDEO else None


def text_only(value):
    """What the name's one cleaning of tag text keeps: printable text, trimmed."""
    if isinstance(value, str) and value.startswith("base64:"):
        value = base64.b64decode(value[7:]).decode("utf-8", "ignore")
    value = str(value).replace("\ufffd", "")
    value = "".join(c if c.isprintable() else ("" if c not in "\t\n\r" else " ") for c in value)
    return " ".join(value.split()).lstrip(".").strip()


def exiftool_values(files, env):
    out = subprocess.run(
        ["exiftool", "-j", "-b", "-q", "-q", "-m", "-d", "%Y-%m-%d %H.%M.%S"]
        + [f"-{tag}" for tags in EXIFTOOL_TAGS.values() for tag in tags]
        + [str(f) for f in files],
        env=env, capture_output=True, text=True, errors="surrogateescape").stdout
    values = {}
    for entry in json.loads(out or "[]"):
        got = {}
        for field, tags in EXIFTOOL_TAGS.items():
            for tag in tags:
                value = entry.get(tag.split(":")[-1])
                value = text_only(value) if value is not None else ""
                if field == "date" and (not value[:4].isdigit() or value.startswith("0000")):
                    value = ""
                if field == "lens" and (value.startswith("Unknown") or value == "n/a"):
                    value = ""
                if value:
                    got[field] = value
                    break
        values[entry["SourceFile"]] = got
    return values


def morvantix_values(cli, files, env):
    out = subprocess.run(
        [cli, "--template", TEMPLATE, "--missing", "empty", "--no-pairs", "--no-dedupe", "--json"]
        + [str(f) for f in files],
        env=env, capture_output=True, text=True, errors="surrogateescape").stdout
    values = {}
    for line in out.splitlines():
        row = json.loads(line)
        name = pathlib.PurePath(row["to"]).name
        stem = name[: -len(pathlib.PurePath(row["from"]).suffix) or None]
        parts = (stem.split(SEPARATOR)[1:] + [""] * 4)[:4]
        values[row["from"]] = {
            f: text_only(p.replace("／", "/")) for f, p in zip(FIELDS, parts)}
    return values


def agree(field, theirs, ours):
    if field == "date" and len(theirs) == 10:  # a day without its time
        return ours[:10] == theirs
    theirs, ours = theirs.casefold(), ours.casefold()
    # The same lens, named with or without its maker ("Nikon AF-S ..." in
    # Exiv2's list, "AF-S ..." in exiftool's), or with the alternatives one
    # of them lists ("... or Sigma 28-70mm").
    if field == "lens" and ours:
        return ours in theirs or theirs in ours
    return theirs == ours


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=str(ROOT / "build/release/src/cli/morvantix-cli"))
    parser.add_argument("--list", action="store_true", help="list every disagreement")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    folders = args.folders
    if not folders:
        cache = subprocess.run([str(ROOT / "scripts/fetch-sample-files.sh")], check=True,
                               capture_output=True, text=True).stdout.strip()
        folders = [os.path.join(cache, "exiv2"), os.path.join(cache, "exiftool")]
    files = sorted(p for folder in folders for p in pathlib.Path(folder).iterdir()
                   if p.is_file() and kind_of(p))
    env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")

    theirs = exiftool_values(files, env)
    ours = morvantix_values(args.cli, files, env)
    counts = collections.defaultdict(lambda: [0, 0])  # (group, field) -> agreed, read
    misses, extras = [], []
    for f in files:
        group = ("crafted " if CRAFTED.search(f.name) else "") + kind_of(f)
        t, o = theirs.get(str(f), {}), ours.get(str(f), {})
        for field in FIELDS:
            if field in t:
                ok = agree(field, t[field], o.get(field, ""))
                counts[group, field][0] += ok
                counts[group, field][1] += 1
                if not ok:
                    misses.append(f"{f.name}: {field}: exiftool {t[field]!r}, "
                                  f"Morvantix {o.get(field, '')!r}")
            elif o.get(field):
                extras.append(f"{f.name}: {field}: Morvantix {o[field]!r}, exiftool none")

    def percent(agreed, read):
        return f"{agreed:4} of {read:4}  {100 * agreed / max(read, 1):5.1f}%"

    print(f"{len(files)} files; values exiftool reads that Morvantix names the same:")
    totals = collections.defaultdict(lambda: [0, 0])
    for (group, field), (agreed, read) in sorted(counts.items()):
        print(f"  {group:13} {field:5} {percent(agreed, read)}")
        for total in ("crafted" if group.startswith("crafted") else "real", "all"):
            totals[total][0] += agreed
            totals[total][1] += read
    for total in ("real", "crafted", "all"):
        print(f"  {total + ' files':19} {percent(*totals[total])}")
    if args.list:
        print("\nDisagreements:", *misses, sep="\n  ")
        print("\nRead by Morvantix alone:", *extras, sep="\n  ")
    return 0


if __name__ == "__main__":
    sys.exit(main())
