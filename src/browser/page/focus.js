// focus.js — browser (DOM): the keyboard's way to the game: focus lost lets
// every held key go, a hidden page pauses, and the notice says how to get the
// keyboard back, or that one is needed.

const KEYS_NEEDED = matchMedia("(any-pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches &&
                    !matchMedia("(any-hover: hover)").matches;

function watchFocus() {
  // Keys let go in another window never come back up here.
  addEventListener("blur", () => {
    if (current) {
      current.focusLost();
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
