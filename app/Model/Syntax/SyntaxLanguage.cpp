/*
 * Maps each syntax language to its raw value and its file extensions through one constant table,
 * and finds a path's language from the lowercased text after the last dot of its last component.
 */
#include "Model/Syntax/SyntaxLanguage.hpp"

namespace {

struct LanguageRow {
    SyntaxLanguage language;
    const char16_t* raw;
    std::array<const char16_t*, 4> extensions;  // unused slots are null
};

// Rows must stay in enum declaration order, because syntaxLanguageRawValue indexes this table by
// the enum's ordinal.
constexpr std::array<LanguageRow, 10> rows{{
    {SyntaxLanguage::Swift, u"swift", {u"swift"}},
    {SyntaxLanguage::Rust, u"rust", {u"rs"}},
    {SyntaxLanguage::TypeScript, u"typescript", {u"ts", u"mts", u"cts"}},
    {SyntaxLanguage::Tsx, u"tsx", {u"tsx"}},
    {SyntaxLanguage::JavaScript, u"javascript", {u"js", u"mjs", u"cjs", u"jsx"}},
    {SyntaxLanguage::Python, u"python", {u"py", u"pyi"}},
    {SyntaxLanguage::Kotlin, u"kotlin", {u"kt", u"kts"}},
    {SyntaxLanguage::Json, u"json", {u"json", u"jsonc"}},
    {SyntaxLanguage::Yaml, u"yaml", {u"yml", u"yaml"}},
    {SyntaxLanguage::Markdown, u"markdown", {u"md", u"markdown"}},
}};

}  // namespace

QString syntaxLanguageRawValue(SyntaxLanguage language) {
    return QString::fromUtf16(rows[static_cast<size_t>(language)].raw);
}

std::optional<SyntaxLanguage> syntaxLanguageFromRawValue(QStringView raw) {
    for (const LanguageRow& row : rows) {
        if (raw == QStringView(row.raw)) {
            return row.language;
        }
    }
    return std::nullopt;
}

QStringView pathFileName(QStringView path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // Only '/' separates components, so a path without one is its own file name.
    return slash < 0 ? path : path.mid(slash + 1);
}

QStringView pathExtension(QStringView path) {
    const QStringView name = pathFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The name is searched from the end, so "archive.tar.gz" gives "gz" and "Makefile" gives an
    // empty view.
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

std::optional<SyntaxLanguage> syntaxLanguageForPath(QStringView path) {
    // Lowercasing before the lookup lets "Main.RS" match Rust's "rs" entry; an empty extension
    // returns early.
    const QString extension = pathExtension(path).toString().toLower();
    if (extension.isEmpty()) {
        return std::nullopt;
    }
    for (const LanguageRow& row : rows) {
        for (const char16_t* candidate : row.extensions) {
            if (candidate != nullptr && extension == QStringView(candidate)) {
                return row.language;
            }
        }
    }
    return std::nullopt;
}
