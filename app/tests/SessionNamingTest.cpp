// The names and branches of new sessions, with a fixed clock (14 February) and locale.
#include <gtest/gtest.h>

#include "Model/Sessions/SessionNaming.hpp"

namespace {

// Builds a Moment from an ISO instant in UTC, a locale and a zone name; by default the instant is
// noon UTC in the UTC zone, so the day is the same in every zone used here.
SessionNaming::Moment on(const char* locale, const char* utc = "2025-02-14T12:00:00Z",
                         const char* zone = "UTC") {
    return {QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate), QByteArray(locale),
            QByteArray(zone)};
}

// An empty prefix: the branch gets nothing in front of it.
const std::optional<QString> kNoPrefix;

}  // namespace

TEST(SessionNaming, SuggestsBranchesFromTheNameOrTheFolderAndTheDate) {
    struct Case {
        const char* rule;
        QString name;
        QString directory;
        const char* locale;
        std::optional<QString> prefix;
        QString expected;
    };
    // A typed name is fully lower-cased, and each run of characters that are neither letters,
    // digits nor combining marks becomes one dash, with none at the ends. Only an empty or blank
    // name falls back to the folder plus the date. A name that leaves nothing, such as "!!!",
    // gives "session" without a date. The date turns US month/day into month-day, and the German
    // day.month. loses its last full stop and becomes day-month. A missing folder name gives
    // "session" before the date, and the prefix goes in front without being changed.
    const QList<Case> cases = {
        {"punctuation becomes dashes", "My Feature!", "/any", "en_US", kNoPrefix, "my-feature"},
        {"blanks at the ends go", "  Fix: login page, \t", "/any", "en_US", kNoPrefix,
         "fix-login-page"},
        {"dots and underscores are no letters", "Release 2.0_beta", "/any", "en_US", kNoPrefix,
         "release-2-0-beta"},
        {"accented letters stay", QString::fromUtf8("Über Café"), "/any", "en_US", kNoPrefix,
         QString::fromUtf8("über-café")},
        {"a combining accent stays with its letter", QString::fromUtf8("Cafe\u0301 Bar"), "/any",
         "en_US", kNoPrefix, QString::fromUtf8("cafe\u0301-bar")},
        {"digits of other scripts stay", QString::fromUtf8("Build ٤٢"), "/any", "en_US", kNoPrefix,
         QString::fromUtf8("build-٤٢")},
        {"full lower-casing", QString::fromUtf8("STRASSE İ"), "/any", "en_US", kNoPrefix,
         QString::fromUtf8("strasse-i\u0307")},
        {"a name of punctuation only gives no date", "!!!", "/any", "en_US", kNoPrefix, "session"},
        {"an empty name takes the folder and the US date", "", "/Users/ana/src/Web App", "en_US",
         kNoPrefix, "web-app-02-14"},
        {"the German date loses its trailing full stop", "", "/Users/ana/src/Web App", "de_DE",
         kNoPrefix, "web-app-14-02"},
        {"a blank name counts as empty", "   ", "/Users/ana/src/Web App", "en_US", kNoPrefix,
         "web-app-02-14"},
        {"the home folder has no name", "", "~", "en_US", kNoPrefix, "session-02-14"},
        {"the root has no name", "", "/", "en_US", kNoPrefix, "session-02-14"},
        {"no folder has no name", "", "", "en_US", kNoPrefix, "session-02-14"},
        {"a trailing slash is ignored", "", "~/src/app/", "en_US", kNoPrefix, "app-02-14"},
        {"the prefix goes in front as stored", "Fix", "/any", "en_US", QString("ana/"), "ana/fix"},
        {"no prefix", "Fix", "/any", "en_US", kNoPrefix, "fix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Every case uses the default instant; only the locale varies.
        EXPECT_EQ(SessionNaming::suggestedBranch(c.name, c.directory, c.prefix, on(c.locale)),
                  c.expected);
    }
}

TEST(SessionNaming, TheDateFollowsTheTimeZoneAndTheClock) {
    // 23:30 UTC on the 14th is already the 15th in Berlin.
    EXPECT_EQ(SessionNaming::monthAndDay(on("en_US", "2025-02-14T23:30:00Z", "Europe/Berlin")),
              "02/15");
    // The same instant read in UTC stays on the earlier day.
    EXPECT_EQ(SessionNaming::monthAndDay(on("en_US", "2025-02-14T23:30:00Z", "UTC")), "02/14");
    // The German form keeps its trailing full stop here; only suggestedBranch drops it.
    EXPECT_EQ(SessionNaming::monthAndDay(on("de_DE")), "14.02.");
    // A sheet left open across midnight suggests the new date at its next use.
    EXPECT_EQ(SessionNaming::suggestedBranch("", "~/src/app", kNoPrefix,
                                             on("en_US", "2025-02-15T00:00:01Z")),
              "app-02-15");
}

// folderName gives the last component, ignoring any trailing slashes ("/srv//" gives "srv"), and
// no name at all for the home folder, the root or an empty path.
TEST(SessionNaming, FolderNamesAndLastComponents) {
    const QList<std::pair<QString, std::optional<QString>>> folders = {
        {"/Users/ana/src/Web App", QString("Web App")},
        {"~/src/app/", QString("app")},
        {"app", QString("app")},
        {"/srv//", QString("srv")},
        {"~", std::nullopt},
        {"~/", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, expected] : folders) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(SessionNaming::folderName(path), expected);
    }
    // lastComponent gives the text after the last slash, ignoring one trailing slash ("a/b/" gives
    // "b"); a string of slashes alone comes back unchanged.
    const QList<std::pair<QString, QString>> branches = {
        {"Feature/Login", "Login"},
        {"ana/app-02-14", "app-02-14"},
        {"plain", "plain"},
        {"a/b/", "b"},
        {"", ""},
        {"//", "//"},
    };
    for (const auto& [branch, expected] : branches) {
        SCOPED_TRACE(branch.toStdString());
        EXPECT_EQ(SessionNaming::lastComponent(branch), expected);
    }
}

TEST(SessionNaming, BranchesAndSessionNamesOfStarts) {
    const QString suggested =
        SessionNaming::suggestedBranch("", "~/src/app", QString("ana/"), on("en_US"));
    EXPECT_EQ(suggested, "ana/app-02-14");

    struct Case {
        const char* rule;
        QString name;
        bool taskMode;
        QString taskName;
        QString directory;
        QString branch;
        std::optional<QString> sessionName;
    };
    // branchName trims the task name and uses it as typed, without the prefix; an empty one takes
    // the suggestion. sessionName keeps a typed name exactly, blanks included. Otherwise task mode
    // names the session after the branch's last component, and outside it the trimmed folder's
    // name is used, with nothing for home. Line feeds, a CR LF pair, tabs, U+2028 and ESC each
    // become one space.
    const QList<Case> cases = {
        {"a typed task name is asked for unchanged, without the prefix", "", true,
         "  Feature/Login ", "~/src/app", "Feature/Login", QString("Login")},
        {"an empty task name takes the suggestion; the session its last piece", "", true, "",
         "~/src/app", "ana/app-02-14", QString("app-02-14")},
        {"a typed name wins, exactly as typed", " My name ", true, "", "~/src/app", "ana/app-02-14",
         QString(" My name ")},
        {"a blank name is sent unchanged", "   ", false, "", "~/src/app", "ana/app-02-14",
         QString("   ")},
        {"outside task mode the folder names the session", "", false, "", " ~/src/app ",
         "ana/app-02-14", QString("app")},
        {"the home folder sends no name", "", false, "", "~", "ana/app-02-14", std::nullopt},
        {"a typed name is one line: line breaks and control characters become spaces",
         "fix\nthe\r\nlogin\tpage\u2028now\x1b", false, "", "~/src/app", "ana/app-02-14",
         QString("fix the login page now ")},
        {"a folder's name with a line feed is one line too", "", false, "", "~/src/a\nb",
         "ana/app-02-14", QString("a b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case first derives the branch from its task name and the one shared suggestion,
        // then passes that branch on to sessionName.
        const QString branch = SessionNaming::branchName(c.taskName, suggested);
        EXPECT_EQ(branch, c.branch);
        EXPECT_EQ(SessionNaming::sessionName(c.name, c.taskMode, branch, c.directory),
                  c.sessionName);
    }
}

TEST(SessionNaming, TrimsUnicodeSpacesButKeepsLineBreaks) {
    // No-break, ideographic and ordinary spaces and tabs are stripped from both ends.
    EXPECT_EQ(SessionNaming::trimmed(QString::fromUtf8("\u00a0\t a b\u3000 ")), "a b");
    // Line feeds at the ends are kept, unlike the spaces above.
    EXPECT_EQ(SessionNaming::trimmed("\nx\n"), "\nx\n");
}
