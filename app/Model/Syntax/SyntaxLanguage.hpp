// The ten languages whose tree-sitter grammars are linked into the app, chosen by a file's
// extension. Display names belong to the views that show them. Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

enum class SyntaxLanguage {
    Swift,
    Rust,
    TypeScript,
    Tsx,
    JavaScript,
    Python,
    Kotlin,
    Json,
    Yaml,
    Markdown,
};

// Every language, in declaration order.
inline constexpr std::array<SyntaxLanguage, 10> allSyntaxLanguages{
    SyntaxLanguage::Swift,    SyntaxLanguage::Rust,       SyntaxLanguage::TypeScript,
    SyntaxLanguage::Tsx,      SyntaxLanguage::JavaScript, SyntaxLanguage::Python,
    SyntaxLanguage::Kotlin,   SyntaxLanguage::Json,       SyntaxLanguage::Yaml,
    SyntaxLanguage::Markdown,
};

// The stable raw value ("swift", "rust", "typescript", "tsx", ...).
QString syntaxLanguageRawValue(SyntaxLanguage language);
std::optional<SyntaxLanguage> syntaxLanguageFromRawValue(QStringView raw);

// The language of a path by its extension (the text after the last "." of the last component,
// lower-cased); a file without a known extension ("Makefile", "archive.tar.gz") has none.
std::optional<SyntaxLanguage> syntaxLanguageForPath(QStringView path);

// The file extension of a path as the catalog and the languages compare it: the text after the
// last "." of the last path component, empty when there is none (not lower-cased).
QStringView pathExtension(QStringView path);
// The last component of a path.
QStringView pathFileName(QStringView path);
