// page.js — browser (DOM, Canvas 2D, Web Audio): GLIMMORA's page: loads the font and the WebAssembly game,
// turns keys into the game's key codes, runs the 60 Hz ticks from animation
// frames, draws through the canvas and plays the sounds through Web Audio.
"use strict";

const TICK_MS = 1000 / 60;
const MAX_TICKS_PER_FRAME = 240;  // after a long stall, catch up at most 4 s at once
const FONT_FAMILY = "Glimmora Digital";

const canvas = document.getElementById("game");
const ctx = canvas.getContext("2d");

// The drawing primitives of the game, on the Canvas 2D API.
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
    ctx.fillRect(0, 0, canvas.width, canvas.height);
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

// The sound bank on Web Audio. A page may only start sound after the player
// has pressed a key: the files are fetched at once and decoded then.
const sound = {
  context: null,
  files: [],
  buffers: [],
  song: null,
  fetch(files) {
    this.files = files.map((file) => fetch(file).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null));
  },
  start() {
    if (this.context || typeof AudioContext === "undefined") {
      return;
    }
    this.context = new AudioContext();
    this.files.forEach((pending, i) => {
      pending
        .then((data) => data && this.context.decodeAudioData(data))
        .then((buffer) => { this.buffers[i] = buffer; })
        .catch(() => console.warn(`GLIMMORA: a sound file could not be decoded; its cue stays silent`));
    });
  },
  source(sample, loop) {
    const buffer = this.buffers[sample];
    if (!this.context || !buffer) {
      return null;
    }
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(this.context.destination);
    source.start();
    return source;
  },
  play(sample) {
    this.source(sample, false);
  },
  startSong(sample) {
    if (!this.song) {
      this.song = this.source(sample, true);
    }
  },
  songPlaying() {
    return this.song ? 1 : 0;
  },
  stopSong() {
    if (this.song) {
      this.song.stop();
      this.song = null;
    }
  },
  end() {
    this.stopSong();
    if (this.context) {
      this.context.close();
    }
  },
};

function say(lines) {
  const box = document.getElementById("message");
  box.replaceChildren(...lines.map((line) => Object.assign(document.createElement("p"), { textContent: line })));
  box.style.display = "flex";
}

async function main() {
  const face = new FontFace(FONT_FAMILY, "url(digital.ttf)");
  const game = await createGlimmora({ painter, sound });
  try {
    document.fonts.add(await face.load());
  } catch (error) {
    say(["GLIMMORA cannot start: its font digital.ttf could not be loaded."]);
    return;
  }
  const files = [];
  for (let i = 0; i < game._web_sample_count(); i++) {
    files.push(game.UTF8ToString(game._web_sample_file(i)));
  }
  sound.fetch(files);
  game._web_start();
  window.glimmora = game;  // for the page's own checks

  let ended = false;
  let last = null;
  let backlog = 0;
  let request = 0;

  function end() {
    ended = true;
    cancelAnimationFrame(request);
    sound.end();
    say(["The game has ended.", "Reload the page to play again."]);
  }

  function frame(now) {
    if (ended) {
      return;
    }
    if (last !== null) {
      backlog += now - last;
    }
    last = now;
    let ticks = 0;
    while (backlog >= TICK_MS && ticks < MAX_TICKS_PER_FRAME) {
      game._web_tick();
      backlog -= TICK_MS;
      ticks++;
    }
    if (ticks === MAX_TICKS_PER_FRAME) {
      backlog = 0;
    }
    window.glimmoraTicks = (window.glimmoraTicks || 0) + ticks;  // for the page's own checks
    if (ticks > 0) {
      game._web_frame();
      if (window.glimmoraFirstFrameAt === undefined) {
        window.glimmoraFirstFrameAt = performance.now();  // since the page was opened
      }
    }
    request = requestAnimationFrame(frame);
  }

  function key(event, down) {
    if (ended) {
      return;
    }
    const code = game.ccall("web_key", "number", ["string"], [event.code]);
    if (code < 0) {
      return;
    }
    event.preventDefault();  // no scrolling on arrows and SPACE
    if (event.repeat) {
      return;  // one key-down a press, as on the desktop
    }
    if (down) {
      sound.start();
      game._web_key_down(code);
    } else {
      game._web_key_up(code);
    }
    if (game._web_done()) {
      end();
    }
  }

  window.addEventListener("keydown", (event) => key(event, true));
  window.addEventListener("keyup", (event) => key(event, false));
  // Keys let go in another window never come back up here.
  window.addEventListener("blur", () => game._web_focus_lost());
  // A hidden page gets no animation frames: the game pauses, and the time it
  // was away is not played back.
  document.addEventListener("visibilitychange", () => {
    last = null;
    backlog = 0;
  });
  canvas.focus();
  request = requestAnimationFrame(frame);
}

main();
