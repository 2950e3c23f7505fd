#include "Views/Components/MenuText.hpp"

#include <QApplication>
#include <QFontMetrics>

namespace MenuText {

QString name(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    const QFontMetrics metrics(QApplication::font("QMenu"));
    line = metrics.elidedText(line, Qt::ElideMiddle, kMaximumWidth);
    return line.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace MenuText
