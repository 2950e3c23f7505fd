#include "Model/Syntax/SyntaxPainter.hpp"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool isAscii(QStringView line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The character index of every UTF-16 offset of a line, plus one entry for the end. Only built for
// lines with non-ASCII text: in ASCII (which has no line break inside a line) every unit is one
// character and the offset is the index.
std::vector<int> characterIndexes(QStringView line) {
    std::vector<int> table(static_cast<size_t>(line.size()) + 1, 0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.data(), line.size());
    int character = 0;
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        std::fill(table.begin() + start, table.begin() + next, character);
        ++character;
        start = next;
    }
    table.back() = character;
    return table;
}

// The order in which captures are painted: longest first, and among equal lengths the later
// capture first, so that shorter and earlier captures are written last and win. Most captures are
// short tokens, so they are bucketed by length (a counting sort, stable by index); the few long
// ones are sorted.
std::vector<quint32> paintOrder(const std::vector<SyntaxPainter::Capture>& captures) {
    constexpr qsizetype bucketCount = 1024;
    std::vector<quint32> counts(bucketCount + 1, 0);
    std::vector<quint32> longer;
    for (quint32 i = 0; i < captures.size(); ++i) {
        const qsizetype length = std::max<qsizetype>(captures[i].length, 0);
        if (length < bucketCount) {
            ++counts[static_cast<size_t>(length)];
        } else {
            longer.push_back(i);
        }
    }
    std::sort(longer.begin(), longer.end(), [&captures](quint32 a, quint32 b) {
        const qsizetype lengthA = captures[a].length;
        const qsizetype lengthB = captures[b].length;
        return lengthA != lengthB ? lengthA > lengthB : a > b;
    });
    // counts[length] becomes the end of that length's run in the order: longer lengths first.
    std::vector<quint32> order(captures.size());
    std::copy(longer.begin(), longer.end(), order.begin());
    quint32 end = static_cast<quint32>(longer.size());
    for (qsizetype length = bucketCount - 1; length >= 0; --length) {
        end += counts[static_cast<size_t>(length)];
        counts[static_cast<size_t>(length)] = end;
    }
    // Filling each run from its end with ascending indexes leaves it in descending index order.
    for (quint32 i = 0; i < captures.size(); ++i) {
        const qsizetype length = std::max<qsizetype>(captures[i].length, 0);
        if (length < bucketCount) {
            order[--counts[static_cast<size_t>(length)]] = i;
        }
    }
    return order;
}

// Paints the captures into one byte per UTF-16 unit, in paint order.
std::vector<quint8> paintMap(qsizetype textLength,
                             const std::vector<SyntaxPainter::Capture>& captures) {
    std::vector<quint8> map(static_cast<size_t>(textLength), 0);
    for (const quint32 index : paintOrder(captures)) {
        const SyntaxPainter::Capture& capture = captures[index];
        const qsizetype start = std::max<qsizetype>(capture.location, 0);
        const qsizetype end =
            std::min(qsizetype{capture.location} + qsizetype{capture.length}, textLength);
        if (start < end) {
            const quint8 raw = capture.token ? static_cast<quint8>(*capture.token) : 0;
            std::fill(map.begin() + start, map.begin() + end, raw);
        }
    }
    return map;
}

// Cuts one line's slice of the map into spans of maximal runs of one token.
std::vector<SyntaxSpan> lineSpans(QStringView line, const quint8* map) {
    std::vector<SyntaxSpan> spans;
    const qsizetype length = line.size();
    if (length == 0) {
        return spans;
    }
    const bool ascii = isAscii(line);
    const std::vector<int> table = ascii ? std::vector<int>() : characterIndexes(line);
    const auto characterAt = [&](qsizetype offset) {
        return ascii ? static_cast<int>(offset) : table[static_cast<size_t>(offset)];
    };
    qsizetype runStart = 0;
    while (runStart < length) {
        const quint8 raw = map[runStart];
        qsizetype runEnd = runStart + 1;
        while (runEnd < length && map[runEnd] == raw) {
            ++runEnd;
        }
        if (raw != 0) {
            const int first = characterAt(runStart);
            const int last = characterAt(runEnd);
            if (first < last) {
                spans.push_back({first, last, static_cast<SyntaxToken>(raw)});
            }
        }
        runStart = runEnd;
    }
    return spans;
}

}  // namespace

SyntaxLines SyntaxPainter::spans(const QStringList& lines, const std::vector<Capture>& captures) {
    SyntaxLines result;
    if (lines.isEmpty()) {
        return result;
    }
    qsizetype textLength = lines.size() - 1;
    for (const QString& line : lines) {
        textLength += line.size();
    }
    const std::vector<quint8> map = paintMap(textLength, captures);
    result.reserve(static_cast<size_t>(lines.size()));
    qsizetype lineStart = 0;
    for (const QString& line : lines) {
        result.push_back(lineSpans(line, map.data() + lineStart));
        lineStart += line.size() + 1;
    }
    return result;
}

int syntaxCharacterCount(QStringView line) {
    if (isAscii(line)) {
        return static_cast<int>(line.size());
    }
    return characterIndexes(line).back();
}
