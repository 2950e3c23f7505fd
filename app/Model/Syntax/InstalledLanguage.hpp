// A downloaded grammar as the language store hands it out: the catalog entry's id, the installed
// version and the two files the WebAssembly highlighter loads. A plain value; any thread.
#pragma once

#include <QHashFunctions>
#include <QString>

struct InstalledLanguage {
    QString id;
    QString version;
    QString grammar;     // absolute path of <id>/grammar.wasm
    QString highlights;  // absolute path of <id>/highlights.scm

    // Loaded grammars are keyed by id and version: a new version is a new grammar.
    QString key() const { return id + u'@' + version; }

    friend bool operator==(const InstalledLanguage&, const InstalledLanguage&) = default;
};

inline size_t qHash(const InstalledLanguage& language, size_t seed = 0) {
    return qHashMulti(seed, language.id, language.version, language.grammar, language.highlights);
}
