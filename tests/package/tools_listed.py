#!/usr/bin/python3
"""Every program and Python module the tests call comes from a package that
`install-deps.sh test` installs.

A fresh Debian has only what that list brings (and what it depends on), so a
tool that a test calls but the list forgets passes on a developer's machine,
where it was installed by hand, and fails everywhere else. This reads the
tests' own files: the commands in their shell scripts, the programs their
Python names and imports, and the compilers and scripts they hand to CMake,
following the scripts under scripts/ that they call. Each one found on this
machine is traced to its package with dpkg -S, and that package must be on the
list, be pulled in by it, or be part of every Debian system.

    tools_listed.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys

SRC = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))

SHELL_KEYWORDS = {"if", "then", "else", "elif", "fi", "do", "done", "while", "until", "for", "in", "case",
                  "esac", "function", "select", "time", "!", "{", "}", "[[", "]]"}
# Words that hand the rest of the line on to another command.
PREFIXES = {"exec", "command", "env", "sudo", "timeout", "nice", "setsid", "xargs", "then", "do", "else",
            "if", "while", "until", "!", "time", "-r", "-n1", "-0"}


def read(path):
    """A file's text; of the Makefile, only the recipe of `make test`."""
    text = open(path, encoding="utf-8").read()
    if os.path.basename(path) == "Makefile":
        recipe = re.search(r"^test:.*\n((?:\t.*\n)+)", text, re.M)
        text = recipe.group(1) if recipe else ""
    return text


def files_the_tests_run():
    """tests/ and fuzz/, every file under them, make test's recipe, and the scripts they name, followed."""
    todo = []
    for top in ("tests", "fuzz"):
        for root, _, names in os.walk(os.path.join(SRC, top)):
            todo += [os.path.join(root, n) for n in names]
    todo += [os.path.join(SRC, n) for n in ("Makefile", "test.sh", ".ci/run")]
    scripts = {}
    for root, _, names in os.walk(os.path.join(SRC, "scripts")):
        for n in names:
            if n != "install-deps.sh":  # it installs the lists; it is not what they are checked against
                scripts[n] = os.path.join(root, n)
    seen = set()
    while todo:
        path = todo.pop()
        if path in seen or not os.path.isfile(path):
            continue
        seen.add(path)
        try:
            text = read(path)
        except UnicodeDecodeError:
            continue
        for name, script in scripts.items():
            if script not in seen and re.search(r"\b" + re.escape(name) + r"\b", text):
                todo.append(script)
    return sorted(p for p in seen if p.endswith((".sh", ".py", ".txt", ".cmake", "Makefile", "run")))


def shell_commands(text):
    """The words in command position of a shell script (or a Makefile's recipes)."""
    found = set()
    for line in text.splitlines():
        line = re.sub(r"'[^']*'", "''", line)             # single quotes hold no commands
        line = re.sub(r"(^|\s)#.*", "", line)              # comments
        for part in re.split(r"\$\(|`|\|\||&&|[;|(&]", line):
            words = part.split()
            while words and (words[0] in PREFIXES or re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0])
                             or re.match(r"^-?[0-9.]+[smh]?$", words[0]) or words[0].startswith("-")):
                words.pop(0)
            if words and words[0] not in SHELL_KEYWORDS and re.match(r"^[A-Za-z/][A-Za-z0-9_.+/-]*$", words[0]):
                found.add(words[0])
    return found


def python_commands_and_modules(text):
    """Programs a Python file starts (absolute paths, or the first word of an argument list) and its imports."""
    programs = set(re.findall(r"[\"'](/usr/s?bin/[A-Za-z0-9_.+-]+)[\"']", text))
    programs |= set(re.findall(r"(?:run|Popen|check_output|check_call|call)\(\s*\[\s*[\"']([A-Za-z0-9_.+-]+)[\"']", text))
    modules = set(re.findall(r"^\s*(?:from|import)\s+([A-Za-z_][A-Za-z0-9_]*)", text, re.M))
    return programs, modules


def cmake_commands(text):
    """Compilers named to CMake, programs it finds, and what its tests' COMMANDs start."""
    found = set(re.findall(r"CMAKE_C(?:XX)?_COMPILER=([A-Za-z0-9_.+/-]+)", text))
    found |= set(re.findall(r"find_program\(\s*\w+\s+([A-Za-z0-9_.+-]+)", text))
    found |= set(re.findall(r"COMMAND\s+([A-Za-z/][A-Za-z0-9_.+/-]*)", text))
    return found


def resolve_all(words):
    """Each word's program on this machine, or None (functions, variables, the tree's own files)."""
    words = sorted(words)
    plain = [w for w in words if "/" not in w]
    kinds = subprocess.run(["bash", "-c", 'for w; do printf "%s\\n" "$(type -P -- "$w")"; done', "-"] + plain,
                           capture_output=True, text=True,
                           env={"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"}).stdout.split("\n")
    found = dict(zip(plain, kinds))
    paths = {}
    for w in words:
        if w.startswith("/"):
            ok = w.startswith(("/usr/", "/bin/", "/sbin/")) and os.access(w, os.X_OK)
            paths[w] = w if ok else None
        elif "/" not in w:
            paths[w] = found.get(w) or None
    return paths


def module_files(names):
    """Each imported module's file, where it comes from the system's Python (not the tree's own)."""
    names = sorted(names)
    out = subprocess.run(["/usr/bin/python3", "-c",
                          "import importlib.util,sys\n"
                          "for n in sys.argv[1:]:\n"
                          "    try: s = importlib.util.find_spec(n)\n"
                          "    except Exception: s = None\n"
                          "    print(s.origin if s and s.origin else '')", *names],
                         capture_output=True, text=True, cwd="/").stdout.split("\n")
    return {n: (o if o.startswith("/usr/") else None) for n, o in zip(names, out)}


def owners(paths):
    """Each path's package, by dpkg -S on the path, its link target, and its /usr-merged twin."""
    tries = {}
    for path in paths:
        real = os.path.realpath(path)
        tries[path] = [p for q in (path, real) for p in (q, q[4:] if q.startswith("/usr/") else "/usr" + q)]
    every = sorted({t for ts in tries.values() for t in ts})
    out = subprocess.run(["dpkg", "-S"] + every, capture_output=True, text=True).stdout
    package_of = {}
    for line in out.splitlines():
        if line.startswith("diversion "):
            continue
        pkgs, _, path = line.partition(": ")
        package_of.setdefault(path, pkgs.split(",")[0].split(":")[0].strip())
    return {path: next((package_of[t] for t in ts if t in package_of), None) for path, ts in tries.items()}


def installed_closure(roots):
    """The packages installing ROOTS brings, following Depends and Pre-Depends of what is installed here."""
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\t${Essential}\t${Priority}\n"],
                         capture_output=True, text=True, check=True).stdout
    deps, providers, base = {}, {}, set()
    for line in out.splitlines():
        pkg, dep, prov, essential, priority = line.split("\t")
        deps[pkg] = [w for w in re.split(r"[,|]", dep) for w in [re.sub(r"[ (:].*", "", w.strip())] if w]
        for p in prov.split(","):
            p = re.sub(r"[ (].*", "", p.strip())
            if p:
                providers.setdefault(p, []).append(pkg)
        if essential == "yes" or priority == "required":
            base.add(pkg)
    have, todo = set(), list(roots) + sorted(base)
    while todo:
        pkg = todo.pop()
        for p in [pkg] + providers.get(pkg, []):
            if p not in have and p in deps:
                have.add(p)
                todo += deps[p]
    return have


def main():
    listed = subprocess.run([os.path.join(SRC, "scripts/install-deps.sh"), "--list", "test"],
                            capture_output=True, text=True, check=True).stdout.split()
    closure = installed_closure(listed)
    calls = {}  # what a file names -> the files that name it
    modules = {}
    for f in files_the_tests_run():
        text = read(f)
        rel = os.path.relpath(f, SRC)
        if f.endswith(".py"):
            programs, imported = python_commands_and_modules(text)
            for m in imported:
                modules.setdefault(m, set()).add(rel)
        elif f.endswith((".txt", ".cmake")):
            programs = cmake_commands(text)
        else:
            programs = shell_commands(text) | cmake_commands(text)
        for w in programs:
            calls.setdefault(w, set()).add(rel)
    uses = {}  # path -> the files that call it
    for w, path in resolve_all(calls).items():
        if path:
            uses.setdefault(path, set()).update(calls[w])
    for m, path in module_files(modules).items():
        if path:
            uses.setdefault(path, set()).update(modules[m])
    package_of = owners(uses)

    checks = fails = 0
    for path in sorted(uses):
        pkg = package_of[path]
        if pkg is None:
            continue  # not from a package (a tool of this machine): nothing a list could name
        checks += 1
        if pkg in closure:
            continue
        fails += 1
        print(f"FAILED: {path} (package {pkg}) is called by {', '.join(sorted(uses[path]))}, "
              f"but `install-deps.sh test` neither lists nor pulls in {pkg}")
    print(f"{checks} programs and modules traced to their packages")
    print(f"{checks - fails} passed, {fails} failed")
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
