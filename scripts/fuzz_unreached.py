#!/usr/bin/python3
"""What a fuzz corpus does not reach in the rules, from `llvm-cov show
-show-branches=count`: every line never run, and every branch that went only
one way. Those that fuzz/unreachable.txt lists (by file and a piece of the
line's code, with the reason) are said apart, as what no input can reach.

    fuzz_unreached.py [--check] COVERAGE_TXT UNREACHABLE_TXT SOURCE_PREFIX

With --check, exits 1 when anything reachable is not reached: the seed corpus
is held to reach every rule that an input can.
"""
import re
import sys

LINE = re.compile(r"^\s*(\d+)\|\s*([0-9.]+[kMG]?|)\|(.*)$")
BRANCH = re.compile(r"Branch \((\d+):(\d+)\): \[True: ([0-9.]+[kMG]?), False: ([0-9.]+[kMG]?)\]")


def known(path):
    """(file, piece of code, reason) for each listed line or branch."""
    entries = []
    for raw in open(path):
        raw = raw.strip()
        if raw and not raw.startswith("#"):
            file, piece, reason = (part.strip() for part in raw.split("|", 2))
            entries.append((file, piece, reason))
    return entries


def main(coverage, unreachable, prefix, check=False):
    listed = known(unreachable)
    file, code = None, {}
    missed = []  # (file, line, what, code)
    for text in open(coverage):
        text = text.rstrip("\n")
        if text.startswith(prefix) and text.endswith(":"):
            file, code = text[len(prefix):-1], {}
            continue
        m = LINE.match(text)
        if m and file:
            number, count, source = int(m.group(1)), m.group(2), m.group(3)
            code[number] = source.strip()
            if count == "0" and source.strip() not in ("{", "}", "};"):
                missed.append((file, number, "line never run", source.strip()))
            continue
        m = BRANCH.search(text)
        if m and file:
            number, column, true, false = int(m.group(1)), m.group(2), m.group(3), m.group(4)
            if (true == "0") != (false == "0"):
                way = "never true" if true == "0" else "never false"
                missed.append((file, number, f"branch at column {column} {way}", code.get(number, "")))
    reachable, explained = [], []
    for entry in missed:
        reason = next((r for f, piece, r in listed if f == entry[0] and piece in entry[3]), None)
        (explained if reason else reachable).append((entry, reason))
    print(f"Not reached, and reachable: {len(reachable)}")
    for (f, n, what, source), _ in reachable:
        print(f"  {f}:{n}: {what}: {source}")
    print(f"Not reached, and unreachable (fuzz/unreachable.txt): {len(explained)}")
    for (f, n, what, source), reason in explained:
        print(f"  {f}:{n}: {what}: {source}\n      {reason}")
    if check and reachable:
        print("The seed corpus (fuzz/corpus/) no longer reaches the rules above: add an input that does,"
              " or list what no input can reach, with the reason, in fuzz/unreachable.txt")
        return 1
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    if len(args) != 3:
        raise SystemExit(__doc__)
    sys.exit(main(*args, check=check))
