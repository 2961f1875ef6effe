#!/usr/bin/python3
"""The page played in the three browser engines that Debian packages, the
same scenario in each, from a loopback server that sends the strict
Content-Security-Policy:

    engines_test.py SITE_DIR STATE_HASHES DESKTOP_FRAMES [ENGINE...]

- Chromium (chromium) through chromedriver;
- Firefox ESR (firefox-esr) through its own WebDriver BiDi endpoint, with a
  small client here (Debian has no geckodriver);
- WebKitGTK (webkit2gtk-driver: WebKitWebDriver and MiniBrowser) through
  Selenium, in an X server of its own.

In each: the title screen, which, still, asks for no animation frame while
its ticks go on at 60 a second (as level 1 does before its serve); twelve
games drawn by the page set pixel by pixel against screenshots of the
desktop window showing them (window-frames/, made again here by
DESKTOP_FRAMES in this test's X server: frames_compare.py); a
table of window sizes down to 320 x 240 (and, in Chromium, a phone turned); a
table of zoom levels (WebKitGTK: MiniBrowser's own Ctrl+plus and Ctrl+minus;
Firefox: its pixel ratio set through BiDi; Chromium: started at each device
scale), each with the backing store at the picture's device pixels and the
engine's screenshot sharp;
SPACE and level 1 with its song started in the tick that asks for it and
heard; the ball still until the second SPACE and moving after it; keys with
Ctrl, Alt or Meta left to the browser; hidden behind another tab (WebKitGTK:
its window minimized) with no tick, no change and no sound meanwhile; 60
ticks a second; ESCAPE and a new game without a reload; no uncaught error;
and the seeded key script played by the page's core gives the desktop core's
hash (STATE_HASHES) after every tick. In a headed Chromium, the prompt to
click shows only when another window has the keys, and under the picture. The song is heard for real: every engine plays into a PulseAudio
server of the test's own (a null sink, its own socket, run as an unprivileged
user when the test runs as root), whose monitor is recorded. In Firefox and
WebKitGTK the web app's checks too (Chromium has its own, web_app_test.py):
one message for each failure (opened as a file, the module missing, cut
short or refused by the host's policy, no WebAssembly, sounds missing) with
no uncaught error, and, where the engine offers service workers, the offline
start after one visit and a new version taken whole.
"""
import array
import asyncio
import base64
import glob
import inspect
import json
import math
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frames_compare  # noqa: E402
import web_test  # noqa: E402  (Chromium as web.page drives it)
from web_test import SEEDS, TICKS, check, checks, once_more_if_the_driver_dies, serve, wait_for  # noqa: E402

MENU_BLUE = list(web_test.MENU_BLUE)  # as JSON gives colours back
DARK_RED = list(web_test.DARK_RED)


# Errors the page did not catch, gathered in the page itself: every engine
# reports them to window "error" and "unhandledrejection" listeners, which
# run before the page's own (added first, on a fresh document).
WATCH_ERRORS = ("window.uncaught = []; addEventListener('error', (e) => uncaught.push(String(e.message)));"
                "addEventListener('unhandledrejection', (e) => uncaught.push(String(e.reason)));")


class SeleniumPage:
    """Chromium or WebKitGTK through Selenium: scripts return JSON text."""

    def __init__(self, driver):
        self.driver = driver

    def open(self, url):
        self.driver.get(url)

    def js(self, expression):
        # A promise is awaited: the driver waits for the one the script returns.
        return json.loads(self.driver.execute_script(
            f"return Promise.resolve({expression}).then((v) => JSON.stringify(v === undefined ? null : v));"))

    def key(self, name):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        keys = {"Space": Keys.SPACE, "Escape": Keys.ESCAPE, "Tab": Keys.TAB, "Enter": Keys.ENTER}
        ActionChains(self.driver).send_keys(keys[name]).perform()

    def resize(self, width, height):
        self.driver.set_window_size(width, height)

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def hide(self, seconds):
        """Another tab in front for a while, then the game's again."""
        game = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        time.sleep(seconds)
        self.driver.close()
        self.driver.switch_to.window(game)

    def close(self):
        self.driver.quit()


def chromium(profile):
    return SeleniumPage(web_test.browser(profile))


class WebKitPage(SeleniumPage):
    """MiniBrowser's tabs share one view's visibility: its window is minimized instead."""

    # MiniBrowser's own zoom, through its keys: 1.2 times a step (Ctrl+plus,
    # Ctrl+minus, from Ctrl+0). devicePixelRatio stays 1 throughout.
    ZOOMS = (1 / 1.2, 1.2, 1.2 ** 2, 1.2 ** 3)

    def zoom(self, factor):
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "MiniBrowser"],
                                capture_output=True, text=True).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", window], check=True)
        steps = round(math.log(factor) / math.log(1.2))
        subprocess.run(["xdotool", "key", "--delay", "100", "ctrl+0"] +
                       ["ctrl+plus" if steps > 0 else "ctrl+minus"] * abs(steps), check=True)

    def hide(self, seconds):
        size = self.driver.get_window_size()
        self.driver.minimize_window()
        time.sleep(seconds)
        self.driver.set_window_size(size["width"], size["height"])


def webkit(profile):
    from selenium import webdriver
    options = webdriver.WebKitGTKOptions()
    options.binary_location = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")[0]
    options.add_argument("--automation")
    path, log = "/usr/bin/WebKitWebDriver", os.path.join(profile, "driver.log")
    if "service" in inspect.signature(webdriver.WebKitGTK).parameters:  # Selenium 4.10 on (Debian 13)
        from selenium.webdriver.webkitgtk.service import Service
        return WebKitPage(webdriver.WebKitGTK(options=options, service=web_test.watched(Service(path, log_path=log))))
    driver = webdriver.WebKitGTK(executable_path=path, options=options, service_log_path=log)  # Debian 12
    web_test.watched(driver.service)
    return WebKitPage(driver)


class FirefoxPage:
    """Firefox ESR through WebDriver BiDi (its --remote-debugging-port), on a
    loop of its own: each call runs one command to its answer."""

    PREFS = {"browser.shell.checkDefaultBrowser": False, "datareporting.policy.dataSubmissionEnabled": False,
             "toolkit.telemetry.reportingpolicy.firstRun": False, "app.update.disabledForTesting": True,
             "browser.aboutwelcome.enabled": False, "network.captive-portal-service.enabled": False}

    def __init__(self, profile, headless=True):
        import websockets
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in self.PREFS.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", *(["--headless"] if headless else []), "--no-remote", "--profile", profile,
             f"--remote-debugging-port={port}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(profile, "firefox.log"), "w"))
        self.loop = asyncio.new_event_loop()
        self.next_id = 0

        async def connect():
            return await websockets.connect(f"ws://127.0.0.1:{port}/session", max_size=None)
        for _ in range(300):
            try:
                self.ws = self.run(connect())
                break
            except OSError:
                time.sleep(0.1)
        else:
            raise SystemExit("Firefox's WebDriver BiDi endpoint did not answer")
        self.command("session.new", {"capabilities": {}})
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
        self.preload = None

    def run(self, coroutine):
        return self.loop.run_until_complete(asyncio.wait_for(coroutine, 60))

    def command(self, method, params):
        self.next_id += 1
        mine = self.next_id

        async def answer():
            await self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
            while True:
                message = json.loads(await self.ws.recv())
                if message.get("id") == mine:
                    return message
        message = self.run(answer())
        if message.get("type") == "error":
            raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
        return message["result"]

    def open(self, url):
        if self.preload is None:
            self.preload = self.command("script.addPreloadScript",
                                        {"functionDeclaration": f"() => {{ {WATCH_ERRORS} }}"})
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def js(self, expression):
        result = self.command("script.evaluate", {"expression": f"Promise.resolve({expression}).then("
                                                                f"(v) => JSON.stringify(v === undefined ? null : v))",
                                                  "target": {"context": self.context}, "awaitPromise": True})
        if result.get("type") != "success":
            raise RuntimeError(f"script: {result.get('exceptionDetails', {}).get('text')}")
        return json.loads(result["result"]["value"])

    def key(self, name):
        value = {"Space": " ", "Escape": "\uE00C", "Tab": "\uE004", "Enter": "\uE006"}[name]
        self.command("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": value},
                                                          {"type": "keyUp", "value": value}]}]})

    def resize(self, width, height):
        self.command("browsingContext.setViewport", {"context": self.context,
                                                      "viewport": {"width": width, "height": height}})

    # Firefox's zoom, as a page meets it (as in Chromium): devicePixelRatio
    # and the viewport's size in CSS pixels.
    ZOOMS = (0.8, 1.1, 1.25, 1.5, 2)

    def zoom(self, factor):  # from the 1280 x 800 viewport the scenario sets first
        self.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": round(1280 / factor), "height": round(800 / factor)},
            "devicePixelRatio": factor if factor != 1 else None})

    def screenshot(self):
        return base64.b64decode(self.command("browsingContext.captureScreenshot", {"context": self.context})["data"])

    def hide(self, seconds):
        """Another tab in front for a while, then the game's again."""
        other = self.command("browsingContext.create", {"type": "tab", "background": False})["context"]
        time.sleep(seconds)
        self.command("browsingContext.close", {"context": other})
        self.command("browsingContext.activate", {"context": self.context})

    def close(self):
        try:
            self.command("session.end", {})
            self.run(self.ws.close())
        except Exception:
            pass
        self.process.terminate()
        self.process.wait(10)
        self.loop.close()


def pixel(page, x, y):
    return page.js(f"(() => {{ const c = document.getElementById('game'), sx = c.width / 800, sy = c.height / 600;"
                   f" const d = c.getContext('2d').getImageData(Math.floor(({x} + 0.5) * sx),"
                   f" Math.floor(({y} + 0.5) * sy), 1, 1).data; return [d[0], d[1], d[2]]; }})()")


def picture(page):
    return page.js("(() => { const c = document.getElementById('game');"
                   " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                   " let h = 0; for (let i = 0; i < d.length; i++) h = (h * 31 + d[i]) | 0; return h; })()")


def start_sound_server(folder):
    """A PulseAudio server with a null sink on a socket of its own; PULSE_SERVER points there."""
    os.chmod(folder, 0o755)
    for sub in ("home", "run", "socket"):
        os.makedirs(os.path.join(folder, sub))
    socket_path = os.path.join(folder, "socket", "native")
    config = os.path.join(folder, "default.pa")
    with open(config, "w") as f:
        f.write(f"load-module module-null-sink sink_name=out\n"
                f"load-module module-native-protocol-unix socket={socket_path} auth-anonymous=1\n"
                f"set-default-sink out\n")
    os.chmod(config, 0o644)
    as_user = []
    if os.geteuid() == 0:  # PulseAudio will not run as root
        for sub in ("home", "run", "socket"):
            os.chown(os.path.join(folder, sub), 65534, 65534)
        as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    os.chmod(os.path.join(folder, "run"), 0o700)
    server = subprocess.Popen(
        as_user + ["env", "-i", f"HOME={folder}/home", f"XDG_RUNTIME_DIR={folder}/run", "pulseaudio", "-n",
                   "-F", config, "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes"],
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "server.log"), "w"))
    os.environ["PULSE_SERVER"] = f"unix:{socket_path}"
    if not wait_for(lambda: subprocess.run(["pactl", "info"], capture_output=True).returncode == 0, 10):
        raise SystemExit("PulseAudio did not start: " + open(os.path.join(folder, "server.log")).read()[-500:])
    return server


def song_level(page, folder, name):
    """The RMS level of two seconds of the sink, once the page's song source plays; None if it never does."""
    if not wait_for(lambda: page.js("sound.looping instanceof AudioBufferSourceNode && "
                                    "sound.context.state === 'running'"), 5):
        return None
    recording = os.path.join(folder, f"{name}.wav")
    recorder = subprocess.Popen(["parecord", "-d", "out.monitor", "--file-format=wav", "--format=s16le",
                                 "--rate=44100", "--channels=2", recording], stderr=subprocess.DEVNULL)
    time.sleep(2)
    recorder.terminate()
    recorder.wait()
    with wave.open(recording) as w:
        samples = array.array("h", w.readframes(w.getnframes()))
    return math.sqrt(sum(x * x for x in samples) / max(1, len(samples))) / 32768


# --- The page as a player meets it: window sizes, hidden tabs, the browser's keys, the song's start ---

RESIZES = [(1920, 1080), (800, 600), (1366, 768), (640, 480), (360, 300), (320, 240)]

# The canvas, its box and its backing store, and whether the picture and the
# line of keys are inside the window.
LAYOUT = """(() => {
  const c = document.getElementById('game'), box = c.getBoundingClientRect(), ratio = devicePixelRatio;
  const stage = document.getElementById('stage').getBoundingClientRect();
  const keys = document.getElementById('keys').getBoundingClientRect();
  return {window: [innerWidth, innerHeight], ratio, store: [c.width, c.height],
          fitted: Math.abs(c.width - Math.round(box.width * ratio)) <= 1 &&
                  Math.abs(c.height - Math.round(box.height * ratio)) <= 1,
          inside: stage.top >= -0.5 && stage.left >= -0.5 && stage.right <= innerWidth + 0.5 &&
                  keys.bottom <= innerHeight + 0.5 && keys.right <= innerWidth + 0.5,
          message: !document.getElementById('message').hidden, errors: window.uncaught};
})()"""


def resizes(name, page, sizes, resize):
    """Each size in turn: no message, no error, the backing store follows the
    box, picture and keys inside the window, the title drawn again."""
    for width, height in sizes:
        before, ticks, began = page.js(LAYOUT)["window"], page.js("window.glimmoraTicks"), time.monotonic()
        resize(width, height)
        # The driver can answer before the page has its new size, and the
        # store fitted to the old one then looks right: wait for the window
        # to change first. The ticks say whether the page ran meanwhile.
        wait_for(lambda: (lambda now: now["window"] != before and now["fitted"])(page.js(LAYOUT)), 10)
        took, ran = time.monotonic() - began, page.js("window.glimmoraTicks") - ticks
        layout = page.js(LAYOUT)
        drawn = wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 3)
        check(f"{name}: resized to {width} x {height}: the picture follows, whole and drawn, with no message",
              layout["fitted"] and layout["inside"] and drawn and not layout["message"] and not layout["errors"],
              f"{layout}, title drawn {drawn}, {ran} ticks ran in the {took:.1f} s after the resize")


# The canvas's box in CSS pixels and its backing store.
CANVAS = """(() => {
  const c = document.getElementById('game'), b = c.getBoundingClientRect();
  return {store: [c.width, c.height], box: [b.left, b.top, b.width, b.height], ratio: devicePixelRatio};
})()"""


def sharp(name, page, factor, how):
    """On a served board at factor device pixels to a CSS pixel: the backing
    store is the canvas's size in device pixels, and on the screen (the
    engine's own screenshot) a column down through the rim, its lines and the
    blocks holds only the palette's colours: the picture reaches the screen
    one store pixel to one device pixel, with no half-tone fringe."""
    palette = {bytes(p) for p in frames_compare.PALETTE}

    def fitted():
        c = page.js(CANVAS)
        return all(abs(c["store"][i] - round(c["box"][2 + i] * factor)) <= 1 for i in (0, 1))
    fits = wait_for(fitted, 5)
    canvas = page.js(CANVAS)
    page.js("glimmora._web_draw_replayed(7, 300)")
    width, height, rgb = web_test.png_rgb(page.screenshot())
    left, top, w, h = (v * factor for v in canvas["box"])
    x = math.floor(left + 260.5 * w / 800)
    odd = []
    for y in range(math.ceil(top) + 1, math.floor(top + 560 * h / 600)):
        at = (y * width + x) * 3
        if 0 <= x < width and 0 <= y < height and rgb[at:at + 3] not in palette:
            odd.append(f"({x}, {y}): {tuple(rgb[at:at + 3])}")
    check(f"{name}: {how} {factor:.3g}, the backing store is the picture's device pixels "
          f"({canvas['store'][0]} x {canvas['store'][1]}) and the screen shows it sharp",
          fits and not odd, f"{canvas}, screenshot {width} x {height}; {'; '.join(odd[:5])}")


def zooms(name, page):
    """The sharpness check at each of the engine's zoom levels, and back to 1."""
    for factor in page.ZOOMS:
        page.zoom(factor)
        sharp(name, page, factor, "zoomed to")
    page.zoom(1)
    wait_for(lambda: page.js(CANVAS)["store"][0] == round(page.js(CANVAS)["box"][2]), 5)


# Chromium's zoom comes to a page as its device scale does: the ratio of
# device to CSS pixels, and a viewport smaller in CSS pixels by as much. Its
# headless mode has no zoom keys and its emulated scale is not what a screen
# shows (a screenshot there is scaled once more), so each ratio is a Chromium
# started at that device scale.
CHROMIUM_ZOOMS = (0.8, 1.1, 1.25, 1.5, 2)


def chromium_zooms(url):
    for factor in CHROMIUM_ZOOMS:
        with tempfile.TemporaryDirectory() as profile:
            page = SeleniumPage(web_test.browser(profile, flags=(f"--force-device-scale-factor={factor}",)))
            try:
                page.open(url)
                wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 20)
                sharp("chromium", page, factor, "at a device scale (its zoom's pixel ratio) of")
            finally:
                page.close()


def chromium_rotation(page):
    """A phone in Chromium's emulation, turned from portrait to landscape."""
    driver = page.driver
    sizes = [(390, 844), (844, 390)]

    def turn(width, height):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
    resizes("chromium, a phone turned", page, sizes, turn)
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


# Counts ticks as the page plays them, the tick at which the game first asks
# for the song and the tick at which a looping source starts; and when the
# first key came and the audio context first ran.
WATCH_SONG = """(() => {
  window.song = {ticks: 0, asked: null, started: null, key: null, running: null};
  const tick = glimmora._web_tick;
  glimmora._web_tick = () => { song.ticks++; tick(); };
  const loop = sound.loop;
  sound.loop = function (sample) { if (song.asked === null) song.asked = song.ticks; return loop.call(this, sample); };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    if (this.loop && song.started === null) song.started = song.ticks;
    return start.apply(this, args);
  };
  addEventListener('keydown', () => { if (song.key === null) song.key = performance.now(); }, {capture: true});
  const running = () => { if (sound.context.state === 'running' && song.running === null) song.running = performance.now(); };
  if (sound.context) { sound.context.addEventListener('statechange', running); running(); }
  const mark = (m) => { const e = performance.getEntriesByName(m)[0]; return e ? e.startTime : null; };
  song.decodedAfterPicture = mark('glimmora:sounds decoded') === null ? null :
    mark('glimmora:sounds decoded') - mark('glimmora:first picture');
  return 0;
})()"""


def song_start(name, page):
    song = page.js("window.song")
    late = None if song["asked"] is None or song["started"] is None else song["started"] - song["asked"]
    running = None if song["running"] is None or song["key"] is None else max(0, song["running"] - song["key"])
    decoded = song["decodedAfterPicture"]
    print(f"  {name}: the song's source started {late} ticks after the READY tick that asked for it; "
          f"the sound ran {running if running is None else round(running)} ms after the first key; the sounds "
          f"were decoded {decoded if decoded is None else round(decoded)} ms after the first picture")
    check(f"{name}: on a cold visit the song starts within 3 ticks of the first READY tick",
          late is not None and late <= 3, f"{song}")


# Keys with Ctrl, Alt or Meta are the browser's: none is prevented and the
# game does not change; an arrow held before Ctrl is let go with it. Run at
# once, between two ticks.
MODIFIERS = """(() => {
  const hash = () => glimmora.UTF8ToString(glimmora._web_state_hash());
  const key = (type, code, mods) => {
    const e = new KeyboardEvent(type, Object.assign({code, cancelable: true, bubbles: true}, mods));
    dispatchEvent(e);
    return e.defaultPrevented;
  };
  const before = hash();
  const prevented = [['ArrowLeft', {altKey: true}], ['Digit1', {ctrlKey: true}], ['Digit2', {metaKey: true}],
                     ['Space', {ctrlKey: true}]].map(([code, mods]) => key('keydown', code, mods));
  const unchanged = hash() === before;
  key('keydown', 'ArrowLeft', {});
  const held = hash() !== before;
  key('keyup', 'ArrowLeft', {ctrlKey: true});
  return {prevented, unchanged, held, released: hash() === before};
})()"""

# What the page did while hidden: the ticks and the game's hash at each change
# of visibility, and any sound source started while hidden.
WATCH_HIDDEN = """(() => {
  window.visibility = [];
  window.startedHidden = 0;
  document.addEventListener('visibilitychange', () => visibility.push({hidden: document.hidden,
    ticks: window.glimmoraTicks, hash: glimmora.UTF8ToString(glimmora._web_state_hash())}));
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    if (document.hidden) startedHidden++;
    return start.apply(this, args);
  };
  return 0;
})()"""


def hidden_during_play(name, page):
    page.js(WATCH_HIDDEN)
    page.hide(2)
    wait_for(lambda: len(page.js("window.visibility")) >= 2, 3)
    seen, started = page.js("window.visibility"), page.js("window.startedHidden")
    away = next((i for i, v in enumerate(seen) if v["hidden"]), None)
    back = next((v for v in seen[away + 1:] if not v["hidden"]), None) if away is not None else None
    if away is None or back is None:
        check(f"{name}: another tab in front hides the page", False, f"{seen}")
        return
    hidden = back["ticks"] - seen[away]["ticks"]
    print(f"  {name}: {hidden} ticks while hidden, {started} sound sources started")
    check(f"{name}: while hidden no tick runs, the game is the same on return, and no sound starts",
          hidden == 0 and back["hash"] == seen[away]["hash"] and started == 0, f"{seen}, {started} started")


FULLSCREEN_CONTROL = """(() => { const b = document.getElementById('fullscreen');
  return [!b.hidden && b.offsetWidth > 0, b.tagName, b.textContent.trim(), b.getAttribute('aria-pressed'),
          document.activeElement === b]; })()"""


def fullscreen_control(name, page):
    """The fullscreen control shown, named and reached by Tab from the picture;
    Enter on it puts the page fullscreen and back (an engine grants it only to
    a page that has the focus)."""
    page.js("(() => { document.getElementById('game').focus(); return 0; })()")
    page.key("Tab")
    seen = page.js(FULLSCREEN_CONTROL)
    check(f"{name}: the fullscreen control is a button named Full screen, not pressed, reached by Tab",
          seen == [True, "BUTTON", "Full screen", "false", True], f"{seen}")
    if not check(f"{name}: the page has the focus", page.js("document.hasFocus()")):
        return
    page.key("Enter")
    check(f"{name}: Enter on it puts the page fullscreen, said as pressed", wait_for(lambda: page.js(
        "document.fullscreenElement === document.documentElement && "
        "document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true'"), 5))
    page.key("Enter")
    check(f"{name}: Enter again leaves it, said as not pressed", wait_for(lambda: page.js(
        "document.fullscreenElement === null && "
        "document.getElementById('fullscreen').getAttribute('aria-pressed') === 'false'"), 5))


# For a second: how often the page asks for an animation frame, and the ticks
# its clock counts meanwhile, by its own clock.
FRAMES_ASKED = """new Promise((resolve) => {
  const ask = window.requestAnimationFrame;
  let asked = 0;
  window.requestAnimationFrame = (callback) => { asked++; return ask.call(window, callback); };
  const ticks = window.glimmoraTicks, began = performance.now();
  setTimeout(() => {
    window.requestAnimationFrame = ask;
    resolve({asked, ticks: window.glimmoraTicks - ticks, ms: performance.now() - began});
  }, 1000);
})"""


def at_rest(name, page, where, song=False):
    """A still picture asks for no animation frame, and its ticks go on at 60
    a second; a song that plays meanwhile goes on playing."""
    rested = wait_for(lambda: page.js("glimmora._web_at_rest() === 1"), 5)
    seen = page.js(FRAMES_ASKED)
    rate = seen["ticks"] / (seen["ms"] / 1000)
    heard = page.js("sound.looping instanceof AudioBufferSourceNode && sound.context.state === 'running'")
    check(f"{name}: {where} asks for no animation frame, and its ticks go on at 60 a second"
          + (", its song playing" if song else ""),
          rested and seen["asked"] == 0 and 59 <= rate <= 61 and (heard or not song),
          f"at rest {rested}; {seen['asked']} frames asked for, {rate:.1f} ticks a second; song playing {heard}")


def scenario(name, page, url, state_hashes, sound_folder):
    page.open(url)
    if name != "firefox":  # Selenium has no preload: the listeners go in once the page is there
        page.js(f"(() => {{ {WATCH_ERRORS} return 0; }})()")
    check(f"{name}: the title screen is drawn on its blue background",
          wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 20), f"pixel {pixel(page, 20, 400)}")
    at_rest(name, page, "the still title")
    frames_compare.compare(name, page)
    resizes(name, page, RESIZES, page.resize)
    if name != "chromium":
        page.resize(1280, 800)
        zooms(name, page)
    if name == "chromium":
        chromium_rotation(page)
    page.resize(1280, 800)
    if name == "chromium":  # Firefox's is firefox_fullscreen's, in a window of its own
        fullscreen_control(name, page)
        page.resize(1280, 800)
    page.js(WATCH_SONG)
    page.key("Space")
    check(f"{name}: after SPACE level 1's dark red block stands in its cell",
          wait_for(lambda: pixel(page, 272, 209) == DARK_RED, 5), f"pixel {pixel(page, 272, 209)}")
    wait_for(lambda: page.js("window.song.started !== null && window.song.running !== null"), 3)
    song_start(name, page)
    level = song_level(page, sound_folder, name)
    print(f"  {name}: the sink's level on the served board, RMS {level if level is None else round(level, 4)}")
    check(f"{name}: the first served board's song is heard from the sound server",
          level is not None and level > 0.02,
          "no song source ever played" if level is None else f"RMS {level:.4f}")
    at_rest(name, page, "level 1 waiting for its serve", song=True)
    before = picture(page)
    time.sleep(0.4)
    check(f"{name}: the ball waits until the second SPACE", picture(page) == before)
    page.key("Space")
    time.sleep(0.3)
    one = picture(page)
    time.sleep(0.3)
    check(f"{name}: after the second SPACE the ball moves", picture(page) != one)
    keys = page.js(MODIFIERS)
    check(f"{name}: keys with Ctrl, Alt or Meta are left to the browser and do not reach the game; "
          "a key let go with Ctrl does", keys == {"prevented": [False] * 4, "unchanged": True, "held": True,
                                                  "released": True}, f"{keys}")
    hidden_during_play(name, page)

    rate = web_test.tick_rate(page.js)
    check(f"{name}: the game runs at 60 ticks a second", 55 <= rate <= 65, f"{rate:.1f} ticks a second")

    for seed in SEEDS:
        lines = page.js(f"glimmora.UTF8ToString(glimmora._web_replay({seed}, {TICKS}))").splitlines()
        native = subprocess.run([state_hashes, str(seed), str(TICKS)], check=True, capture_output=True,
                                text=True).stdout.splitlines()
        differ = next((i for i, (a, b) in enumerate(zip(lines, native)) if a != b), None)
        check(f"{name}: seed {seed}: the page's core and the desktop core agree at every one of {TICKS} ticks",
              len(lines) == TICKS and lines == native,
              f"first difference at tick {differ}" if differ is not None else f"{len(lines)} lines")

    page.key("Escape")
    check(f"{name}: ESCAPE ends the game and the page offers a new one", wait_for(lambda: page.js(
        "(() => { const m = document.getElementById('message');"
        " return !m.hidden && m.textContent.includes('The game has ended'); })()"), 5))
    page.js("(() => { window.oldGame = window.glimmora; return 0; })()")
    page.key("Space")
    check(f"{name}: SPACE starts a new program, without a reload", wait_for(lambda: page.js(
        "window.glimmora !== window.oldGame && document.getElementById('message').hidden"), 5))
    check(f"{name}: which shows the title screen again", wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 5))
    page.key("Space")
    check(f"{name}: and serves level 1", wait_for(lambda: pixel(page, 272, 209) == DARK_RED, 5))
    errors = page.js("window.uncaught")
    check(f"{name}: no uncaught error under the strict Content-Security-Policy", not errors, "; ".join(errors))


# --- The page as a web app, where the engine supports it ----------------------------------------

def shown(page, elements):
    """The words shown in any of the elements named (a|b)."""
    return " ".join(page.js(f"(() => {{ const e = document.getElementById('{element}');"
                            f" return e && !e.hidden && getComputedStyle(e).visibility === 'visible'"
                            f" ? e.textContent : ''; }})()") for element in elements.split("|"))


def watched_copy(site, work, how):
    """A broken copy of the site (web_app_test's cases) whose page first loads a
    script that gathers uncaught errors, and, for "no WebAssembly", takes the
    WebAssembly object away before the page's own script runs."""
    from web_app_test import break_copy
    copy = break_copy(site, work, how) if how in ("module missing", "module damaged", "two sounds missing") \
        else shutil.copytree(site, os.path.join(work, how))
    first = WATCH_ERRORS + (" delete window.WebAssembly;" if how == "no WebAssembly in this browser" else "")
    with open(os.path.join(copy, "test-first.js"), "w") as f:
        f.write(first + "\n")
    index = os.path.join(copy, "index.html")
    with open(index) as f:
        html = f.read()
    with open(index, "w") as f:
        f.write(html.replace("<head>", '<head>\n<script src="test-first.js"></script>', 1))
    return copy


FAILURES = [  # (case, the words the page must show, where)
    # The page's script, checked against its digest, may not run from a file at
    # all: then the page's own words say it.
    ("opened as a file", "Serve the folder instead", "message|stalled"),
    ("module missing", "is missing from the site", "message"),
    ("module damaged", "is damaged", "message"),
    ("module refused by the host's CSP", "'wasm-unsafe-eval'", "message"),
    ("no WebAssembly in this browser", "does not run WebAssembly", "message"),
    ("two sounds missing", "so the bounce and the song stay silent", "note"),
]


def failures(name, page, site, work):
    from web_app_test import NO_WASM_CSP
    for case, words, where in FAILURES:
        copy = watched_copy(site, work, case)
        server = None
        if case == "opened as a file":
            page.open("file://" + os.path.join(copy, "index.html"))
        else:
            server = serve(copy, csp=NO_WASM_CSP if case.startswith("module refused") else None)
            page.open(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        try:
            check(f"{name}: {case}: the page says so", wait_for(lambda: words in shown(page, where), 10),
                  f"{where}: {shown(page, where)!r}")
            if where == "note":
                check(f"{name}: {case}: the game plays all the same",
                      wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 5))
            errors = page.js("window.uncaught")
            check(f"{name}: {case}: no uncaught error", errors == [], f"{errors}")
        finally:
            if server:
                server.shutdown()
                server.server_close()


def offline_and_update(name, page, site, raw, work, first_visit=None):
    """Offline play after one visit, and a new version taken whole; first_visit(url)
    adds an engine's own checks once the service worker has the page."""
    from web_app_test import changed_build, site_file
    served = os.path.join(work, "served")
    shutil.copytree(site, served)
    server = serve(served)
    port = server.server_address[1]
    url = f"http://127.0.0.1:{port}/"
    try:
        page.open(url)
        if not page.js("'serviceWorker' in navigator && window.isSecureContext"):
            print(f"skipped: {name}: offline play and updates (this engine offers the page no service worker)")
            return
        check(f"{name}: the service worker takes the page over on the first visit",
              wait_for(lambda: page.js("navigator.serviceWorker.controller !== null"), 15))
        if first_visit:
            first_visit(url)
        server.shutdown()
        server.server_close()
        server = None
        page.open(url)
        check(f"{name}: with the server stopped, the game starts from the cache",
              wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 10))

        new_site = changed_build(raw, work)
        shutil.rmtree(served)
        shutil.copytree(new_site, served)
        server = serve(served, port=port)
        new = {os.path.basename(site_file(served, f)) for f in ("glimmora.js", "glimmora.wasm")}
        old = {os.path.basename(site_file(site, f)) for f in ("glimmora.js", "glimmora.wasm")}
        loaded = ("performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1))"
                  ".filter((f) => f.startsWith('glimmora'))")

        def only_new(files):
            return new <= set(files) and not old & set(files)
        page.open(url)
        wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 10)
        files = page.js(loaded)
        check(f"{name}: a new version runs its own loader and module, and nothing of the old one",
              only_new(files), f"{files}")
        check(f"{name}: and once it is in, only the new version's cache is left", wait_for(lambda: (
            lambda keys: len(keys) == 1 and keys[0].startswith("glimmora-b-"))(page.js("caches.keys()")), 15),
            f"{page.js('caches.keys()')}")
        server.shutdown()
        server.server_close()
        server = None
        page.open(url)
        check(f"{name}: offline again, the new version starts whole from the cache",
              wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 10) and only_new(page.js(loaded)),
              f"{page.js(loaded)}")
    finally:
        if server:
            server.shutdown()
            server.server_close()


def x_server():
    """A private Xvfb for WebKitGTK, which has no headless mode; its display name."""
    read, write = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                               pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        raise SystemExit("Xvfb did not start")
    return process, f":{number}"


ENGINES = {"chromium": chromium, "firefox": FirefoxPage, "webkit": webkit}


def played_in(name, url, state_hashes, sound_folder):
    """The scenario in one engine, in a browser of its own."""
    with tempfile.TemporaryDirectory() as profile:
        page = None
        try:
            page = ENGINES[name](profile)
            scenario(name, page, url, state_hashes, sound_folder)
        finally:
            if page:
                page.close()


def web_app(name, factory, site, raw):
    """The failures and offline play in one engine, in a browser of their own."""
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as work:
        page = None
        try:
            page = factory(profile)
            failures(name, page, site, work)
            offline_and_update(name, page, site, raw, work)
        finally:
            if page:
                page.close()


def prompt(url):
    """In a headed Chromium (only a window of its own can lose the focus): a
    click on the line of keys leaves the keys to the game and shows no prompt;
    with another window in front, the prompt shows, under the picture."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    with tempfile.TemporaryDirectory() as profile:
        driver = web_test.browser(profile, headless=False)
        try:
            driver.get(url)
            wait_for(lambda: web_test.pixel(driver, 20, 400) == web_test.MENU_BLUE, 10)
            driver.find_element("id", "keys").click()
            ActionChains(driver).send_keys(Keys.SPACE).perform()
            check("chromium: after a click on the line of keys, SPACE still serves, and no prompt shows",
                  wait_for(lambda: web_test.pixel(driver, 272, 209) == web_test.DARK_RED, 5) and
                  driver.execute_script("return document.getElementById('notice').hidden;"))
            other = driver.execute_cdp_cmd("Target.createTarget", {"url": "about:blank", "newWindow": True})
            where = ("const n = document.getElementById('notice').getBoundingClientRect(),"
                     " s = document.getElementById('stage').getBoundingClientRect();"
                     "return !document.getElementById('notice').hidden && n.top >= s.bottom;")
            check("chromium: with another window in front, 'Click here to play' shows under the picture",
                  wait_for(lambda: driver.execute_script(where), 3),
                  driver.execute_script("return [document.hasFocus(), document.getElementById('notice').outerHTML];"))
            driver.execute_cdp_cmd("Target.closeTarget", {"targetId": other["targetId"]})
        finally:
            driver.quit()


def firefox_fullscreen(url):
    """Headed Firefox, in this test's X server: headless, its page never has
    the focus and every fullscreen request is refused. A page nobody has
    clicked has none either, so first one real click (X's own input, as a
    player's hand) on the line of keys; then the control, by Tab and Enter."""
    with tempfile.TemporaryDirectory() as profile:
        page = None
        try:
            page = FirefoxPage(profile, headless=False)
            page.open(url)
            wait_for(lambda: pixel(page, 20, 400) == MENU_BLUE, 20)
            x, y = page.js("(() => { const r = document.getElementById('keys').getBoundingClientRect();"
                           " return [Math.round(mozInnerScreenX + r.x + 10), Math.round(mozInnerScreenY + r.y + r.height / 2)]; })()")
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
            wait_for(lambda: page.js("document.hasFocus()"), 5)
            fullscreen_control("firefox", page)
        finally:
            if page:
                page.close()


def main(site, state_hashes, desktop_frames, *engines):
    work = tempfile.mkdtemp(prefix="glimmora-engines-")
    xvfb, display = x_server()
    os.environ["DISPLAY"] = display
    server = serve(frames_compare.served_copy(site, desktop_frames, work))
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    sound_folder = tempfile.mkdtemp(prefix="glimmora-sound-")
    sound_server = start_sound_server(sound_folder)
    try:
        for name in engines or ENGINES:
            started = time.monotonic()
            try:
                once_more_if_the_driver_dies(played_in, name, url, state_hashes, sound_folder)
            except Exception as error:  # one engine's fault must not hide the others' results
                check(f"{name}: the scenario runs to its end", False, repr(error))
            print(f"  {name}: {time.monotonic() - started:.1f} s", flush=True)
            # Chromium's web app checks are web_app_test's, with what only its driver can do
            # (the same offline and update steps, through this file's); its prompt
            # wants a headed window, in this test's X server.
            if name == "chromium":
                once_more_if_the_driver_dies(chromium_zooms, url)
                once_more_if_the_driver_dies(prompt, url)
            else:
                if name == "firefox":
                    try:
                        firefox_fullscreen(url)
                    except Exception as error:
                        check("firefox: the fullscreen checks run to their end", False, repr(error))
                started = time.monotonic()
                try:
                    once_more_if_the_driver_dies(web_app, name, ENGINES[name], site,
                                                 os.path.join(os.path.dirname(site), "raw"))
                except Exception as error:
                    check(f"{name}: the web app's checks run to their end", False, repr(error))
                print(f"  {name}, as a web app: {time.monotonic() - started:.1f} s", flush=True)
    finally:
        server.shutdown()
        xvfb.terminate()
        xvfb.wait()
        sound_server.terminate()
        sound_server.wait()
        shutil.rmtree(sound_folder, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    print(f"{checks['passed']} passed, {checks['failed']} failed")
    return 1 if checks["failed"] else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    sys.exit(main(*sys.argv[1:]))
