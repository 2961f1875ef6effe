#!/usr/bin/python3
"""Measures the browser version and prints the figures: the size of the
page's files; in Chromium, Firefox ESR and WebKitGTK, the time from opening
the page to the first drawn title screen over several cold loads (a fresh
browser and profile each, settled on about:blank before the page is opened;
Chromium with no driver attached, Firefox through its WebDriver BiDi
endpoint, WebKitGTK through WebKitWebDriver; the site served on loopback
with its real headers), beside the browser's own floor: a page that only
fills an 800 x 600 canvas in its first animation frame, with one external
script and the same policy, loaded the same way in turn; where the time of
the game's last load went in each engine; the share of animation frames that
run exactly one tick during play in each engine (beside the same frames
counted as the page counted them before its clock snapped to the tick); the
CPU each engine uses (all of its processes, software rendering, no GPU;
WebKitGTK's with its X server) on the still title, on the game-over screen
and during play, beside the same engine on a page with no frame loop (a
canvas as big as the game's, filled once) and on a page that fills such a
canvas every animation frame, left alone and with the same keys sent as in
play; and, where
Lighthouse is at hand
(LIGHTHOUSE=path to its cli/index.js; make bench-web installs it), its
scores with the mobile preset.

    bench-web.py [SITE_DIR, default build-web/site] [SECONDS per phase, default 10] [COLD LOADS, default 11]
"""
import asyncio
import glob
import json
import os
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser"))
from web_test import serve, wait_for  # noqa: E402  (serve sends the host's headers)
import engines_test  # noqa: E402  (the three engines, driven alike)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def descendants(root):
    """The pids below root, found through /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            found.append(child)
            todo.append(child)
    return found


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def cpu_percent(driver_pid, seconds):
    pids = descendants(driver_pid)
    before = cpu_ticks(pids)
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pids) - before) / CLOCK_TICKS / seconds


def site_size(site, pattern):
    return sum(os.path.getsize(f) for f in glob.glob(os.path.join(site, pattern)))


FLOOR_HTML = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title>
<script src="floor.js" defer></script></head>
<body style="margin:0;background:#000"><canvas id="c" width="800" height="600"></canvas></body></html>
"""
FLOOR_JS = """requestAnimationFrame(() => {
  const c = document.getElementById("c").getContext("2d");
  c.fillStyle = "#7092be";
  c.fillRect(0, 0, 800, 600);
  window.floorFirstFillAt = performance.now();
});
"""
# The CPU floors, on a canvas as big as the game's in the same engine (its
# CSS and device-pixel sizes, given in the address): filled once and then left
# alone (what a still picture can cost at best), and filled anew in every
# animation frame (what a moving picture of that size costs at least).
SIZED_JS = """const c = document.getElementById("c");
const [width, height, cssWidth, cssHeight] = (new URLSearchParams(location.search).get("size") || "800,600,800,600")
  .split(",").map(Number);
Object.assign(c, {width, height});
Object.assign(c.style, {width: `${cssWidth}px`, height: `${cssHeight}px`});
const ctx = c.getContext("2d");
"""
STILL_JS = SIZED_JS + """requestAnimationFrame(() => {
  ctx.fillStyle = "#7092be";
  ctx.fillRect(0, 0, width, height);
});
"""
FRAMES_JS = SIZED_JS + """let n = 0;
const frame = () => {
  ctx.fillStyle = n++ % 2 ? "#000000" : "#010101";
  ctx.fillRect(0, 0, width, height);
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
"""
# The game's canvas: its backing store and its box in CSS pixels.
CANVAS_SIZE = ("(() => { const c = document.getElementById('game'), b = c.getBoundingClientRect();"
               " return [c.width, c.height, Math.round(b.width), Math.round(b.height)].join(','); })()")


class BareChromium:
    """Chromium with no driver attached while a page loads: chromedriver's
    own watching of every request and script costs a cold load tens of
    milliseconds, more for a page of more files. Started on about:blank and
    sent one Page.navigate, then asked for the figures, over its DevTools
    socket; nothing else is enabled."""

    def __init__(self, profile):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.process = subprocess.Popen(
            ["/usr/bin/chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--window-size=1000,800", f"--user-data-dir={profile}", f"--remote-debugging-port={self.port}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.socket_url = None
        if not wait_for(self.find_page, 20):
            self.close()
            raise SystemExit("bench-web: Chromium's DevTools socket did not answer in 20 s")

    def find_page(self):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=2) as answer:
                pages = [t for t in json.load(answer) if t.get("type") == "page"]
        except (OSError, ValueError):
            return False
        if pages:
            self.socket_url = pages[0]["webSocketDebuggerUrl"]
        return bool(pages)

    def command(self, method, params):
        async def one():
            async with websockets.connect(self.socket_url, max_size=None) as ws:
                await ws.send(json.dumps({"id": 1, "method": method, "params": params}))
                while True:
                    message = json.loads(await ws.recv())
                    if message.get("id") == 1:
                        return message
        message = asyncio.run(asyncio.wait_for(one(), 20))
        if "error" in message:
            raise RuntimeError(f"{method}: {message['error']}")
        return message["result"]

    def open(self, url):
        self.command("Page.navigate", {"url": url})

    def js(self, expression):
        return self.command("Runtime.evaluate", {"expression": expression, "returnByValue": True})["result"].get("value")

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.process.wait(10)


# Cold loads: a fresh browser and profile each time, left this long on
# about:blank to finish starting, so that the figure is the page's own.
SETTLE_SECONDS = 1.5
LOADERS = {"chromium": BareChromium, "firefox": engines_test.FirefoxPage, "webkit": engines_test.webkit}


def first_picture(engine, url, mark):
    """One cold load: ms from opening the page to its first picture (window[mark])."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        page = LOADERS[engine](profile)
        try:
            time.sleep(SETTLE_SECONDS)
            page.open(url)
            time.sleep(1)  # left alone while it loads: asking is watching too
            if not wait_for(lambda: page.js(f"window.{mark} !== undefined"), 20):
                raise SystemExit(f"bench-web: {engine} drew no first picture of {url} in 20 s")
            marks = page.js(
                "(() => { const nav = performance.getEntriesByType('navigation')[0];"
                " return [['HTML in', nav.responseEnd], ['page parsed', nav.domInteractive]].concat("
                " performance.getEntriesByType('mark').map(m => [m.name.replace('glimmora:', ''), m.startTime]))"
                " .map(([n, t]) => `${n} ${Math.round(t)}`).join(', '); })()")
            return page.js(f"window.{mark}"), marks
        finally:
            page.close()


def against_the_floor(url, floor_url, count):
    """Per engine: the game's and the floor's first pictures over count cold loads each, in turn."""
    results = {}
    for engine in ("chromium", "firefox", "webkit"):
        game, floor, marks = [], [], ""
        for _ in range(count):
            t, marks = first_picture(engine, url, "glimmoraFirstFrameAt")
            game.append(t)
            floor.append(first_picture(engine, floor_url, "floorFirstFillAt")[0])
        results[engine] = (game, floor, marks)
    return results


# Every animation frame for a while: its time, and the ticks the page ran in it.
FRAMES = """new Promise((resolve) => {
  const counts = [], times = [], end = performance.now() + %d;
  let last = window.glimmoraTicks || 0;
  const frame = (now) => {
    const ticks = window.glimmoraTicks || 0;
    counts.push(ticks - last);
    times.push(now);
    last = ticks;
    if (now < end) requestAnimationFrame(frame); else resolve({counts, times});
  };
  requestAnimationFrame(frame);
})"""


def counted(times, snap):
    """Ticks per frame for these frame times, counted as the page counts them
    (snap = 0.25) or as it did before (snap = 0: whole ticks of the time due)."""
    tick, backlog, counts = 1000 / 60, 0.0, []
    for before, now in zip(times, times[1:]):
        backlog += now - before
        due = min(240, int(backlog / tick + snap))
        backlog = 0 if due == 240 else backlog - due * tick
        counts.append(due)
    return counts


def tick_evenness(engine, url, seconds):
    """In one engine, during play: the share of frames that run exactly one
    tick, measured, and as the frame times would have been counted before."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        page = engines_test.ENGINES[engine](profile)
        try:
            page.open(url)
            if not wait_for(lambda: page.js("window.glimmoraFirstFrameAt !== undefined"), 20):
                raise SystemExit(f"bench-web: {engine} drew no first picture in 20 s")
            page.key("Space")
            time.sleep(0.2)
            page.key("Space")
            time.sleep(1)
            frames = page.js(FRAMES % (seconds * 1000))
        finally:
            page.close()
    counts, times = frames["counts"][1:], frames["times"]
    span = (times[-1] - times[0]) / 1000
    old = counted(times, 0)
    return {"frames": len(counts), "hz": len(counts) / span, "ticks per second": sum(counts) / span,
            "one": counts.count(1) / len(counts), "old one": old.count(1) / len(old),
            "none or two": sum(1 for c in counts if c != 1)}


def press(page, key):
    """One key down and up in the page, through the engine's driver: "Space" or a digit."""
    if isinstance(page, engines_test.FirefoxPage):
        value = " " if key == "Space" else key
        page.command("input.performActions", {"context": page.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": value},
                                                          {"type": "keyUp", "value": value}]}]})
    else:
        ActionChains(page.driver).send_keys(Keys.SPACE if key == "Space" else key).perform()


def engine_pids(page, xvfb_pid):
    """The engine's processes: the driver's descendants (Chromium, WebKitGTK,
    with WebKitGTK's X server, which draws its window) or Firefox and its own."""
    if isinstance(page, engines_test.FirefoxPage):
        return [page.process.pid] + descendants(page.process.pid)
    return descendants(page.driver.service.process.pid) + ([xvfb_pid] if "webkit" in type(page).__name__.lower()
                                                           else [])


def cpu_while(pids, seconds, each=None):
    """% of one core the engine's processes (pids(), read at the start and at
    the end) use over seconds, calling each() every quarter of a second
    meanwhile when given. A process that ends meanwhile is left out, one that
    starts is counted whole."""
    def by_pid():
        return {pid: cpu_ticks([pid]) for pid in pids()}
    before, began = by_pid(), time.monotonic()
    while time.monotonic() - began < seconds:
        if each:
            each()
        time.sleep(0.25 if each else seconds)
    after, took = by_pid(), time.monotonic() - began
    used = sum(ticks - before.get(pid, 0) for pid, ticks in after.items() if ticks >= before.get(pid, 0))
    return 100.0 * used / CLOCK_TICKS / took


def said(page):
    return page.js("document.getElementById('said').textContent")


def to_game_over(page, limit=240):
    """The game played to its end: SPACE once on the title and once on each
    board that waits for its serve (as the live region says), never on the
    game-over screen; the balls are left to be lost."""
    pressed, end = None, time.monotonic() + limit
    while time.monotonic() < end:
        words = said(page)
        if words.startswith("Game over"):
            return True
        if words != pressed and (words.endswith("Press SPACE to serve.") or words.endswith("Press SPACE to play.")):
            press(page, "Space")
            pressed = words
        time.sleep(0.2)
    return False


def cpu_of_engine(engine, url, floor_urls, seconds, xvfb_pid):
    """In one engine: its CPU on the two floor pages, then on the game's
    still title, its game-over screen and during play."""
    figures = {}
    play_keys = lambda page: lambda: (press(page, "Space"), press(page, "3"))  # serve again, MULTI when ready
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        page = engines_test.ENGINES[engine](profile)
        try:
            pids = lambda: engine_pids(page, xvfb_pid)
            page.open(url)
            if not wait_for(lambda: page.js("window.glimmoraFirstFrameAt !== undefined"), 20):
                raise SystemExit(f"bench-web: {engine} drew no title screen in 20 s")
            figures["canvas"] = page.js(CANVAS_SIZE)
            size = f"?size={figures['canvas']}"
            # The still page last of the floors: a browser just started is
            # still busy with its own for some seconds.
            page.open(floor_urls["frames"] + size)
            time.sleep(SETTLE_SECONDS)
            figures["frames"] = cpu_while(pids, seconds)
            figures["frames, keys"] = cpu_while(pids, seconds, play_keys(page))
            page.open(floor_urls["still"] + size)
            time.sleep(SETTLE_SECONDS)
            figures["still"] = cpu_while(pids, seconds)
            page.open(url)
            if not wait_for(lambda: page.js("window.glimmoraFirstFrameAt !== undefined"), 20):
                raise SystemExit(f"bench-web: {engine} drew no title screen in 20 s")
            time.sleep(SETTLE_SECONDS)
            figures["title"] = cpu_while(pids, seconds)
            if not to_game_over(page):
                raise SystemExit(f"bench-web: {engine}: the game did not end in 4 minutes")
            time.sleep(SETTLE_SECONDS)
            figures["game over"] = cpu_while(pids, seconds)
            press(page, "Space")  # the title
            wait_for(lambda: said(page).startswith("GLIMMORA"), 5)
            press(page, "Space")  # a new game's first board
            time.sleep(0.2)
            press(page, "Space")  # served
            time.sleep(1)
            figures["play"] = cpu_while(pids, seconds, play_keys(page))
        finally:
            page.close()
    return figures


def lighthouse(url, runs=3):
    """Lighthouse's four scores with its mobile preset, each the median of runs
    (with the lowest and highest), or None without Lighthouse."""
    cli = os.environ.get("LIGHTHOUSE")
    if not cli or not os.path.exists(cli):
        return None
    results = [lighthouse_once(cli, url) for _ in range(runs)]
    return {name: f"{statistics.median(r[name] for r in results):.0f} "
                  f"({min(r[name] for r in results)}-{max(r[name] for r in results)})" for name in results[0]}


def lighthouse_once(cli, url):
    with tempfile.TemporaryDirectory() as out:
        report = os.path.join(out, "report.json")
        subprocess.run(["node", cli, url, "--quiet", "--output=json", f"--output-path={report}",
                        "--only-categories=performance,accessibility,best-practices,seo",
                        "--chrome-flags=--headless=new --no-sandbox --disable-gpu --disable-quic --no-first-run "
                        "--disable-background-networking --disable-component-update --disable-sync"],
                       check=True, env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
        categories = json.load(open(report))["categories"]
        return {name: round(100 * c["score"]) for name, c in categories.items()}


def main(site, seconds, loads):
    sizes = {name: site_size(site, pattern) for name, pattern in (
        ("index.html", "index.html"), ("page.js", "page.*.js"), ("style.css", "style.*.css"),
        ("glimmora.js", "glimmora.*.js"), ("glimmora.wasm", "glimmora.*.wasm"), ("digital.ttf", "digital.*.ttf"))}
    sounds = site_size(site, "audio/*.ogg")
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    floor_dir = tempfile.mkdtemp()
    with open(os.path.join(floor_dir, "index.html"), "w") as f:
        f.write(FLOOR_HTML)
    with open(os.path.join(floor_dir, "floor.js"), "w") as f:
        f.write(FLOOR_JS)
    floor_server = serve(floor_dir)
    floor_url = f"http://127.0.0.1:{floor_server.server_address[1]}/"
    floors = {}
    for name, script in (("still", STILL_JS), ("frames", FRAMES_JS)):
        folder = tempfile.mkdtemp()
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(FLOOR_HTML)
        with open(os.path.join(folder, "floor.js"), "w") as f:
            f.write(script)
        floors[name] = serve(folder)
    floor_urls = {name: f"http://127.0.0.1:{s.server_address[1]}/" for name, s in floors.items()}
    xvfb, os.environ["DISPLAY"] = engines_test.x_server()  # WebKitGTK has no headless mode
    try:
        engines = against_the_floor(url, floor_url, loads)
        evenness = {engine: tick_evenness(engine, url, seconds) for engine in ("chromium", "firefox", "webkit")}
        cpu = {engine: cpu_of_engine(engine, url, floor_urls, seconds, xvfb.pid)
               for engine in ("chromium", "firefox", "webkit")}
    finally:
        floor_server.shutdown()
        for s in floors.values():
            s.shutdown()
        xvfb.terminate()
    scores = lighthouse(url)
    server.shutdown()
    print(f"loader and module:        {sizes['glimmora.js'] + sizes['glimmora.wasm']} bytes "
          f"(glimmora.js {sizes['glimmora.js']}, glimmora.wasm {sizes['glimmora.wasm']})")
    print(f"the page, all its files:  {sum(sizes.values()) + sounds} bytes "
          f"(index.html, page.js and style.css {sizes['index.html'] + sizes['page.js'] + sizes['style.css']}, "
          f"font {sizes['digital.ttf']}, sounds {sounds})")
    print(f"open to first picture, {loads} cold loads each (fresh browser and profile, loopback server), "
          "median (each):")
    for engine, (game, floor, marks) in engines.items():
        ratio = statistics.median(game) / statistics.median(floor)
        print(f"  {engine:9} game {statistics.median(game):4.0f} ms ({', '.join(f'{t:.0f}' for t in game)}); "
              f"floor {statistics.median(floor):4.0f} ms ({', '.join(f'{t:.0f}' for t in floor)}); "
              f"ratio {ratio:.2f}")
        print(f"            where the game's last load went (ms): {marks}")
    print(f"ticks per animation frame during {seconds:.0f} s of play:")
    for engine, e in evenness.items():
        print(f"  {engine:9} {e['frames']} frames at {e['hz']:.1f} Hz, {e['ticks per second']:.2f} ticks a second; "
              f"exactly one tick in {100 * e['one']:.1f} % of frames ({e['none or two']} with none or two); "
              f"counted as before on the same frames: {100 * e['old one']:.1f} %")
    if scores:
        print("Lighthouse, mobile:       " + ", ".join(f"{name} {score}" for name, score in scores.items()) +
              " (median of 3 runs, lowest-highest)")
    else:
        print("Lighthouse, mobile:       not run (set LIGHTHOUSE to its cli/index.js; make bench-web does)")
    print(f"CPU, % of one core over {seconds:.0f} s each (all of the engine's processes; WebKitGTK's with its X "
          "server), the floor pages' canvas as big as the game's:")
    print("            title  game over   play  |  no frame loop  frame loop  frame loop, keys as in play")
    for engine, c in cpu.items():
        print(f"  {engine:9} {c['title']:5.1f}  {c['game over']:9.1f}  {c['play']:5.1f}  |  "
              f"{c['still']:13.1f}  {c['frames']:10.1f}  {c['frames, keys']:27.1f}")
        print(f"            title {c['title'] / max(c['still'], 0.05):.1f}x and game over "
              f"{c['game over'] / max(c['still'], 0.05):.1f}x the page with no frame loop; "
              f"play {c['play'] / max(c['frames, keys'], 0.05):.2f}x the frame loop with keys "
              "(canvas {} x {}, in {} x {} CSS px)".format(*c["canvas"].split(",")))


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "build-web", "site"),
         float(sys.argv[2]) if len(sys.argv) > 2 else 10,
         int(sys.argv[3]) if len(sys.argv) > 3 else 11)
