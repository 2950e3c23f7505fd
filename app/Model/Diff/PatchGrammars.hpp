// The patch view's grammars: a file's built-in grammar by its extension first, else the grammar
// the user downloaded for it (asked of the language store), else none.
// Colouring runs where `CodeGrammar` runs it (never on the GUI thread); the answer comes back on
// the GUI thread, or never once this object is gone. A linked grammar also colours a window of
// lines at once (`PatchGrammar::now`), which loads the grammar on the calling thread the first
// time it is used in the process.
//
// `revision` follows the language store's, so every patch view highlights again when a grammar is
// installed or removed. GUI thread; the store, when given, must outlive this object.
#pragma once

#include <QPointer>

#include <optional>

#include "Model/Diff/PatchSyntax.hpp"

#include "Model/Syntax/CodeGrammar.hpp"

class LanguageStore;

class PatchGrammars : public PatchGrammarSource {
    Q_OBJECT
  public:
    // Without a store only the built-in grammars colour.
    explicit PatchGrammars(const LanguageStore* store = nullptr, QObject* parent = nullptr);

    quint64 revision() const override;
    std::optional<PatchGrammar> grammarFor(const QString& path) const override;
    // What `grammarFor` gives for a file of this grammar.
    PatchGrammar patchGrammar(const CodeGrammar& grammar) const;

  private:
    QPointer<const LanguageStore> m_store;
};
