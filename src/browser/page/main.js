// main.js — browser: the page's start: everything fetched at once, the first
// program made, and whatever goes wrong said on the page.

// What the page cannot do anything about: opened as a file, or a browser
// without WebAssembly.
function checkBrowser() {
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
}

// The figures the page needs of the game, and the sound files' roles, as the module states them.
function learnFromModule(game) {
  figures.width = game._web_screen_width();
  figures.height = game._web_screen_height();
  figures.tickMs = 1000 / game._web_ticks_per_second();
  const order = [];
  for (let i = 0; i < game._web_sample_count(); i++) {
    order.push(game.UTF8ToString(game._web_sample_file(i)));
    sound.roles.set(order[i], game.UTF8ToString(game._web_sample_role(i)));
  }
  return order;
}

async function start() {
  performance.mark("glimmora:page script");
  checkBrowser();
  // Everything the first picture needs, at once: the module, the loader and the font.
  const module = compileModule(fetchModule());
  const loader = loadScript("glimmora.js");
  // In the page's fonts from the start: added once loaded, it would restyle
  // the whole page just before the first picture.
  const face = new FontFace(FONT_FAMILY, `url(${asset("digital.ttf")})`);
  document.fonts.add(face);
  // The font's bytes are checked against their digest beside the browser's
  // own load: a font damaged where the browser's checks do not look is
  // refused all the same.
  const font = Promise.all([face.load(), fetchChecked("digital.ttf")]).then(([, checked]) => {
    if (!checked.ok) {
      throw new Error(String(checked.status));
    }
  }).catch((error) => {
    throw new PageProblem([error instanceof DamagedFile
      ? `GLIMMORA cannot start: its font ${asset("digital.ttf")} is damaged (its bytes are not the published ones).`
      : "GLIMMORA cannot start: its font digital.ttf could not be loaded.",
      "Publish the site's folder again, or reload if the download was cut short."]);
  });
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
  const order = learnFromModule(game);
  await font;
  performance.mark("glimmora:font loaded");
  backing.watch();
  watchFocus();
  watchFullscreen();
  play(game);
  // The sounds are wanted from the first key on, not for the first picture:
  // fetched and decoded once it is drawn, they leave the module and the font
  // the line, and are ready before the first board asks for its song.
  sound.fetchAll();
  sound.expect(order).then((missing) => {
    performance.mark("glimmora:sounds decoded");
    showMissingSounds(missing);
  });
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});  // offline play is a bonus, not a need
  }
}

// Whatever goes wrong is said on the page, never left to the console alone.
// A browser's own notice is no fault of the page's: Chromium reports a
// ResizeObserver that had more to say within one frame as an "error" with no
// error object, and it is harmless.
addEventListener("error", (event) => {
  event.preventDefault();
  if (!event.error && /^ResizeObserver loop/.test(String(event.message))) {
    return;
  }
  sayProblem(event.error || event.message);
});
addEventListener("unhandledrejection", (event) => {
  event.preventDefault();
  sayProblem(event.reason);
});
window.glimmoraVersion = VERSION;
start().catch(sayProblem);
