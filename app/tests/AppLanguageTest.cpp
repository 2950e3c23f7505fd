// The interface language: what is stored for the next launch, how stored values read, and the
// relaunch that waits for this process to end.
#include "Model/Settings/AppLanguage.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include "AppModelTestSupport.hpp"

using namespace apptest;
using Choice = AppLanguage::Choice;

TEST(AppLanguage, StoredValuesReadAsTheirLanguageOrTheSystemsChoice) {
    QTemporaryDir dir;
    DefaultsStore defaults(dir.filePath("defaults.json"));
    EXPECT_EQ(AppLanguage::chosen(defaults), Choice::System);
    const std::vector<std::pair<QVariantList, Choice>> cases{
        {{"de-CH"}, Choice::De},
        {{"es-419"}, Choice::Es},
        {{"pt-BR"}, Choice::System},
        {{}, Choice::System},
        {{"fr", qlonglong(3)}, Choice::System},
        {{"system"}, Choice::System},
    };
    for (const auto& [stored, expected] : cases) {
        defaults.setArray(AppLanguage::kKey, stored);
        EXPECT_EQ(AppLanguage::chosen(defaults), expected);
    }
    defaults.setString(AppLanguage::kKey, "de");
    EXPECT_EQ(AppLanguage::chosen(defaults), Choice::System) << "not an array";

    AppLanguage::choose(defaults, Choice::Fr);
    EXPECT_EQ(defaults.arrayValue(AppLanguage::kKey), QVariantList{"fr"});
    EXPECT_EQ(AppLanguage::chosen(defaults), Choice::Fr);
    AppLanguage::choose(defaults, Choice::System);
    EXPECT_FALSE(defaults.contains(AppLanguage::kKey));

    EXPECT_EQ(AppLanguage::name(Choice::De), "Deutsch");
    EXPECT_EQ(AppLanguage::name(Choice::Es), "Español");
    EXPECT_EQ(AppLanguage::allCases().size(), 5);
}

TEST(AppLanguage, TheRelaunchStartsTheAppOnceThisProcessHasEnded) {
    QTemporaryDir dir;
    // A path with a space and a quote reaches the script as one argument.
    const QString app = dir.filePath("my app's folder/Pivra");
    QDir().mkpath(QFileInfo(app).path());
    const QString marker = dir.filePath("started");
    writeScript(app, "#!/bin/sh\ntouch '" + marker + "'\n");

    QProcess running;
    running.start("sleep", {"30"});
    ASSERT_TRUE(running.waitForStarted());
    const auto command = AppLanguage::relaunchCommand(running.processId(), app);
    QProcess relaunch;
    relaunch.start(command.program, command.arguments);
    ASSERT_TRUE(relaunch.waitForStarted());
    EXPECT_FALSE(relaunch.waitForFinished(500)) << "waits while the app still runs";
    EXPECT_FALSE(QFileInfo::exists(marker));

    running.kill();
    running.waitForFinished();
    ASSERT_TRUE(relaunch.waitForFinished(30000));
    EXPECT_EQ(relaunch.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST(AppLanguage, QtSpeaksTheLanguageTheAppSpeaks) {
    // The app's translation stands in as a translator of its language (its own files are compiled
    // into the app, not into the tests); an empty one is an app that speaks English.
    struct Case {
        const char* appLanguage;  // empty: no translation of the app
        const char* cancel;       // Qt's own button
        const char* keys;         // a shortcut as menus show it
    };
    const Case cases[] = {
        {"de", "Abbrechen", "Strg+Umschalt+N"},
        {"fr", "Annuler", "Ctrl+Maj+N"},
        {"es", "Cancelar", "Control+Mayúsculas+N"},
        {"", "Cancel", "Ctrl+Shift+N"},
    };
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appLanguage);
        QTranslator app;
        if (*c.appLanguage) {
            ASSERT_TRUE(app.load(QStringLiteral("qt_help_") + c.appLanguage, qtFolder) ||
                        app.load(QStringLiteral("qtbase_") + c.appLanguage, qtFolder));
        }
        QTranslator qt;
        const bool loaded = AppLanguage::loadQt(app, qt);
        EXPECT_EQ(loaded, *c.appLanguage != 0);
        if (loaded)
            QCoreApplication::installTranslator(&qt);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QString::fromUtf8(c.cancel));
        EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N).toString(QKeySequence::NativeText),
                  QString::fromUtf8(c.keys));
        QCoreApplication::removeTranslator(&qt);
    }
}
