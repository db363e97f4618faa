#!/usr/bin/env python3
"""Authoring helper for the reference tables in content/refdata (plain Python 3, no other modules).

  tools/refdata.py check                 validate every table and the language table
  tools/refdata.py missing               language keys the tables use that language.txt lacks
  tools/refdata.py add-lang FILE...      add (or replace) language rows from block files
  tools/refdata.py units [COUNT]         rewrite units.txt: K, M, B, T, then aa, ab, ...

Block files for add-lang hold one block per key; a block starts with "= " and the
English text (the key), then one line per column: the column name, a space, the text.
Blank lines and lines starting with "#" are ignored. Write a line break as the two
characters backslash and n.

  = Not much cash
  CN 现金不足
  ZH_TW 現金不足
  DE Nicht genug Geld
  ...

New keys are appended at the end of language.txt; a key that is already there has its
row replaced in place. The table layout is described in docs/content.md.
"""
import os
import re
import string
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFDATA = os.path.join(ROOT, "content", "refdata")
LANG_COLUMNS = ["Key", "CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT", "RU", "TH", "TR", "VI", "ZH_TW"]
LANG_CAPTIONS = ["English (the key)", "simplified Chinese", "German", "Spanish", "French", "Indonesian", "Italian",
                 "Japanese", "Korean", "Portuguese", "Russian", "Thai", "Turkish", "Vietnamese", "traditional Chinese"]
# Columns of the other tables whose cells are language keys.
KEY_COLUMNS = {
    "ceo": ["Name", "Desc", "BuildingName"],
    "ceoskill": ["Desc"],
    "map": ["MapName"],
    "world": ["MapName"],
    "mission": ["Desc"],
    "shop": ["Desc"],
    "upgrade": ["Name", "Desc"],
    "tipgift": ["Desc"],
    "tipguide": ["Desc"],
    "achievement": ["Desc"],
}
PLACEHOLDER = re.compile(r"\{(\d+)(?:,-?\d+)?(?::[^{}]*)?\}")


def read_table(name):
    """(captions, fields, rows) of content/refdata/<name>.txt; rows are lists of cells."""
    path = os.path.join(REFDATA, name + ".txt")
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\r") for line in f.read().split("\n") if line != ""]
    captions = lines[0].split("\t")
    fields = [c.strip() for c in lines[1].split("\t")]
    rows = [line.split("\t") for line in lines[2:] if line.strip()]
    return captions, fields, rows


def write_table(name, captions, fields, rows):
    path = os.path.join(REFDATA, name + ".txt")
    with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(captions) + "\n")
        f.write("\t".join(fields) + "\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    os.replace(path + ".tmp", path)


def placeholders(text):
    """The sorted set of argument indexes a text uses ({{ and }} are literal braces)."""
    return sorted({int(m.group(1)) for m in PLACEHOLDER.finditer(text.replace("{{", "").replace("}}", ""))})


def referenced_keys():
    """Language keys used by the tables, in table order, with where they appear."""
    keys = {}
    for table, columns in KEY_COLUMNS.items():
        _, fields, rows = read_table(table)
        for row in rows:
            for column in columns:
                cell = row[fields.index(column)].strip() if fields.index(column) < len(row) else ""
                if cell:
                    keys.setdefault(cell, "%s.%s" % (table, column))
    return keys


def language_rows():
    _, fields, rows = read_table("language")
    return fields, {row[0].strip(): row for row in rows}


def cmd_check():
    problems = []
    fields, rows = language_rows()
    if fields != LANG_COLUMNS:
        problems.append("language.txt: field line must be " + " ".join(LANG_COLUMNS))
    for key, row in rows.items():
        cells = [c.strip() for c in row] + [""] * (len(fields) - len(row))
        want = placeholders(key)
        for column, cell in zip(fields, cells):
            if not cell:
                problems.append("language: %r has no %s text" % (key, column))
            elif placeholders(cell) != want:
                problems.append("language: %r %s uses %s, the key uses %s" % (key, column, placeholders(cell), want))
    for key, where in referenced_keys().items():
        if key not in rows:
            problems.append("%s: %r is not in language.txt" % (where, key))
    for problem in problems:
        print(problem)
    print("%d problem(s), %d language rows" % (len(problems), len(rows)))
    return 1 if problems else 0


def cmd_missing():
    _, rows = language_rows()
    for key, where in referenced_keys().items():
        if key not in rows:
            print("%s\t%s" % (key, where))
    return 0


def parse_blocks(path):
    blocks = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("= "):
                current = {"Key": line[2:].strip()}
                blocks.append(current)
                continue
            column, _, text = line.partition(" ")
            if current is None or column not in LANG_COLUMNS or column == "Key":
                sys.exit("%s:%d: expected '= key' or 'COLUMN text', got %r" % (path, number, line))
            if "\t" in text:
                sys.exit("%s:%d: a tab cannot be part of a cell" % (path, number))
            current[column] = text.strip()
    return blocks


def cmd_add_lang(paths):
    captions, fields, rows = read_table("language")
    index = {row[0].strip(): i for i, row in enumerate(rows)}
    added = replaced = 0
    for path in paths:
        for block in parse_blocks(path):
            missing = [c for c in LANG_COLUMNS if not block.get(c)]
            if missing:
                sys.exit("%s: %r lacks %s" % (path, block["Key"], ", ".join(missing)))
            row = [block[c] for c in fields]
            if block["Key"] in index:
                rows[index[block["Key"]]] = row
                replaced += 1
            else:
                index[block["Key"]] = len(rows)
                rows.append(row)
                added += 1
    write_table("language", captions, fields, rows)
    print("added %d, replaced %d" % (added, replaced))
    return cmd_check()


def cmd_units(count):
    parts = ["K", "M", "B", "T"]
    letters = string.ascii_lowercase
    n = 0
    while len(parts) < count:
        parts.append(letters[n // 26] + letters[n % 26])
        n += 1
    write_table("units", ["id (row k-1 follows amounts / 1000^k)", "suffix"], ["UnitsID", "Part"],
                [[str(i), p] for i, p in enumerate(parts[:count])])
    print("units.txt: %d rows" % count)
    return 0


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    command = argv[1]
    if command == "check":
        return cmd_check()
    if command == "missing":
        return cmd_missing()
    if command == "add-lang" and len(argv) > 2:
        return cmd_add_lang(argv[2:])
    if command == "units":
        return cmd_units(int(argv[2]) if len(argv) > 2 else 108)
    print(__doc__)
    return 2


if __name__ == "__main__":
    if not os.path.exists(os.path.join(REFDATA, "language.txt")):
        os.makedirs(REFDATA, exist_ok=True)
        write_table("language", LANG_CAPTIONS, LANG_COLUMNS, [])
    sys.exit(main(sys.argv))
