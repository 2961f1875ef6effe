#!/usr/bin/python3
"""Makes the browser version's static site from what the build made.

    publish.py RAW_DIR PAGE_DIR SITE_DIR VERSION [PUBLIC_URL]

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

PUBLIC_URL, the address the site will be served from (http or https, a
folder), makes the link preview's picture an absolute address and adds
og:url, as the services that draw link previews need; without it those stay
relative and og:url is left out.
"""
import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys
import urllib.parse

# The page's script, part by part, in the order the page needs them: the
# shared names first, the start last.
PAGE_SCRIPTS = ["page.js", "paint_canvas.js", "sound_web.js", "messages.js", "loading.js", "focus.js",
                "fullscreen.js", "play_loop.js", "main.js"]


def hashed_name(name, data):
    folder, base = os.path.split(name)
    stem, dot, ext = base.partition(".")
    return os.path.join(folder, f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{dot}{ext}")


def integrity(data):
    return "sha384-" + base64.b64encode(hashlib.sha384(data).digest()).decode()


def public_address(url):
    """The site's public address as a folder URL, or an error that says why not."""
    parts = urllib.parse.urlsplit(url)
    if parts.scheme not in ("http", "https") or not parts.netloc or parts.query or parts.fragment \
            or re.search(r"[\s\"'<>`\\]", url):
        raise SystemExit(f"publish: the public address must be an http or https folder URL, "
                         f"with no query, fragment, quote or space: {url!r}")
    return url if url.endswith("/") else url + "/"


def with_links(text, names, public):
    """The link preview's addresses: absolute under the public address, or relative and no og:url."""
    if public:
        text = text.replace("@PUBLIC_URL@", html.escape(public))
    else:
        text = re.sub(r"[^\n]*@PUBLIC_URL@[^\n]*\n", "", text)
    for marker in sorted(set(re.findall(r"@link:([\w.-]+)@", text))):
        text = text.replace(f"@link:{marker}@", html.escape((public or "") + names[marker]))
    return text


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


def main(raw, page, site, version, public_url=""):
    public = public_address(public_url) if public_url else ""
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

    index = with_links(open(os.path.join(page, "index.html")).read(), names, public)
    out["index.html"] = fill(index, names, version, digests).encode()
    everything = ["./"] + sorted(out)
    cache = version + "-" + hashlib.sha256("\n".join(everything).encode()).hexdigest()[:10]
    worker = open(os.path.join(page, "sw.js")).read()
    if "/* @FILES@ */ []" not in worker:
        raise SystemExit("publish: sw.js has no place for the file list")
    worker = worker.replace("@CACHE@", cache).replace("/* @FILES@ */ []", json.dumps(everything, indent=1))
    out["sw.js"] = worker.encode()

    if os.path.isdir(site):
        shutil.rmtree(site)
    for name, data in out.items():
        path = os.path.join(site, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    if len(sys.argv) not in (5, 6):
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
