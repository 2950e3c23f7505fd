/*
 * Prepares text for menus. name flattens a name to one line, elides it in the middle to
 * kMaximumWidth in the menu font and escapes "&"; markMnemonics first collects the letters already
 * claimed by explicit mnemonics in a menu, then gives each remaining item a free letter, and
 * recurses into submenus, each with its own set of used letters.
 */
#include "Views/Components/MenuText.hpp"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QSet>

namespace MenuText {

QString name(const QString& text) {
    QString line = text;
    // Control characters and line or paragraph separators become spaces, so a pasted multi-line
    // name stays on one row.
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    const QFontMetrics metrics(QApplication::font("QMenu"));
    // Elided before "&" is doubled, so the width measured is that of the text shown.
    line = metrics.elidedText(line, Qt::ElideMiddle, kMaximumWidth);
    return line.replace(QLatin1Char('&'), QLatin1String("&&"));
}

namespace {

// The position of the mnemonic "&" in `text` ("&&" is a literal "&"), or -1.
qsizetype mnemonicAt(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return i;
        // Skips the second "&" of "&&", so "&&x" marks nothing while "a&&&b" marks "b".
        ++i;
    }
    return -1;
}

}  // namespace

void markMnemonics(QMenu* menu) {
    QSet<QChar> used;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        const QString text = action->text();
        if (const qsizetype at = mnemonicAt(text); at >= 0)
            used.insert(text.at(at + 1).toLower());
    }
    for (QAction* action : actions) {
        const QString text = action->text();
        if (action->isSeparator() || text.isEmpty() || mnemonicAt(text) >= 0)
            continue;
        qsizetype chosen = -1;
        // Not from the key combination a tab puts after the title.
        const qsizetype end = text.contains(u'\t') ? text.indexOf(u'\t') : text.size();
        // Pass 0 takes only the first letter of a word, pass 1 any letter or digit. Example: with
        // "o" used, "Open Recent" gets "R" in pass 0.
        for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
            for (qsizetype i = 0; i < end && chosen < 0; ++i) {
                const QChar c = text.at(i);
                const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
                if (c.isLetterOrNumber() && c != u'&' && (pass == 1 || wordStart) &&
                    !used.contains(c.toLower()))
                    chosen = i;
            }
        }
        // An item whose letters are all taken keeps no mnemonic.
        if (chosen < 0)
            continue;
        used.insert(text.at(chosen).toLower());
        action->setText(text.left(chosen) + u'&' + text.mid(chosen));
    }
    for (QAction* action : actions)
        if (QMenu* submenu = action->menu())
            markMnemonics(submenu);
}

}  // namespace MenuText
