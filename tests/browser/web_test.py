#!/usr/bin/python3
"""The browser version in headless Chromium, as a player meets it.

    web_test.py SITE_DIR STATE_HASHES [SHOTS_DIR]

Serves SITE_DIR on a loopback port, opens the page, presses keys and reads the
canvas: the title screen, level 1's blocks after SPACE and its song started
once, the ball still until the second SPACE and moving
after it, the sound suspended while the page is hidden, no pointer over the
picture, the fullscreen control (reached by Tab, Enter in and out, hidden without
the Fullscreen API), no scrolling on the game's keys, and the page's word after ESCAPE. Then the determinism check: the seeded key script
played by the WebAssembly core inside the page and by the desktop build's core
(STATE_HASHES) gives the same hash of the whole game after every tick.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from serve_web import serve  # noqa: E402  (the site with the headers a host sends: the strict CSP and all)

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

MENU_BLUE = (112, 146, 190)
BLACK = (0, 0, 0)
DARK_RED = (64, 0, 0)
LIGHT_RED = (255, 106, 111)
SEEDS = (1, 7, 2026)
TICKS = 30000

checks = {"passed": 0, "failed": 0}


# The ticks the page has run, and its own clock's time, read together.
TICKS_NOW = "[window.glimmoraTicks, performance.now()]"


def tick_rate(read):
    """Ticks a second by the page's own clock, over four seconds: the driver's
    round trips take no part, and the few ticks a page runs to catch up after
    a stall on a busy machine weigh little."""
    time.sleep(0.5)  # what the last check left to catch up, caught up
    ticks, began = read(TICKS_NOW)
    time.sleep(4)
    more, ended = read(TICKS_NOW)
    return (more - ticks) / ((ended - began) / 1000)


def check(what, ok, detail=""):
    checks["passed" if ok else "failed"] += 1
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok or not detail else f"\n  {detail}"), flush=True)
    return ok


def browser(profile, flags=(), prefs=None, mobile=None, headless=True):
    """Chromium; headed ones need DISPLAY (an X server of the test's own)."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    common = ("--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--window-size=1000,800", f"--user-data-dir={profile}")
    for flag in ("--headless=new",) * headless + common + tuple(flags):
        options.add_argument(flag)
    if prefs:
        options.add_experimental_option("prefs", prefs)
    if mobile:
        options.add_experimental_option("mobileEmulation", mobile)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = watched(Service("/usr/bin/chromedriver"))
    return webdriver.Chrome(service=service, options=options)


# A browser's driver process (chromedriver, WebKitWebDriver) has, once in many
# runs, gone away in the middle of a section: nothing listened on its port any
# more, and nothing in the page could have ended it. A section that loses a
# driver so is run once more, saying how the driver ended; what the section
# itself checks still counts, and a failure with every driver alive (a page
# fault, a browser that crashed) is never run again.
DRIVERS = []


def watched(service):
    """A Selenium driver service, marked when the test itself stops it while it runs."""
    stop = service.stop

    def stop_on_purpose():
        process = getattr(service, "process", None)
        service.stopped_on_purpose = process is None or process.poll() is None
        stop()
    service.stopped_on_purpose = False
    service.stop = stop_on_purpose
    DRIVERS.append(service)
    return service


def lost_drivers():
    return [s for s in DRIVERS if not s.stopped_on_purpose and getattr(s, "process", None) is not None
            and s.process.poll() is not None]


def once_more_if_the_driver_dies(section, *args):
    before = dict(checks)
    lost_before = {id(s) for s in lost_drivers()}
    try:
        return section(*args)
    except Exception as error:
        lost = [s for s in lost_drivers() if id(s) not in lost_before]
        if not lost:
            raise
        ended = ", ".join(f"{os.path.basename(s.path)} pid {s.process.pid} ended with {s.process.returncode}"
                          for s in lost)
        print(f"NOTE: {section.__name__}: the browser's driver went away ({ended}; {type(error).__name__});"
              f" the section runs once more", flush=True)
        checks.clear()
        checks.update(before)
        return section(*args)


def png_rgb(png):
    """A PNG screenshot as (width, height, RGB bytes), through ImageMagick."""
    ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png, check=True,
                         capture_output=True).stdout
    header = ppm.split(b"\n", 3)  # P6, size, maximum, pixels (convert writes no comment)
    width, height = (int(v) for v in header[1].split())
    return width, height, header[3]


def pixel(driver, x, y):
    """The colour at the game's point (x, y), wherever the backing store puts it."""
    return tuple(driver.execute_script(
        "const c = document.getElementById('game'), sx = c.width / 800, sy = c.height / 600;"
        "const d = c.getContext('2d').getImageData(Math.floor((arguments[0] + 0.5) * sx),"
        "                                          Math.floor((arguments[1] + 0.5) * sy), 1, 1).data;"
        "return [d[0], d[1], d[2]];", x, y))


def picture(driver):
    """A digest of the whole canvas."""
    data = driver.execute_script(
        "const c = document.getElementById('game');"
        "return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data"
        ".filter((_, i) => i % 4 !== 3)).join(',');")
    return hashlib.sha256(data.encode()).hexdigest()


def uncaught(driver):
    """The browser log's errors that no page code caught."""
    return [e["message"] for e in driver.get_log("browser") if "Uncaught" in e["message"]]


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def press(driver, key):
    ActionChains(driver).send_keys(key).perform()


# The fullscreen control and what it shows, read in the page.
CONTROL = """const b = document.getElementById('fullscreen'), c = document.getElementById('game'),
  box = c.getBoundingClientRect();
return {shown: !b.hidden && b.offsetWidth > 0, name: b.textContent.trim(), tag: b.tagName,
        pressed: b.getAttribute('aria-pressed'), focused: document.activeElement === b,
        fullscreen: document.fullscreenElement === document.documentElement,
        window: [innerWidth, innerHeight], box: [box.left, box.top, box.width, box.height],
        store: [c.width, c.height], ratio: devicePixelRatio};"""


def fullscreen_control(driver):
    """As a keyboard player meets it: reached by Tab from the picture, Enter
    puts the page fullscreen, the picture as large as the screen allows, and
    Enter again gives the window back."""
    driver.execute_script("document.getElementById('game').focus();")
    press(driver, Keys.TAB)
    before = driver.execute_script(CONTROL)
    check("the fullscreen control is a button named Full screen, not pressed, reached by Tab from the picture",
          before["shown"] and before["tag"] == "BUTTON" and before["name"] == "Full screen" and
          before["pressed"] == "false" and before["focused"], f"{before}")
    press(driver, Keys.ENTER)
    entered = wait_for(lambda: driver.execute_script(CONTROL)["fullscreen"], 5)
    seen = driver.execute_script(CONTROL)
    check("Enter on it puts the page fullscreen, said to a screen reader as pressed",
          entered and seen["pressed"] == "true" and seen["focused"], f"{seen}")
    (width, height), (left, box_w, box_h) = seen["window"], (seen["box"][0], seen["box"][2], seen["box"][3])
    check("fullscreen, the picture is as large as the screen allows with its shape kept, centred, at the "
          "screen's resolution", abs(box_w - min(width, height * 4 / 3)) <= 1 and abs(box_h - box_w * 3 / 4) <= 1
          and abs(left - (width - box_w) / 2) <= 1 and
          abs(seen["store"][0] - round(box_w * seen["ratio"])) <= 1, f"{seen}")
    check("and the title is drawn again at that size", wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 5),
          f"pixel {pixel(driver, 20, 400)}")
    press(driver, Keys.ENTER)
    left_it = wait_for(lambda: not driver.execute_script(CONTROL)["fullscreen"], 5)
    after = driver.execute_script(CONTROL)
    check("Enter again gives the window back as it was, said as not pressed",
          left_it and after["pressed"] == "false" and after["window"] == before["window"] and after["focused"],
          f"{after}")


def main(site, state_hashes, shots=None):
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    try:
        once_more_if_the_driver_dies(play, url, state_hashes, shots)
    finally:
        server.shutdown()
    print(f"{checks['passed']} passed, {checks['failed']} failed")
    return 1 if checks["failed"] else 0


def play(url, state_hashes, shots):
    """The page played in one Chromium, from the title to a new program after ESCAPE."""
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            driver.get(url)
            title = wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 20)
            check("the title screen is drawn on its blue background", title, f"pixel {pixel(driver, 20, 400)}")
            if shots:
                driver.save_screenshot(f"{shots}/web-menu.png")
            first = driver.execute_script("return window.glimmoraFirstFrameAt;")
            print(f"  first frame {first:.0f} ms after the page was opened" if first else "  no first frame")
            check("the title is drawn in the game's font, in black",
                  driver.execute_script(
                      "const c = document.getElementById('game'), s = c.width / 800;"
                      "const d = c.getContext('2d').getImageData(200 * s, 50 * s, 400 * s, 90 * s).data;"
                      "let n = 0; for (let i = 0; i < d.length; i += 4) n += d[i] + d[i+1] + d[i+2] === 0;"
                      "return n / (s * s);")
                  > 1000)

            check("no pointer over the game's picture, as over the desktop's window; the page's line keeps it",
                  driver.execute_script("return [getComputedStyle(document.getElementById('game')).cursor,"
                                        " getComputedStyle(document.getElementById('keys')).cursor];")
                  == ["none", "auto"])

            fullscreen_control(driver)

            # The song must start once, on its decoded file, whenever the
            # decoding ends. Each looping source started is counted.
            driver.execute_script(
                "window.songLoops = 0; window.songAfter = null; const begin = performance.now();"
                "const start = AudioBufferSourceNode.prototype.start;"
                "AudioBufferSourceNode.prototype.start = function (...args) {"
                "  if (this.loop) window.songLoops++; return start.apply(this, args); };"
                "(function look() { if (sound.looping instanceof AudioBufferSourceNode) window.songAfter = performance.now() - begin;"
                "                   else requestAnimationFrame(look); })();")
            press(driver, Keys.SPACE)
            served = wait_for(lambda: pixel(driver, 272, 209) == DARK_RED, 5)
            check("after SPACE level 1's dark red block stands in its cell", served, f"pixel {pixel(driver, 272, 209)}")
            check("level 1's light red blocks stand in their cells", pixel(driver, 336, 261) == LIGHT_RED,
                  f"pixel {pixel(driver, 336, 261)}")
            check("the board is on black", pixel(driver, 250, 450) == BLACK, f"pixel {pixel(driver, 250, 450)}")
            decoded = wait_for(lambda: driver.execute_script(
                "return sound.context !== null && sound.order.length > 0 &&"
                "       sound.buffers.filter(Boolean).length === sound.order.length;"), 10)
            check("Web Audio is made, with every sound decoded", decoded,
                  driver.execute_script("return `${sound.context && sound.context.state}, "
                                        "${sound.buffers.filter(Boolean).length} decoded`;"))
            song = ("sound.loopSample === sound.order.indexOf('audio/song01.ogg') && "
                    "sound.looping instanceof AudioBufferSourceNode && sound.looping.buffer instanceof AudioBuffer && "
                    "sound.looping.buffer === sound.buffers[sound.loopSample] && sound.looping.loop")
            check("the served board plays the looping song: a source on the song's decoded buffer",
                  wait_for(lambda: driver.execute_script(f"return !!({song}) && "
                                                         "sound.context.state === 'running';"), 5),
                  driver.execute_script("return `${sound.loopSample}, ${sound.looping}, ${sound.context.state}`;"))
            time.sleep(0.3)
            after = driver.execute_script("return window.songAfter;")
            print(f"  the song was heard {after:.0f} ms after SPACE" if after is not None else "  no song")
            check("the song is started once", driver.execute_script("return window.songLoops;") == 1,
                  f"{driver.execute_script('return window.songLoops;')} looping sources started")
            before = picture(driver)
            time.sleep(0.4)
            check("the ball waits until the second SPACE", picture(driver) == before)

            press(driver, Keys.SPACE)
            time.sleep(0.3)
            if shots:
                driver.save_screenshot(f"{shots}/web-board.png")
            one = picture(driver)
            time.sleep(0.3)
            check("after the second SPACE the ball moves", picture(driver) != one)

            ticks = lambda: driver.execute_script("return window.glimmoraTicks;")
            # Soon after the serve, while the ball is surely in play.
            # Another tab in front hides the page: no ticks meanwhile, and none made up after;
            # its sound is suspended meanwhile and comes back with it.
            driver.execute_script(
                "window.audioStates = []; sound.context.addEventListener('statechange', () =>"
                "  audioStates.push(`${document.hidden ? 'hidden' : 'shown'} ${sound.context.state}`));")
            game_tab = driver.current_window_handle
            hidden_from, hidden_at = ticks(), time.monotonic()
            driver.switch_to.new_window("tab")
            time.sleep(2)
            driver.close()
            driver.switch_to.window(game_tab)
            back = ticks()
            away = time.monotonic() - hidden_at
            hidden_ticks = back - hidden_from
            time.sleep(0.5)
            after_return = ticks() - back
            print(f"  {hidden_ticks} ticks in {away:.1f} s hidden; {after_return} in the first half second back")
            check("a hidden page pauses the game", hidden_ticks < 30 * away,
                  f"{hidden_ticks} ticks in {away:.1f} s away (60 a second when shown)")
            check("back in front, it goes on without playing the missed time", after_return <= 40,
                  f"{after_return} ticks in the first half second back")
            states = driver.execute_script("return window.audioStates;")
            # The serve is left to itself: a slow machine may lose the ball (and
            # the pause stops the song) by now, so the song is asked for only
            # while the game still wants it.
            wanted, playing = driver.execute_script(f"return [sound.loopSample !== null, !!({song})];")
            check("a hidden page's sound is suspended, and runs again when it is back, with the song if wanted",
                  "hidden suspended" in states and states[-1] == "shown running" and playing == wanted,
                  f"{states}; song wanted {wanted}, playing {playing}")

            rate = tick_rate(lambda expression: driver.execute_script("return " + expression))
            check("the game runs at 60 ticks a second", 55 <= rate <= 65, f"{rate:.1f} ticks a second")

            prevented = driver.execute_script(
                "const down = new KeyboardEvent('keydown', {code: 'ArrowDown', cancelable: true});"
                "window.dispatchEvent(down);"
                "const up = new KeyboardEvent('keyup', {code: 'ArrowDown', cancelable: true});"
                "window.dispatchEvent(up);"
                "const other = new KeyboardEvent('keydown', {code: 'KeyQ', cancelable: true});"
                "window.dispatchEvent(other);"
                "return [down.defaultPrevented, up.defaultPrevented, other.defaultPrevented];")
            check("the game's keys do not scroll the page; other keys are left alone",
                  prevented == [True, True, False], f"{prevented}")

            for seed in SEEDS:
                start = time.monotonic()
                page = driver.execute_script(
                    "return glimmora.UTF8ToString(glimmora._web_replay(arguments[0], arguments[1]));", seed, TICKS)
                spent = time.monotonic() - start
                native = subprocess.run([state_hashes, str(seed), str(TICKS)], check=True, capture_output=True,
                                        text=True).stdout
                page_lines, native_lines = page.splitlines(), native.splitlines()
                differ = next((i for i, (a, b) in enumerate(zip(page_lines, native_lines)) if a != b), None)
                check(f"seed {seed}: the page's core and the desktop core agree at every one of {TICKS} ticks",
                      len(page_lines) == TICKS and page_lines == native_lines,
                      f"first difference at tick {differ}" if differ is not None else
                      f"{len(page_lines)} lines from the page, {len(native_lines)} from the desktop")
                print(f"  {TICKS} ticks replayed in the page in {spent:.2f} s (with the transfer)")

            press(driver, Keys.ESCAPE)
            ended = wait_for(lambda: driver.execute_script(
                "const m = document.getElementById('message');"
                "return !m.hidden && m.textContent.includes('The game has ended') &&"
                "m.querySelector('button').textContent === 'Play again';"), 5)
            check("ESCAPE ends the game and the page says so, and offers a new one", ended)
            check("and the sound stops", driver.execute_script(
                "return sound.loopSample === null && sound.context.state !== 'running';"))
            check("the page's message and its button show the pointer", driver.execute_script(
                "const m = document.getElementById('message');"
                "return getComputedStyle(m).cursor !== 'none' && "
                "getComputedStyle(m.querySelector('button')).cursor === 'pointer';"))
            after = picture(driver)
            time.sleep(0.3)
            check("once ended, nothing moves", picture(driver) == after)

            old = driver.execute_script("window.oldGame = window.glimmora; return true;")
            press(driver, Keys.SPACE)
            check("SPACE starts a new program, without a reload", old and wait_for(lambda: driver.execute_script(
                "return window.glimmora !== window.oldGame && document.getElementById('message').hidden;"), 5))
            check("which shows the title screen again", wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 5),
                  f"pixel {pixel(driver, 20, 400)}")
            press(driver, Keys.SPACE)
            check("and plays: SPACE serves level 1", wait_for(lambda: pixel(driver, 272, 209) == DARK_RED, 5))
            logs = [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
            check("the page logs no error, under the strict Content-Security-Policy", not logs, "; ".join(logs))
            # A browser without the Fullscreen API (or one that turns it off) shows no control.
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                "source": "Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});"})
            driver.refresh()
            wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 20)
            check("where the Fullscreen API is missing, the control stays hidden",
                  driver.execute_script("return document.getElementById('fullscreen').hidden;"))
        finally:
            driver.quit()


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    sys.exit(main(*sys.argv[1:]))
