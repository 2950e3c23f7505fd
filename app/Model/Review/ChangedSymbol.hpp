// The named definitions (functions, types, methods, ...) that one file's change adds, changes or
// removes, found by the built-in grammars' definitions queries in the file's two versions.
//
// A definition is touched when a changed line lies in it and in none of the definitions nested in
// it, so a change inside a method touches the method and not its class. New-side definitions come
// first, each name once; a touched old-side definition is "changed" when a definition of that name
// still exists in the new version (with that one's kind and first line), else "removed" (no
// line). Names shorter than 3 characters are never symbols.
//
// Pure values and functions; any thread.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

#include "Model/Diff/PatchLine.hpp"
#include "Model/Syntax/CodeDefinition.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"

struct ChangedSymbol {
    QString name;
    QString kind;
    std::optional<qint64> line;  // 1-based, in the new version; none for a removed definition

    bool isRemoved() const { return !line.has_value(); }

    // The definitions in which a line of `changed` (0-based, the definitions' numbering) lies
    // outside every definition nested in them, in input order.
    static std::vector<CodeDefinition> touched(const std::vector<CodeDefinition>& definitions,
                                               const QSet<int>& changed);

    // The changed symbols of one file's parsed diff, given the definitions found in its old-side
    // texts (context and removed lines) and in its new-side texts (context and added lines).
    static QList<ChangedSymbol> find(const QList<PatchLine>& lines,
                                     const std::vector<CodeDefinition>& oldDefinitions,
                                     const std::vector<CodeDefinition>& newDefinitions);

    // A side of a diff longer than this (in characters) is not parsed whole for its definitions:
    // the syntax tree of a file of megabytes takes about thirteen times the file.
    static constexpr qsizetype kParsedWhole = 1024 * 1024;

    // Both sides' definitions found with `language`'s grammar, then `find`. A side longer than
    // `kParsedWhole` is parsed around its changes only: the block that holds each run of changed
    // lines (up to a thousand lines either way) with the headers of the blocks around it, found
    // by indentation. A definition that the change moved far away is then not seen, and its old
    // self counts as removed. Slow for whole files: run it off the GUI thread.
    static QList<ChangedSymbol> inPatch(const QList<PatchLine>& lines, SyntaxLanguage language);

    friend bool operator==(const ChangedSymbol&, const ChangedSymbol&) = default;
};
