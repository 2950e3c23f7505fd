#include "Views/Diff/PatchTextMarker.hpp"

#include <vector>

#include "Design/Theme.hpp"
#include "Model/Diff/PatchCharacters.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace PatchTextMarker {

namespace {

constexpr double kTextContrast = DiffTheme::kCodeTextContrast;

// Character offsets to UTF-16 offsets, clipped to the text.
class Offsets {
  public:
    explicit Offsets(QStringView text)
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

// `values`, one per unit of the cut text, as one per unit of its shown text: a mark takes the value
// of its character.
void spreadOverMarks(const PrintableName::Shown& text, std::vector<char>& values) {
    std::vector<char> spread;
    spread.reserve(text.text.size());
    qsizetype from = 0;
    for (const PrintableName::Mark& mark : text.marks) {
        spread.insert(spread.end(), values.begin() + from, values.begin() + mark.at);
        spread.insert(spread.end(), mark.shownLength, values[mark.at]);
        from = mark.at + mark.length;
    }
    spread.insert(spread.end(), values.begin() + from, values.end());
    values = std::move(spread);
}

}  // namespace

PrintableName::Shown shown(const PatchLine& line) {
    if (line.text.isEmpty())
        return {QStringLiteral(" "), {}};
    const QStringView cut = QStringView(line.text).left(shownEnd(line.text));
    if (!PrintableName::hasMarks(cut, PrintableName::Kind::FileLine))
        return {cut.size() == line.text.size() ? line.text : cut.toString(), {}};
    return PrintableName::shown(cut, PrintableName::Kind::FileLine);
}

QString shownText(const PatchLine& line) {
    return shown(line).text;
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
    // Ranges count the line's own characters: they are laid on the cut text first, then spread
    // over the marks of the shown text.
    const QStringView cut =
        line.text.isEmpty() ? QStringView(u" ") : QStringView(line.text).left(shownEnd(line.text));
    const Offsets offsets(cut);
    std::vector<char> token(cut.size(), 0);
    std::vector<char> changed(cut.size(), 0);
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
    const QColor changeColor = DiffTheme::changedWordTint(palette, added);
    // Syntax colours are made for the line's backgrounds; on a changed word's they keep the
    // contrast text needs, also when the line is picked (its fill lies under the word's tint).
    const QColor changeBackground = DiffTheme::darkestChangedWordBackground(palette, added);
    // Moved toward the far end of the scale: the text colour itself does not reach the aim on a
    // dark added word.
    const QColor strongest = Theme::isDark(palette) ? QColor(Qt::white) : QColor(Qt::black);
    std::vector<char> marked;
    if (const PrintableName::Shown text = shown(line); !text.marks.isEmpty()) {
        spreadOverMarks(text, token);
        spreadOverMarks(text, changed);
        marked.assign(text.text.size(), 0);
        for (const PrintableName::Mark& mark : text.marks)
            std::fill_n(marked.begin() + mark.shownStart, mark.shownLength, 1);
    }
    const auto isMark = [&](qsizetype i) { return !marked.empty() && marked[i]; };
    const QColor lineBackground = tinted ? DiffTheme::over(DiffTheme::lineTint(palette, added),
                                                           DiffTheme::textBackground(palette))
                                         : DiffTheme::textBackground(palette);
    const qsizetype size = qsizetype(token.size());
    QList<QTextLayout::FormatRange> result;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= size; ++i) {
        if (i < size && token[i] == token[start] && changed[i] == changed[start] &&
            isMark(i) == isMark(start))
            continue;
        if (token[start] || changed[start] || isMark(start)) {
            QTextLayout::FormatRange range;
            range.start = int(start);
            range.length = int(i - start);
            const QColor background = changed[start] ? changeBackground : lineBackground;
            if (isMark(start))
                range.format.setForeground(
                    DiffTheme::readable(Theme::orangeText(palette), background,
                                        palette.color(QPalette::Text), kTextContrast));
            else if (token[start] && changed[start])
                range.format.setForeground(
                    DiffTheme::readable(DiffTheme::syntaxColor(token[start], palette),
                                        changeBackground, strongest, kTextContrast));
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
