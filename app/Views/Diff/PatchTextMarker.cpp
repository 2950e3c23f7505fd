#include "Views/Diff/PatchTextMarker.hpp"

#include <vector>

#include "Design/Theme.hpp"
#include "Model/Diff/PatchCharacters.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace PatchTextMarker {

namespace {

constexpr double kTextContrast = 4.5;

// Character offsets to UTF-16 offsets, clipped to the text.
class Offsets {
  public:
    explicit Offsets(const QString& text)
        : m_simple(PatchCharacters::isSimple(text)),
          m_starts(m_simple ? QList<qsizetype>() : PatchCharacters::starts(text)),
          m_count(m_simple ? text.size() : m_starts.size() - 1) {}

    // The UTF-16 range of characters [lower, upper), empty when nothing of it is inside.
    std::pair<qsizetype, qsizetype> units(TextRange range) const {
        const qsizetype lower = std::clamp<qsizetype>(range.lower, 0, m_count);
        const qsizetype upper = std::clamp<qsizetype>(range.upper, lower, m_count);
        return m_simple ? std::pair{lower, upper} : std::pair{m_starts[lower], m_starts[upper]};
    }

  private:
    bool m_simple;
    QList<qsizetype> m_starts;
    qsizetype m_count;
};

// Where a long line's shown text ends: at `kShownLength`, moved back so that no surrogate pair or
// character with its marks is split.
qsizetype shownEnd(const QString& text) {
    if (text.size() <= kShownLength)
        return text.size();
    qsizetype end = kShownLength;
    for (int step = 0; step < 32 && end > 1; ++step, --end) {
        const QChar next = text[end];
        if (!next.isLowSurrogate() && !next.isMark() && next != QChar(0x200D) &&
            text[end - 1] != QChar(0x200D))
            break;
    }
    return end;
}

}  // namespace

QString shownText(const PatchLine& line) {
    if (line.text.isEmpty())
        return QStringLiteral(" ");
    return line.text.size() <= kShownLength ? line.text : line.text.left(shownEnd(line.text));
}

qsizetype leftOut(const PatchLine& line) {
    if (line.text.size() <= kShownLength)
        return 0;
    qsizetype count = 0;
    for (qsizetype i = shownEnd(line.text); i < line.text.size(); ++i)
        count += line.text[i].isLowSurrogate() ? 0 : 1;
    return count;
}

QList<QTextLayout::FormatRange> formats(const PatchLine& line, const QList<PatchSyntaxSpan>* spans,
                                        const QPalette& palette) {
    const QString text = shownText(line);
    const Offsets offsets(text);
    std::vector<char> token(text.size(), 0);
    std::vector<char> changed(text.size(), 0);
    if (spans) {
        for (const PatchSyntaxSpan& span : *spans) {
            const auto [from, to] = offsets.units(span.range);
            std::fill(token.begin() + from, token.begin() + to, char(span.token));
        }
    }
    const bool tinted =
        line.kind == PatchLine::Kind::Added || line.kind == PatchLine::Kind::Removed;
    if (tinted) {
        for (const TextRange& range : line.changes) {
            const auto [from, to] = offsets.units(range);
            std::fill(changed.begin() + from, changed.begin() + to, 1);
        }
    }
    const bool added = line.kind == PatchLine::Kind::Added;
    const QColor changeColor =
        DiffTheme::withAlpha(added ? Theme::green(palette) : Theme::red(palette), 0.35);
    // Syntax colours are made for the plain background; on a changed word's they keep the
    // contrast text needs.
    const QColor changeBackground = DiffTheme::over(
        changeColor,
        DiffTheme::over(DiffTheme::lineTint(palette, added), DiffTheme::textBackground(palette)));
    QList<QTextLayout::FormatRange> result;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && token[i] == token[start] && changed[i] == changed[start])
            continue;
        if (token[start] || changed[start]) {
            QTextLayout::FormatRange range;
            range.start = int(start);
            range.length = int(i - start);
            if (token[start] && changed[start])
                range.format.setForeground(DiffTheme::readable(
                    DiffTheme::syntaxColor(token[start], palette), changeBackground,
                    palette.color(QPalette::Text), kTextContrast));
            else if (token[start])
                range.format.setForeground(DiffTheme::syntaxColor(token[start], palette));
            if (changed[start])
                range.format.setBackground(changeColor);
            result.append(range);
        }
        start = i;
    }
    return result;
}

}  // namespace PatchTextMarker
