#!/usr/bin/python3
"""Makes the browser version's static site from what the build made.

    publish.py RAW_DIR PAGE_DIR SITE_DIR VERSION

RAW_DIR holds the build's files (glimmora.js, glimmora.wasm, digital.ttf and
its licence, audio/*.ogg, the icons), PAGE_DIR the page's own (index.html,
the parts of its script, style.css, manifest.webmanifest, sw.js). The parts
of the script are joined, in the order of PAGE_SCRIPTS, into one page.js.
Every file but index.html and sw.js gets its content's hash in its name, so
that a host may keep it forever and a cache can never pair one version's
loader with another's module; index.html, page.js, the manifest and the
service worker are told the names. Every file the page loads is also given
its Subresource Integrity digest (SHA-384): index.html puts it on its tags,
page.js checks each fetch against it, so a damaged file is named as damaged
and never used. SITE_DIR is made afresh. The same input gives the same bytes.
"""
import base64
import hashlib
import json
import os
import re
import shutil
import sys

# The page's script, part by part, in the order the page needs them: the
# shared names first, the start last.
PAGE_SCRIPTS = ["page.js", "paint_canvas.js", "sound_web.js", "messages.js", "loading.js", "focus.js",
                "play_loop.js", "main.js"]


def hashed_name(name, data):
    folder, base = os.path.split(name)
    stem, dot, ext = base.partition(".")
    return os.path.join(folder, f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{dot}{ext}")


def integrity(data):
    return "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode()


def fill(text, names, version, digests=None):
    for name, digest in (digests or {}).items():
        text = text.replace(f"@integrity:{name}@", digest)
    for name, url in names.items():
        text = text.replace(f"@{name}@", url)
    text = text.replace("@VERSION@", version)
    left = re.search(r"@[\w.-]+@", text)
    if left:
        raise SystemExit(f"publish: no file for {left.group(0)}")
    return text


def main(raw, page, site, version):
    files = {}  # name in the site -> bytes, before hashing
    for root, _, names in os.walk(raw):
        for n in names:
            path = os.path.join(root, n)
            files[os.path.relpath(path, raw)] = open(path, "rb").read()
    files["style.css"] = open(os.path.join(page, "style.css"), "rb").read()

    names = {}
    out = {}
    for name in sorted(files):
        names[name] = hashed_name(name, files[name])
        out[names[name]] = files[name]
    manifest = fill(open(os.path.join(page, "manifest.webmanifest")).read(), names, version).encode()
    names["manifest.webmanifest"] = hashed_name("manifest.webmanifest", manifest)
    out[names["manifest.webmanifest"]] = manifest

    digests = {name: integrity(data) for name, data in files.items()}
    script = "\n".join(open(os.path.join(page, part)).read() for part in PAGE_SCRIPTS)
    for marker, table, what in (("/* @ASSETS@ */ {}", names, "file names"),
                                ("/* @INTEGRITY@ */ {}", digests, "files' digests")):
        if marker not in script:
            raise SystemExit(f"publish: page.js has no place for the {what}")
        script = script.replace(marker, json.dumps(table, sort_keys=True, indent=1))
    script = script.replace("@VERSION@", version)
    names["page.js"] = hashed_name("page.js", script.encode())
    digests["page.js"] = integrity(script.encode())
    out[names["page.js"]] = script.encode()

    out["index.html"] = fill(open(os.path.join(page, "index.html")).read(), names, version, digests).encode()
    everything = ["./"] + sorted(out)
    cache = version + "-" + hashlib.sha256("\n".join(everything).encode()).hexdigest()[:10]
    worker = open(os.path.join(page, "sw.js")).read()
    worker = worker.replace("@CACHE@", cache).replace("@FILES@", json.dumps(everything, indent=1))
    out["sw.js"] = worker.encode()

    if os.path.isdir(site):
        shutil.rmtree(site)
    for name, data in out.items():
        path = os.path.join(site, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
