// messages.js — browser (DOM): what the page says over the game's place: a
// problem the player can act on, the game's end, the notices (click to play,
// a keyboard is needed) and the note on missing sounds.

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
  const damaged = missing.filter((name) => sound.damaged.includes(name)).length;
  const why = damaged === missing.length ? (damaged === 1 ? "is damaged" : "are damaged")
    : damaged ? `could not be loaded (${damaged} of them damaged)` : "could not be loaded";
  note.textContent = `${missing.length} of ${sound.order.length} sound files ${why}, ` +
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
