// play_loop.js — browser: the page's event loop, the twin of the desktop's
// run_loop: one program at a time, fed its keys as they come and its 60 Hz
// ticks from animation frames (web_main.cpp hands both to view/loop.h), drawn
// when a frame is due, ended by ESCAPE.

const MAX_TICKS_PER_FRAME = 240;  // after a long stall, catch up at most 4 s at once
// A frame whose time is this near a whole number of ticks runs that number:
// the frame clock's jitter around the tick's length would otherwise give a
// frame no tick and the next one two. What is snapped is carried to the next
// frame, so the game keeps 60 ticks a second over time.
const TICK_SNAP = 0.25;  // of a tick

// One game: a program made from the module, and where its clock stands.
class Run {
  constructor(game) {
    this.game = game;
    this.ended = false;
    this.last = null;    // the animation frame's time when ticks were last counted
    this.backlog = 0;    // milliseconds not yet played as ticks
    this.request = 0;
    this.onKeyDown = (event) => this.key(event, true);
    this.onKeyUp = (event) => this.key(event, false);
  }

  start() {
    window.glimmora = this.game;  // for the page's own checks
    backing.redraw = () => this.game._web_redraw();
    addEventListener("keydown", this.onKeyDown);
    addEventListener("keyup", this.onKeyUp);
    this.game._web_start();
    this.draw();  // the title at once, without waiting for the first tick
    canvas.focus();
    this.request = requestAnimationFrame((now) => this.frame(now));
  }

  // A frame: the ticks due since the last one, then the picture if one is due.
  frame(now) {
    if (this.ended) {
      return;
    }
    if (document.hidden) {
      // Some engines still give a background tab a frame now and then: the
      // game stays paused all the same, and the time away is never played.
      this.resync();
      this.request = requestAnimationFrame((next) => this.frame(next));
      return;
    }
    const ticks = this.tick(now);
    window.glimmoraTicks = (window.glimmoraTicks || 0) + ticks;  // for the page's own checks
    if (ticks > 0) {
      this.draw();
    }
    this.request = requestAnimationFrame((next) => this.frame(next));
  }

  // As many ticks as the time since the last frame holds; returns how many.
  tick(now) {
    if (this.last !== null) {
      this.backlog += now - this.last;
    }
    this.last = now;
    const due = Math.min(MAX_TICKS_PER_FRAME, Math.floor(this.backlog / figures.tickMs + TICK_SNAP));
    for (let i = 0; i < due; i++) {
      this.game._web_tick();
    }
    this.backlog = due === MAX_TICKS_PER_FRAME ? 0 : this.backlog - due * figures.tickMs;
    return due;
  }

  draw() {
    this.game._web_frame();
    announcer.hear(this.game.UTF8ToString(this.game._web_announcement()));
    if (window.glimmoraFirstFrameAt === undefined) {
      window.glimmoraFirstFrameAt = performance.now();  // since the page was opened
      performance.mark("glimmora:first picture");
    }
  }

  key(event, down) {
    const code = this.game.ccall("web_key", "number", ["string"], [event.code]);
    // With Ctrl, Alt or Meta held a key is the browser's (Back, a tab, a
    // zoom): left to it whole. A key let go reaches the game all the same,
    // so that an arrow held before Ctrl is never left held.
    if (code < 0 || (down && withModifier(event))) {
      return;
    }
    event.preventDefault();  // no scrolling on arrows and SPACE
    if (event.repeat) {
      return;  // one key-down a press, as on the desktop
    }
    if (down) {
      sound.start();
      this.game._web_key_down(code);
    } else {
      this.game._web_key_up(code);
    }
    if (this.game._web_done()) {
      this.end();
    }
  }

  // Keys let go in another window never come back up here.
  focusLost() {
    this.game._web_focus_lost();
  }

  // Back from hidden: the time away is not played back.
  resync() {
    this.last = null;
    this.backlog = 0;
  }

  // ESCAPE: the program stops, silent, and the page offers a new one.
  end() {
    this.ended = true;
    cancelAnimationFrame(this.request);
    sound.pause();
    removeEventListener("keydown", this.onKeyDown);
    removeEventListener("keyup", this.onKeyUp);
    offerNewGame();
  }
}

// What changed in the game, in words, for a player who cannot see the
// picture: a polite live region, told at most once a second (what comes
// sooner waits and is told with what follows), and nothing drawn.
const announcer = {
  INTERVAL_MS: 1000,
  pending: "",
  last: -Infinity,
  timer: 0,
  hear(words) {
    if (!words) {
      return;
    }
    this.pending = this.pending ? `${this.pending} ${words}` : words;
    const wait = this.last + this.INTERVAL_MS - performance.now();
    if (wait <= 0) {
      this.tell();
    } else if (!this.timer) {
      this.timer = setTimeout(() => this.tell(), wait);
    }
  },
  tell() {
    this.timer = 0;
    this.last = performance.now();
    document.getElementById("said").textContent = this.pending;
    this.pending = "";
  },
};

// "Play again", or SPACE: a new program, as a new start is on the desktop.
function offerNewGame() {
  const again = Object.assign(document.createElement("button"), { type: "button", textContent: "Play again" });
  say(["The game has ended.", "Press SPACE or the button to start a new one."], again);
  const restart = () => {
    removeEventListener("keydown", onSpace, true);
    message.hidden = true;
    newProgram().then(play).catch(sayProblem);
    updateNotice();
  };
  const onSpace = (event) => {
    if (event.code === "Space" && !event.repeat && !withModifier(event)) {
      event.preventDefault();
      event.stopPropagation();  // this SPACE starts the program; the new game must not take it too
      restart();
    }
  };
  again.addEventListener("click", restart, { once: true });
  addEventListener("keydown", onSpace, true);
  again.focus();
}

let current = null;  // the run now playing, for the focus handlers

function withModifier(event) {
  return event.ctrlKey || event.altKey || event.metaKey;
}

function play(game) {
  current = new Run(game);
  current.start();
}
