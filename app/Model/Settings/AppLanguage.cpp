/*
 * Maps each language choice to its stored code and its display name, reads and writes the choice
 * under `kKey` in the defaults store, and loads the matching app and Qt translations. `chosen`
 * reads what `choose` writes: a one-element string array, or no key at all for System. `loadQt`
 * takes its language from the app translator that `load` filled. `relaunch` builds a shell command
 * that waits for this process to end, starts it detached and quits.
 */
#include "Model/Settings/AppLanguage.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTranslator>

#include "Platform/DefaultsStore.hpp"
#include "Platform/LogCategories.hpp"

// `fromRawValue` scans this list, so each choice must appear once.
QList<AppLanguage::Choice> AppLanguage::allCases() {
    return {Choice::System, Choice::En, Choice::De, Choice::Es, Choice::Fr};
}

QString AppLanguage::rawValue(Choice choice) {
    switch (choice) {
        case Choice::System:
            return QStringLiteral("system");
        case Choice::En:
            return QStringLiteral("en");
        case Choice::De:
            return QStringLiteral("de");
        case Choice::Es:
            return QStringLiteral("es");
        case Choice::Fr:
            return QStringLiteral("fr");
    }
    // Reached only for a value outside the enum, since the switch covers all five.
    return QString();
}

std::optional<AppLanguage::Choice> AppLanguage::fromRawValue(const QString& text) {
    for (Choice choice : allCases())
        if (rawValue(choice) == text)
            return choice;
    return std::nullopt;
}

QString AppLanguage::name(Choice choice) {
    switch (choice) {
        case Choice::System:
            return QCoreApplication::translate("AppLanguage", "System");
        case Choice::En:
            // Language names stay untranslated so each reads in its own language whatever the
            // interface language is.
            return QStringLiteral("English");
        case Choice::De:
            return QStringLiteral("Deutsch");
        case Choice::Es:
            return QStringLiteral("Español");
        case Choice::Fr:
            return QStringLiteral("Français");
    }
    return QString();
}

// Any non-string element falls back to System. The code is cut to two letters, so a stored "de-CH"
// maps to De. A stored "system" also gives System.
AppLanguage::Choice AppLanguage::chosen(const DefaultsStore& defaults) {
    const auto list = defaults.arrayValue(QString::fromLatin1(kKey));
    if (!list || list->isEmpty() || list->first().typeId() != QMetaType::QString)
        return Choice::System;
    for (const QVariant& element : *list)
        if (element.typeId() != QMetaType::QString)
            return Choice::System;
    const auto found = fromRawValue(list->first().toString().left(2));
    return found && *found != Choice::System ? *found : Choice::System;
}

// System removes the key rather than storing "system", so `chosen` finds no list.
void AppLanguage::choose(DefaultsStore& defaults, Choice choice) {
    if (choice == Choice::System)
        defaults.remove(QString::fromLatin1(kKey));
    else
        defaults.setArray(QString::fromLatin1(kKey), QVariantList{rawValue(choice)});
}

// For System, loading with a QLocale tries the locale's UI languages in turn, as files named
// pivra_<language> under :/i18n.
bool AppLanguage::load(Choice choice, QTranslator& translator) {
    const QString folder = QStringLiteral(":/i18n");
    if (choice == Choice::System &&
        translator.load(QLocale(), QStringLiteral("pivra"), QStringLiteral("_"), folder))
        return true;
    // A system language the app has no translation for (or the C locale) gets English, whose
    // file holds the plural forms: "8 seconds ago", never the sources' "8 second(s) ago".
    const Choice loaded = choice == Choice::System ? Choice::En : choice;
    // An explicit choice, or System with no match; e.g. De loads pivra_de from :/i18n.
    return translator.load(QStringLiteral("pivra_") + rawValue(loaded), folder);
}

bool AppLanguage::loadQt(const QTranslator& app, QTranslator& translator) {
    // Qt speaks the language the app speaks, not the system's when the app has no translation for
    // it: one window never mixes two languages.
    if (app.isEmpty() || app.language().isEmpty())
        return false;
    // Builds the locale from the app translator's language, so "de" looks for qtbase_de in Qt's
    // translations directory.
    return translator.load(QLocale(app.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// The pid is a number and can be formatted into the script directly. The executable path is passed
// as $0 instead, so spaces or quotes in it need no escaping. `kill -0` is polled every 0.2 seconds
// until the process is gone.
AppLanguage::Command AppLanguage::relaunchCommand(qint64 pid, const QString& executable) {
    const QString script =
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done; exec \"$0\"").arg(pid);
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, executable}};
}

void AppLanguage::relaunch() {
    const Command command = relaunchCommand(QCoreApplication::applicationPid(),
                                            QCoreApplication::applicationFilePath());
    // Starting detached lets the shell outlive this process.
    if (!QProcess::startDetached(command.program, command.arguments))
        qCWarning(lcApp) << "could not start the relaunch of the app";
    // Quitting is what lets the shell's wait loop end and the new instance start.
    QCoreApplication::quit();
}
