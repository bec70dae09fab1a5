// The core in WebAssembly, downloaded once for the page and its batch
// workers: the script (rotavix-core.js) as text and the WebAssembly module
// (rotavix-core.wasm) compiled once. The page runs the script from that text
// and hands the text to the workers' script; the compiled module goes to every
// worker in a message, so no worker fetches or compiles anything.
// What cannot be loaded is a TStartFailure whose message says what failed.
'use strict';

class TStartFailure extends Error {}

// Resolves to the response for a file of the page, or fails with what went wrong.
async function FetchPageFile(name, what) {
  let response;
  try {
    response = await fetch(name);
  } catch {
    throw new TStartFailure(`${what} (${name}) could not be loaded: the network or the server did not answer.`);
  }
  if (!response.ok)
    throw new TStartFailure(`${what} (${name}) could not be loaded: the server answered ${response.status} ${response.statusText}.`);
  return response;
}

async function CompileCore(response) {
  try {
    // Streaming needs the server to say application/wasm; otherwise compile the bytes.
    return await WebAssembly.compileStreaming(response.clone())
      .catch(async () => WebAssembly.compile(await response.arrayBuffer()));
  } catch (error) {
    throw new TStartFailure(`The converter (rotavix-core.wasm) is damaged and cannot run: ${error.message}`);
  }
}

const CoreFiles = (() => {
  const script = FetchPageFile('rotavix-core.js', 'The converter').then((response) => response.text());
  const wasm = typeof WebAssembly !== 'object'
    ? Promise.reject(new TStartFailure('This browser has no WebAssembly, which the converter needs: ' +
                                       'turn it on, or use a browser that has it.'))
    : FetchPageFile('rotavix-core.wasm', 'The converter').then(CompileCore);
  // Each is awaited later; until then a failure is not an unhandled rejection.
  script.catch(() => {});
  wasm.catch(() => {});
  return { script, wasm };
})();

// Resolves to the page's instance of the core.
async function LoadCore() {
  const [script, wasm] = await Promise.all([CoreFiles.script, CoreFiles.wasm]);
  let factory;
  try {
    factory = new Function(`${script}\nreturn RotavixCore;`)();
  } catch (error) {
    throw new TStartFailure(`The converter (rotavix-core.js) is damaged and cannot run: ${error.message}`);
  }
  try {
    // The factory's own promise never settles if the instance cannot be made: race it.
    let failed;
    const failure = new Promise((resolve, reject) => { failed = reject; });
    const core = factory({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(receive, failed);
        return {};
      },
    });
    return await Promise.race([core, failure]);
  } catch (error) {
    throw new TStartFailure(`The converter could not be started: ${error.message || error}`);
  }
}
