// focus.js — browser (DOM): the keyboard's way to the game: focus lost lets
// every held key go, a hidden page pauses, and the notice under the picture
// says how to get the keyboard back, or that one is needed.

const KEYS_NEEDED = matchMedia("(any-pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches &&
                    !matchMedia("(any-hover: hover)").matches;

function watchFocus() {
  // Keys let go in another window never come back up here.
  addEventListener("blur", () => {
    if (current) {
      current.focusLost();
    }
  });
  // The game hears the keys wherever the focus is in the page, and none
  // while another window has it: say so then, under the picture.
  addEventListener("blur", updateNotice);
  addEventListener("focus", updateNotice);
  addEventListener("keydown", () => {
    keyboardSeen = true;
    updateNotice();
  }, { capture: true, once: true });
  canvas.addEventListener("pointerdown", () => canvas.focus());
  // A click lets sound start too, as a key does: the song is then heard at once.
  addEventListener("pointerdown", () => sound.start());
  // A hidden page plays no tick (play_loop.js), and the time it was away is
  // not played back. Its sound is suspended meanwhile, and comes back with it.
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
// the page has lost the keyboard (and no message stands over the picture).
let keyboardSeen = !KEYS_NEEDED;
const clickToPlay = Object.assign(document.createElement("button"), { type: "button", textContent: "Click here to play" });
clickToPlay.addEventListener("click", () => canvas.focus());

function updateNotice() {
  if (!message.hidden) {
    notice.hidden = true;
  } else if (!keyboardSeen) {
    notice.replaceChildren("GLIMMORA is played with a keyboard: connect one to play.");
    notice.hidden = false;
  } else if (!document.hasFocus()) {
    notice.replaceChildren(clickToPlay);
    notice.hidden = false;
  } else {
    notice.hidden = true;
  }
}
