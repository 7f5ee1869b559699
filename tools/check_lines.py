#!/usr/bin/env python3
"""Checks the shape of the two line tables in assets/text.

Usage: tools/check_lines.py [TEXT_DIR]   (default: assets/text next to this script)

Prints every problem found and a short summary; exits 1 when anything is wrong.
"""
import os
import sys

ENTRY_COUNT = 1343
EMPTY = (
    {204, 369, 387, 400, 402, 406, 446, 540, 689, 719, 730, 778, 780, 794, 824, 825, 828, 844}
    | {886, 887, 909, 910, 953, 954, 997, 998, 1059}
    | set(range(1073, 1080))
    | {1089, 1090}
    | set(range(1101, 1105))
    | {1115, 1116, 1137, 1138, 1150, 1158, 1159, 1161, 1169, 1189, 1198, 1203, 1208, 1212}
    | {1216, 1219, 1231, 1236, 1264, 1265, 1272, 1277, 1286, 1287, 1288, 1294, 1299, 1302}
    | {1319, 1320, 1322, 1326}
)
MAX_BREAKS = 3
# (whole entry, one row) limits in UTF-16 units
LIMITS = {"en": (126, 126), "ru": (118, 110)}
MARK = "~ "
# Punctuation beyond ASCII that the script may use: dashes, apostrophe, minus, guillemets.
EXTRA = set("\u2014\u2013\u2019\u2212\u00ab\u00bb")


def utf16_len(text):
    return sum(2 if ord(c) > 0xFFFF else 1 for c in text)


def allowed(c):
    o = ord(c)
    if 0x20 <= o <= 0x7E or c == "\n" or c in EXTRA:
        return True
    if 0x0400 <= o <= 0x045F:  # Cyrillic
        return True
    if 0x00C0 <= o <= 0x00FF and c not in "\u00d7\u00f7":  # accented Latin letters
        return True
    return False


def unescape(raw, where, errors):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == "\\":
            nxt = raw[i + 1] if i + 1 < len(raw) else ""
            if nxt == "n":
                out.append("\n")
            elif nxt == "\\":
                out.append("\\")
            else:
                errors.append(f"{where}: stray backslash (only \\n and \\\\ are escapes)")
                out.append("\\")
                i += 1
                continue
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def load(path, lang, errors):
    name = os.path.basename(path)
    try:
        data = open(path, "rb").read()
    except OSError as e:
        errors.append(f"{name}: cannot read: {e}")
        return None
    if data.startswith(b"\xef\xbb\xbf"):
        errors.append(f"{name}: starts with a byte order mark")
        data = data[3:]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        errors.append(f"{name}: not UTF-8: {e}")
        return None
    if "\r" in text:
        errors.append(f"{name}: holds carriage returns")
    if not text.endswith("\n"):
        errors.append(f"{name}: does not end with a newline")
    else:
        text = text[:-1]
    raw = text.split("\n")
    if len(raw) != ENTRY_COUNT:
        errors.append(f"{name}: {len(raw)} entries, expected {ENTRY_COUNT}")
    entries = []
    whole_max, row_max = LIMITS[lang]
    for k, line in enumerate(raw):
        where = f"{name}:{k}"
        if "\t" in line:
            errors.append(f"{where}: tab character")
        entry = unescape(line, where, errors)
        entries.append(entry)
        if any(ord(c) > 0xFFFF for c in entry):
            errors.append(f"{where}: characters outside the basic multilingual plane")
        bad = sorted({c for c in entry if not allowed(c)})
        if bad:
            errors.append(f"{where}: characters not allowed: {' '.join(f'U+{ord(c):04X}' for c in bad)}")
        if entry[:1].isspace():
            errors.append(f"{where}: begins with a blank")
        if (k in EMPTY) != (entry == ""):
            errors.append(f"{where}: " + ("should be empty" if k in EMPTY else "is empty"))
        rows = entry.split("\n")
        if len(rows) - 1 > MAX_BREAKS:
            errors.append(f"{where}: {len(rows) - 1} line breaks (at most {MAX_BREAKS})")
        if utf16_len(entry) > whole_max:
            errors.append(f"{where}: {utf16_len(entry)} units long (at most {whole_max})")
        for r, row in enumerate(rows):
            if utf16_len(row) > row_max:
                errors.append(f"{where}: row {r} is {utf16_len(row)} units (at most {row_max})")
            if row == "" and len(rows) > 1:
                errors.append(f"{where}: row {r} is empty")
    return entries


def summary(lang, entries):
    breaks = sum(1 for e in entries if "\n" in e)
    marks = sum(1 for e in entries if e.startswith(MARK))
    units = sum(utf16_len(e) for e in entries)
    longest = max(range(len(entries)), key=lambda k: utf16_len(entries[k]))
    over100 = sum(1 for e in entries if utf16_len(e) > 100)
    return (f"{lang}: {len(entries)} entries, {breaks} with breaks, {marks} marked '~ ', "
            f"{units} units, longest {utf16_len(entries[longest])} (entry {longest}), "
            f"{over100} over 100")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    text_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "text")
    errors = []
    tables = {}
    for lang in ("en", "ru"):
        tables[lang] = load(os.path.join(text_dir, f"lines_{lang}.txt"), lang, errors)
    en, ru = tables["en"], tables["ru"]
    if en is not None and ru is not None:
        for k in range(min(len(en), len(ru))):
            if en[k].startswith(MARK) != ru[k].startswith(MARK):
                errors.append(f"entry {k}: '~ ' mark in one table only")
        if en and ru and en[0] != ru[0]:
            errors.append("entry 0: the marker text differs between the tables")
    for e in errors:
        print(e)
    for lang in ("en", "ru"):
        if tables[lang] is not None:
            print(summary(lang, tables[lang]))
    print(f"{len(errors)} problem(s)" if errors else "ok")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
