#!/usr/bin/python3
"""Measures the browser version in headless Chromium and prints the figures:
the size of the page's files, the time from opening the page to the first
drawn title screen, and the CPU the browser uses on the title screen and
during play (all of Chromium's processes, software rendering, no GPU).

    bench-web.py [SITE_DIR, default build-web/site] [SECONDS per phase, default 10]
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser"))
from web_test import browser, pixel, serve, wait_for, MENU_BLUE  # noqa: E402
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


def main(site, seconds):
    sizes = {name: os.path.getsize(os.path.join(site, name))
             for name in ("index.html", "page.js", "glimmora.js", "glimmora.wasm", "digital.ttf")}
    sounds = sum(os.path.getsize(os.path.join(site, "audio", f)) for f in os.listdir(os.path.join(site, "audio")))
    server = serve(site)
    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
            if not wait_for(lambda: pixel(driver, 20, 400) == MENU_BLUE, 20):
                raise SystemExit("bench-web: no title screen after 20 s")
            first = driver.execute_script("return window.glimmoraFirstFrameAt;")
            time.sleep(1)
            menu = cpu_percent(driver.service.process.pid, seconds)
            keys = ActionChains(driver)
            keys.send_keys(Keys.SPACE).pause(0.2).send_keys(Keys.SPACE).perform()
            # Keep a ball in play: SPACE again whenever one is lost, MULTI whenever ready.
            end = time.monotonic() + seconds + 1
            pids = descendants(driver.service.process.pid)
            time.sleep(1)
            before, began = cpu_ticks(pids), time.monotonic()
            while time.monotonic() < end:
                ActionChains(driver).send_keys(Keys.SPACE).send_keys("3").perform()
                time.sleep(0.25)
            play = 100.0 * (cpu_ticks(pids) - before) / CLOCK_TICKS / (time.monotonic() - began)
        finally:
            driver.quit()
            server.shutdown()
    print(f"loader and module:        {sizes['glimmora.js'] + sizes['glimmora.wasm']} bytes "
          f"(glimmora.js {sizes['glimmora.js']}, glimmora.wasm {sizes['glimmora.wasm']})")
    print(f"the page, all its files:  {sum(sizes.values()) + sounds} bytes "
          f"(index.html and page.js {sizes['index.html'] + sizes['page.js']}, font {sizes['digital.ttf']}, "
          f"sounds {sounds})")
    print(f"open to first title:      {first:.0f} ms (headless Chromium, page served on loopback)")
    print(f"CPU, idle on the title:   {menu:.1f} % of one core (all of Chromium's processes)")
    print(f"CPU, during play:         {play:.1f} % of one core (with the key sender)")


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "build-web", "site"),
         float(sys.argv[2]) if len(sys.argv) > 2 else 10)
