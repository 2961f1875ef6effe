"""The page's picture against the desktop window's, pixel by pixel.

Twelve games, each the seeded key script's after some ticks (window-frames/
states: the title, boards served and in play with the net up and extra balls
out, a lost ball, a cash-in, the next level, the game over), are drawn by the
page at a pixel ratio of 1 on an 800 x 600 backing store (web_draw_replayed)
and set against screenshots of the desktop game's window showing the same
games (window-frames/frame-N.png, made by scripts/window-frames.sh under Xvfb
with Mesa's llvmpipe). The same screenshots are made again here, in the test's
own X server, and set against the kept ones the same way, so that the kept
reference is still what the window draws on this machine. Pixels that differ
by more than 32 in a channel are counted, and those not under a text, a circle
or a slanted line (which each side may smooth its own way) are the
axis-aligned faults: there must be none.
"""
import glob
import os
import shutil
import subprocess

from web_test import check

# The game's colours, as the picture holds them.
PALETTE = [(0, 0, 0), (255, 255, 255), (64, 0, 0), (136, 0, 21), (255, 106, 111), (34, 177, 76), (255, 127, 39),
           (255, 242, 0), (85, 85, 85), (185, 122, 87), (112, 146, 190)]
FRAMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window-frames")
STATES = [line.strip() for line in open(os.path.join(FRAMES, "states"))
          if line.strip() and not line.startswith("#")]


def served_copy(site, desktop_frames, work):
    """A copy of the site with the kept window frames in frames/ and the
    window's frames made now in window/, both as PPM; needs DISPLAY."""
    copy = os.path.join(work, "site-with-frames")
    shutil.copytree(site, copy)
    kept, now = os.path.join(copy, "frames"), os.path.join(copy, "window")
    os.makedirs(kept)
    os.makedirs(now)
    font_dir = os.path.join(work, "font")
    os.makedirs(font_dir)
    shutil.copy(glob.glob(os.path.join(site, "digital.*.ttf"))[0], os.path.join(font_dir, "digital.ttf"))
    subprocess.run([os.path.abspath(desktop_frames), now, *STATES], cwd=font_dir, check=True, capture_output=True,
                   env=dict(os.environ, GALLIUM_DRIVER="llvmpipe"))
    for i in range(len(STATES)):
        for folder, png in ((kept, os.path.join(FRAMES, f"frame-{i}.png")), (now, os.path.join(now, f"frame-{i}.png"))):
            subprocess.run(["convert", png, "-depth", "8", os.path.join(folder, f"frame-{i}.ppm")], check=True)
    return copy


# Runs in the page: each state drawn, then set against frames/frame-N.ppm,
# as is window/frame-N.ppm when asked. Text calls, circles and slanted lines are noted
# on the way (through the painter) to tell the axis-aligned differences from
# the smoothed ones.
COMPARE = r"""(async (states, withWindow) => {
  const stage = document.getElementById('stage');
  stage.style.width = '800px';
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  backing.fit();
  if (canvas.width !== 800 || canvas.height !== 600 || devicePixelRatio !== 1) {
    return {error: `backing store ${canvas.width} x ${canvas.height} at pixel ratio ${devicePixelRatio}`};
  }
  const real = {text: painter.text, line: painter.line, circle: painter.circle};
  let smooth = [];
  painter.text = function (size, rgb, x, y, centre, text) {
    real.text.apply(this, arguments);
    const w = ctx.measureText(text).width;
    const left = centre ? x - w / 2 : x;
    smooth.push((px, py) => px >= left - 4 && px <= left + w + 4 && py >= y - 4 && py <= y + size * 1.3 + 4);
  };
  painter.circle = function (cx, cy, radius) {
    real.circle.apply(this, arguments);
    smooth.push((px, py) => Math.hypot(px - cx, py - cy) <= radius + 1.5);
  };
  painter.line = function (x1, y1, x2, y2, rgb, thickness) {
    real.line.apply(this, arguments);
    if (x1 !== x2 && y1 !== y2) {
      const dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
      smooth.push((px, py) => {
        const t = Math.max(0, Math.min(1, ((px - x1) * dx + (py - y1) * dy) / len2));
        return Math.hypot(px - x1 - t * dx, py - y1 - t * dy) <= thickness / 2 + 1.5;
      });
    }
  };
  const ppm = async (url) => {
    const data = new Uint8Array(await (await fetch(url)).arrayBuffer());
    let at = 0;
    for (let lines = 0; lines < 3; at++) lines += data[at] === 10;
    return (x, y) => data.subarray(at + (y * 800 + x) * 3, at + (y * 800 + x) * 3 + 3);
  };
  const against = (seen, kept) => {
    let differ = 0, axis = 0, first = null;
    for (let y = 0; y < 600; y++) {
      for (let x = 0; x < 800; x++) {
        const a = seen(x, y), b = kept(x, y);
        if (Math.abs(a[0] - b[0]) > 32 || Math.abs(a[1] - b[1]) > 32 || Math.abs(a[2] - b[2]) > 32) {
          differ++;
          if (!smooth.some((covers) => covers(x + 0.5, y + 0.5))) {
            axis++;
            if (!first) first = `(${x}, ${y}): ${Array.from(a)} where the kept frame has ${Array.from(b)}`;
          }
        }
      }
    }
    return {differ, axis, first};
  };
  const results = [];
  try {
    for (let i = 0; i < states.length; i++) {
      const [seed, ticks] = states[i].split(':').map(Number);
      smooth = [];
      glimmora._web_draw_replayed(seed, ticks);
      const page = ctx.getImageData(0, 0, 800, 600).data;
      const kept = await ppm(`frames/frame-${i}.ppm`);
      results.push({
        state: states[i],
        page: against((x, y) => page.subarray((y * 800 + x) * 4, (y * 800 + x) * 4 + 3), kept),
        window: withWindow ? against(await ppm(`window/frame-${i}.ppm`), kept) : null,
      });
    }
  } finally {
    Object.assign(painter, real);
    stage.style.width = '';
  }
  return results;
})(%s, %s)"""


WINDOW_CHECKED = []  # the window's frames of this run are checked once, with the first engine's page


def compare(name, page):
    """The page's frames against the kept window frames; the first time, the
    window's frames made in this run against them as well."""
    window_too = not WINDOW_CHECKED
    WINDOW_CHECKED.append(name)
    results = page.js(COMPARE % (repr(STATES), "true" if window_too else "false"))
    if isinstance(results, dict):
        check(f"{name}: the page's frames set against the desktop window's", False, results["error"])
        return
    for who in ("page", "window") if window_too else ("page",):
        label = name if who == "page" else "the desktop window now"
        for r in results:
            print(f"  {label}: frame {r['state']:>10}: {r[who]['differ']:5} pixels differ from the kept window frame"
                  f" by more than 32, {r[who]['axis']} of them outside texts, circles and slanted lines")
        faults = [r for r in results if r[who]["axis"]]
        check(f"{label}: lights the kept window frames' pixels, in full colour, on every axis-aligned edge "
              f"of {len(results)} frames", not faults,
              "; ".join(f"{r['state']}: {r[who]['axis']} pixels, first {r[who]['first']}" for r in faults))
