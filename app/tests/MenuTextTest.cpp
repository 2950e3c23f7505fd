// Names in menus: one line, no wider than a menu should grow, and no mnemonic marks; the Session
// menu and "Move to Project" keep their width whatever the names.
#include "Views/Components/MenuText.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>

TEST(MenuText, NamesStayOnOneLineWithinTheWidthAndMarkNoMnemonic) {
    const QFontMetrics metrics(QApplication::font("QMenu"));
    struct Case {
        QString name;
        QString exactly;  // empty: only the shared rules are checked
    };
    const Case cases[] = {
        {QStringLiteral("fix login"), QStringLiteral("fix login")},
        {QStringLiteral("R&D"), QStringLiteral("R&&D")},
        {QStringLiteral("two\nlines\tand\ra tab"), QStringLiteral("two lines and a tab")},
        {QString(4000, QLatin1Char('x')), QString()},
        {QString(600, QChar(0x4E2D)) + QStringLiteral(" & more"), QString()},
        {QStringLiteral("start ") + QString(500, QLatin1Char('m')) + QStringLiteral(" end"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        const QString shown = MenuText::name(c.name);
        if (!c.exactly.isEmpty()) {
            EXPECT_EQ(shown, c.exactly);
        }
        QString unescaped = shown;
        unescaped.replace(QStringLiteral("&&"), QStringLiteral("&"));
        EXPECT_LE(metrics.horizontalAdvance(unescaped), MenuText::kMaximumWidth);
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        EXPECT_EQ(shown.count(QLatin1Char('&')) % 2, 0) << shown.toStdString();
    }
    // A long name keeps its start and its end.
    const QString cut = MenuText::name(QStringLiteral("start ") + QString(500, QLatin1Char('m')) +
                                       QStringLiteral(" end"));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("start ")) && cut.endsWith(QStringLiteral(" end")));
    EXPECT_TRUE(cut.contains(QChar(0x2026)));

    QMenu menu;
    menu.addAction(MenuText::name(QString(4000, QLatin1Char('w'))));
    EXPECT_LT(menu.sizeHint().width(), MenuText::kMaximumWidth + 200);
}
