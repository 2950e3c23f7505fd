// The patch view's grammars: a file's built-in grammar by its extension first, else the grammar
// the user downloaded for it (asked of the language store through `InstalledLookup`), else none.
// Colouring runs where `CodeGrammar` runs it (never on the GUI thread); the answer comes back on
// the GUI thread, or never once this object is gone.
//
// `revision` follows the language store's: raise it with `setRevision` when a grammar is
// installed or removed, and every patch view highlights again. GUI thread.
#pragma once

#include <functional>
#include <optional>

#include "Model/PatchSyntax.hpp"
#include "Model/Syntax/InstalledLanguage.hpp"

class PatchGrammars : public PatchGrammarSource {
    Q_OBJECT
  public:
    using InstalledLookup = std::function<std::optional<InstalledLanguage>(const QString& path)>;

    // Without a lookup only the built-in grammars colour.
    explicit PatchGrammars(InstalledLookup installed = {}, QObject* parent = nullptr);

    quint64 revision() const override { return m_revision; }
    void setRevision(quint64 revision);
    std::optional<PatchSpansFunction> grammarFor(const QString& path) const override;

  private:
    InstalledLookup m_installed;
    quint64 m_revision = 0;
};
