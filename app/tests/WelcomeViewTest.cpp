// The welcome view's texts wrap whole at every width the window gives them, in every language.
#include "Views/Window/WelcomeView.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTranslator>

#include "Model/Settings/AppLanguage.hpp"

namespace {

// The first label of `view` shorter than its text needs at its width, or none.
QString cutText(const QWidget& view) {
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (!label->wordWrap() || label->text().isEmpty())
            continue;
        if (label->height() < label->heightForWidth(label->width()) ||
            label->geometry().right() > view.width() || label->x() < 0)
            return QStringLiteral("%1 (%2x%3, needs %4)")
                .arg(label->text())
                .arg(label->width())
                .arg(label->height())
                .arg(label->heightForWidth(label->width()));
    }
    return QString();
}

}  // namespace

TEST(WelcomeView, TextsWrapWholeAtEveryWidthInEveryLanguage) {
    for (const auto choice : {AppLanguage::Choice::En, AppLanguage::Choice::De,
                              AppLanguage::Choice::Fr, AppLanguage::Choice::Es}) {
        // The app's translations, as the build compiles them for the app.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("pivra_") + AppLanguage::rawValue(choice),
                                    QStringLiteral(PIVRA_APP_DIR "/../app")));
        QCoreApplication::installTranslator(&translator);
        for (const QSize size :
             {QSize(300, 600), QSize(420, 600), QSize(640, 700), QSize(1400, 900)}) {
            SCOPED_TRACE(AppLanguage::rawValue(choice).toStdString() + " at " +
                         std::to_string(size.width()));
            WelcomeView view([] {}, [] {});
            view.resize(size);
            view.show();
            QApplication::processEvents();
            const QList<QLabel*> labels = view.findChildren<QLabel*>();
            ASSERT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
                return label->text().contains(QStringLiteral("SSH"));
            }));
            EXPECT_EQ(cutText(view), QString());
        }
        QCoreApplication::removeTranslator(&translator);
    }
}
