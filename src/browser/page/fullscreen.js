// fullscreen.js — browser (DOM): the page's fullscreen control, a button at the
// end of the line of keys that puts the picture fullscreen and back. It shows
// only where the browser has the Fullscreen API; the browser's own keys for it
// (Esc, F11) stay the browser's. Fullscreen, the page is the screen: the
// picture as large as it allows with its shape kept, on black, drawn at the
// screen's own resolution as in a window (paint_canvas.js follows its size),
// and the control alone in a corner (style.css), kept in the keyboard's reach.

function watchFullscreen() {
  const button = document.getElementById("fullscreen");
  const page = document.documentElement;
  if (!document.fullscreenEnabled || typeof page.requestFullscreen !== "function") {
    return;  // left hidden
  }
  const show = () => button.setAttribute("aria-pressed", String(document.fullscreenElement === page));
  button.addEventListener("click", () => {
    // A refusal (a policy, or no click or key behind the request) leaves the page as it is.
    const asked = document.fullscreenElement ? document.exitFullscreen() : page.requestFullscreen();
    asked.catch(show);
  });
  document.addEventListener("fullscreenchange", show);
  show();
  button.hidden = false;
}
