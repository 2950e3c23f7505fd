// The scripts the WebAssembly highlighter evaluates in its JavaScript context, in this order: the
// prelude, the shim, tree-sitter's binding (a resource), then the glue. Text only.
#pragma once

namespace wasmscripts {

// A CommonJS-style module object for the binding and a console that prints nothing.
inline constexpr char prelude[] =
    "var module = { exports: {} }; var exports = module.exports;\n"
    "var console = { log() {}, info() {}, warn() {}, error() {}, debug() {} };";

// This JavaScriptCore build never settles the promises of the asynchronous WebAssembly.instantiate
// and compile outside a browser; the binding only needs their results, so both are made
// synchronous behind resolved promises (which settle when the engine drains its microtasks at the
// end of each call from the app).
inline constexpr char shim[] = R"js(
(function () {
  const W = WebAssembly;
  W.compile = (bytes) => {
    try { return Promise.resolve(new W.Module(bytes)); } catch (e) { return Promise.reject(e); }
  };
  W.instantiate = (source, imports) => {
    try {
      if (source instanceof W.Module) return Promise.resolve(new W.Instance(source, imports));
      const module = new W.Module(source);
      return Promise.resolve({ module: module, instance: new W.Instance(module, imports) });
    } catch (e) {
      return Promise.reject(e);
    }
  };
  delete W.instantiateStreaming;
  delete W.compileStreaming;
})();
)js";

// pivraLoad(key, grammar bytes, highlights text, done(ok)) loads one language version under key;
// pivraHighlight(key, text) parses text and returns {names, ranges}: the query's capture names and
// three numbers per capture (start and end in UTF-16 units, index into names or -1).
inline constexpr char glue[] = R"js(
var TS = module.exports;
var pivraLanguages = new Map();
var pivraParser = null;
function pivraLoad(key, grammar, highlights, done) {
  (async function () {
    if (pivraParser === null) {
      await TS.init({ wasmBinary: pivraRuntime });
      pivraParser = new TS();
    }
    const language = await TS.Language.load(grammar);
    const query = language.query(highlights);
    const indexes = new Map();
    query.captureNames.forEach((name, index) => indexes.set(name, index));
    pivraLanguages.set(key, { language: language, query: query, indexes: indexes });
  })().then(() => done(true), () => done(false));
}
function pivraHighlight(key, text) {
  const record = pivraLanguages.get(key);
  pivraParser.setLanguage(record.language);
  const tree = pivraParser.parse(text);
  try {
    const captures = record.query.captures(tree.rootNode);
    const ranges = new Int32Array(captures.length * 3);
    let at = 0;
    for (const capture of captures) {
      const index = record.indexes.get(capture.name);
      ranges[at++] = capture.node.startIndex;
      ranges[at++] = capture.node.endIndex;
      ranges[at++] = index === undefined ? -1 : index;
    }
    return { names: record.query.captureNames, ranges: ranges };
  } finally {
    tree.delete();
  }
}
)js";

}  // namespace wasmscripts
