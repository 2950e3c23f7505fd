// Runs the ten tree-sitter grammars linked into the app: colours the lines of one file version
// with a grammar's highlights query, and finds definitions with its tags query.
//
// Each language's grammar (the tree-sitter language with its compiled queries) is built once, on
// first use, and shared by every thread for the life of the process; a grammar whose highlights
// query is missing or does not compile stays unavailable (its files are shown uncoloured, never
// retried). Every call parses the whole text anew with its own parser, tree and cursor, so calls
// run on any number of background threads at once. Nothing here reports errors to the caller.
#pragma once

#include "Model/Syntax/CodeDefinition.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Model/Syntax/SyntaxPainter.hpp"

#include <QString>
#include <QStringList>

#include <vector>

class SyntaxHighlighter {
  public:
    SyntaxHighlighter() = delete;

    // One list of spans per line; no lines give none, a grammar that did not load or a text that
    // did not parse give one empty list per line.
    static SyntaxLines spans(const QStringList& lines, SyntaxLanguage language);

    // The definitions the tags query finds, in its order; none without a grammar or a tags query.
    static std::vector<CodeDefinition> definitions(const QStringList& lines,
                                                   SyntaxLanguage language);

    // Why the language's grammar is unavailable (empty when it loaded), and whether the text
    // parses without an error node: for diagnostics and tests.
    static QString loadError(SyntaxLanguage language);
    static bool parsesWithoutError(const QStringList& lines, SyntaxLanguage language);
};
