#!/usr/bin/env python3
"""Values given in the XML of readback.cpy's records, and what a GnuCOBOL
program read of the records written back from them.

  readback_values.py write XML OUT COUNT ROW... TEXT...
    the first READBACKXML document of the list XML, once a row, with the
    row's numbers (GIVEN or GIVEN=SEEN, in the document's order) and text,
    as the list OUT.
  readback_values.py check READ COUNT ROW... TEXT...
    READ, what read_readback.cbl DISPLAYed (a record's numbers on a line,
    its text between brackets on the next), holds each row's SEEN values
    (R-DATE as its year and month-day) and text; a zero seen with a minus
    is wrong, since the field holds one zero.
"""
import re
import sys
from decimal import Decimal
from html import escape

FIELD = re.compile(r"&lt;(R-[A-Z0-9-]+)&gt;[^&]*&lt;/\1&gt;")


def write(source, target, rows, texts):
    text = open(source, encoding="utf-8").read()
    template = re.search(r'<Message formatName="READBACKXML">.*?</Message>', text, re.S).group(0)
    numbers = [name for name in FIELD.findall(template) if name != "R-TEXT"]
    out = ["<zemtest>"]
    for row, given_text in zip(rows, texts):
        cells = row.split()
        if len(cells) != len(numbers):
            sys.exit(f"a row of {len(cells)} values for the {len(numbers)} numbers {numbers}")
        values = iter(cell.split("=")[0] for cell in cells)

        def put(match):
            name = match.group(1)
            value = given_text if name == "R-TEXT" else next(values)
            # Escaped twice: once for the document, once for the list.
            return f"&lt;{name}&gt;{escape(escape(value, quote=False), quote=False)}&lt;/{name}&gt;"

        out.append(FIELD.sub(put, template))
    out.append("</zemtest>")
    open(target, "w", encoding="utf-8").write("\n".join(out) + "\n")


def shown_number(text):
    # DISPLAY writes a separate trailing sign after the digits.
    if len(text) > 1 and text[-1] in "+-":
        text = text[-1] + text[:-1]
    return Decimal(text)


def check(read, rows, texts):
    lines = open(read, "rb").read().decode("cp1252").split("\n")
    if len(lines) != 2 * len(rows) + 1 or lines[-1]:
        sys.exit(f"{len(lines) // 2} records read, {len(rows)} written")
    bad = []
    for index, (row, given_text) in enumerate(zip(rows, texts)):
        want = [Decimal(cell.split("=")[-1]) for cell in row.split()]
        date = want.pop()
        want += [date // 10000, date % 10000]
        seen = [shown_number(word) for word in lines[2 * index].split()]
        if seen != want or any(value.is_signed() for value in seen if value == 0):
            bad.append(f"record {index + 1}: given {[str(v) for v in want]}, the program read {lines[2 * index]}")
        if lines[2 * index + 1] != f"[{given_text:<6}]":
            bad.append(f"record {index + 1}: given the text {given_text!r}, the program read {lines[2 * index + 1]!r}")
    if bad:
        sys.exit("\n".join(bad))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    if mode == "write":
        target, args = args[0], args[1:]
    count = int(args[0])
    rows, texts = args[1 : 1 + count], args[1 + count :]
    if len(texts) != count:
        sys.exit(f"{count} rows but {len(texts)} texts")
    if mode == "write":
        write(path, target, rows, texts)
    else:
        check(path, rows, texts)


main()
