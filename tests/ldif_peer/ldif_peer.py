#!/usr/bin/env python3
"""Reads LDIF files with OpenLDAP's reader and with both of our stores and
compares what they make of each: accepted or refused, the entries (by DN,
as text and normalised) and every value byte for byte.

The cases file holds one case a line: name | file store | flat file | LDIF.
The LDIF is written with \\n \\r \\t \\\\ and \\xHH escapes; "{base}" stands
for the record of the entry o=x, the parent the file store needs, and
"{long}" for a value of 100000 bytes. The two middle fields say how each
store is expected to differ from OpenLDAP: "same", or the kinds of
difference joined by "+" (acceptance, entries, dntext, values, change),
then ":" and the rule of the store that makes it. Files named with --file
have no expectation: all three must read them, ours without a failure;
OpenLDAP's parser itself fails on some broken files, which is counted.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

BASE = "dn: o=x\\nobjectclass: organization\\no: x\\n\\n"
LONG = "x" * 100000  # a line far past any buffer a reader starts with
KINDS = ("acceptance", "entries", "dntext", "values", "change")


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x":
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            out += {"n": b"\n", "r": b"\r", "t": b"\t", "\\": b"\\"}[n]
            i += 2
            continue
        out += c.encode()
        i += 1
    return bytes(out)


def read_cases(path):
    cases = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split(" | ", 3)]
            if len(parts) != 4:
                sys.exit(f"{path}:{number}: not name | file store | flat file | LDIF")
            ldif = unescape(parts[3].replace("{base}", BASE).replace("{long}", LONG))
            cases.append((parts[0], parts[1], parts[2], ldif))
    return cases


def bytes_of(printed):
    """A field of a dump as the bytes it stands for (latin-1 text)."""
    return re.sub(r"\\x([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), printed)


def dn_key(dn):
    """DN text as the stores index it: lower case, no blanks around
    separators (enough for the DNs of the cases, which escape nothing)."""
    return re.sub(r"\s*([,=+])\s*", r"\1", dn.strip()).lower()


class Dump:
    def __init__(self, program, path):
        run = subprocess.run([program, path], capture_output=True, timeout=60)
        self.failure = None
        if run.returncode != 0 or b"ERROR: AddressSanitizer" in run.stderr \
                or b"runtime error:" in run.stderr:
            self.failure = f"{os.path.basename(program)} exit {run.returncode}: " \
                           + run.stderr.decode(errors="replace")[-2000:]
        self.accepted = False
        self.why = ""
        self.entries = []  # [dn, [(name, value)], change]
        self.refused_lines = []
        for line in run.stdout.decode("ascii").splitlines():
            word, _, rest = line.partition(" ")
            if word == "entry":
                self.entries.append([bytes_of(rest), [], None])
            elif word == "value":
                name, _, value = rest.partition(" ")
                self.entries[-1][1].append((bytes_of(name).lower(), bytes_of(value)))
            elif word == "change":
                self.entries[-1][2] = rest
            elif word == "record-refused":
                self.refused_lines.append(rest)
            elif word == "status":
                self.accepted = rest == "accepted"
                self.why = rest.partition(" ")[2]

    def summary(self):
        if self.failure:
            return "CRASH" if "Sanitizer" in self.failure or "runtime error" in self.failure \
                else "FAILED"
        text = f"{len(self.entries)} entries" if self.accepted else "refused"
        if self.refused_lines:
            text += " (bad record at line " + ",".join(self.refused_lines) + ")"
        elif not self.accepted and self.why:
            text += f" ({self.why})"
        return text


def differences(peer, ours):
    """The kinds of difference between OpenLDAP's reading and a store's."""
    kinds = set()
    if peer.accepted != ours.accepted:
        return {"acceptance"}
    if not ours.accepted:
        return set()
    by_key = {}
    for dn, values, change in peer.entries:
        by_key.setdefault(dn_key(dn), []).append((dn, sorted(values), change))
    mine = {}
    for dn, values, _ in ours.entries:
        mine.setdefault(dn_key(dn), []).append((dn, sorted(values)))
    if sorted((k, len(v)) for k, v in by_key.items()) != \
            sorted((k, len(v)) for k, v in mine.items()):
        kinds.add("entries")
    for key, records in by_key.items():
        for (dn, values, change), theirs in zip(records, mine.get(key, [])):
            if dn != theirs[0]:
                kinds.add("dntext")
            if change is not None:
                kinds.add("change")
            elif values != theirs[1]:
                kinds.add("values")
    return kinds


def verdict(kinds):
    return "same" if not kinds else "+".join(k for k in KINDS if k in kinds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--openldap", required=True)
    parser.add_argument("--file-store", required=True)
    parser.add_argument("--flat-file", required=True)
    parser.add_argument("--cases")
    parser.add_argument("--file", action="append", default=[])
    parser.add_argument("--only", help="run only the cases whose name holds this")
    parser.add_argument("--verbose", action="store_true", help="print every reader's entries")
    args = parser.parse_args()

    runs = []
    with tempfile.TemporaryDirectory(prefix="ldif-peer-") as work:
        for index, case in enumerate(read_cases(args.cases) if args.cases else []):
            if args.only and args.only not in case[0]:
                continue
            path = os.path.join(work, f"case{index}.ldif")
            with open(path, "wb") as f:
                f.write(case[3])
            runs.append((case[0], case[1], case[2], path))
        for path in args.file:
            runs.append((os.path.basename(path), None, None, os.path.abspath(path)))
        faults = 0
        peer_crashes = 0
        print("| case | OpenLDAP | file store | flat file |")
        print("|---|---|---|---|")
        for name, expect_store, expect_flat, path in runs:
            peer = Dump(args.openldap, path)
            cells = [peer.summary()]
            if peer.failure:
                # OpenLDAP's own parser fails on some broken files; ours
                # must still read them, and a case must never be one.
                print(peer.failure, file=sys.stderr)
                peer_crashes += 1
                faults += expect_store is not None
            for program, expected in ((args.file_store, expect_store),
                                      (args.flat_file, expect_flat)):
                ours = Dump(program, path)
                if ours.failure:
                    faults += 1
                    print(ours.failure, file=sys.stderr)
                    cells.append("CRASH")
                    continue
                if peer.failure:
                    cells.append(f"{ours.summary()}: no peer")
                    continue
                got = verdict(differences(peer, ours))
                cell = f"{ours.summary()}: {got}"
                if expected is not None:
                    rule = expected.partition(":")[2]
                    if got != expected.partition(":")[0]:
                        faults += 1
                        cell += f" (EXPECTED {expected})"
                    elif rule:
                        cell += f" ({rule})"
                cells.append(cell)
                if args.verbose:
                    print(f"  {name} {os.path.basename(program)}: {ours.entries}",
                          file=sys.stderr)
            if args.verbose:
                print(f"  {name} openldap: {peer.entries}", file=sys.stderr)
            print(f"| {name} | " + " | ".join(cells) + " |")
    print(f"{len(runs)} files, {faults} unexpected, OpenLDAP failed on {peer_crashes}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
