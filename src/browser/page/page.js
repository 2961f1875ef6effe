// page.js — browser (DOM): GLIMMORA's page, what its parts share. The page
// loads the font, the loader and the WebAssembly game side by side
// (loading.js, main.js), says in words what went wrong when something does
// (messages.js), feeds the game its keys and 60 Hz ticks from animation frames
// (play_loop.js, focus.js), offers the picture fullscreen (fullscreen.js),
// draws through the canvas at the screen's own resolution (paint_canvas.js)
// and plays the sounds through Web Audio (sound_web.js). publish.py joins
// the parts, in that order, into one script.

/* Shared names, by the part that declares each. The joined parts share one
 * scope, so any top-level name of one is seen by every other; these are the
 * ones another part uses, and no other name crosses from part to part
 * (scripts/check-scripts.sh holds this list to the code, its ESLint rule
 * page/shared-names in scripts/eslint/eslint.config.mjs). The last part,
 * main.js, starts the game and lends nothing.
 *   page.js          ASSETS INTEGRITY VERSION asset FONT_FAMILY figures canvas ctx
 *   paint_canvas.js  painter backing
 *   sound_web.js     sound
 *   messages.js      message notice PageProblem say sayProblem showMissingSounds cspProblem
 *   loading.js       DamagedFile fetchChecked loadScript compiled compileModule fetchModule newProgram
 *   focus.js         watchFocus updateNotice
 *   fullscreen.js    watchFullscreen
 *   play_loop.js     current play
 */
"use strict";

// The site's files by their plain names; publish.py fills in their hashed
// names, and the Subresource Integrity digest of each file's published bytes.
const ASSETS = /* @ASSETS@ */ {};
const INTEGRITY = /* @INTEGRITY@ */ {};
const VERSION = "@VERSION@";
const asset = (name) => ASSETS[name] || name;

const FONT_FAMILY = "Glimmora Digital";
// The picture's size in the game's pixels and the length of a tick, as the
// module states them once it is made (web_screen_width and the rest).
const figures = { width: 0, height: 0, tickMs: 0 };

// The page's own word that its script never ran: it has.
document.getElementById("stalled").remove();

const canvas = document.getElementById("game");
// The picture is opaque (black where nothing is drawn, as the canvas's own
// background was): an engine told so need not blend the canvas over what lies
// under it (a quarter of Firefox's cost of compositing the page in play).
const ctx = canvas.getContext("2d", { alpha: false });
