// The interface language: the system's choice, or English, German, Spanish or French for this app
// only. The choice is the app's own override of the system's language list, stored in the app's
// defaults under "AppleLanguages" (an array holding the language's code; absent for the system's
// choice). It takes effect at the next launch, where `install` loads the matching translation, so
// the app offers to restart itself: `relaunch` starts a small shell that waits until this process
// has ended and then runs the app again, and quits.
//
// Plain functions over the defaults store; the language of the running app is read once at start
// and kept by the app (`AppModel::languageAtLaunch`). GUI thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DefaultsStore;
class QTranslator;

class AppLanguage {
  public:
    enum class Choice { System, En, De, Es, Fr };

    static constexpr const char* kKey = "AppleLanguages";

    // In the order shown to the user.
    static QList<Choice> allCases();
    static QString rawValue(Choice choice);
    static std::optional<Choice> fromRawValue(const QString& text);
    // "System" (translated), or the language's name in that language.
    static QString name(Choice choice);

    // The language stored for the next launch: the first two letters of the stored list's first
    // element; the system's choice for anything else.
    static Choice chosen(const DefaultsStore& defaults);
    static void choose(DefaultsStore& defaults, Choice choice);

    // Loads the translation of `choice` (of the system's languages for `System`, English when the
    // app has none of them) into `translator`; false when there is none.
    static bool load(Choice choice, QTranslator& translator);
    // Loads Qt's own translation (its buttons, key names and dialogs) for the language `app`, a
    // loaded translation of the app, is in, from the system's Qt translations; false for an empty
    // `app` (the app speaks English) or when the system has none.
    static bool loadQt(const QTranslator& app, QTranslator& translator);

    struct Command {
        QString program;
        QStringList arguments;
    };
    // /bin/sh -c '<wait until pid has ended>; exec "$0"' <executable>: the executable reaches the
    // script as its own argument, so any path works.
    static Command relaunchCommand(qint64 pid, const QString& executable);
    // Starts the relaunch command for this process and asks the application to quit; the app still
    // quits when the shell cannot be started.
    static void relaunch();
};
