// The doctor sheet: the real daemon's diagnostics of this computer grouped and copied as a report;
// a stand-in daemon's report for the grouping and wording rules; and failed runs, with and without
// an earlier report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QToolButton>

#include "Model/ServerSetup/DoctorRun.hpp"
#include "ServerSetupTestSupport.hpp"
#include "SheetTestSupport.hpp"
#include "Views/ServerSetup/Disclosure.hpp"
#include "Views/ServerSetup/DoctorView.hpp"

using namespace sheettest;
using setuptest::shows;

namespace {

// A check of the stand-in's report as JSON.
QString check(const QString& id, const QString& status, const QString& fix = QString()) {
    // Builds one check object whose title and detail are derived from its id, so assertions can
    // name them, and adds the "fix" key only for a non-empty fix; for example check("git", "warn")
    // gives {"id":"git","title":"git title","status":"warn","detail":"git detail"}.
    return QString(R"({"id":"%1","title":"%1 title","status":"%2","detail":"%1 detail")")
               .arg(id, status) +
           (fix.isEmpty() ? QString("}") : QString(R"(,"fix":"%1"})").arg(fix));
}

}  // namespace

// The real daemon's checks and statuses depend on the machine, so this test compares the view only
// with the run's own report, summary and issues, never with fixed results.
TEST(DoctorView, ShowsAndCopiesTheRealDaemonsDiagnostics) {
    SheetHarness harness;
    ASSERT_TRUE(harness.start());
    DoctorView view(*harness.local());
    view.show();
    // Before the daemon answers, the view shows the running text, and neither button can be used
    // until a report or an error arrives.
    EXPECT_TRUE(shows(&view, "Running checks…"));
    EXPECT_FALSE(buttonNamed(&view, "Copy Report")->isEnabled());
    EXPECT_FALSE(buttonNamed(&view, "Run Again")->isEnabled());
    // Real diagnostics can be slow, hence the 60 s wait; on a timeout the run's error, if there is
    // one, is printed to explain it.
    ASSERT_TRUE(waitUntil([&] { return view.run().report().has_value(); }, 60s))
        << view.run().error().value_or("").toStdString();
    // A copy of the report, so the later comparisons use one fixed value.
    const DoctorReport report = *view.run().report();
    ASSERT_FALSE(report.checks.isEmpty());
    EXPECT_TRUE(shows(&view, view.run().summary()));
    EXPECT_TRUE(buttonNamed(&view, "Run Again")->isEnabled());
    // Whatever this machine reports, each issue the run picks out must appear as visible text.
    for (const DoctorCheck& issue : view.run().issues())
        EXPECT_TRUE(shows(&view, issue.title));

    // Clearing first keeps an older clipboard text from being read as this report.
    QApplication::clipboard()->clear();
    buttonNamed(&view, "Copy Report")->click();
    // The copied text is a header line naming the host, then one "[status] title: detail" line for
    // each check, the status spelled by checkStatusText.
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    EXPECT_EQ(lines.first(), "Pivra Doctor · This Computer");
    EXPECT_TRUE(lines.contains("[" + checkStatusText(report.checks.first().status) + "] " +
                               report.checks.first().title + ": " + report.checks.first().detail));
}

// Five checks in mixed order cover each rule at once: issues are the warn and the fail in report
// order, the skipped check stays visible, and the passed checks sit in a collapsed group.
TEST(DoctorView, GroupsIssuesInTheReportsOrderAndCopiesFixesThatRowsDoNotShow) {
    SheetHarness harness;
    StandIn standIn;
    // Report order: socket ok with a fix, git warn, login skipped, disk fail with a fix, shell ok.
    standIn.results["doctor.run"] = "{\"checks\":[" + check("socket", "ok", "nothing to do") + "," +
                                    check("git", "warn") + "," + check("login", "skipped") + "," +
                                    check("disk", "fail", "free some space") + "," +
                                    check("shell", "ok") + "]}";
    QTemporaryDir dir;
    AppModel::Services services = harness.base.services();
    // The model launches its daemon from the executable standInDaemon places in dir, so doctor.run
    // answers with the JSON above.
    services.link.tools.daemonPath = standInDaemon(dir.path(), standIn);
    AppModel model(std::move(services));
    HostConnection* local = model.host("local");
    local->connectToDaemon();
    // The view is built only after the connection is up, so its first run reaches the daemon
    // instead of failing at once, as it does in the last test.
    ASSERT_TRUE(waitUntil([&] { return local->state() == HostConnection::State::Connected; }));

    DoctorView view(*local);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.run().report().has_value(); }));
    // Only the warn and the fail count as issues; the skipped and passed checks do not.
    EXPECT_EQ(view.run().summary(), "2 issues need attention");
    QStringList issues;
    for (const DoctorCheck& issue : view.run().issues())
        issues << issue.id;
    EXPECT_EQ(issues, (QStringList{"git", "disk"})) << "a warning before a failure stays first";
    EXPECT_TRUE(shows(&view, "free some space"));
    EXPECT_FALSE(shows(&view, "nothing to do")) << "a passed check's fix is not shown";
    EXPECT_TRUE(shows(&view, "login title")) << "skipped checks are listed";
    // findChild returns the first Disclosure; here it is the group of passed checks.
    auto* passed = view.findChild<Disclosure*>();
    ASSERT_TRUE(passed);
    EXPECT_FALSE(passed->isExpanded());
    // The count 2 is socket and shell; login is skipped and stays outside this group.
    EXPECT_EQ(passed->toggle()->text(), "Passed checks (2)");
    EXPECT_FALSE(shows(&view, "shell title"));
    passed->setExpanded(true);
    EXPECT_TRUE(shows(&view, "shell title"));

    // The copied text keeps every check in report order, passed ones too, and puts each fix on an
    // indented arrow line under its check, including the passed socket's fix that the rows hide.
    EXPECT_EQ(view.run().reportText(),
              "Pivra Doctor · This Computer\n"
              "[ok] socket title: socket detail\n    → nothing to do\n"
              "[warn] git title: git detail\n"
              "[skipped] login title: login detail\n"
              "[fail] disk title: disk detail\n    → free some space\n"
              "[ok] shell title: shell detail");

    // A failed run keeps the report below its error, and the copied report says so.
    local->disconnectFromDaemon();
    // Waiting until the connection is down makes the next run fail at once.
    ASSERT_TRUE(waitUntil([&] { return local->state() != HostConnection::State::Connected; }));
    buttonNamed(&view, "Run Again")->click();
    // No wait is needed: when the host is not connected, the error is already set when the click
    // returns.
    ASSERT_TRUE(view.run().error());
    EXPECT_EQ(*view.run().error(), "Not connected to This Computer.");
    EXPECT_TRUE(shows(&view, "Showing results from the previous run."));
    EXPECT_TRUE(buttonNamed(&view, "Retry"));
    // The group was expanded above, and the failed run keeps that state.
    EXPECT_TRUE(view.findChild<Disclosure*>()->isExpanded()) << "the group stays open";
    // The failure line sits between the header and the previous run's check lines.
    EXPECT_TRUE(view.run().reportText().startsWith(
        "Pivra Doctor · This Computer\nLatest run failed: Not connected to This Computer. "
        "(results below are from the previous run)\n[ok] socket"));
}

// ModelHarness builds the model without connecting, so the view's first run fails immediately.
TEST(DoctorView, AFirstRunThatFailsShowsOnlyTheErrorAndCopiesTwoLines) {
    ModelHarness harness;
    AppModel& model = harness.build();
    DoctorView view(*model.host("local"));
    view.show();
    // The error is set by the time show() returns, without any waiting.
    ASSERT_TRUE(view.run().error());
    EXPECT_TRUE(shows(&view, "Not connected to This Computer."));
    EXPECT_FALSE(shows(&view, "Running checks…"));
    // Copying stays enabled without a report, because the copied text still has a header and the
    // error line.
    EXPECT_TRUE(buttonNamed(&view, "Copy Report")->isEnabled());
    EXPECT_EQ(view.run().reportText(),
              "Pivra Doctor · This Computer\nLatest run failed: Not connected to This Computer.");
    EXPECT_TRUE(shows(&view, "This Computer")) << "the subtitle names the host without a time";
}
