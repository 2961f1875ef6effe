// play_loop.js — browser: the page's event loop, the twin of the desktop's
// run_loop: one program at a time, fed its keys as they come and its 60 Hz
// ticks from animation frames (web_main.cpp hands both to view/loop.h), drawn
// when a frame is due, ended by ESCAPE. While the game is at rest (a still
// title, READY, the game-over screen) the page asks for no frame at all: the
// clock goes on, and the ticks it counts meanwhile are ticks that would change
// nothing.

const MAX_TICKS_PER_FRAME = 240;  // after a long stall, catch up at most 4 s at once
// A frame whose time is this near a whole number of ticks runs that number:
// the frame clock's jitter around the tick's length would otherwise give a
// frame no tick and the next one two. What is snapped is carried to the next
// frame, so the game keeps 60 ticks a second over time.
const TICK_SNAP = 0.25;  // of a tick

let ticksRun = 0;  // every program's ticks, for the page's own checks (window.glimmoraTicks)

// One game: a program made from the module, and where its clock stands.
class Run {
  constructor(game) {
    this.game = game;
    this.ended = false;
    this.last = null;    // the clock's time when ticks were last counted
    this.backlog = 0;    // milliseconds not yet played as ticks
    this.request = 0;
    // The last tick changed nothing and the picture shown is the game's: no
    // frame is asked for until an event reaches the game (web_at_rest).
    this.resting = false;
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
    const ticks = this.due(now);
    for (let i = 0; i < ticks; i++) {
      this.game._web_tick();
    }
    ticksRun += ticks;
    if (ticks > 0) {
      this.draw();
    }
    if (this.game._web_at_rest()) {
      // A still title drains a laptop as play does if it asks for sixty
      // frames a second: none is asked for until the game is woken.
      this.resting = true;
      sound.rest(true);
      return;
    }
    this.request = requestAnimationFrame((next) => this.frame(next));
  }

  // How many ticks the time since they were last counted holds, at most
  // limit; the clock moves on.
  due(now, limit = MAX_TICKS_PER_FRAME) {
    if (this.last !== null) {
      // A key handled at the start of a frame may be timed after it.
      this.backlog += Math.max(0, now - this.last);
    }
    this.last = this.last === null ? now : Math.max(this.last, now);
    const due = Math.min(limit, Math.floor(this.backlog / figures.tickMs + TICK_SNAP));
    this.backlog = due === limit ? 0 : this.backlog - due * figures.tickMs;
    return due;
  }

  // At rest, the ticks due by now are counted as played, every one: each
  // would find the game as the last one left it, and leave it so
  // (loop_at_rest). The clock keeps the ticks' beat for the frames that follow.
  catchUp() {
    if (this.resting && !this.ended && this.last !== null) {
      ticksRun += this.due(performance.now(), Infinity);
    }
  }

  // Before an event reaches the game: the ticks owed are counted, and the
  // frames start again, for the picture it may change.
  wake() {
    if (!this.resting) {
      return;
    }
    this.catchUp();
    this.resting = false;
    sound.rest(false);
    this.request = requestAnimationFrame((now) => this.frame(now));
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
    this.wake();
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
    this.wake();
    this.game._web_focus_lost();
  }

  // Hidden, and back: the time away is not played back. At rest the clock
  // stops with the page, and starts again when it is shown.
  resync() {
    this.catchUp();
    this.last = this.resting && !document.hidden ? performance.now() : null;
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

// The ticks run, with those owed at rest counted first, whenever a check reads them.
Object.defineProperty(window, "glimmoraTicks", {
  get() {
    if (current) {
      current.catchUp();
    }
    return current ? ticksRun : undefined;
  },
});

function play(game) {
  current = new Run(game);
  current.start();
}
