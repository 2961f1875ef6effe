// page.js — browser (DOM, Canvas 2D, Web Audio): GLIMMORA's page: loads the
// font, the loader and the WebAssembly game side by side, says in words what
// went wrong when something does, turns keys into the game's key codes, runs
// the 60 Hz ticks from animation frames, draws through the canvas at the
// screen's own resolution and plays the sounds through Web Audio.
"use strict";

// The site's files by their plain names; publish.py fills in their hashed names.
const ASSETS = /* @ASSETS@ */ {};
const VERSION = "@VERSION@";
const asset = (name) => ASSETS[name] || name;

const TICK_MS = 1000 / 60;
const MAX_TICKS_PER_FRAME = 240;  // after a long stall, catch up at most 4 s at once
const FONT_FAMILY = "Glimmora Digital";
const GAME_W = 800;
const GAME_H = 600;

const canvas = document.getElementById("game");
const ctx = canvas.getContext("2d");

// The drawing primitives of the game, on the Canvas 2D API, in the game's
// 800 x 600 coordinates: the context's transform maps them onto the backing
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
    ctx.fillRect(0, 0, GAME_W, GAME_H);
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
    ctx.setTransform(width / GAME_W, 0, 0, height / GAME_H, 0, 0);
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

// The sound bank on Web Audio. A page may only start sound after the player
// has pressed a key: the files are fetched at once and decoded then.
const sound = {
  context: null,
  files: new Map(),  // plain name -> pending bytes (null when missing)
  order: [],         // plain name by the game's sample number
  roles: new Map(),  // plain name -> what it is to the player, for the note on missing ones
  buffers: [],
  loopSample: null,  // the sample the game wants looping (the song), until it stops it
  looping: null,     // the source playing it, once its file is decoded
  hiddenWhileRunning: false,
  missing: [],
  fetchAll() {
    for (const name of Object.keys(ASSETS).filter((n) => n.startsWith("audio/"))) {
      this.files.set(name, fetch(asset(name))
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .catch(() => null));
    }
  },
  // The files the game plays, in its order; resolves to the plain names of the missing ones.
  async expect(order) {
    this.order = order;
    const found = await Promise.all(order.map((name) => this.files.get(name) || Promise.resolve(null)));
    this.missing = order.filter((_, i) => !found[i]);
    return this.missing;
  },
  start() {
    if (this.context || typeof AudioContext === "undefined") {
      if (this.context && this.context.state === "suspended" && !document.hidden) {
        this.context.resume();
      }
      return;
    }
    this.context = new AudioContext();
    this.order.forEach((name, i) => {
      (this.files.get(name) || Promise.resolve(null))
        .then((data) => data && this.context.decodeAudioData(data))
        .then((buffer) => {
          this.buffers[i] = buffer;
          this.startWantedLoop();  // a loop asked for while its file was on its way starts now
        })
        .catch(() => { this.missing.push(name); showMissingSounds(this.missing); });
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
  // A loop asked for before its file is decoded starts as soon as it is,
  // if the game still wants it then, and never twice.
  loop(sample) {
    this.stopLoop();
    this.loopSample = sample;
    this.startWantedLoop();
  },
  startWantedLoop() {
    if (this.loopSample !== null && !this.looping) {
      this.looping = this.source(this.loopSample, true);
    }
  },
  stopLoop() {
    this.loopSample = null;
    if (this.looping) {
      this.looping.stop();
      this.looping = null;
    }
  },
  pause() {
    this.stopLoop();
    if (this.context && this.context.state === "running") {
      this.context.suspend();
    }
  },
  // A hidden page plays nothing: the game pauses with it, and so does its sound.
  hide(hidden) {
    if (!this.context) {
      return;
    }
    if (hidden) {
      this.hiddenWhileRunning = this.context.state === "running";
      this.context.suspend();
    } else if (this.hiddenWhileRunning) {
      this.hiddenWhileRunning = false;
      this.context.resume();
    }
  },
};

// --- What the page says -------------------------------------------------------

const message = document.getElementById("message");
const notice = document.getElementById("notice");
const note = document.getElementById("note");

// A problem the player can act on, said in words over the game's place.
class PageProblem extends Error {
  constructor(lines) {
    super(lines.join(" "));
    this.lines = lines;
  }
}

function say(lines, button) {
  message.replaceChildren(...lines.map((line) => {
    const p = document.createElement("p");
    // `text` in a line is shown as code: a command or a header's value.
    line.split("`").forEach((part, i) => {
      p.append(i % 2 ? Object.assign(document.createElement("code"), { textContent: part }) : part);
    });
    return p;
  }));
  if (button) {
    message.append(button);
  }
  message.hidden = false;
  updateNotice();
}

function sayProblem(error) {
  if (error instanceof PageProblem) {
    say(error.lines);
  } else {
    say(["GLIMMORA stopped: something went wrong in the page.", String(error && error.message || error),
         "Reloading the page may help."]);
  }
}

function showMissingSounds(missing) {
  if (!missing.length) {
    return;
  }
  const cues = [...new Set(missing.map((name) => sound.roles.get(name)))];
  const list = cues.length > 1 ? `${cues.slice(0, -1).join(", ")} and ${cues[cues.length - 1]}` : cues[0];
  const verb = cues.length === 1 && !cues[0].endsWith("s") ? "stays" : "stay";
  note.textContent = `${missing.length} of ${sound.order.length} sound files could not be loaded, ` +
    `so ${list} ${verb} silent.`;
  note.hidden = false;
}

function cspProblem(name) {
  return new PageProblem([
    `GLIMMORA cannot start: this site's Content-Security-Policy does not allow WebAssembly, so ${name} ` +
      "may not run.",
    "The site's host must allow it with `script-src 'self' 'wasm-unsafe-eval'`.",
  ]);
}

// --- Loading -------------------------------------------------------------------

function loadScript(name) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = asset(name);
    script.onload = resolve;
    script.onerror = () => reject(new PageProblem([
      `GLIMMORA cannot start: its loader ${asset(name)} could not be fetched from the site.`,
      "The site is incomplete: publish the whole folder again."]));
    document.head.append(script);
  });
}

// The module, compiled once a visit; a new game instantiates it afresh.
let compiled = null;
let cspRefused = false;
document.addEventListener("securitypolicyviolation", (event) => {
  if (/wasm|eval/.test(event.violatedDirective + " " + event.blockedURI + " " + event.originalPolicy)) {
    cspRefused = true;
  }
});

async function compileModule(pending) {
  const name = asset("glimmora.wasm");
  let response;
  try {
    response = await pending;
  } catch (error) {
    throw new PageProblem([`GLIMMORA cannot start: its module ${name} could not be fetched.`,
                           "Check the connection to the site and reload the page."]);
  }
  if (!response.ok) {
    throw new PageProblem([`GLIMMORA cannot start: its module ${name} is missing from the site ` +
                             `(the server answered ${response.status}).`,
                           "The site is incomplete: publish the whole folder again."]);
  }
  const bytes = await response.arrayBuffer();
  try {
    return await WebAssembly.compile(bytes);
  } catch (error) {
    if (cspRefused || /Content.Security.Policy|unsafe-eval|wasm-eval/i.test(String(error && error.message))) {
      throw cspProblem(name);
    }
    throw new PageProblem([`GLIMMORA cannot start: its module ${name} is damaged ` +
                             `(${bytes.byteLength} bytes that are not a whole WebAssembly module).`,
                           "Publish the site's folder again, or reload if the download was cut short."]);
  }
}

// A new program: a fresh instance of the module, as on the desktop a new start is.
function newProgram() {
  return new Promise((resolve, reject) => {
    createGlimmora({
      painter,
      sound,
      locateFile: asset,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

// --- Playing ---------------------------------------------------------------------

const KEYS_NEEDED = matchMedia("(any-pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches &&
                    !matchMedia("(any-hover: hover)").matches;

function play(game) {
  window.glimmora = game;  // for the page's own checks
  let ended = false;
  let last = null;
  let backlog = 0;
  let request = 0;

  const draw = () => {
    game._web_frame();
    if (window.glimmoraFirstFrameAt === undefined) {
      window.glimmoraFirstFrameAt = performance.now();  // since the page was opened
    }
  };
  backing.redraw = () => game._web_redraw();

  function end() {
    ended = true;
    cancelAnimationFrame(request);
    sound.pause();
    removeEventListener("keydown", onKeyDown);
    removeEventListener("keyup", onKeyUp);
    const again = Object.assign(document.createElement("button"), { type: "button", textContent: "Play again" });
    say(["The game has ended.", "Press SPACE or the button to start a new one."], again);
    const restart = () => {
      removeEventListener("keydown", onSpace, true);
      message.hidden = true;
      newProgram().then(play).catch(sayProblem);
      updateNotice();
    };
    const onSpace = (event) => {
      if (event.code === "Space" && !event.repeat) {
        event.preventDefault();
        event.stopPropagation();  // this SPACE starts the program; the new game must not take it too
        restart();
      }
    };
    again.addEventListener("click", restart, { once: true });
    addEventListener("keydown", onSpace, true);
    again.focus();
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
      draw();
    }
    request = requestAnimationFrame(frame);
  }

  function key(event, down) {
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
  const onKeyDown = (event) => key(event, true);
  const onKeyUp = (event) => key(event, false);
  addEventListener("keydown", onKeyDown);
  addEventListener("keyup", onKeyUp);
  game.blur = () => game._web_focus_lost();
  game.resync = () => {
    last = null;
    backlog = 0;
  };

  game._web_start();
  draw();  // the title at once, without waiting for the first tick
  canvas.focus();
  request = requestAnimationFrame(frame);
  current = game;
}

let current = null;  // the program now running, for the focus handlers

function watchFocus() {
  // Keys let go in another window never come back up here.
  addEventListener("blur", () => {
    if (current) {
      current.blur();
    }
  });
  // Without the keyboard the game hears nothing: say so where it shows.
  canvas.addEventListener("blur", () => setTimeout(updateNotice, 0));
  canvas.addEventListener("focus", updateNotice);
  addEventListener("blur", updateNotice);
  addEventListener("focus", updateNotice);
  addEventListener("keydown", () => {
    keyboardSeen = true;
    updateNotice();
  }, { capture: true, once: true });
  notice.addEventListener("click", () => canvas.focus());
  canvas.addEventListener("pointerdown", () => canvas.focus());
  // A hidden page gets no animation frames: the game pauses, and the time it
  // was away is not played back (the frame loop starts its count afresh).
  // Its sound is suspended meanwhile, and comes back with the game.
  document.addEventListener("visibilitychange", () => {
    sound.hide(document.hidden);
    if (current) {
      current.resync();
    }
  });
  updateNotice();
}

// On a screen that shows no sign of a keyboard, the notice says the game
// needs one until a key is pressed; otherwise it asks for a click whenever
// the game has lost the keyboard (and no message stands over it).
let keyboardSeen = !KEYS_NEEDED;
function updateNotice() {
  if (!message.hidden) {
    notice.hidden = true;
  } else if (!keyboardSeen) {
    notice.textContent = "GLIMMORA is played with a keyboard: connect one to play.";
    notice.hidden = false;
  } else {
    notice.textContent = "Click here to play";
    notice.hidden = document.hasFocus() && document.activeElement === canvas;
  }
}

async function start() {
  performance.mark("glimmora:page script");
  if (location.protocol === "file:") {
    throw new PageProblem(["GLIMMORA cannot start from a file opened on this computer: browsers do not " +
                             "load a game's module that way.",
                           "Serve the folder instead: `./web.sh serve` in the game's source, or any " +
                             "static web host, then open its address."]);
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    throw new PageProblem(["GLIMMORA cannot start: this browser does not run WebAssembly, which the game " +
                             "is made of.",
                           "A current Firefox, Chromium, Chrome, Edge or Safari runs it."]);
  }
  // Everything at once: the module, the loader, the font and the sounds.
  const module = compileModule(fetch(asset("glimmora.wasm"), { credentials: "same-origin" }));
  const loader = loadScript("glimmora.js");
  const face = new FontFace(FONT_FAMILY, `url(${asset("digital.ttf")})`);
  const font = face.load().then(() => document.fonts.add(face), () => {
    throw new PageProblem(["GLIMMORA cannot start: its font digital.ttf could not be loaded."]);
  });
  sound.fetchAll();
  compiled = await module;
  performance.mark("glimmora:module compiled");
  await loader;
  performance.mark("glimmora:loader run");
  if (typeof createGlimmora !== "function") {
    throw new PageProblem([`GLIMMORA cannot start: its loader ${asset("glimmora.js")} is damaged.`,
                           "Publish the site's folder again, or reload if the download was cut short."]);
  }
  const game = await newProgram();
  performance.mark("glimmora:program made");
  await font;
  performance.mark("glimmora:font loaded");
  backing.watch();
  watchFocus();
  play(game);
  const order = [];
  for (let i = 0; i < game._web_sample_count(); i++) {
    order.push(game.UTF8ToString(game._web_sample_file(i)));
    sound.roles.set(order[i], game.UTF8ToString(game._web_sample_role(i)));
  }
  sound.expect(order).then(showMissingSounds);
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});  // offline play is a bonus, not a need
  }
}

// Whatever goes wrong is said on the page, never left to the console alone.
addEventListener("error", (event) => {
  event.preventDefault();
  sayProblem(event.error || event.message);
});
addEventListener("unhandledrejection", (event) => {
  event.preventDefault();
  sayProblem(event.reason);
});
window.glimmoraVersion = VERSION;
start().catch(sayProblem);
