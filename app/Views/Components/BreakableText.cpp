#include "Views/Components/BreakableText.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QList>
#include <QPointer>

namespace {

// A word longer than this gets the chances to break, one at least every this many characters.
constexpr qsizetype kLongWord = 24;
constexpr char16_t kBreak = 0x200B;  // zero-width space

bool breaksAfter(QChar c) {
    return c == u'@' || c == u'.' || c == u'/' || c == u'-' || c == u'_';
}

// Where the chances went into the shown text, in order: the index each has there.
QList<qsizetype> breakPositions(const QString& text, QString* shown) {
    QList<qsizetype> positions;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QStringView word = QStringView(text).mid(wordStart, i - wordStart);
        qsizetype run = 0;  // characters since the last chance
        for (qsizetype j = 0; j < word.size(); ++j) {
            const QChar c = word.at(j);
            out += c;
            ++run;
            if (word.size() > kLongWord && j + 1 < word.size() &&
                (breaksAfter(c) || run >= kLongWord)) {
                positions << out.size();
                out += QChar(kBreak);
                run = 0;
            }
        }
        if (i < text.size())
            out += text.at(i);
        wordStart = i + 1;
    }
    if (shown)
        *shown = out;
    return positions;
}

// Puts `label`'s selection, as the text it was made from, on the clipboard of `mode` when the
// label just copied its broken form there.
void restoreCopy(QLabel* label, const QString& text, QClipboard::Mode mode) {
    if (!label->hasSelectedText())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    const QString copied = clipboard->text(mode);
    const QString selected = label->selectedText();
    if (copied != selected || !copied.contains(QChar(kBreak)))
        return;
    const QList<qsizetype> positions = breakPositions(text, nullptr);
    const auto original = [&](qsizetype shown) {
        qsizetype before = 0;
        while (before < positions.size() && positions[before] < shown)
            ++before;
        return shown - before;
    };
    const qsizetype from = original(label->selectionStart());
    const qsizetype to = original(label->selectionStart() + selected.size());
    clipboard->setText(text.mid(from, to - from), mode);
}

}  // namespace

QString breakableText(const QString& text) {
    QString shown;
    breakPositions(text, &shown);
    return shown;
}

void setBreakableText(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    const QString shown = breakableText(text);
    label->setText(shown);
    label->setProperty("breakableText", text);
    if (shown == text || label->property("breakableCopies").toBool())
        return;
    // One watcher per label, reading the text the label shows now.
    label->setProperty("breakableCopies", true);
    QObject::connect(QApplication::clipboard(), &QClipboard::changed, label,
                     [label = QPointer<QLabel>(label)](QClipboard::Mode mode) {
                         if (label)
                             restoreCopy(label, label->property("breakableText").toString(), mode);
                     });
}

QString unbrokenText(const QLabel* label) {
    const QVariant text = label->property("breakableText");
    return text.isValid() ? text.toString() : label->text();
}
