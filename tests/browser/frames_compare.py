"""The page's picture against the desktop's, pixel by pixel.

Twelve games, each the seeded key script's after some ticks (the title, boards
served and in play with the net up and extra balls out, a lost ball, a
cash-in, the next level, the game over), are drawn by the desktop's paint
primitives into a memory bitmap (desktop_frames) and by the page at a pixel
ratio of 1 on an 800 x 600 backing store (web_draw_replayed). Pixels that
differ by more than 32 in a channel are counted, and those not under a text,
a circle or a slanted line (which each side may smooth its own way) are the
axis-aligned faults: there must be none.
"""
import glob
import os
import shutil
import subprocess

from web_test import check

STATES = ["1:0", "7:300", "1:279", "13:51", "7:600", "2026:600", "29:5936", "29:6116", "11:9867", "7:16658",
          "2026:30000", "1:4000"]


def served_copy(site, desktop_frames, work):
    """A copy of the site with the desktop's frames in frames/, drawn beside the site's font."""
    copy = os.path.join(work, "site-with-frames")
    shutil.copytree(site, copy)
    frames = os.path.join(copy, "frames")
    os.makedirs(frames)
    font_dir = os.path.join(work, "font")
    os.makedirs(font_dir)
    shutil.copy(glob.glob(os.path.join(site, "digital.*.ttf"))[0], os.path.join(font_dir, "digital.ttf"))
    subprocess.run([os.path.abspath(desktop_frames), frames, *STATES], cwd=font_dir, check=True, capture_output=True)
    return copy


# Runs in the page: each state drawn, then set against frames/frame-N.ppm.
# Text calls, circles and slanted lines are noted on the way (through the
# painter) to tell the axis-aligned differences from the smoothed ones.
COMPARE = r"""(async (states) => {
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
  const results = [];
  try {
    for (let i = 0; i < states.length; i++) {
      const [seed, ticks] = states[i].split(':').map(Number);
      smooth = [];
      glimmora._web_draw_replayed(seed, ticks);
      const page = ctx.getImageData(0, 0, 800, 600).data;
      const ppm = new Uint8Array(await (await fetch(`frames/frame-${i}.ppm`)).arrayBuffer());
      let at = 0;
      for (let lines = 0; lines < 3; at++) lines += ppm[at] === 10;
      let differ = 0, axis = 0, first = null;
      for (let y = 0; y < 600; y++) {
        for (let x = 0; x < 800; x++) {
          const p = (y * 800 + x) * 4, d = at + (y * 800 + x) * 3;
          if (Math.abs(page[p] - ppm[d]) > 32 || Math.abs(page[p + 1] - ppm[d + 1]) > 32 ||
              Math.abs(page[p + 2] - ppm[d + 2]) > 32) {
            differ++;
            if (!smooth.some((covers) => covers(x + 0.5, y + 0.5))) {
              axis++;
              if (!first) first = `(${x}, ${y}): page ${page.slice(p, p + 3)}, desktop ${ppm.slice(d, d + 3)}`;
            }
          }
        }
      }
      results.push({state: states[i], differ, axis, first});
    }
  } finally {
    Object.assign(painter, real);
    stage.style.width = '';
  }
  return results;
})(%s)"""


def compare(name, page):
    results = page.js(COMPARE % repr(STATES))
    if isinstance(results, dict):
        check(f"{name}: the page's frames set against the desktop's", False, results["error"])
        return
    for r in results:
        print(f"  {name}: frame {r['state']:>10}: {r['differ']:5} pixels differ by more than 32, "
              f"{r['axis']} of them outside texts, circles and slanted lines")
    faults = [r for r in results if r["axis"]]
    check(f"{name}: the page lights the desktop's pixels, in full colour, on every axis-aligned edge "
          f"of {len(results)} frames", not faults,
          "; ".join(f"{r['state']}: {r['axis']} pixels, first {r['first']}" for r in faults))
