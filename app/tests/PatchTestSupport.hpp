// Shared pieces of the patch-model tests: building diff texts and lines, and printing rows in a
// compact form that reads like the tables they are compared with.
#pragma once

#include <QStringList>

#include <string>

#include "Model/Diff/PatchLine.hpp"

namespace patchtest {

// The lines joined by line feeds, with one after the last.
inline QString diffText(const QStringList& lines) {
    return lines.join(u'\n') + u'\n';
}

inline PatchLine line(int id, PatchLine::Kind kind, QString text,
                      std::optional<qint64> oldLine = std::nullopt,
                      std::optional<qint64> newLine = std::nullopt) {
    PatchLine l;
    l.id = id;
    l.kind = kind;
    l.text = std::move(text);
    l.oldLine = oldLine;
    l.newLine = newLine;
    return l;
}

// Lines made from marker-prefixed texts ("-a", "+b", " c", "@@"), numbered from 0, no numbers.
inline QList<PatchLine> lines(const QStringList& marked) {
    QList<PatchLine> result;
    for (const QString& m : marked) {
        const QChar c = m.isEmpty() ? u' ' : m.front();
        const auto kind = c == u'-'   ? PatchLine::Kind::Removed
                          : c == u'+' ? PatchLine::Kind::Added
                          : c == u'@' ? PatchLine::Kind::Hunk
                                      : PatchLine::Kind::Context;
        result.append(line(int(result.size()), kind, kind == PatchLine::Kind::Hunk ? m : m.mid(1)));
    }
    return result;
}

inline std::string ranges(const QList<TextRange>& list) {
    std::string out;
    for (const auto& r : list)
        out += (out.empty() ? "" : " ") + std::to_string(r.lower) + "-" + std::to_string(r.upper);
    return out;
}

}  // namespace patchtest
