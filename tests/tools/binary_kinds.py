#!/usr/bin/env python3
"""Writes a copybook of every binary field kind and a GnuCOBOL program that
fills its records from a table of values:
  binary_kinds.py FOLDER
FOLDER gets binary_kinds.cpy and write_binary_kinds.cbl. The program
writes one record a row of ROWS to the file its argument names and
DISPLAYs, a line an item, each item's name and the value it holds.

The record: COMP, BINARY, COMP-4 and COMP-5, signed and unsigned, of 1 to
18 digits; then synchronized binaries after texts of odd lengths, a table
of binaries, binaries redefining others and COMP-1 and COMP-2."""
import sys
from pathlib import Path

USAGES = {"CP": "COMP", "BN": "BINARY", "C4": "COMP-4", "C5": "COMP-5"}
DIGITS = range(1, 19)


def width(digits):
    return 1 if digits <= 2 else 2 if digits <= 4 else 4 if digits <= 9 else 8


# Each row: a value by (usage, signed, digits). The values beyond the
# picture are those TRUNC cuts (COMP-5 keeps them as its bytes allow).
ROWS = {
    "largest": lambda u, s, n: 10**n - 1,
    "smallest": lambda u, s, n: -(10**n - 1) if s else 0,
    "zero": lambda u, s, n: 0,
    "negative-zero": lambda u, s, n: "-0",
    "unit": lambda u, s, n: -1 if s else 1,
    "beyond": lambda u, s, n: -(10**n + 7) if s else 10**n + 7,
    "bytes-end": lambda u, s, n: -(2 ** (8 * width(n) - 1)) if s else 2 ** (8 * width(n)) - 1,
}

# The other items: (name, clause, OCCURS count); texts before synchronized
# ones take odd lengths so that GnuCOBOL lays slack bytes before them.
OTHERS = [
    ("X-T1", "PIC X", 0),
    ("X-SYNC-S4", "PIC S9(4) COMP SYNC", 0),
    ("X-T3", "PIC X(3)", 0),
    ("X-SYNC-U9", "PIC 9(9) BINARY SYNC", 0),
    ("X-T5", "PIC X(5)", 0),
    ("X-SYNC-S18", "PIC S9(18) COMP-5 SYNC", 0),
    ("X-T7", "PIC X(7)", 0),
    ("X-SYNC-U18", "PIC 9(18) COMP-4 SYNCHRONIZED", 0),
    ("X-ROW", "PIC S9(5) COMP", 3),
    ("X-ROW5", "PIC 9(3) COMP-5", 4),
    ("X-BASE", "PIC S9(9) COMP", 0),
    ("X-OVER", "REDEFINES X-BASE PIC 9(9) COMP", 0),
    ("X-BASE5", "PIC 9(4) COMP-5", 0),
    ("X-OVER5", "REDEFINES X-BASE5 PIC S9(4) COMP-5", 0),
    ("X-FLOAT", "COMP-1", 0),
    ("X-DOUBLE", "COMP-2", 0),
]

# The values of the other items a row: texts get a letter, tables their
# rows, a redefinition nothing of its own (it shows its item's bytes).
OTHER_VALUES = {
    "largest": {"S4": "9999", "U9": "999999999", "S18": "999999999999999999",
                "U18": "999999999999999999", "ROW": "99999", "ROW5": "999",
                "BASE": "999999999", "BASE5": "9999", "FLOAT": "16777216", "DOUBLE": "9007199254740992"},
    "smallest": {"S4": "-9999", "U9": "0", "S18": "-999999999999999999", "U18": "0", "ROW": "-99999",
                 "ROW5": "0", "BASE": "-1", "BASE5": "65535", "FLOAT": "-0.5", "DOUBLE": "-1.25"},
    "zero": {"S4": "0", "U9": "0", "S18": "0", "U18": "0", "ROW": "0", "ROW5": "0", "BASE": "0",
             "BASE5": "0", "FLOAT": "0", "DOUBLE": "0"},
    "negative-zero": {"S4": "-0", "U9": "-0", "S18": "-0", "U18": "-0", "ROW": "-0", "ROW5": "-0",
                      "BASE": "-0", "BASE5": "-0", "FLOAT": "1024", "DOUBLE": "-1024"},
    "unit": {"S4": "-1", "U9": "1", "S18": "-1", "U18": "1", "ROW": "-1", "ROW5": "1", "BASE": "-2",
             "BASE5": "32768", "FLOAT": "0.25", "DOUBLE": "0.125"},
    "beyond": {"S4": "-10007", "U9": "1000000007", "S18": "-9223372036854775808",
               "U18": "1000000000000000007", "ROW": "-100007", "ROW5": "65535", "BASE": "-1000000007",
               "BASE5": "65535", "FLOAT": "-3", "DOUBLE": "3"},
    "bytes-end": {"S4": "-32768", "U9": "4294967295", "S18": "9223372036854775807",
                  "U18": "18446744073709551615", "ROW": "2147483647", "ROW5": "65535",
                  "BASE": "-2147483648", "BASE5": "65535", "FLOAT": "-16777216", "DOUBLE": "1"},
}


def binaries():
    for code, usage in USAGES.items():
        for signed in (True, False):
            for n in DIGITS:
                name = f"B-{code}-{'S' if signed else 'U'}{n}"
                yield name, code, signed, n, f"PIC {'S' if signed else ''}9({n}) {usage}"


def copybook():
    lines = ["      * Every binary field kind, then synchronized, repeated,",
             "      * redefined and floating ones.", "       01 KINDS."]
    for name, _, _, _, clause in binaries():
        lines.append(f"          05 {name:<10} {clause}.")
    for name, clause, count in OTHERS:
        lines.append(f"          05 {name:<10} {clause}{f' OCCURS {count}' if count else ''}.")
    return "\n".join(lines) + "\n"


def displayed():
    """The items the program shows, with their subscripts: those the XML
    holds (a redefinition's bytes are its item's)."""
    for name, *_ in binaries():
        yield name
    for name, clause, count in OTHERS:
        if "REDEFINES" in clause:
            continue
        if count:
            yield from (f"{name}({i})" for i in range(1, count + 1))
        else:
            yield name


def row_moves(row):
    moves = []
    for name, code, signed, n, _ in binaries():
        moves += [f"MOVE {ROWS[row](code, signed, n)} TO WIDE", f"MOVE WIDE TO {name}"]
    values = OTHER_VALUES[row]
    for name, clause, count in OTHERS:
        if "REDEFINES" in clause:
            continue
        if name.startswith("X-T"):
            moves.append(f'MOVE ALL "{row[0].upper()}" TO {name}')
            continue
        key = name.split("-", 2)[-1]
        value = values[key]
        if key in ("FLOAT", "DOUBLE"):
            moves.append(f"COMPUTE {name} = {value}")
            continue
        targets = [f"{name}({i})" for i in range(1, count + 1)] if count else [name]
        for target in targets:
            moves += [f"MOVE {value} TO WIDE", f"MOVE WIDE TO {target}"]
    return moves


def program():
    out = [
        "      * Writes the records of binary_kinds.cpy a row of values",
        "      * each and DISPLAYs every item as the record holds it.",
        "       IDENTIFICATION DIVISION.",
        "       PROGRAM-ID. WRITEKND.",
        "       ENVIRONMENT DIVISION.",
        "       INPUT-OUTPUT SECTION.",
        "       FILE-CONTROL.",
        "           SELECT KIND-FILE ASSIGN TO OUT-NAME",
        "               ORGANIZATION SEQUENTIAL.",
        "       DATA DIVISION.",
        "       FILE SECTION.",
        "       FD KIND-FILE.",
        '           COPY "binary_kinds.cpy".',
        "       WORKING-STORAGE SECTION.",
        "       01 OUT-NAME PIC X(1024).",
        "       01 WIDE PIC S9(20).",
        "       PROCEDURE DIVISION.",
        "           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.",
        "           OPEN OUTPUT KIND-FILE.",
    ]
    for row in ROWS:
        out += ["           MOVE ALL \".\" TO KINDS."]
        out += [f"           {move}" for move in row_moves(row)]
        out += ["           PERFORM SHOW-AND-WRITE."]
    out += ["           CLOSE KIND-FILE.", "           STOP RUN.", "       SHOW-AND-WRITE."]
    out += [f'           DISPLAY "{item} " {item}.' for item in displayed()]
    out += ["           WRITE KINDS."]
    return "\n".join(out) + "\n"


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "binary_kinds.cpy").write_text(copybook())
    (folder / "write_binary_kinds.cbl").write_text(program())


if __name__ == "__main__":
    main()
