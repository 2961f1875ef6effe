#!/usr/bin/python3
"""The page over a long evening of play, in Chromium, Firefox ESR and WebKitGTK.

    soak-web.py [SITE_DIR, default build-web/site] [SECONDS per page, default 240] [ENGINE...]

In each engine, the game's page and then a control page (one that only fills
an 800 x 600 canvas every animation frame and counts the same keys) are each
played for SECONDS with random game keys pressed for real through the
driver, while every 20 s or so the window is resized, the page hidden behind
another tab (WebKitGTK: its window minimized) and shown again, which also
takes the focus away and gives it back. Throughout: no message over the game,
no uncaught error, no tick while hidden (counted in the visibility events).
Before and after, with garbage
collected where the engine lets a page ask (Chromium, through DevTools): the
JavaScript heap (Chromium) or the content process's resident memory
(Firefox, WebKitGTK), and the page's DOM nodes. Prints a table; exits 1 when
a check failed. A benchmark, not a test: the figures are read by a person.
"""
import os
import random
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "browser"))
import engines_test  # noqa: E402  (the three engines, driven alike)
from web_test import check, checks, serve, wait_for  # noqa: E402

CONTROL_HTML = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>control</title>
<script src="control.js" defer></script></head>
<body style="margin:0;background:#000"><canvas id="game" width="800" height="600"></canvas></body></html>
"""
CONTROL_JS = """window.uncaught = [];
window.glimmoraTicks = 0;
const c = document.getElementById('game').getContext('2d');
let keys = 0;
addEventListener('keydown', (e) => { keys++; if (e.code.startsWith('Arrow') || e.code === 'Space') e.preventDefault(); });
function frame() {
  if (!document.hidden) window.glimmoraTicks++;
  c.fillStyle = keys % 2 ? '#400000' : '#7092be';
  c.fillRect(0, 0, 800, 600);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
"""

# The ticks when the page was hidden and when it was shown again, taken in the
# visibilitychange events themselves.
WATCH_HIDDEN = """(() => {
  window.hiddenAt = null; window.shownAt = null;
  if (!window.watchingHidden) {
    window.watchingHidden = true;
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) { hiddenAt = window.glimmoraTicks || 0; shownAt = null; }
      else if (hiddenAt !== null) shownAt = window.glimmoraTicks || 0;
    });
  }
  return 0;
})()"""

KEYS = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space", "Digit1", "Digit2", "Digit3", "Digit4"]
SIZES = [(1280, 800), (1920, 1080), (800, 600), (1366, 768), (640, 480), (360, 300)]
BIDI_KEYS = {"ArrowLeft": "\uE012", "ArrowUp": "\uE013", "ArrowRight": "\uE014", "ArrowDown": "\uE015",
             "Space": " ", "Escape": "\uE00C", "Digit1": "1", "Digit2": "2", "Digit3": "3", "Digit4": "4"}


def press(page, code, down=True, up=True):
    """A real key, through the engine's driver."""
    if isinstance(page, engines_test.FirefoxPage):
        actions = ([{"type": "keyDown", "value": BIDI_KEYS[code]}] if down else []) + \
                  ([{"type": "keyUp", "value": BIDI_KEYS[code]}] if up else [])
        page.command("input.performActions", {"context": page.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})
        return
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    key = {"ArrowLeft": Keys.ARROW_LEFT, "ArrowRight": Keys.ARROW_RIGHT, "ArrowUp": Keys.ARROW_UP,
           "ArrowDown": Keys.ARROW_DOWN, "Space": Keys.SPACE, "Escape": Keys.ESCAPE}.get(code, code[-1])
    chain = ActionChains(page.driver)
    if down:
        chain.key_down(key)
    if up:
        chain.key_up(key)
    chain.perform()


def content_rss(name):
    """Resident memory (KiB) of the engine's content processes, summed."""
    marks = {"firefox": "-contentproc", "webkit": "WebKitWebProcess"}[name]
    total = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            cmdline = open(f"/proc/{pid}/cmdline", "rb").read().decode(errors="replace")
            if marks in cmdline and ("tab" in cmdline or name == "webkit"):
                total += next(int(line.split()[1]) for line in open(f"/proc/{pid}/status")
                              if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            pass
    return total


def memory(name, page):
    """(what, figure in KiB) after garbage collection where the engine allows."""
    if name == "chromium":
        page.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
        used = page.driver.execute_cdp_cmd("Runtime.getHeapUsage", {})["usedSize"]
        return "JS heap", used // 1024
    return "content RSS", content_rss(name)


def soak(name, page, url, seconds, rng):
    page.open(url)
    if name != "firefox":  # Firefox's page has the watchers from its preload script
        page.js(f"(() => {{ {engines_test.WATCH_ERRORS} return 0; }})()")
    wait_for(lambda: page.js("window.glimmoraTicks !== undefined || !!window.glimmora"), 20)
    time.sleep(5)
    what, before = memory(name, page)
    nodes_before = page.js("document.getElementsByTagName('*').length")
    held = set()
    nodes = [nodes_before]
    end = time.monotonic() + seconds
    next_turn = time.monotonic() + 20
    hidden_ticks = 0
    problems = []
    while time.monotonic() < end:
        code = rng.choice(KEYS + ["Escape"] * (1 if rng.random() < 0.02 else 0))
        if code in held and code.startswith("Arrow"):
            press(page, code, down=False)
            held.discard(code)
        elif code.startswith("Arrow") and rng.random() < 0.5:
            press(page, code, up=False)
            held.add(code)
        else:
            press(page, code)
        time.sleep(rng.uniform(0.05, 0.3))
        if time.monotonic() >= next_turn:
            next_turn = time.monotonic() + rng.uniform(15, 25)
            page.resize(*rng.choice(SIZES))
            page.js(WATCH_HIDDEN)
            page.hide(2)
            wait_for(lambda: page.js("window.shownAt !== null"), 3)
            hidden_ticks += page.js("window.shownAt - window.hiddenAt")
            nodes.append(page.js("document.getElementsByTagName('*').length"))
        state = page.js("(() => { const m = document.getElementById('message');"
                        " return [m && !m.hidden ? m.textContent : '', (window.uncaught || []).length]; })()")
        if state[0] and "The game has ended" in state[0]:
            press(page, "Space")  # a new program, as a player would
        elif state[0] or state[1]:
            problems.append(f"{state[0]!r}, {state[1]} uncaught")
            break
    for code in held:
        press(page, code, down=False)
    time.sleep(2)
    after = memory(name, page)[1]
    nodes_after = page.js("document.getElementsByTagName('*').length")
    errors = page.js("window.uncaught || []")
    nodes.append(nodes_after)
    return {"what": what, "before": before, "after": after, "nodes": (nodes_before, max(nodes), nodes_after),
            "hidden ticks": hidden_ticks, "problems": problems + [str(e) for e in errors]}


def main(site, seconds, *engines):
    engines = engines or ("chromium", "firefox", "webkit")
    server = serve(site)
    control_dir = tempfile.mkdtemp()
    for name, text in (("index.html", CONTROL_HTML), ("control.js", CONTROL_JS)):
        with open(os.path.join(control_dir, name), "w") as f:
            f.write(text)
    control = serve(control_dir)
    urls = {"game": f"http://127.0.0.1:{server.server_address[1]}/index.html",
            "control": f"http://127.0.0.1:{control.server_address[1]}/index.html"}
    xvfb, os.environ["DISPLAY"] = engines_test.x_server()
    rng = random.Random(2026)
    rows = []
    try:
        for name in engines:
            for which, url in urls.items():
                with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
                    page = engines_test.ENGINES[name](profile)
                    try:
                        r = soak(name, page, url, seconds, rng)
                    finally:
                        page.close()
                rows.append((name, which, r))
                print(f"  {name:8} {which:7} {r['what']} {r['before']} -> {r['after']} KiB "
                      f"({r['after'] - r['before']:+d}), DOM nodes {r['nodes'][0]} -> {r['nodes'][2]} "
                      f"(at most {r['nodes'][1]}), "
                      f"ticks while hidden {r['hidden ticks']}", flush=True)
                if which == "game":
                    check(f"{name}: {seconds:.0f} s of play, resized and hidden: no message, no uncaught error",
                          not r["problems"], "; ".join(r["problems"]))
                    check(f"{name}: no tick while hidden", r["hidden ticks"] == 0, f"{r['hidden ticks']}")
                    # A message or a notice shown once leaves its few nodes; a leak grows.
                    check(f"{name}: the DOM does not grow", r["nodes"][2] <= r["nodes"][0] + 8, f"{r['nodes']}")
    finally:
        xvfb.terminate()
        server.shutdown()
        control.shutdown()
    print(f"{checks['passed']} passed, {checks['failed']} failed")
    return 1 if checks["failed"] else 0


if __name__ == "__main__":
    here = os.path.join(HERE, "..")
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "build-web", "site"),
                  float(sys.argv[2]) if len(sys.argv) > 2 else 240, *sys.argv[3:]))
