/*
 * Builds the text screen readers get from a patch without ever holding it whole. `ensureStarts`
 * sums, per line, its marker, its text as read and one line feed into a vector of starts ending
 * with the total, capped at INT_MAX. `size`, `lineStart` and `lineAt` answer from that vector, and
 * `text` stitches a range from the lines it covers. `reset` and `setReading` empty the vector, so
 * the next query sums again.
 */
#include "Model/Diff/PatchText.hpp"

#include <algorithm>
#include <climits>

namespace {

// A hunk row gets an empty marker, so its header is read as it stands.
QStringView markerOf(const PatchLine& line) {
    switch (line.kind) {
        case PatchLine::Kind::Added:
            return u"+";
        case PatchLine::Kind::Removed:
            return u"-";
        case PatchLine::Kind::Context:
            return u" ";
        case PatchLine::Kind::Hunk:
            break;
    }
    return {};
}

}  // namespace

void PatchText::reset(const QList<PatchLine>* lines) {
    m_lines = lines;
    // The starts describe the old list, so they must be summed again on next use.
    m_starts.clear();
}

void PatchText::setReading(Reading reading) {
    m_reading = reading;
    // A reading can change a text's length, so every start may move.
    m_starts.clear();
}

QString PatchText::lineText(const PatchLine& line) const {
    return markerOf(line).toString() + read(line.text) + u'\n';
}

void PatchText::ensureStarts() const {
    if (!m_starts.empty() || !m_lines)
        return;
    m_starts.reserve(m_lines->size() + 1);
    qint64 start = 0;
    for (const PatchLine& line : *m_lines) {
        m_starts.push_back(int(start));
        // Offsets are ints where screen readers use them: a text beyond that ends there.
        const qsizetype length = m_reading ? read(line.text).size() : line.text.size();
        // For example, an added line "foo" adds 1 + 3 + 1 = 5, so the next line starts 5 later.
        start = std::min<qint64>(start + markerOf(line).size() + length + 1, INT_MAX);
    }
    m_starts.push_back(int(start));
}

int PatchText::size() const {
    ensureStarts();
    return m_starts.empty() ? 0 : m_starts.back();
}

int PatchText::lineStart(int line) const {
    ensureStarts();
    if (m_starts.empty() || line <= 0)
        return 0;
    // Any line past the last gives the total size.
    return m_starts[std::min<size_t>(size_t(line), m_starts.size() - 1)];
}

int PatchText::lineAt(int offset) const {
    ensureStarts();
    if (m_starts.size() < 2)
        return -1;
    // The last start at or before `offset`, among the lines' starts (not the end).
    const auto lines = m_starts.end() - 1;
    const auto after = std::upper_bound(m_starts.begin(), lines, offset);
    return int(std::max<qsizetype>(0, (after - m_starts.begin()) - 1));
}

QString PatchText::text(int start, int end) const {
    const int total = size();
    start = std::clamp(start, 0, total);
    end = end < 0 ? total : std::clamp(end, start, total);
    QString text;
    if (start == end)
        return text;
    text.reserve(end - start);
    for (int line = lineAt(start); line < m_lines->size() && lineStart(line) < end; ++line) {
        const int from = lineStart(line);
        const QString whole = lineText((*m_lines)[line]);
        // `lower` and `upper` are offsets within this line's own text, so the first and last lines
        // are cut to the range.
        const int lower = std::max(start, from) - from;
        const int upper = std::min<qint64>(end - from, whole.size());
        text += QStringView(whole).mid(lower, upper - lower);
    }
    return text;
}
