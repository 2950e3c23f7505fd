// Browse… of the sheets: the folder dialog of this computer with "~" expanded, and the folder
// picker of a server, opened once over the sheet.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include "SheetTestSupport.hpp"
#include "Views/Folders/FolderChooser.hpp"
#include "Views/Folders/FolderPicker.hpp"

using namespace sheettest;

// The injected dialog records the start it receives and checks that it opens over the sheet; each
// case then checks that its answer reaches the callback unchanged and that no folder picker is
// made.
TEST(FolderChooser, AsksThisComputersDialogFromTheExpandedStart) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    QWidget sheet;
    struct Case {
        const char* what;
        HostConnection* host;
        QString start;
        QString expectedStart;
        std::optional<QString> answer;
    };
    const QString home = QDir::homePath();
    // Only a leading "~" is expanded: "~/web" becomes the home path plus "/web" and a bare "~"
    // becomes the home path itself. "/tmp/~x" keeps its tilde, and an empty start passes through
    // empty; a null host is handled like this computer.
    const Case cases[] = {
        {"no host yet", nullptr, "~/web", home + "/web", QStringLiteral("/srv/a")},
        {"this computer", model.host(QStringLiteral("local")), "~", home, QStringLiteral("/b")},
        {"a plain path", model.host(QStringLiteral("local")), "/tmp/~x", "/tmp/~x", "/c"},
        {"cancelled", model.host(QStringLiteral("local")), "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        QString asked = QStringLiteral("(not asked)");
        FolderChooser chooser([&](QWidget* parent, const QString& start) {
            EXPECT_EQ(parent, &sheet) << c.what;
            asked = start;
            return c.answer;
        });
        std::optional<QString> chosen;
        chooser.choose(&sheet, c.host, c.start, [&](const QString& path) { chosen = path; });
        EXPECT_EQ(asked, c.expectedStart) << c.what;
        // A cancelled dialog returns nullopt, so the callback never runs and chosen stays empty,
        // which compares equal to the nullopt answer.
        EXPECT_EQ(chosen, c.answer) << c.what;
        EXPECT_EQ(chooser.picker(), nullptr) << c.what;
    }
}

// For a server host no system dialog is asked; a FolderPicker is made as a child of the sheet, and
// later Browse… calls reuse it while it is open.
TEST(FolderChooser, OpensOneFolderPickerOverTheSheetForAServer) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    model.addRemote(QStringLiteral("box"));
    HostConnection* box = model.host(QStringLiteral("ssh:box"));
    ASSERT_NE(box, nullptr);
    QWidget sheet;
    // The sheet is shown so that the picker, its child, can become visible.
    sheet.show();
    bool dialogAsked = false;
    FolderChooser chooser([&](QWidget*, const QString&) {
        dialogAsked = true;
        return std::optional<QString>();
    });
    std::optional<QString> chosen;
    const auto onChoose = [&](const QString& path) { chosen = path; };

    chooser.choose(&sheet, box, QStringLiteral("~/web"), onChoose);
    FolderPicker* picker = chooser.picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(dialogAsked);
    EXPECT_EQ(picker->parentWidget(), &sheet);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->browser().startPath(), "~/web") << "a server's home is its own";

    // A second choose while the picker is open returns the same picker and adds no second child,
    // even with another start path.
    chooser.choose(&sheet, box, QStringLiteral("/elsewhere"), onChoose);
    EXPECT_EQ(chooser.picker(), picker);
    EXPECT_EQ(sheet.findChildren<FolderPicker*>().size(), 1);

    // Closed, the picker goes away and the next Browse… opens a new one.
    picker->reject();
    ASSERT_TRUE(waitUntil([&] {
        // reject only schedules the picker's deletion; pumping DeferredDelete events lets it be
        // destroyed, after which chooser.picker() reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chooser.picker() == nullptr;
    }));
    chooser.choose(&sheet, box, QStringLiteral("/elsewhere"), onChoose);
    ASSERT_NE(chooser.picker(), nullptr);
    EXPECT_EQ(chooser.picker()->browser().startPath(), "/elsewhere");
    // Neither picker chose a folder, so the callback never ran.
    EXPECT_EQ(chosen, std::nullopt);
}
