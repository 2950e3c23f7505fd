// The usage block at the sidebar's foot and its details popover over a store fed by sources the
// test answers for: when the block shows, its compact and detailed forms, the switched-off and
// refused Claude block, the colours by level of use, and the popover's sections, switch and
// refresh.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"
#include "LinkTestSupport.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Usage/UsageFormat.hpp"
#include "Model/Usage/UsageStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "UsageTestSupport.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Usage/UsageBar.hpp"
#include "Views/Usage/UsageDetails.hpp"
#include "Views/Usage/UsageExpandButton.hpp"
#include "Views/Usage/UsageMeter.hpp"
#include "Views/Usage/UsageRow.hpp"
#include "Views/Usage/UsageSummary.hpp"

using namespace usagetest;
using linktest::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

// The visible widgets under `root` with this accessible name.
QList<QWidget*> named(QWidget* root, const QString& name) {
    QList<QWidget*> found;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->accessibleName() == name && widget->isVisibleTo(root))
            found << widget;
    return found;
}

template <class T>
QList<T*> visible(QWidget* root) {
    QList<T*> found;
    for (T* widget : root->findChildren<T*>())
        if (widget->isVisibleTo(root))
            found << widget;
    return found;
}

QStringList texts(QWidget* root) {
    QStringList found;
    for (QLabel* label : visible<QLabel>(root))
        if (!label->text().isEmpty())
            found << label->text();
    return found;
}

// The next widget that Tab reaches after `from`.
QWidget* nextTabStop(QWidget* from) {
    for (QWidget* widget = from->nextInFocusChain(); widget != from;
         widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->isVisibleTo(widget->window()))
            return widget;
    return nullptr;
}

QColor textColor(QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

class UsageViewsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<DefaultsStore>(dir.filePath("defaults.json"));
        settings = std::make_unique<AppSettings>(*defaults);
    }
    void TearDown() override {
        summary.reset();
        store.reset();
    }

    // A store whose first pass found `codex` and, when `login`, a Claude Code login; while
    // `claude` is given, reading it is on and the vendor answered with it.
    void prime(std::optional<AgentUsage> codex, bool login,
               std::optional<ClaudeFetch> claude = {}) {
        defaults->setBool(QString::fromLatin1(UsageStore::kEnabledKey), claude.has_value());
        auto fake = std::make_unique<FakeUsageSources>();
        sources = fake.get();
        sources->codex = std::move(codex);
        sources->hasLogin = login;
        if (claude)
            sources->answers = {*claude};
        store = std::make_unique<UsageStore>(*defaults, clock, std::move(fake));
        bool done = false;
        store->refresh(true, [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }, 10s));
        summary = std::make_unique<QWidget>();
        summary->resize(260, 400);
        auto* layout = new QVBoxLayout(summary.get());
        block = new UsageSummary(*store, *settings, summary.get());
        layout->addWidget(block);
        layout->addStretch(1);
        summary->show();
    }
    static ClaudeFetch answer(UsageWindows windows) { return {usage(std::move(windows)), {}}; }

    QTemporaryDir dir;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<AppSettings> settings;
    linktest::ManualClock clock;
    FakeUsageSources* sources = nullptr;
    std::unique_ptr<UsageStore> store;
    std::unique_ptr<QWidget> summary;
    UsageSummary* block = nullptr;
};

TEST_F(UsageViewsTest, NothingShowsWithoutCodexOrAClaudeLogin) {
    prime(std::nullopt, false);
    EXPECT_FALSE(block->isVisibleTo(summary.get()));
}

TEST_F(UsageViewsTest, ASwitchedOffClaudeIsAButtonToThePopoverInBothForms) {
    prime(std::nullopt, true);
    for (bool expanded : {true, false}) {
        SCOPED_TRACE(expanded);
        settings->setSidebarUsageExpanded(expanded);
        ASSERT_EQ(named(block, "Show Claude usage…").size(), 1);
        EXPECT_EQ(texts(block), QStringList{});
    }
    auto* button = qobject_cast<QAbstractButton*>(named(block, "Show Claude usage…")[0]);
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(block->showsDetails());
    UsageDetails* details = block->details();
    // The Claude section: its name, the switch (off) and the explanation, nothing else.
    EXPECT_FALSE(details->claudeSwitch()->isChecked());
    EXPECT_TRUE(details->claudeSwitch()->isVisibleTo(details));
    EXPECT_EQ(texts(details),
              (QStringList{"Usage Limits", "Claude Code",
                           "Anthropic only tells logged-in clients. Your keyring may ask once; "
                           "allow it. Pivra never renews the login."}));

    // The switch turns reading on and fetches at once.
    sources->answers = {answer({window("Session", 20)})};
    details->claudeSwitch()->click();
    EXPECT_TRUE(store->claudeEnabled());
    ASSERT_TRUE(waitUntil([&] { return store->claude().has_value(); }, 10s));
    EXPECT_TRUE(named(block, "Show Claude usage…").isEmpty());
    EXPECT_TRUE(texts(details).contains("Session (5 hours)"));

    // The info button closes the popover again.
    auto* info = qobject_cast<QToolButton*>(named(block, "Usage Details").value(0));
    ASSERT_TRUE(info);
    info->click();
    EXPECT_FALSE(block->showsDetails());
    info->click();
    EXPECT_TRUE(block->showsDetails());
    block->details()->close();
}

TEST_F(UsageViewsTest, TabReachesTheBlocksControlsRightAfterTheInfoButton) {
    prime(std::nullopt, true);
    // A control made after the block, as the sidebar's own buttons below it are.
    auto* below = new QPushButton(QStringLiteral("Below"), summary.get());
    summary->layout()->addWidget(below);
    below->show();
    for (bool expanded : {false, true}) {  // each switch makes the agents' widgets anew
        SCOPED_TRACE(expanded);
        settings->setSidebarUsageExpanded(expanded);
        QWidget* info = named(block, "Usage Details").value(0);
        QWidget* show = named(block, "Show Claude usage…").value(0);
        ASSERT_TRUE(info && show);
        EXPECT_EQ(nextTabStop(info), show);
        EXPECT_EQ(nextTabStop(show), below);
    }
}

TEST_F(UsageViewsTest, ARefusedLoginShowsItsMessageInsteadOfTheButton) {
    AgentUsage refused = AgentUsage::failure("Pivra may not read Claude Code's login.");
    refused.denied = true;
    prime(std::nullopt, true, ClaudeFetch{refused, {}});
    EXPECT_FALSE(store->claudeEnabled());
    EXPECT_TRUE(named(block, "Show Claude usage…").isEmpty());
    EXPECT_TRUE(texts(block).contains("Pivra may not read Claude Code's login."));
    settings->setSidebarUsageExpanded(false);
    EXPECT_EQ(named(block, "Claude: Pivra may not read Claude Code's login.").size(), 1);
}

TEST_F(UsageViewsTest, TheCompactFormShowsTwoMetersAndSpeaksOfTwoWindows) {
    settings->setSidebarUsageExpanded(false);
    prime(usage({window("Session", 42.5), window("Week" + kDot + "Opus", 10), window("Week", 90)}),
          false);
    const QList<UsageMeter*> meters = visible<UsageMeter>(block);
    ASSERT_EQ(meters.size(), 2);
    EXPECT_EQ(texts(meters[0]), (QStringList{"5h", "43%"}));
    EXPECT_EQ(texts(meters[1]), (QStringList{"Wk", "10%"}));
    EXPECT_EQ(
        named(block, "Codex: Session 43 percent used, Week" + kDot + "Opus 10 percent used").size(),
        1);
    EXPECT_EQ(UsageMeter::shortLabel(window("2 days", 1)), "Wk");
    EXPECT_EQ(named(block, "Expand Usage").size(), 1);
}

TEST_F(UsageViewsTest, ProblemsShowAsTextOrAsAWarningBesideTheMeters) {
    prime(AgentUsage::failure("Codex hasn't reported its limits yet."), true,
          answer({window("Week", 3)}));
    // The problem arrives after the windows: they stay with the message beside them.
    sources->answers = {{AgentUsage::failure("Couldn't reach Anthropic."), {}}};
    bool done = false;
    store->refresh(true, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 10s));

    settings->setSidebarUsageExpanded(false);
    int warnings = 0;
    for (QLabel* label : visible<QLabel>(block))
        warnings += label->objectName() == "warning";
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(texts(block).contains("Codex hasn't reported its limits yet."));

    settings->setSidebarUsageExpanded(true);
    const QStringList shown = texts(block);
    EXPECT_TRUE(shown.contains("Couldn't reach Anthropic."));
    EXPECT_TRUE(shown.contains("Codex hasn't reported its limits yet."));
    EXPECT_EQ(visible<UsageRow>(block).size(), 1);
    for (QLabel* label : visible<QLabel>(block)) {
        if (label->text() == "Couldn't reach Anthropic.") {
            EXPECT_EQ(textColor(label), Theme::orangeText(Theme::windowPalette(false)));
        }
    }
}

// A problem long enough for three lines (a German sentence about an expired login) shows two
// whole lines, the second ending in "…", with the whole sentence in its tooltip: none is cut at the
// top or the bottom.
TEST_F(UsageViewsTest, ALongProblemShowsTwoWholeLinesEndingInAnEllipsis) {
    const QString sentence = QStringLiteral(
        "Die Anmeldung von Claude Code ist abgelaufen. Melden Sie sich im Terminal mit "
        "\"claude /login\" erneut an, damit Pivra die Nutzung wieder lesen kann.");
    prime(std::nullopt, true, ClaudeFetch{AgentUsage::failure(sentence), {}});
    settings->setSidebarUsageExpanded(true);
    ElidedLabel* problem = nullptr;
    for (ElidedLabel* label : visible<ElidedLabel>(block))
        if (label->fullText() == sentence)
            problem = label;
    ASSERT_NE(problem, nullptr);
    const int spacing = problem->fontMetrics().lineSpacing();
    // The block was made anew: wait until its layout placed the label.
    waitUntil(
        [&] { return problem->width() > 100 && block->height() >= block->sizeHint().height(); },
        10s);
    const QStringList lines = problem->shownLines(problem->contentsRect().width());
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.back().endsWith(QStringLiteral("…")));
    EXPECT_GE(problem->height(), 2 * spacing) << "both lines whole";
    EXPECT_LE(problem->heightForWidth(problem->width()), problem->height());
    EXPECT_EQ(problem->toolTip(), sentence);
    EXPECT_EQ(textColor(problem), Theme::orangeText(Theme::windowPalette(false)));
}

TEST_F(UsageViewsTest, AClaudeLoginWithNothingFetchedYetIsLoading) {
    defaults->setBool(QString::fromLatin1(UsageStore::kEnabledKey), true);
    auto fake = std::make_unique<FakeUsageSources>();
    fake->holdFetches = true;
    sources = fake.get();
    store = std::make_unique<UsageStore>(*defaults, clock, std::move(fake));
    summary = std::make_unique<QWidget>();
    block = new UsageSummary(*store, *settings, summary.get());
    store->refresh(false);
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 1; }, 10s));
    EXPECT_TRUE(texts(block).contains("Loading…"));
    EXPECT_EQ(named(block, "Claude, loading").size(), 1);
    settings->setSidebarUsageExpanded(false);
    EXPECT_EQ(named(block, "Claude: loading").size(), 1);
}

TEST_F(UsageViewsTest, TheDetailedFormHasARowPerWindowEvenWhenLabelsRepeat) {
    prime(
        usage({window("Session", 42.5, 2 * 3600 + 5 * 60 + 30), window("Week" + kDot + "Opus", 10),
               window("Week" + kDot + "Opus", 12, 3 * 86400 + 30), window("Week", 1)}),
        false);
    const QList<UsageRow*> rows = visible<UsageRow>(block);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0]->accessibleName(), "Session, 43%, Resets in 2h 5m");
    EXPECT_EQ(rows[1]->accessibleName(), "Week, 10%, Opus");
    EXPECT_EQ(rows[2]->accessibleName(), "Week, 12%, Opus" + kDot + "Resets in 3d 0h");
    EXPECT_EQ(rows[3]->accessibleName(), "Week, 1%");
    EXPECT_EQ(texts(rows[3]), (QStringList{"Week", "1%"}));
    EXPECT_EQ(named(block, "Collapse Usage").size(), 1);

    // The header switches every block to the compact form and keeps the choice.
    QTest::mouseClick(named(block, "Collapse Usage")[0], Qt::LeftButton);
    EXPECT_FALSE(settings->sidebarUsageExpanded());
    EXPECT_EQ(defaults->boolValue("sidebarUsageExpanded"), false);
    EXPECT_TRUE(visible<UsageRow>(block).isEmpty());
    EXPECT_EQ(visible<UsageMeter>(block).size(), 2);
}

TEST_F(UsageViewsTest, PercentagesAreColouredByTheUnroundedValue) {
    const QPalette light = Theme::windowPalette(false);
    const struct {
        double percent;
        const char* shown;
        QColor meter;  // the compact form's number
        QColor row;    // the detailed form's number
        QColor bar;
    } rows[] = {
        {74.6, "75%", Theme::secondaryTextColor(false), light.color(QPalette::WindowText),
         light.color(QPalette::Highlight)},
        {75, "75%", Theme::orangeText(light), Theme::orangeText(light), Theme::orange(false)},
        {89.5, "90%", Theme::orangeText(light), Theme::orangeText(light), Theme::orange(false)},
        {90, "90%", Theme::redText(light), Theme::redText(light), Theme::red(false)},
    };
    QWidget host;
    host.setPalette(light);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        UsageMeter meter("5h", window("Session", row.percent), &host);
        QLabel* number = meter.findChild<QLabel*>("percent");
        EXPECT_EQ(number->text(), row.shown);
        EXPECT_EQ(textColor(number), row.meter);
        UsageRow detailed(window("Session", row.percent), &host);
        for (QLabel* label : detailed.findChildren<QLabel*>()) {
            if (label->text() == row.shown) {
                EXPECT_EQ(textColor(label), row.row);
            }
        }
        UsageBar bar(row.percent, &host);
        bar.resize(100, 6);
        const QImage image = bar.grab().toImage();
        EXPECT_EQ(image.pixelColor(50, 3).rgb(), row.bar.rgb());
    }
}

TEST_F(UsageViewsTest, TheBarFillsAtLeastADotAndAtMostTheTrack) {
    const struct {
        double percent;
        double fill;
    } rows[] = {{0, 0},     {-5, 0},      {std::numeric_limits<double>::quiet_NaN(), 0},
                {0.3, 6},   {50, 50},     {100, 100},
                {130, 100}, {1e300, 100}, {std::numeric_limits<double>::infinity(), 100}};
    for (const auto& row : rows)
        EXPECT_EQ(UsageBar::fillWidth(row.percent, 100, 6), row.fill) << row.percent;
}

TEST_F(UsageViewsTest, OddPercentagesShowWithoutANumberTheyCannotHave) {
    settings->setSidebarUsageExpanded(false);
    prime(
        usage({window("Session", std::numeric_limits<double>::quiet_NaN()), window("Week", 1e300)}),
        false);
    const QList<UsageMeter*> meters = visible<UsageMeter>(block);
    ASSERT_EQ(meters.size(), 2);
    EXPECT_EQ(texts(meters[0]), (QStringList{"5h", "\u2013%"}));
    EXPECT_EQ(texts(meters[1]), (QStringList{"Wk", ">999%"}));
}

TEST_F(UsageViewsTest, ThePopoverListsEachWindowWithItsResetAndAge) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    AgentUsage claude =
        usage({window("Session", 42.5, 3 * 3600 + 30),
               window("Week" + kDot + "Opus", 80, 2 * 86400 + 30), window("Week", 3)},
              now.addSecs(-120));
    prime(std::nullopt, true, ClaudeFetch{claude, {}});
    block->setShowsDetails(true);
    UsageDetails* details = block->details();
    ASSERT_TRUE(details && details->isVisible());
    EXPECT_TRUE(details->claudeSwitch()->isChecked());
    const QStringList shown = texts(details);
    EXPECT_TRUE(shown.contains("2 minute(s) ago")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Session (5 hours)"));
    EXPECT_TRUE(shown.contains("43% used"));
    EXPECT_TRUE(shown.contains("Week" + kDot + "Opus"));
    EXPECT_TRUE(shown.contains("Resets in 3 hour(s)" + kDot +
                               UsageFormat::shortTime(claude.windows[0].resetsAt.value())));
    EXPECT_TRUE(shown.contains("Resets in 2 day(s)" + kDot +
                               UsageFormat::dateAndTime(claude.windows[1].resetsAt.value())));
    EXPECT_EQ(named(details, "Week, 3% used").size(), 1);  // no reset: no third line
    EXPECT_FALSE(named(details, "Codex").value(0));

    // Refresh starts one forced pass; pressed again meanwhile it starts none, and it stays
    // enabled, so its focus never moves on to the consent switch.
    sources->holdFetches = true;
    details->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sources->fetches() == 2; }, 10s));
    EXPECT_TRUE(details->refreshButton()->isEnabled());
    details->refreshButton()->click();
    sources->release();
    EXPECT_TRUE(details->refreshing());
    ASSERT_TRUE(waitUntil([&] { return !details->refreshing(); }, 10s));
    EXPECT_EQ(sources->fetches(), 2);
    EXPECT_TRUE(details->claudeSwitch()->isChecked());
    details->close();
}

TEST_F(UsageViewsTest, ThePopoverHasASectionPerAgentThatReports) {
    prime(usage({window("90 min", 5)}), false);
    block->setShowsDetails(true);
    UsageDetails* details = block->details();
    EXPECT_EQ(named(details, "Codex").size(), 1);
    EXPECT_TRUE(named(details, "Claude Code").isEmpty());
    EXPECT_TRUE(texts(details).contains("From Codex's last turn on this computer."));
    EXPECT_TRUE(texts(details).contains("90 min"));
    details->close();
}

// A model name longer than the popover is wide gives way to the figure beside it.
TEST_F(UsageViewsTest, ALongWindowNameNeverRunsIntoItsFigure) {
    prime(usage({window("Week" + kDot + "Claude Opus 4 (extended thinking, long context)", 90)}),
          false);
    block->setShowsDetails(true);
    UsageDetails* details = block->details();
    QLabel* figure = nullptr;
    QLabel* title = nullptr;
    for (QLabel* label : visible<QLabel>(details)) {
        if (label->text() == "90% used")
            figure = label;
        if (label->text().startsWith("Week"))
            title = label;
    }
    ASSERT_TRUE(figure && title);
    const QRect figureAt(figure->mapTo(details, QPoint(0, 0)), figure->size());
    const QRect titleAt(title->mapTo(details, QPoint(0, 0)), title->size());
    EXPECT_LT(titleAt.right(), figureAt.left());
    EXPECT_GE(figure->width(), figure->sizeHint().width());
    EXPECT_LE(figureAt.right(), details->contentsRect().right());
    details->close();
}

// The header's two buttons show the keyboard focus in the app's ring colour, which stands out
// from a dark sidebar as well as a light one.
TEST_F(UsageViewsTest, TheHeadersFocusRingsStandOutInLightAndDark) {
    prime(usage({window("Session", 5)}), false);
    summary->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(summary.get()));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        summary->setPalette(Theme::windowPalette(dark));
        const QColor ring = Theme::focusRing(dark);
        for (const QString& name : {QStringLiteral("Expand Usage"), QStringLiteral("Usage Details"),
                                    QStringLiteral("Collapse Usage")}) {
            const QList<QWidget*> found = named(block, name);
            if (found.isEmpty())
                continue;
            SCOPED_TRACE(name.toStdString());
            QWidget* button = found.first();
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }, 10s));
            const QImage shot = button->grab().toImage();
            qsizetype ringPixels = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (std::abs(c.red() - ring.red()) < 24 &&
                        std::abs(c.green() - ring.green()) < 24 &&
                        std::abs(c.blue() - ring.blue()) < 24)
                        ++ringPixels;
                }
            EXPECT_GE(ringPixels, shot.height()) << "a ring around the button";
        }
    }
}

}  // namespace

// Switching Claude off in an open popover takes its figures away and the popover shrinks to what
// is left: no blank space where they were.
TEST_F(UsageViewsTest, ThePopoverShrinksWhenClaudeIsSwitchedOff) {
    prime(std::nullopt, true,
          answer({window("Session", 20, 3600), window("Week", 40, 86400), window("Week", 3)}));
    block->setShowsDetails(true);
    UsageDetails* details = block->details();
    ASSERT_TRUE(details && details->isVisible());
    ASSERT_TRUE(texts(details).contains("Session (5 hours)"));
    const int withFigures = details->height();

    details->claudeSwitch()->click();
    ASSERT_FALSE(store->claudeEnabled());
    ASSERT_TRUE(waitUntil([&] { return !texts(details).contains("Session (5 hours)"); }, 10s));
    // As high as a popover opened with the switch off, far lower than with the figures.
    UsageDetails fresh(*store);
    fresh.popUp(block);
    EXPECT_TRUE(waitUntil([&] { return details->height() == fresh.height(); }, 10s))
        << details->height() << " against " << fresh.height();
    EXPECT_LT(details->height(), withFigures);
    fresh.close();
    details->close();
}

// The block's header and its button to the popover take the new appearance's colours when the
// app switches live while they are shown, not only when they are made anew: after each switch their
// text reads at 4.5:1 on the window (the other appearance's grey reads at about 3:1).
TEST_F(UsageViewsTest, TheBlocksTextFollowsALiveSwitchOfTheAppearance) {
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    prime(usage({window("Session", 5)}), true);
    ASSERT_EQ(named(block, "Show Claude usage…").size(), 1);
    // The contrast of the text's strongest pixel right of `from` (past the agent's coloured
    // glyph): a letter's stem is painted in the text's own colour, its edges blend into the window.
    const auto strongest = [](QWidget* widget, int from, const QColor& window) {
        const QImage shot = widget->grab().toImage();
        double best = 1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = from; x < shot.width(); ++x)
                best = std::max(best, apptest::contrast(shot.pixelColor(x, y), window));
        return best;
    };
    for (const bool dark : {false, true, false, true}) {
        SCOPED_TRACE(dark ? "switched to dark" : "switched to light");
        Theme::applyToApplication(dark);  // as the app switches
        QCoreApplication::processEvents();
        const QColor window = Theme::windowPalette(dark).color(QPalette::Window);
        const QList<QWidget*> show = named(block, "Show Claude usage…");
        ASSERT_EQ(show.size(), 1);
        EXPECT_GE(strongest(show.first(), 22, window), 4.5) << "the button to the popover";
        EXPECT_GE(strongest(block->findChild<UsageExpandButton*>(), 0, window), 4.5)
            << "the header";
    }
}

// The popover's notes under its sections take the new appearance's colours when the app switches
// live while it is open: measured as drawn, each reads at 4.5:1 on the popover after every switch
// (the other appearance's grey read at about 2.5:1).
TEST_F(UsageViewsTest, ThePopoversNotesFollowALiveSwitchOfTheAppearance) {
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    Theme::applyToApplication(false);
    prime(usage({window("Session", 5)}), true);
    block->setShowsDetails(true);
    UsageDetails* details = block->details();
    ASSERT_TRUE(details && details->isVisible());
    QList<QLabel*> notes;
    for (QLabel* label : details->findChildren<QLabel*>())
        if (label->text().startsWith("Anthropic only") || label->text().startsWith("From Codex"))
            notes << label;
    ASSERT_EQ(notes.size(), 2);
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "switched to dark" : "switched to light");
        Theme::applyToApplication(dark);  // as the app switches
        QCoreApplication::processEvents();
        for (QLabel* note : notes) {
            const QImage shot = note->grab().toImage();
            EXPECT_GE(apptest::drawnContrast(shot, shot.rect()), 4.5) << note->text().toStdString();
        }
    }
    details->close();
}
