// loading.js — browser: the loader script and the module, fetched and
// compiled once a visit, and a new program made from them for every game.

// A site file as the page fetches it, checked against its published digest:
// a file that does not match is refused by the browser, which then says no
// more than that the fetch failed. Fetched again unchecked, a file that comes
// is damaged (rejected with DamagedFile); one that does not is returned as
// the server answered, or its failure thrown.
class DamagedFile extends Error {
  constructor(name, bytes) {
    super(`${asset(name)} is damaged`);
    this.name = name;
    this.bytes = bytes;
  }
}

async function fetchChecked(name, options = {}) {
  const url = asset(name);
  try {
    return await fetch(url, { ...options, integrity: INTEGRITY[name] || "" });
  } catch (error) {
    const again = await fetch(url, { ...options, cache: "no-store" }).catch(() => null);
    if (!again) {
      throw error;
    }
    if (again.ok) {
      throw new DamagedFile(name, (await again.arrayBuffer()).byteLength);
    }
    return again;
  }
}

function loadScript(name) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = asset(name);
    script.integrity = INTEGRITY[name] || "";
    script.onload = resolve;
    script.onerror = () => fetch(asset(name), { cache: "no-store" }).then((r) => r.ok, () => false).then((came) => {
      reject(new PageProblem(came ? [`GLIMMORA cannot start: its loader ${asset(name)} is damaged ` +
                                       "(its bytes are not the published ones).",
                                     "Publish the site's folder again, or reload if the download was cut short."]
                                  : [`GLIMMORA cannot start: its loader ${asset(name)} could not be fetched ` +
                                       "from the site.",
                                     "The site is incomplete: publish the whole folder again."]));
    });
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

// Compiled as it streams in, when the host says it is WebAssembly; a module
// that fails that way is fetched again as bytes, which say what is wrong.
async function compileModule(pending) {
  const response = await moduleResponse(pending);
  if (typeof WebAssembly.compileStreaming === "function" &&
      /^application\/wasm\b/.test(response.headers.get("Content-Type") || "")) {
    try {
      return await WebAssembly.compileStreaming(response);
    } catch (error) {
      return compileBytes(await moduleResponse(fetchModule()));
    }
  }
  return compileBytes(response);
}

function fetchModule() {
  return fetchChecked("glimmora.wasm", { credentials: "same-origin" });
}

async function moduleResponse(pending) {
  const name = asset("glimmora.wasm");
  let response;
  try {
    response = await pending;
  } catch (error) {
    if (error instanceof DamagedFile) {
      throw new PageProblem([`GLIMMORA cannot start: its module ${name} is damaged ` +
                               `(${error.bytes} bytes that are not the published module).`,
                             "Publish the site's folder again, or reload if the download was cut short."]);
    }
    throw new PageProblem([`GLIMMORA cannot start: its module ${name} could not be fetched.`,
                           "Check the connection to the site and reload the page."]);
  }
  if (!response.ok) {
    throw new PageProblem([`GLIMMORA cannot start: its module ${name} is missing from the site ` +
                             `(the server answered ${response.status}).`,
                           "The site is incomplete: publish the whole folder again."]);
  }
  return response;
}

async function compileBytes(response) {
  const name = asset("glimmora.wasm");
  const bytes = await response.arrayBuffer();
  try {
    return await WebAssembly.compile(bytes);
  } catch (error) {
    // Engines say it in their own words (Firefox: "blocked by CSP"), and some
    // report the violation a task after the refusal: wait for it once.
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (cspRefused || /Content.Security.Policy|\bCSP\b|unsafe-eval|wasm-eval/i.test(String(error && error.message))) {
      throw cspProblem(name);
    }
    throw new PageProblem([`GLIMMORA cannot start: its module ${name} is damaged ` +
                             `(${bytes.byteLength} bytes that are not a whole WebAssembly module).`,
                           "Publish the site's folder again, or reload if the download was cut short."]);
  }
}

// A new program: a fresh instance of the module, as on the desktop a new start is.
/* global createGlimmora -- the loader's factory (src/browser/CMakeLists.txt's EXPORT_NAME), there once loadScript ran it */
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
