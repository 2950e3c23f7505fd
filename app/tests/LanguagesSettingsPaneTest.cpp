/*
 * Tests the Languages settings pane and the language hint against a LanguageStore whose fetch is
 * replaced per test. The pane shows one row per catalog entry, with buttons chosen by the store's
 * state for that entry, and keeps keyboard focus on that row while its download runs. The hint
 * appears for a path only while a downloadable language has no state and no built-in grammar
 * covers it; clicking it records the languages tab and opens settings.
 */
#include "LinkTestSupport.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Settings/LanguageHint.hpp"
#include "Views/Settings/LanguagesSettingsPane.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

using State = LanguageStore::State;

namespace {

// The digests of 00 never match a real download. The sizes of 1000 and 200 add up to the 1200
// bytes shown as 1.2 kB.
LanguageCatalog::Entry entry(const char* id, const char* name, QStringList extensions,
                             QStringList fileNames, const char* version) {
    LanguageCatalog::Entry entry;
    entry.id = QString::fromUtf8(id);
    entry.name = QString::fromUtf8(name);
    entry.extensions = std::move(extensions);
    entry.fileNames = std::move(fileNames);
    entry.version = QString::fromUtf8(version);
    entry.grammar = {QUrl(QStringLiteral("https://example.invalid/g.wasm")), QStringLiteral("00"),
                     1000};
    entry.queries = {
        {QUrl(QStringLiteral("https://example.invalid/h.scm")), QStringLiteral("00"), 200}};
    return entry;
}

// Creates folder/id/version with exactly the given bytes, so the store starts with that version
// installed.
void writeVersion(const QString& folder, const char* id, const QByteArray& version) {
    QDir().mkpath(folder + u'/' + QString::fromUtf8(id));
    QFile file(folder + u'/' + QString::fromUtf8(id) + QStringLiteral("/version"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(version);
}

// The controls of one row, by their accessible names, as the user sees them.
QStringList visibleControls(const QWidget& pane, const QString& name) {
    QStringList shown;
    for (const QPushButton* button : pane.findChildren<QPushButton*>()) {
        if (button->accessibleName().endsWith(u' ' + name) && button->isVisibleTo(&pane)) {
            shown.append(button->text());
        }
    }
    for (const QProgressBar* bar : pane.findChildren<QProgressBar*>()) {
        if (bar->accessibleName().endsWith(u' ' + name) && bar->isVisibleTo(&pane)) {
            shown.append(QStringLiteral("progress"));
        }
    }
    return shown;
}

// Exact match on the accessible name; returns null when no button has it.
QPushButton* button(const QWidget& pane, const QString& accessibleName) {
    for (QPushButton* candidate : pane.findChildren<QPushButton*>()) {
        if (candidate->accessibleName() == accessibleName) {
            return candidate;
        }
    }
    return nullptr;
}

// Only labels whose text equals text exactly and that are visible within the pane count.
bool showsText(const QWidget& pane, const QString& text) {
    for (const QLabel* label : pane.findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(&pane)) {
            return true;
        }
    }
    return false;
}

// A fetch that never answers: installs stay downloading.
void silentFetch(const QUrl&, std::function<void(Result<QByteArray>)>) {}

}  // namespace

TEST(LanguagesSettingsPane, DetailsListExtensionsFileNamesVersionAndSize) {
    // Extensions are shown with a leading dot, followed by file names, then the version and the
    // total size, separated by middle dots.
    EXPECT_EQ(LanguagesSettingsPane::details(entry("c", "C", {"c", "h"}, {"Makefile"}, "0.20.8")),
              QStringLiteral(".c .h Makefile \u00b7 0.20.8 \u00b7 1.2 kB"));
    EXPECT_EQ(LanguagesSettingsPane::details(entry("m", "Make", {}, {"Makefile"}, "1")),
              QStringLiteral("Makefile \u00b7 1 \u00b7 1.2 kB"));
    EXPECT_EQ(LanguagesSettingsPane::builtInNames(),
              QStringLiteral("Swift, Rust, TypeScript, TSX, JavaScript, Python, Kotlin, JSON, "
                             "YAML, Markdown"));
}

TEST(LanguagesSettingsPane, EachRowOffersTheButtonsOfItsState) {
    QTemporaryDir dir;
    // The old version file ends in a newline, so it differs from the catalog's 1.2 and the row
    // offers Update. The current one matches exactly, so only Remove is offered.
    writeVersion(dir.path(), "old", "1.2\n");
    writeVersion(dir.path(), "current", "1.2");
    const LanguageCatalog catalog({entry("fresh", "Fresh", {"fr"}, {}, "1.2"),
                                   entry("old", "Old", {"ol"}, {}, "1.2"),
                                   entry("current", "Current", {"cu"}, {}, "1.2")});
    LanguageStore store(catalog, dir.path(), silentFetch);
    LanguagesSettingsPane pane(&store);
    pane.show();

    EXPECT_EQ(visibleControls(pane, QStringLiteral("Fresh")), QStringList{"Download"});
    EXPECT_EQ(visibleControls(pane, QStringLiteral("Old")), (QStringList{"Update", "Remove"}));
    EXPECT_EQ(visibleControls(pane, QStringLiteral("Current")), QStringList{"Remove"});

    button(pane, QStringLiteral("Download Fresh"))->click();
    // The click starts the install at once. Because silentFetch never answers, the row shows only
    // its progress bar.
    EXPECT_EQ(store.state(QStringLiteral("fresh")), State::downloading());
    EXPECT_EQ(visibleControls(pane, QStringLiteral("Fresh")), QStringList{"progress"});

    // Removing returns the row to its not-installed form, offering Download.
    button(pane, QStringLiteral("Remove Current"))->click();
    EXPECT_EQ(store.state(QStringLiteral("current")), std::nullopt);
    EXPECT_EQ(visibleControls(pane, QStringLiteral("Current")), QStringList{"Download"});
}

TEST(LanguagesSettingsPane, AFailedInstallShowsItsMessageAndTryAgain) {
    QTemporaryDir dir;
    const LanguageCatalog catalog({entry("go", "Go", {"go"}, {}, "1")});
    // This fetch fails synchronously, inside the install call.
    LanguageStore store(catalog, dir.path(), [](const QUrl&, auto done) {
        done(Error(QStringLiteral("The network connection was lost.")));
    });
    LanguagesSettingsPane pane(&store);
    pane.show();
    button(pane, QStringLiteral("Download Go"))->click();
    ASSERT_TRUE(linktest::waitUntil([&] {
        return store.state(QStringLiteral("go")) ==
               State::failed(QStringLiteral("The network connection was lost."));
    }));
    EXPECT_EQ(visibleControls(pane, QStringLiteral("Go")), QStringList{"Try Again"});
    EXPECT_TRUE(showsText(pane, QStringLiteral("The network connection was lost.")));
}

TEST(LanguageHint, ShownOnlyForAnOfferedLanguageWithoutStateAndOpensTheLanguagesTab) {
    QTemporaryDir dir;
    // php is installed at the catalog's own version.
    writeVersion(dir.path() + QStringLiteral("/Languages"), "php", "0.22.7");
    const LanguageCatalog catalog(
        {entry("go", "Go", {"go", "swift"}, {}, "1"), entry("php", "PHP", {"php"}, {}, "0.22.7")});
    LanguageStore store(catalog, dir.path() + QStringLiteral("/Languages"),
                        [](const QUrl&, auto done) { done(Error(QStringLiteral("offline"))); });
    DefaultsStore defaults(dir.path() + QStringLiteral("/defaults.json"));
    int opened = 0;
    QWidget window;
    auto* hint = new LanguageHint(
        &store, &defaults, [&] { ++opened; }, &window);
    window.show();

    const struct {
        const char* path;
        bool shown;
    } rows[] = {
        {"cmd/main.go", true},  // offered, nothing installed
        {"App.swift", false},   // a built-in grammar serves it, though the catalog lists it
        {"index.php", false},   // installed
        {"README", false},      // no catalog entry
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        hint->setPath(QString::fromUtf8(row.path));
        EXPECT_EQ(hint->isVisibleTo(&window), row.shown);
    }
    hint->setPath(QStringLiteral("main.go"));
    EXPECT_EQ(hint->text(), QStringLiteral("Colours for Go\u2026"));
    EXPECT_EQ(hint->toolTip(),
              QStringLiteral("Download the Go grammar in Settings \u2192 Languages"));
    // Clicking stores languages under settingsTab in the defaults and calls the open callback
    // once.
    hint->click();
    EXPECT_EQ(defaults.stringValue(QStringLiteral("settingsTab")), QStringLiteral("languages"));
    EXPECT_EQ(opened, 1);

    // A failed download leaves the hint to the pane, which shows the failure.
    store.install(*catalog.entryWithId(QStringLiteral("go")));
    EXPECT_FALSE(hint->isVisibleTo(&window));
    ASSERT_TRUE(linktest::waitUntil(
        [&] { return store.state(QStringLiteral("go"))->kind == State::Kind::Failed; }));
    EXPECT_FALSE(hint->isVisibleTo(&window));
}

// The keyboard stays with the row whose download it started: on its progress while it runs, then
// on Try Again after a failure, or on Remove after a success, and the outcome is said. Qt would
// hand it to the next row's Download, where the next Space starts another download.
TEST(LanguagesSettingsPane, TheKeyboardStaysWithTheRowWhoseDownloadItStarted) {
    QTemporaryDir dir;
    const auto digest = [](const QByteArray& bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    LanguageCatalog::Entry go = entry("go", "Go", {"go"}, {}, "1");
    // Real digests of the bytes grammar and highlights, so that answering with those bytes
    // completes an install.
    go.grammar.sha256 = digest("grammar");
    go.queries.front().sha256 = digest("highlights");
    const LanguageCatalog catalog({go, entry("zig", "Zig", {"zig"}, {}, "1")});
    std::function<void(Result<QByteArray>)> answer;
    // The fetch keeps its callback, and the test answers each request by hand at the moment it
    // chooses.
    LanguageStore store(catalog, dir.path(),
                        [&](const QUrl&, std::function<void(Result<QByteArray>)> done) {
                            answer = std::move(done);
                        });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pane = new LanguagesSettingsPane(&store, &window);
    layout->addWidget(pane);
    window.resize(600, 500);
    window.show();
    // Key clicks reach the focused widget only once the window is active.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto focusName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                           : QString();
    };
    button(*pane, QStringLiteral("Download Go"))->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(linktest::waitUntil([&] { return focusName() == "Download Go"; }));

    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    ASSERT_EQ(store.state(QStringLiteral("go")), State::downloading());
    EXPECT_EQ(focusName(), "Downloading Go");
    ASSERT_TRUE(answer);
    // The exchange empties answer before calling it, so a later ASSERT_TRUE(answer) proves the
    // store made a new request.
    std::exchange(answer, {})(Error(QStringLiteral("The network connection was lost.")));
    EXPECT_EQ(focusName(), "Try Again Go");
    EXPECT_EQ(Announcement::last(pane), "Go: The network connection was lost.");

    // Space on Try Again retries the same row rather than moving to Zig's Download.
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(focusName(), "Downloading Go");
    // The grammar is answered first, then the query, matching the order the store fetches them.
    for (const QByteArray& file : {QByteArray("grammar"), QByteArray("highlights")}) {
        ASSERT_TRUE(answer) << file.toStdString();
        std::exchange(answer, {})(file);
    }
    ASSERT_EQ(store.state(QStringLiteral("go")), State::installed(QStringLiteral("1")));
    EXPECT_EQ(focusName(), "Remove Go");
    EXPECT_EQ(Announcement::last(pane), "Go downloaded");
    // No second install was started on the Zig row by any key press.
    EXPECT_EQ(store.state(QStringLiteral("zig")), std::nullopt) << "nothing else started";
}
