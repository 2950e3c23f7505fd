#include "Model/Diff/PatchLine.hpp"

#include "Model/Diff/PatchCharacters.hpp"
#include "Model/Diff/SplitRow.hpp"
#include "Model/Diff/WordDiff.hpp"

namespace {

// A decimal integer with an optional sign, nothing else; none when it does not fit 64 bits.
std::optional<qint64> readInteger(QStringView text) {
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? qint64(0 - value) : qint64(value);
}

// A range such as "-12,7": its first character dropped, the first non-empty piece before a comma.
std::optional<qint64> rangeStart(QStringView part) {
    const QStringView rest = part.mid(PatchCharacters::firstLength(part));
    for (QStringView piece : rest.tokenize(u',', Qt::SkipEmptyParts))
        return readInteger(piece);
    return std::nullopt;
}

// The counters a hunk header sets: its second and third space-separated parts.
std::pair<qint64, qint64> hunkStarts(QStringView header) {
    QStringView parts[3];
    int found = 0;
    for (QStringView part : header.tokenize(u' ', Qt::SkipEmptyParts)) {
        parts[found++] = part;
        if (found == 3)
            break;
    }
    const auto oldStart = found > 1 ? rangeStart(parts[1]) : std::nullopt;
    const auto newStart = found > 2 ? rangeStart(parts[2]) : std::nullopt;
    return {oldStart.value_or(0), newStart.value_or(0)};
}

// What a diff line's first character makes of it; none for lines that give no row.
std::optional<PatchLine::Kind> lineKind(QStringView piece, qsizetype markerLength) {
    if (markerLength != 1)
        return std::nullopt;
    switch (piece.front().unicode()) {
        case u'+':
            return PatchLine::Kind::Added;
        case u'-':
            return PatchLine::Kind::Removed;
        case u' ':
            return PatchLine::Kind::Context;
        default:
            return std::nullopt;
    }
}

// "@@" as the first two characters: a mark joined to the second "@" makes it another character.
bool isHunkHeader(QStringView piece) {
    return piece.startsWith(u"@@") && PatchCharacters::firstLength(piece.mid(1)) == 1;
}

void appendRow(QList<PatchLine>& rows, QStringView piece, qint64& oldCounter, qint64& newCounter) {
    const qsizetype markerLength = PatchCharacters::firstLength(piece);
    const auto kind = lineKind(piece, markerLength);
    if (!kind)
        return;
    PatchLine line;
    line.id = int(rows.size());
    line.kind = *kind;
    line.text = piece.mid(markerLength).toString();
    if (*kind != PatchLine::Kind::Added)
        line.oldLine = oldCounter++;
    if (*kind != PatchLine::Kind::Removed)
        line.newLine = newCounter++;
    rows.append(std::move(line));
}

}  // namespace

QList<PatchLine> PatchLine::parse(QStringView patch) {
    QList<PatchLine> rows;
    rows.reserve(patch.count(u'\n') + 1);
    qint64 oldCounter = 0;
    qint64 newCounter = 0;
    bool inHunk = false;
    for (QStringView piece : patch.tokenize(u'\n')) {
        if (isHunkHeader(piece)) {
            std::tie(oldCounter, newCounter) = hunkStarts(piece);
            PatchLine header;
            header.id = int(rows.size());
            header.kind = Kind::Hunk;
            header.text = piece.toString();
            rows.append(std::move(header));
            inHunk = true;
        } else if (piece.startsWith(u"diff --git ")) {
            // The next part of a file whose type changed (a file that became a symbolic link):
            // its header lines are no rows.
            inHunk = false;
        } else if (inHunk && !piece.isEmpty()) {
            appendRow(rows, piece, oldCounter, newCounter);
        }
    }
    SplitRow::markWordChanges(rows);
    return rows;
}
