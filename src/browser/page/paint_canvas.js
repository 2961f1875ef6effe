// paint_canvas.js — browser (Canvas 2D): the other half of paint_canvas.cpp:
// the game's paint primitives on the canvas, and its backing store kept at
// the screen's own resolution.

// The drawing primitives of the game, on the Canvas 2D API, in the game's
// own coordinates (800 x 600), onto a backing store that has the canvas's
// on-screen size in device pixels. They light the pixels the desktop's window
// lights: a shape covers a pixel when it covers the pixel's centre, with a
// centre that falls on an edge taken as OpenGL's fill rule takes it on the
// desktop (its left and bottom edges included, its right and top ones not:
// GL counts y upwards from the window's bottom, so the screen's horizontal
// edges fall one row lower than a top-left rule would put them).
// So every edge that runs along an axis (the rim, the walls at rest, the
// blocks, the escape box, the lines of one pixel) is drawn as whole device
// pixels in its full colour, through fills snapped that way; only slanted
// lines, circles and glyphs are left to the canvas's smoothing.
const painter = {
  styles: new Map(),
  ascents: new Map(),
  sx: 1,  // device pixels per game pixel
  sy: 1,
  scaled: false,  // whether the context's transform is the game's (for smoothed shapes) or the device's
  css(rgb) {
    let style = this.styles.get(rgb);
    if (!style) {
      style = "#" + rgb.toString(16).padStart(6, "0");
      this.styles.set(rgb, style);
    }
    return style;
  },
  resize(width, height) {
    this.sx = width / figures.width;
    this.sy = height / figures.height;
    this.scaled = false;  // a resized canvas is back to the identity transform
  },
  inGameSpace(yes) {
    if (this.scaled !== yes) {
      this.scaled = yes;
      if (yes) {
        ctx.setTransform(this.sx, 0, 0, this.sy, 0, 0);
      } else {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
      }
    }
  },
  // The device pixels whose centres lie in [x1, x2) x (y1, y2], game coordinates.
  snapped(x1, y1, x2, y2, rgb) {
    const [left, right] = this.span(x1, x2, this.sx, canvas.width, false);
    const [top, bottom] = this.span(y1, y2, this.sy, canvas.height, true);
    if (right > left && bottom > top) {
      this.inGameSpace(false);
      ctx.fillStyle = this.css(rgb);
      ctx.fillRect(left, top, right - left, bottom - top);
    }
  },
  // The device pixels [first, end) whose centres lie in [a, b) scaled, of
  // the size on the canvas; down the picture, in (a, b]. In a picture
  // drawn smaller than 800 x 600, a band thinner than a device pixel where
  // it shows (a one-pixel line, or the half of the rim's line at the bottom
  // edge) can hold no centre: it keeps the pixel under its middle, so that
  // no paddle or line vanishes in a small window. At a scale of 1 or more
  // the desktop's rule stands alone.
  span(a, b, scale, size, down) {
    const low = Math.max(0, Math.min(a, b) * scale), high = Math.min(size, Math.max(a, b) * scale);
    const first = down ? Math.floor(low - 0.5) + 1 : Math.ceil(low - 0.5);
    const end = down ? Math.floor(high - 0.5) + 1 : Math.ceil(high - 0.5);
    if (end === first && high > low && scale < 1) {
      const middle = Math.floor((low + high) / 2);
      return [middle, middle + 1];
    }
    return [first, end];
  },
  clear(rgb) {
    this.inGameSpace(false);
    ctx.fillStyle = this.css(rgb);
    ctx.fillRect(0, 0, canvas.width, canvas.height);
  },
  fillRect(x1, y1, x2, y2, rgb) {
    this.snapped(x1, y1, x2, y2, rgb);
  },
  // As Allegro draws an outline: the band between the rectangle grown and
  // shrunk by half the thickness, here as its four sides.
  strokeRect(x1, y1, x2, y2, rgb, thickness) {
    const h = thickness / 2;
    const left = Math.min(x1, x2), right = Math.max(x1, x2), top = Math.min(y1, y2), bottom = Math.max(y1, y2);
    this.snapped(left - h, top - h, right + h, top + h, rgb);
    this.snapped(left - h, bottom - h, right + h, bottom + h, rgb);
    this.snapped(left - h, top + h, left + h, bottom - h, rgb);
    this.snapped(right - h, top + h, right + h, bottom - h, rgb);
  },
  // A line is a band of the thickness from one end point to the other, with no caps.
  line(x1, y1, x2, y2, rgb, thickness) {
    const h = thickness / 2;
    if (y1 === y2) {
      this.snapped(x1, y1 - h, x2, y1 + h, rgb);
    } else if (x1 === x2) {
      this.snapped(x1 - h, y1, x1 + h, y2, rgb);
    } else {
      this.inGameSpace(true);
      ctx.strokeStyle = this.css(rgb);
      ctx.lineWidth = thickness;
      ctx.beginPath();
      ctx.moveTo(x1, y1);
      ctx.lineTo(x2, y2);
      ctx.stroke();
    }
  },
  // Smoothed; in a picture drawn smaller than 800 x 600, a circle that could
  // smooth away to a faint smudge (a ball, a paddle's dots) also keeps the
  // device pixel under its centre in its full colour.
  circle(cx, cy, radius, rgb) {
    this.inGameSpace(true);
    ctx.fillStyle = this.css(rgb);
    ctx.beginPath();
    ctx.arc(cx, cy, radius, 0, 2 * Math.PI);
    ctx.fill();
    if (this.sx < 1 || this.sy < 1) {
      const x = Math.min(canvas.width - 1, Math.floor(cx * this.sx));
      const y = Math.min(canvas.height - 1, Math.floor(cy * this.sy));
      this.inGameSpace(false);
      ctx.fillRect(Math.max(0, x), Math.max(0, y), 1, 1);
    }
  },
  // y is the top of the line, as on the desktop: the baseline is the font's ascent below it.
  text(size, rgb, x, y, centre, text) {
    this.inGameSpace(true);
    ctx.font = `${size}px "${FONT_FAMILY}"`;
    let ascent = this.ascents.get(size);
    if (ascent === undefined) {
      ascent = Math.ceil(ctx.measureText("0").fontBoundingBoxAscent);
      this.ascents.set(size, ascent);
    }
    ctx.fillStyle = this.css(rgb);
    ctx.textAlign = centre ? "center" : "left";
    ctx.textBaseline = "alphabetic";
    ctx.fillText(text, x, y + ascent);
  },
};

// Device pixels per CSS pixel. WebKitGTK up to 2.50 leaves the page's zoom
// out of devicePixelRatio (Ctrl+plus keeps it at 1 while a CSS pixel grows);
// 2.54 counts it in. So on Linux's WebKit the zoom is measured, as the
// window's width over the viewport's, taken only where it is more than 5%
// from 1 (a scroll bar or a border is less), and multiplied in unless the
// ratio is already the zoom times a whole screen scale. Elsewhere
// devicePixelRatio holds the zoom.
function devicePixels() {
  const ratio = window.devicePixelRatio || 1;
  if (navigator.vendor !== "Apple Computer, Inc." || !/Linux/.test(navigator.userAgent)) {
    return ratio;
  }
  const viewport = window.visualViewport ? visualViewport.width * visualViewport.scale : window.innerWidth;
  const zoom = window.outerWidth / viewport;
  if (!(Number.isFinite(zoom) && zoom > 0) || Math.abs(zoom - 1) <= 0.05) {
    return ratio;
  }
  const screenScale = Math.round(ratio / zoom);
  const counted = screenScale >= 1 && Math.abs(ratio / zoom - screenScale) <= 0.05 * screenScale;
  return counted ? ratio : ratio * zoom;
}

// The backing store follows the canvas's size on the screen times the
// device pixels to a CSS pixel; redraw() paints the game again after a change.
const backing = {
  redraw: null,
  fit() {
    const box = canvas.getBoundingClientRect();
    const ratio = devicePixels();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width === width && canvas.height === height) {
      return;
    }
    canvas.width = width;  // clears the picture and the context's state
    canvas.height = height;
    painter.resize(width, height);
    if (this.redraw) {
      this.redraw();
    }
  },
  watch() {
    new ResizeObserver(() => this.fit()).observe(canvas);
    const watchRatio = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
        this.fit();
        watchRatio();
      }, { once: true });
    };
    watchRatio();
    this.fit();
  },
};
