// paint_canvas.js — browser (Canvas 2D): the other half of paint_canvas.cpp:
// the game's paint primitives on the canvas, and its backing store kept at
// the screen's own resolution.

// The drawing primitives of the game, on the Canvas 2D API, in the game's
// own coordinates (800 x 600): the context's transform maps them onto the backing
// store, which has the canvas's on-screen size in device pixels.
const painter = {
  styles: new Map(),
  ascents: new Map(),
  css(rgb) {
    let style = this.styles.get(rgb);
    if (!style) {
      style = "#" + rgb.toString(16).padStart(6, "0");
      this.styles.set(rgb, style);
    }
    return style;
  },
  clear(rgb) {
    ctx.fillStyle = this.css(rgb);
    ctx.fillRect(0, 0, figures.width, figures.height);
  },
  fillRect(x1, y1, x2, y2, rgb) {
    ctx.fillStyle = this.css(rgb);
    ctx.fillRect(x1, y1, x2 - x1, y2 - y1);
  },
  strokeRect(x1, y1, x2, y2, rgb, thickness) {
    ctx.strokeStyle = this.css(rgb);
    ctx.lineWidth = thickness;
    ctx.strokeRect(x1, y1, x2 - x1, y2 - y1);
  },
  line(x1, y1, x2, y2, rgb, thickness) {
    ctx.strokeStyle = this.css(rgb);
    ctx.lineWidth = thickness;
    ctx.beginPath();
    ctx.moveTo(x1, y1);
    ctx.lineTo(x2, y2);
    ctx.stroke();
  },
  circle(cx, cy, radius, rgb) {
    ctx.fillStyle = this.css(rgb);
    ctx.beginPath();
    ctx.arc(cx, cy, radius, 0, 2 * Math.PI);
    ctx.fill();
  },
  // y is the top of the line, as on the desktop: the baseline is the font's ascent below it.
  text(size, rgb, x, y, centre, text) {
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

// The backing store follows the canvas's size on the screen times the
// screen's pixel ratio; redraw() paints the game again after a change.
const backing = {
  redraw: null,
  fit() {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width === width && canvas.height === height) {
      return;
    }
    canvas.width = width;  // clears the picture and the context's state
    canvas.height = height;
    ctx.setTransform(width / figures.width, 0, 0, height / figures.height, 0, 0);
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
