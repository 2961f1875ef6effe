// loading.js — browser: the loader script and the module, fetched and
// compiled once a visit, and a new program made from them for every game.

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
  return fetch(asset("glimmora.wasm"), { credentials: "same-origin" });
}

async function moduleResponse(pending) {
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
