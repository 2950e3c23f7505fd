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
//
// The highlight reads the captures straight from the runtime's memory instead of through the
// binding's query.captures(), which makes a node object, a name string and, for the end of each
// node, a call into WebAssembly per capture. It makes the same call to the runtime with the same
// arguments, reads the same buffer the same way and applies the binding's own text predicates to
// the matches that have any, so the result is the same; only the objects are left out. The buffer
// holds per match its pattern, its number of captures and the index of the reported one, then per
// capture its id and the node (id, start, row, column, address).
inline constexpr char glue[] = R"js(
var TS = module.exports;
var pivraLanguages = new Map();
var pivraParser = null;
var pivraTransfer = 0;
function pivraLoad(key, grammar, highlights, done) {
  (async function () {
    if (pivraParser === null) {
      await TS.init({ wasmBinary: pivraRuntime });
      pivraParser = new TS();
      pivraTransfer = Module._ts_init();
    }
    const language = await TS.Language.load(grammar);
    const query = language.query(highlights);
    const indexes = new Map();
    query.captureNames.forEach((name, index) => indexes.set(name, index));
    const ids = new Int32Array(query.captureNames.length);
    query.captureNames.forEach((name, id) => { ids[id] = indexes.get(name); });
    pivraLanguages.set(key, { language: language, query: query, ids: ids });
  })().then(() => done(true), () => done(false));
}
function pivraNodeEnd(heap, tree, at) {
  const transfer = pivraTransfer >> 2;
  for (let i = 0; i < 5; i++) heap[transfer + i] = heap[at + i];
  return Module._ts_node_end_index_wasm(tree[0]);
}
// One match's captures as the binding's predicates read them ({name, node: {text}}), reused from
// match to match; the text of the last node is kept, since consecutive matches often share it.
var pivraCaptures = [];
var pivraLast = { id: 0, start: -1, text: '' };
function pivraPasses(predicates, heap, tree, text, names, first, count) {
  const captures = pivraCaptures;
  while (captures.length < count) captures.push({ name: '', node: { text: '' } });
  captures.length = count;
  for (let i = 0, at = first; i < count; i++, at += 6) {
    const id = heap[at + 1];
    const start = heap[at + 2];
    if (pivraLast.id !== id || pivraLast.start !== start) {
      pivraLast.id = id;
      pivraLast.start = start;
      pivraLast.text = text.slice(start, pivraNodeEnd(heap, tree, at + 1));
    }
    captures[i].name = names[heap[at]];
    captures[i].node.text = pivraLast.text;
  }
  for (let i = 0; i < predicates.length; i++) {
    if (!predicates[i](captures)) return false;
  }
  return true;
}
function pivraHighlight(key, text) {
  const record = pivraLanguages.get(key);
  const query = record.query;
  pivraParser.setLanguage(record.language);
  const tree = pivraParser.parse(text);
  pivraLast.id = 0;
  pivraLast.start = -1;
  try {
    const root = tree.rootNode;
    let heap = Module.HEAP32;
    const transfer = pivraTransfer >> 2;
    heap[transfer] = root.id;
    heap[transfer + 1] = root.startIndex;
    heap[transfer + 2] = root.startPosition.row;
    heap[transfer + 3] = root.startPosition.column;
    heap[transfer + 4] = root[0];
    Module._ts_query_captures_wasm(query[0], tree[0], 0, 0, 0, 0, 0);
    heap = Module.HEAP32;  // the call may have grown the memory
    const matches = heap[transfer];
    const buffer = heap[transfer + 1];
    const ranges = new Int32Array(matches * 3);
    let out = 0;
    let at = buffer >> 2;
    for (let m = 0; m < matches; m++) {
      const pattern = heap[at];
      const count = heap[at + 1];
      const reported = heap[at + 2];
      const first = at + 3;
      at = first + count * 6;
      const predicates = query.textPredicates[pattern];
      if (predicates.length > 0 &&
          !pivraPasses(predicates, heap, tree, text, query.captureNames, first, count)) {
        continue;
      }
      const capture = first + reported * 6;
      ranges[out++] = heap[capture + 2];
      ranges[out++] = pivraNodeEnd(heap, tree, capture + 1);
      ranges[out++] = record.ids[heap[capture]];
    }
    Module._free(buffer);
    return { names: query.captureNames, ranges: ranges.subarray(0, out) };
  } finally {
    tree.delete();
  }
}
)js";

}  // namespace wasmscripts
