#!/usr/bin/python3
"""pyflakes over the given Python files, with the checks that Debian 12's
pyflakes (2.5) and Debian 13's (3.2) both make, so that a finding on one
release is a finding on the other. Prints each finding as FILE:LINE:COL:
MESSAGE and exits 1 when there is any.

Left off, because only one of the two versions has them:
  UnusedAnnotation   "annotated but unused": 3.0 added it
  type comments      2.5 reads the names in `# type:` comments (given the
                     file's tokens, which this does not hand it); 3.0 stopped

    check-python.py FILE...
"""
import ast
import sys

import pyflakes
from pyflakes import checker, messages

ONLY_ONE_VERSION = tuple(getattr(messages, name) for name in ("UnusedAnnotation",) if hasattr(messages, name))


def findings(path):
    """Each finding in one file, as a line."""
    text = open(path, encoding="utf-8").read()
    try:
        tree = ast.parse(text, filename=path)
    except SyntaxError as e:
        return [f"{path}:{e.lineno}:{e.offset or 0}: {e.msg}"]
    found = checker.Checker(tree, filename=path, withDoctest=False).messages
    return [f"{m.filename}:{m.lineno}:{m.col + 1}: {m.message % m.message_args}"
            for m in sorted(found, key=lambda m: (m.lineno, m.col)) if not isinstance(m, ONLY_ONE_VERSION)]


def main(paths):
    lines = [line for p in paths for line in findings(p)]
    print("\n".join(lines) if lines else f"pyflakes {pyflakes.__version__}: {len(paths)} Python files, no finding")
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
