/*
 * Gives confirmations their look: markDestructive recolours a button's title from its palette, and
 * wrappable cuts the text into runs at the line-break opportunities QTextBoundaryFinder finds,
 * copying short runs as they are and splitting long ones at every grapheme boundary with a
 * zero-width space.
 */
#include "Views/Components/ConfirmationLook.hpp"

#include <QPushButton>
#include <QTextBoundaryFinder>

#include "Design/Theme.hpp"

namespace ConfirmationLook {

void markDestructive(QPushButton* button) {
    QPalette palette = button->palette();
    const QColor red = Theme::redText(palette);
    // Only the active and inactive groups change, so a disabled button keeps its greyed title.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, red);
    button->setPalette(palette);
}

QString wrappable(const QString& text) {
    // Where the text may break already, and where its characters end.
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // Starts at 0 so each pair of neighbouring entries bounds one run; an empty text gives no pair
    // and an empty result.
    QList<qsizetype> breaks{0};
    for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
        breaks << at;
    QString shown;
    shown.reserve(text.size() * 2);
    for (qsizetype i = 0; i + 1 < breaks.size(); ++i) {
        const qsizetype from = breaks[i];
        const qsizetype to = breaks[i + 1];
        // Example with kLongRun 24: a 30-character word with no break inside gets 29 zero-width
        // spaces, none after its last character, where the run's own break already lies.
        if (to - from <= kLongRun) {
            shown += QStringView(text).mid(from, to - from);
            continue;
        }
        // The finder starts at the run's start, and `end <= to` keeps its boundaries inside the
        // run.
        characters.setPosition(from);
        qsizetype start = from;
        for (qsizetype end = characters.toNextBoundary(); end > 0 && end <= to;
             end = characters.toNextBoundary()) {
            shown += QStringView(text).mid(start, end - start);
            if (end < to)
                shown += QChar(0x200B);
            start = end;
        }
    }
    return shown;
}

}  // namespace ConfirmationLook
