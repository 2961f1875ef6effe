#!/usr/bin/python3
"""The browser version as a web app, in headless Chromium: what the page says
when something is wrong, its sharpness on a high-density screen, its own
words and notices, installing it, playing offline and taking a new version
(the steps every engine takes, engines_test.py's, with what only Chromium tells).

    web_app_test.py WEB_BUILD_DIR

WEB_BUILD_DIR is the browser build (make-web.sh's folder): its site/ is what
is served, its raw/ what publish.py made the site from (for a changed build).
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from frames_compare import PALETTE, STATES  # noqa: E402
from web_test import (MENU_BLUE, DARK_RED, browser, check, checks, once_more_if_the_driver_dies,  # noqa: E402
                      pixel, png_rgb, press, uncaught, wait_for)
from serve_web import serve  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

PUBLISH = os.path.join(HERE, "..", "..", "src", "browser", "publish.py")
PAGE_DIR = os.path.join(HERE, "..", "..", "src", "browser", "page")
# The game's sound files, as many as the source has.
SOUNDS = len([n for n in os.listdir(os.path.join(HERE, "..", "..", "assets", "audio")) if n.endswith(".ogg")])
NO_WASM_CSP = ("default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
               "object-src 'none'; base-uri 'none'; frame-ancestors 'none'")


def site_file(site, plain):
    """The hashed name of a plain one (glimmora.wasm -> glimmora.0123456789.wasm)."""
    stem, dot, ext = os.path.basename(plain).partition(".")
    folder = os.path.join(site, os.path.dirname(plain))
    return next(os.path.join(folder, n) for n in os.listdir(folder)
                if n.startswith(stem + ".") and n.endswith("." + ext) and n.count(".") == ext.count(".") + 2)


def shown(driver, element):
    return driver.execute_script(
        "const e = document.getElementById(arguments[0]);"
        "return e && !e.hidden && getComputedStyle(e).visibility === 'visible' ? e.textContent : '';", element)


def screen_rgb(driver):
    """The browser's own screenshot of the page as (width, height, RGB bytes)."""
    return png_rgb(driver.get_screenshot_as_png())


def region_bytes(shot, left, top, right, bottom):
    width, _, rgb = shot
    return b"".join(rgb[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


# Every element of the page that shows text, with a font under 12 CSS pixels.
SMALL_TEXT = """
return [...document.querySelectorAll('body *')].filter((e) => {
  const s = getComputedStyle(e), r = e.getBoundingClientRect();
  const text = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
  return text && r.width > 0 && r.height > 0 && s.visibility === 'visible' && parseFloat(s.fontSize) < 12;
}).map((e) => `${e.tagName.toLowerCase()}#${e.id}: ${getComputedStyle(e).fontSize}`);
"""


def wasm_section_start(data, wanted):
    """Where a module's section of that id begins (11: the data), by its own table of sections."""
    at = 8
    while at < len(data):
        section, size, shift = data[at], 0, 0
        at += 1
        while True:
            byte = data[at]
            at += 1
            size |= (byte & 0x7f) << shift
            shift += 7
            if byte < 0x80:
                break
        if section == wanted:
            return at - 1 - (shift // 7)
        at += size
    raise ValueError(f"no section {wanted}")


def flip_middle(path, count=64):
    """Bytes in the middle of a file changed, its size kept: damage no length check sees."""
    data = bytearray(open(path, "rb").read())
    middle = len(data) // 2
    for i in range(middle, min(middle + count, len(data))):
        data[i] ^= 0x5a
    open(path, "wb").write(bytes(data))


def open_page(site, profile, path="index.html", csp=None, before=None, **options):
    server = serve(site, csp=csp) if site else None
    driver = browser(profile, **options)
    if before:  # a script that runs in the page before its own
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before})
    driver.get(f"http://127.0.0.1:{server.server_address[1]}/{path}" if server else path)
    return server, driver


# --- What the page says when something is wrong ---------------------------------------------------

def break_copy(site, work, how):
    broken = os.path.join(work, how)
    shutil.rmtree(broken, ignore_errors=True)  # left by a run of the section that lost its browser
    shutil.copytree(site, broken)
    def cut(plain, keep):  # the file's first keep(its bytes) bytes alone
        path = site_file(broken, plain)
        data = open(path, "rb").read()
        open(path, "wb").write(data[:keep(data)])

    if how == "module missing":
        os.remove(site_file(broken, "glimmora.wasm"))
    elif how == "module damaged":
        cut("glimmora.wasm", lambda data: len(data) // 2)
    elif how == "module cut where its data begins":
        cut("glimmora.wasm", lambda data: wasm_section_start(data, 11))
    elif how == "module of 8 bytes":
        cut("glimmora.wasm", lambda data: 8)
    elif how == "loader missing":
        os.remove(site_file(broken, "glimmora.js"))
    elif how == "loader damaged":
        flip_middle(site_file(broken, "glimmora.js"))
    elif how == "page script missing":
        os.remove(site_file(broken, "page.js"))
    elif how == "page script cut short":
        cut("page.js", lambda data: len(data) // 2)
    elif how == "font damaged":
        flip_middle(site_file(broken, "digital.ttf"))
    elif how == "a sound damaged":
        flip_middle(site_file(broken, "audio/song01.ogg"))
    elif how == "font missing":
        os.remove(site_file(broken, "digital.ttf"))
    elif how == "two sounds missing":
        os.remove(site_file(broken, "audio/song01.ogg"))
        os.remove(site_file(broken, "audio/short_bass.ogg"))
    elif how == "every sound missing":
        shutil.rmtree(os.path.join(broken, "audio"))
    return broken


def failures(site, work):
    # (case, how the site is broken or opened, the words the page must show, where)
    cases = [
        # The page script, checked against its digest, does not run from a file:
        # the page's own words say both what to do and what else it may be.
        ("opened as a file", None, "Serve the folder instead", "stalled"),
        ("module missing", None, "is missing from the site", "message"),
        ("module damaged", None, "is damaged", "message"),
        ("module cut where its data begins", None, "is damaged", "message"),
        ("module of 8 bytes", None, "is damaged", "message"),
        ("loader missing", None, "could not be fetched", "message"),
        ("loader damaged", None, "is damaged", "message"),
        ("page script missing", None, "the script is missing from the site, cut short or damaged", "stalled"),
        ("page script cut short", None, "the script is missing from the site, cut short or damaged", "stalled"),
        ("font damaged", None, "is damaged", "message"),
        ("a sound damaged", None, f"1 of {SOUNDS} sound files is damaged, so the song stays silent", "note"),
        ("module refused by the host's CSP", NO_WASM_CSP, "'wasm-unsafe-eval'", "message"),
        ("no WebAssembly in this browser", None, "does not run WebAssembly", "message"),
        ("font missing", None, "its font digital.ttf could not be loaded", "message"),
        ("two sounds missing", None, "so the bounce and the song stay silent", "note"),
        ("every sound missing", None, f"{SOUNDS} of {SOUNDS} sound files could not be loaded, so the block notes, "
                                   "the bounce, the cash-in and the song stay silent", "note"),
    ]
    for case, csp, words, where in cases:
        with tempfile.TemporaryDirectory() as profile:
            # A browser without WebAssembly: the page finds no WebAssembly object.
            before = "delete window.WebAssembly;" if case.startswith("no WebAssembly") else None
            if case == "opened as a file":
                server, driver = open_page(None, profile, "file://" + os.path.join(site, "index.html"))
            else:
                copy = site if case in ("no WebAssembly in this browser", "module refused by the host's CSP") \
                    else break_copy(site, work, case)
                server, driver = open_page(copy, profile, csp=csp, before=before)
            try:
                said = wait_for(lambda: words in shown(driver, where), 10)
                check(f"{case}: the page says so", said, f"{where}: {shown(driver, where)!r}")
                if where == "note":
                    check(f"{case}: the game plays all the same",
                          wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 5) and
                          (press(driver, Keys.SPACE) or wait_for(lambda: pixel(driver, 272, 209) == DARK_RED, 5)))
                errors = uncaught(driver)
                check(f"{case}: no uncaught error reaches the console", not errors, "; ".join(errors))
            finally:
                driver.quit()
                if server:
                    server.shutdown()
    with tempfile.TemporaryDirectory() as profile:
        server, driver = open_page(site, profile, prefs={"profile.managed_default_content_settings.javascript": 2})
        try:
            check("JavaScript off: the page says the game needs it", "needs JavaScript" in driver.execute_script(
                "return document.body.innerText;"))
        finally:
            driver.quit()
            server.shutdown()


def caching(site):
    """What a host's caches keep: a hashed file for a year, a missing one not at all."""
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        module = os.path.basename(glob.glob(os.path.join(site, "*.wasm"))[0])
        kept = urllib.request.urlopen(url + module).headers.get("Cache-Control")
        check("a hashed file is kept for a year, unchanged", kept == "public, max-age=31536000, immutable", kept)
        name, digest, ext = module.rsplit(".", 2)
        missing = f"{name}.{'0' * 10 if digest != '0' * 10 else '1' * 10}.{ext}"  # another version's name
        try:
            urllib.request.urlopen(url + missing)
            answer = None
        except urllib.error.HTTPError as error:
            answer = (error.code, error.headers.get("Cache-Control"))
        check("a hashed file that is missing is answered 404 and kept by no cache", answer == (404, "no-store"),
              f"{answer}")
    finally:
        server.shutdown()
        server.server_close()


def untyped_module(site):
    """A host that does not know .wasm: the module cannot stream in, and is compiled from its bytes."""
    server = serve(site)
    server.types = {".wasm": "application/octet-stream"}
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            driver.get(f"http://127.0.0.1:{server.server_address[1]}/")
            typed = driver.execute_async_script(
                "fetch(document.querySelector('link[href$=\".wasm\"]').href)"
                ".then((r) => arguments[0](r.headers.get('Content-Type')));")
            check("the host sends the module as application/octet-stream", typed == "application/octet-stream", typed)
            check("a module sent as application/octet-stream still starts the game",
                  wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 10) and not uncaught(driver),
                  f"pixel {pixel(driver, 20, 400)}; {uncaught(driver)}")
        finally:
            driver.quit()
            server.shutdown()


# --- Sharp at every pixel ratio ------------------------------------------------------------------

# Drawn smaller than 800 x 600, a line one game pixel wide is thinner than a
# device pixel. Each state is drawn with the picture width px wide; for every
# white line along an axis (the paddles at rest), at least half the device
# pixels along it must be white.
THIN_LINES = r"""
const [width, states, done] = arguments;
const stage = document.getElementById('stage');
stage.style.width = `${width}px`;
requestAnimationFrame(() => requestAnimationFrame(() => {
  backing.fit();
  const line = painter.line, circle = painter.circle, faint = [], dim = [];
  let lines = 0, balls = 0, drawn = [], round = [];
  painter.line = function (x1, y1, x2, y2, rgb, thickness) {
    line.apply(this, arguments);
    if ((x1 === x2 || y1 === y2) && rgb === 0xffffff) drawn.push([x1, y1, x2, y2]);
  };
  painter.circle = function (cx, cy, radius, rgb) {
    circle.apply(this, arguments);
    // The balls, where the rim's bands drawn over them leave them to be seen.
    if (radius === 2 && (rgb === 0xffffff || rgb === 0xff7f27) && cy > 42 && cy < 558) round.push([cx, cy, rgb]);
  };
  try {
    for (const state of states) {
      const [seed, ticks] = state.split(':').map(Number);
      drawn = [];
      round = [];
      glimmora._web_draw_replayed(seed, ticks);
      // Each ball: one device pixel at least in its full colour, around where it is.
      for (const [cx, cy, rgb] of round) {
        const d = ctx.getImageData(Math.floor(cx * painter.sx) - 1, Math.floor(cy * painter.sy) - 1, 3, 3).data;
        let full = false;
        for (let i = 0; i < d.length; i += 4) full ||= ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]) === rgb;
        balls++;
        if (!full) dim.push(`${state}: the ball at (${cx}, ${cy})`);
      }
      for (const [x1, y1, x2, y2] of drawn) {
        const l = Math.floor(Math.min(x1, x2) * painter.sx) - 1, t = Math.floor(Math.min(y1, y2) * painter.sy) - 1;
        const w = Math.ceil(Math.abs(x2 - x1) * painter.sx) + 3, h = Math.ceil(Math.abs(y2 - y1) * painter.sy) + 3;
        const d = ctx.getImageData(l, t, w, h).data;
        let white = 0;
        for (let i = 0; i < d.length; i += 4) white += d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255;
        lines++;
        if (white < (Math.max(w, h) - 3) / 2) faint.push(`${state}: (${x1}, ${y1})-(${x2}, ${y2}) ${white} white`);
      }
    }
  } finally {
    painter.line = line;
    painter.circle = circle;
    stage.style.width = '';
  }
  done({ratio: painter.sx, lines, faint, balls, dim});
}));
"""


def resize_window(driver, width, height):
    """Resizes the window and waits for the backing store to follow: the
    driver can answer before the page has its new size, and a store fitted
    to the old one looks right until then. True once it has followed."""
    before = driver.execute_script("return innerWidth;")
    driver.set_window_size(width, height)
    return wait_for(lambda: driver.execute_script(
        "const c = document.getElementById('game');"
        "return innerWidth !== arguments[0] &&"
        "       Math.abs(c.width - c.getBoundingClientRect().width * devicePixelRatio) <= 1;", before), 5)


def sharpness(site):
    with tempfile.TemporaryDirectory() as profile:
        server, driver = open_page(site, profile, flags=("--force-device-scale-factor=2", "--window-size=1280,1000"))
        try:
            wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 10)
            size = driver.execute_script(
                "const c = document.getElementById('game'), r = c.getBoundingClientRect();"
                "return [c.width, c.height, r.width, r.height, devicePixelRatio];")
            check("at a pixel ratio of 2 the backing store is the on-screen size times 2",
                  size[4] == 2 and abs(size[0] - size[2] * 2) <= 1 and abs(size[1] - size[3] * 2) <= 1, f"{size}")
            # The three lines of controls text on the title: of the pixels they
            # ink, how many are half-tones (neither the text's black nor the
            # background's blue)?
            share = driver.execute_script(
                "const c = document.getElementById('game'), s = c.width / 800;"
                "const d = c.getContext('2d').getImageData(150 * s, 150 * s, 500 * s, 120 * s).data;"
                "let ink = 0, half = 0;"
                "for (let i = 0; i < d.length; i += 4) {"
                "  const [r, g, b] = [d[i], d[i + 1], d[i + 2]];"
                "  if (r === 112 && g === 146 && b === 190) continue;"
                "  ink++; if (r + g + b > 24) half++; }"
                "return half / ink;")
            print(f"  half-tone share of the title's controls text at a pixel ratio of 2: {share:.2f}")
            check("the title's text is sharp: at most half of its ink is half-tone", share <= 0.5, f"{share:.2f}")
            check("a smaller window gets a smaller backing store, and the picture again",
                  resize_window(driver, 700, 600) and
                  wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 5), f"pixel {pixel(driver, 20, 400)}")
            # A served board, scaled by 2 and then by an odd ratio: down a column
            # through the rim, its lines and level 1's blocks, every device
            # pixel is one of the palette's colours, none a half-strength fringe.
            press(driver, Keys.SPACE)
            wait_for(lambda: pixel(driver, 272, 209) == DARK_RED, 5)
            for width, height in ((1280, 1000), (700, 600)):
                resize_window(driver, width, height)
                wait_for(lambda: pixel(driver, 272, 209) == DARK_RED, 5)
                fringe = driver.execute_script(
                    "const c = document.getElementById('game'), s = c.height / 600;"
                    "const d = c.getContext('2d').getImageData(Math.floor(260 * c.width / 800), 0, 1,"
                    "                                          Math.floor(561 * s)).data;"
                    "const palette = new Set(arguments[0].map((p) => p.join()));"
                    "const odd = [];"
                    "for (let i = 0; i < d.length; i += 4) {"
                    "  const rgb = [d[i], d[i + 1], d[i + 2]].join();"
                    "  if (!palette.has(rgb)) odd.push(`row ${i / 4}: ${rgb}`); }"
                    "return [c.width / 800, odd];", PALETTE)
                check(f"at {fringe[0]:.3f} device pixels a game pixel, the rim, its lines and the blocks' edges "
                      "are whole device pixels in the palette's colours", not fringe[1], "; ".join(fringe[1][:5]))
            for width in (70, 150, 202, 275):
                thin = driver.execute_async_script(THIN_LINES, width, STATES[1:])
                check(f"at {thin['ratio']:.3f} device pixels a game pixel, every paddle and white line along an "
                      f"axis still shows ({thin['lines']} of them in {len(STATES) - 1} frames)",
                      thin["lines"] > 0 and not thin["faint"], "; ".join(thin["faint"][:5]))
                check(f"and every ball shows at least one device pixel in its full colour ({thin['balls']} balls)",
                      thin["balls"] > 0 and not thin["dim"], "; ".join(thin["dim"][:5]))
        finally:
            driver.quit()
            server.shutdown()


# --- The page's own words, and its notices ---------------------------------------------------------

def page_words(site):
    with tempfile.TemporaryDirectory() as profile:
        server, driver = open_page(site, profile)
        try:
            wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 10)
            keys = shown(driver, "keys")
            check("a line of the page says the goal and names every key",
                  all(k in keys for k in ("ESCAPE box", "steer the ball", "SPACE", "1", "2", "3", "4", "Esc",
                                          "end the game", "move", "tilt")), keys)
            check("and so does the game's label", "ESCAPE box" in driver.execute_script(
                "return document.getElementById('game').getAttribute('aria-label');"))
            changelog = open(os.path.join(HERE, "..", "..", "debian", "changelog")).readline()
            version = changelog.split("(", 1)[1].split(")", 1)[0]
            check(f"the page states the version of debian/changelog, {version}", driver.execute_script(
                "return document.querySelector('meta[name=glimmora-version]').content + ' ' + window.glimmoraVersion;")
                == f"{version} {version}")
            check("the page has a description for search engines", len(driver.execute_script(
                "return document.querySelector('meta[name=description]').content;")) > 50)
            said = lambda: driver.execute_script(
                "const s = document.getElementById('said');"
                "return s.getAttribute('aria-live') === 'polite' ? s.textContent : 'not a polite live region';")
            check("the live region tells the title in words",
                  wait_for(lambda: said() == "GLIMMORA. Press SPACE to play.", 5), said())
            press(driver, Keys.SPACE)
            check("and level 1 once SPACE serves it",
                  wait_for(lambda: said() == "Level 1, 3 lives. Press SPACE to serve.", 5), said())
            # Words that come quicker than once a second wait, and are told together (a second after
            # the level's words, the first are told at once).
            told = driver.execute_async_script(
                "const done = arguments[0], times = [], texts = [];"
                "new MutationObserver(() => { times.push(performance.now());"
                "  texts.push(document.getElementById('said').textContent); })"
                "  .observe(document.getElementById('said'), {childList: true, characterData: true, subtree: true});"
                "setTimeout(() => {"
                "  announcer.hear('one'); announcer.hear('two'); setTimeout(() => announcer.hear('three'), 100);"
                "  setTimeout(() => done({times, texts}), 2500);"
                "}, 1100);")
            gaps = [b - a for a, b in zip(told["times"], told["times"][1:])]
            check(f"never more than once a second: {told['texts']} with {[round(g) for g in gaps]} ms between",
                  told["texts"] == ["one", "two three"] and all(g >= 990 for g in gaps))
            check("the focused game shows its focus on the line of keys", driver.execute_script(
                "const c = document.getElementById('game');"
                "return document.activeElement === c && c.matches(':focus-visible') &&"
                "getComputedStyle(document.getElementById('keys')).outlineStyle !== 'none';"))
            # The picture's own pixels, with the focus and without it: no ring over its edge.
            box = driver.execute_script(
                "const r = document.getElementById('game').getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom].map(Math.round);")
            focused = region_bytes(screen_rgb(driver), *box)
            driver.execute_script("document.getElementById('game').blur();")
            blurred = region_bytes(screen_rgb(driver), *box)
            differing = sum(1 for i in range(0, len(focused), 3) if focused[i:i + 3] != blurred[i:i + 3])
            check(f"and not over the picture: its {(box[2] - box[0])} x {(box[3] - box[1])} pixels are the same "
                  f"focused and not ({differing} differ)", differing == 0 and len(focused) > 0)
        finally:
            driver.quit()
            server.shutdown()
    with tempfile.TemporaryDirectory() as profile:
        phone = {"deviceMetrics": {"width": 412, "height": 915, "pixelRatio": 2.6, "touch": True, "mobile": True},
                 "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 7) Mobile"}
        server, driver = open_page(site, profile, mobile=phone)
        try:
            check("on a touch screen without a keyboard, the page says the game needs one",
                  wait_for(lambda: "keyboard" in shown(driver, "notice"), 10), shown(driver, "notice"))
            small = driver.execute_script(SMALL_TEXT)
            check("on a phone-sized page no text is under 12 px", not small, ", ".join(small))
            check("in plain words under the picture, over none of its text", driver.execute_script(
                "const n = document.getElementById('notice');"
                "return n.children.length === 0 && n.getAttribute('role') === 'status' &&"
                "n.getBoundingClientRect().top >= document.getElementById('stage').getBoundingClientRect().bottom;"))
        finally:
            driver.quit()
            server.shutdown()


# --- Installable, offline, and a new version whole ---------------------------------------------------

def changed_build(raw, work):
    """The site of another build: the same game with another loader and module."""
    changed = os.path.join(work, "raw-b")
    shutil.copytree(raw, changed)
    with open(os.path.join(changed, "glimmora.js"), "a") as f:
        f.write("\n// build B\n")
    name, payload = b"build", b"B"
    section = bytes([len(name)]) + name + payload  # a custom section: ignored when run
    with open(os.path.join(changed, "glimmora.wasm"), "ab") as f:
        f.write(bytes([0, len(section)]) + section)
    site = os.path.join(work, "site-b")
    subprocess.run([sys.executable, PUBLISH, changed, PAGE_DIR, site, "b"], check=True)
    return site


def installable(driver, url):
    """What only Chromium's driver tells: no installability errors, and the manifest's icons."""
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
    check("Chromium reports no installability errors", errors == [], json.dumps(errors))
    manifest = json.loads(urllib.request.urlopen(url + driver.execute_script(
        "return document.querySelector('link[rel=manifest]').getAttribute('href');")).read())
    sizes = {(i["sizes"], i.get("purpose", "any")) for i in manifest["icons"]}
    check("the manifest has icons of 192 and 512 px and a maskable one",
          {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= sizes, f"{sizes}")
    # The install dialog's pictures, and a shared link's: served, and of the size they say.
    pictures = [(s["src"], s["sizes"]) for s in manifest.get("screenshots", [])] + [(driver.execute_script(
        "return document.querySelector('meta[property=\"og:image\"]').content;"), "800x600")]
    found = [(src, size, subprocess.run(["identify", "-format", "%wx%h", "-"], capture_output=True,
                                        input=urllib.request.urlopen(url + src).read()).stdout.decode())
             for src, size in pictures]
    check("the manifest's screenshots and the link preview's picture are served at their stated sizes",
          len(found) >= 3 and all(size == real for _, size, real in found), f"{found}")


def link_previews(raw, work):
    """The link preview's addresses: absolute under a public address given at build time, relative
    without one; an address that could change what the page says is refused."""
    def publish(*public):
        site = os.path.join(work, "preview-site")
        done = subprocess.run([sys.executable, PUBLISH, raw, PAGE_DIR, site, "1", *public], capture_output=True,
                              text=True)
        page = open(os.path.join(site, "index.html")).read() if done.returncode == 0 else ""
        return done, page

    done, page = publish("https://games.example.org/glimmora")
    image = next((n for n in os.listdir(os.path.join(work, "preview-site")) if n.startswith("screenshot-board.")), "?")
    check("with a public address, og:url and the preview pictures are absolute",
          '<meta property="og:url" content="https://games.example.org/glimmora/">' in page
          and f'<meta property="og:image" content="https://games.example.org/glimmora/{image}">' in page
          and f'<meta name="twitter:image" content="https://games.example.org/glimmora/{image}">' in page,
          done.stderr)
    done, page = publish()
    check("without one, no og:url and the pictures relative",
          "og:url" not in page and f'<meta property="og:image" content="{image}">' in page, done.stderr)
    for bad in ("javascript:alert(1)", 'https://x.org/"><script>', "ftp://x.org/", "https://x.org/?a=1"):
        done, _ = publish(bad)
        check(f"the public address {bad!r} is refused, saying why",
              done.returncode != 0 and "public address" in done.stderr, done.stderr)


def offline_and_update(site, raw, work):
    """The steps every engine takes (engines_test.py), with Chromium's installability on the first visit."""
    import engines_test
    with tempfile.TemporaryDirectory() as profile:
        page = engines_test.chromium(profile)
        try:
            engines_test.offline_and_update("chromium", page, site, raw, work,
                                            first_visit=lambda url: installable(page.driver, url))
        finally:
            page.close()


def main(build):
    build = os.path.abspath(build)  # the file:// case needs a whole path
    site, raw = os.path.join(build, "site"), os.path.join(build, "raw")
    with tempfile.TemporaryDirectory() as work:
        once_more_if_the_driver_dies(failures, site, work)
        for section in (caching, untyped_module, sharpness, page_words):
            once_more_if_the_driver_dies(section, site)
        link_previews(raw, work)
        once_more_if_the_driver_dies(offline_and_update, site, raw, work)
    print(f"{checks['passed']} passed, {checks['failed']} failed")
    return 1 if checks["failed"] else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1]))
