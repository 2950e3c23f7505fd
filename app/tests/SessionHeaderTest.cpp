// The session header's buttons and "More" menu for each kind of session and host state, and the
// tooltips that carry the current shortcut; a long name that gives way to the buttons, and
// buttons that give way to a name that would no longer read.
#include "Views/Sessions/SessionHeader.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QToolButton>

#include "AppModelTestSupport.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Shortcuts/ShortcutSettings.hpp"
#include "Views/Components/BranchLabel.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/StatusLabel.hpp"
#include "Views/Sessions/SessionPlaceLine.hpp"

namespace {

SessionInfo session(SessionStatus status, bool agent, bool repository) {
    SessionInfo info;
    info.id = "s1";
    info.name = "fix-login";
    info.cwd = "/srv/app";
    info.command = agent ? "claude" : "make";
    info.status = status;
    if (agent)
        info.agent = "claude";
    if (repository)
        info.gitBranch = "main";
    return info;
}

QStringList titles(const QList<QToolButton*>& buttons) {
    QStringList out;
    for (QToolButton* button : buttons)
        out << button->accessibleName() + (button->isEnabled() ? "" : " (disabled)");
    return out;
}

// The items' texts as read, without their mnemonic marks; each item's mnemonic is checked to be
// its own.
QStringList entries(QMenu* menu) {
    QStringList out;
    QSet<QChar> keys;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            out << QStringLiteral("--");
            continue;
        }
        const QString text = action->text();
        const qsizetype mark = text.indexOf(u'&');
        EXPECT_GE(mark, 0) << text.toStdString() << " has a mnemonic";
        if (mark >= 0) {
            const QChar key = text.at(mark + 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString() << " shares its mnemonic";
            keys.insert(key);
        }
        out << QString(text).remove(mark, mark >= 0 ? 1 : 0);
    }
    return out;
}

class SessionHeaderTest : public ::testing::Test {
  protected:
    apptest::ModelHarness h;
    AppModel& model = h.build();
    AppSettings& settings = model.settings();
};

}  // namespace

TEST_F(SessionHeaderTest, ShowsTheButtonsAndMenuOfEachKindOfSession) {
    const QStringList running{"New Session Here", "Rename…", "Choose Icon…",
                              "Run Doctor",       "--",      "Stop Session…",
                              "Remove Session…"};
    const QStringList exited{"New Session Here", "Rename…", "Choose Icon…",
                             "Run Doctor",       "--",      "Restart Session",
                             "Remove Session"};
    struct Case {
        const char* name;
        SessionInfo session;
        bool connected;
        bool local;
        bool offersNewTask;
        QStringList buttons;
        QStringList menu;
    };
    const Case cases[] = {
        {"running agent in a repository on this computer",
         session(SessionStatus::Working, true, true),
         true,
         true,
         false,
         {"Show Changes", "Show Summary", "Open Terminal", "Show in File Manager", "Copy Directory",
          "More"},
         running},
        {"exited command outside a repository on a server",
         session(SessionStatus::Exited, false, false),
         true,
         false,
         false,
         {"Open Terminal", "Copy Directory", "More"},
         exited},
        {"disconnected host: changes and terminal disabled, summary not",
         session(SessionStatus::Idle, true, true),
         false,
         true,
         false,
         {"Show Changes (disabled)", "Show Summary", "Open Terminal (disabled)",
          "Show in File Manager", "Copy Directory", "More"},
         running},
        {"a known repository offers a new task",
         session(SessionStatus::Idle, false, true),
         true,
         false,
         true,
         {"Show Changes", "Open Terminal", "Copy Directory", "More"},
         {"New Session Here", "New Task…", "Rename…", "Choose Icon…", "Run Doctor", "--",
          "Stop Session…", "Remove Session…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHeader header(model, {});
        SessionHeader::State state;
        state.session = c.session;
        state.hostName = c.local ? "This Computer" : "build";
        state.connected = c.connected;
        state.local = c.local;
        state.offersNewTask = c.offersNewTask;
        header.setState(state);
        EXPECT_EQ(titles(header.shownButtons()), c.buttons);
        EXPECT_EQ(entries(header.moreMenu()), c.menu);
        EXPECT_EQ(header.metadataText().contains("· main"), c.session.gitBranch.has_value());
    }
}

TEST_F(SessionHeaderTest, TogglesReadTheirStateAndTooltipsFollowTheShortcuts) {
    int toggled = 0;
    SessionHeader::Handlers handlers;
    handlers.toggleChanges = [&] { ++toggled; };
    SessionHeader header(model, handlers);
    SessionHeader::State state;
    state.session = session(SessionStatus::Working, true, true);
    state.connected = true;
    state.showsChanges = true;
    header.setState(state);
    QToolButton* changes = header.shownButtons().at(0);
    EXPECT_EQ(changes->accessibleName(), "Hide Changes");
    EXPECT_EQ(changes->toolTip(), settings.help("Hide Changes", ShortcutCommand::toggleChanges));
    EXPECT_TRUE(changes->toolTip().endsWith(")")) << changes->toolTip().toStdString();
    changes->click();
    EXPECT_EQ(toggled, 1);

    // A shortcut the user turned off leaves the bare text.
    ShortcutSettings shortcuts = settings.shortcuts();
    shortcuts.set(std::nullopt, ShortcutCommand::toggleChanges);
    settings.setShortcuts(shortcuts);
    EXPECT_EQ(changes->toolTip(), "Hide Changes");
    EXPECT_EQ(header.shownButtons().at(1)->accessibleName(), "Show Summary");
}

TEST_F(SessionHeaderTest, ALongNameShrinksToTheRoomLeftAndKeepsTheWholeNameInItsTooltip) {
    SessionHeader header(model, {});
    SessionHeader::State state;
    state.session = session(SessionStatus::Working, true, true);
    state.connected = true;
    header.setState(state);
    const int shortMinimum = header.minimumSizeHint().width();

    state.session.name = QString("refactor the payment provider adapters ").repeated(4).trimmed();
    header.setState(state);
    // The name gives way instead of widening the header (the window's minimum width).
    EXPECT_EQ(header.minimumSizeHint().width(), shortMinimum);
    header.resize(header.minimumSizeHint().width() + 100, header.height());
    header.show();
    ElidedLabel* name = header.nameLabel();
    EXPECT_LT(name->width(), name->fontMetrics().horizontalAdvance(state.session.name));
    EXPECT_GT(name->width(), 0);
    EXPECT_EQ(name->text(), state.session.name);
    EXPECT_EQ(name->accessibleName(), "Session Name");
    EXPECT_EQ(name->toolTip(), state.session.name + "\nDouble-click to rename");
    header.resize(4000, header.height());  // room enough: the tooltip stays the same
    EXPECT_EQ(name->toolTip(), state.session.name + "\nDouble-click to rename");
}

TEST_F(SessionHeaderTest, ANarrowHeaderShowsTheStatusCompactSoThatTheNameKeepsItsRoom) {
    SessionHeader header(model, {});
    SessionHeader::State state;
    state.session = session(SessionStatus::Idle, true, true);
    state.connected = true;
    header.setState(state);
    header.show();
    auto* status = header.findChild<StatusLabel*>();
    ASSERT_NE(status, nullptr);
    const QString words = status->currentLook().description;
    const int narrow = header.minimumSizeHint().width() + 100;
    const QString longName =
        QString("refactor the payment provider adapters ").repeated(4).trimmed();
    const struct {
        const char* name;
        QString sessionName;
        int width;
        bool titled;  // the status shows its words beside its symbol
    } rows[] = {
        {"a short name in a narrow header", "fix-login", narrow, true},
        {"a long name in a narrow header", longName, narrow, false},
        {"a long name in a wide header", longName, 4000, true},
        {"a short name once more", "fix-login", narrow, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        state.session.name = row.sessionName;
        header.setState(state);
        header.resize(row.width, header.height());
        EXPECT_EQ(!status->currentLook().title.isEmpty(), row.titled);
        EXPECT_EQ(status->toolTip(), words);
        EXPECT_EQ(status->accessibleName(), words);
    }
}

// Where the session runs, in a header from its minimum width to a wide one: the line gives up
// whole parts (the host's name first, then the folder; the branch last) rather than shortening
// every part to "…", only the least useful part shown is shortened and it still reads, nothing
// overlaps, and the whole line is in the tooltip and the accessible description.
TEST_F(SessionHeaderTest, ANarrowHeaderDropsTheLeastUsefulPlacesAndKeepsTheRestReadable) {
    const QString longFolder =
        QStringLiteral("/srv/customers/northwind/payment-gateway-adapters-2026-rewrite");
    const QString longBranch =
        QStringLiteral("feature/refactor-the-payment-provider-adapters-for-the-eu-rules");
    const struct {
        const char* name;
        QString host;
        QString folder;
        std::optional<QString> branch;
    } rows[] = {
        {"a long folder and branch", "This Computer", longFolder, longBranch},
        {"outside a repository", "This Computer", longFolder, std::nullopt},
        {"a long server name", "build-server-frankfurt-03.ci.internal.example.com", "/srv/app",
         QStringLiteral("main")},
        {"short names", "This Computer", "/srv/app", QStringLiteral("main")},
    };
    const auto readable = [](const QString& whole, const QString& shown) {
        return QString(shown).remove(QStringLiteral("…")).size() >=
               std::min<qsizetype>(whole.size(), 10);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHeader header(model, {});
        SessionHeader::State state;
        state.session = session(SessionStatus::Working, true, false);
        state.session.cwd = row.folder;
        state.session.gitBranch = row.branch;
        state.hostName = row.host;
        state.connected = true;
        header.setState(state);
        header.show();
        QWidget* line = nullptr;
        for (QWidget* widget : header.findChildren<QWidget*>())
            if (widget->accessibleName() == "Location")
                line = widget;
        ASSERT_NE(line, nullptr);
        QStringList whole{row.host, row.folder};
        if (row.branch)
            whole << *row.branch;
        EXPECT_EQ(line->toolTip(), whole.join(" · "));
        EXPECT_EQ(line->accessibleDescription(), whole.join(" · "));

        // What each part shows at `width`: its text as drawn in its width (hidden parts are
        // left out), after checking that the parts stay apart and inside the line.
        const auto shownAt = [&](int width) {
            header.resize(width, header.height());
            QHash<QString, QString> shown;
            QList<QRect> drawn;
            for (ElidedLabel* label : line->findChildren<ElidedLabel*>()) {
                if (!label->isVisibleTo(&header))
                    continue;
                shown[label->fullText()] = label->fontMetrics().elidedText(
                    label->fullText(), label->elideMode(), label->contentsRect().width());
                drawn << label->geometry();
            }
            if (auto* branch = line->findChild<BranchLabel*>(); branch->isVisibleTo(&header)) {
                const QFontMetrics metrics = branch->fontMetrics();
                const int symbol =
                    branch->sizeHint().width() - metrics.horizontalAdvance(branch->branch()) - 1;
                shown[branch->branch()] =
                    metrics.elidedText(branch->branch(), Qt::ElideMiddle, branch->width() - symbol);
                drawn << branch->geometry();
            }
            std::sort(drawn.begin(), drawn.end(),
                      [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
            for (qsizetype i = 0; i < drawn.size(); ++i) {
                EXPECT_LE(drawn[i].right(), line->width()) << "past the line's end";
                if (i > 0) {
                    EXPECT_LT(drawn[i - 1].right(), drawn[i].left()) << "overlapping parts";
                }
            }
            return shown;
        };
        for (int width = header.minimumSizeHint().width(); width <= 2400; width += 23) {
            SCOPED_TRACE(width);
            const QHash<QString, QString> shown = shownAt(width);
            const bool host = shown.contains(row.host), folder = shown.contains(row.folder);
            const bool branch = row.branch && shown.contains(*row.branch);
            // The branch stays; the folder goes before it, the host's name before the folder.
            EXPECT_EQ(branch, row.branch.has_value());
            if (!row.branch || host) {
                EXPECT_TRUE(folder);
            }
            for (auto part = shown.cbegin(); part != shown.cend(); ++part)
                EXPECT_TRUE(readable(part.key(), part.value()))
                    << part.key().toStdString() << " reads as " << part.value().toStdString();
            // Only the least useful part shown is shortened; a host's name never is.
            if (host) {
                EXPECT_EQ(shown.value(row.host), row.host) << "a host's name shows whole";
            }
            if (host && row.branch) {
                EXPECT_EQ(shown.value(row.folder), row.folder);
            }
            if ((host || folder) && row.branch) {
                EXPECT_EQ(shown.value(*row.branch), *row.branch);
            }
        }
        // With room enough everything shows whole.
        const QHash<QString, QString> wide = shownAt(2400);
        EXPECT_EQ(wide.size(), whole.size());
        for (auto part = wide.cbegin(); part != wide.cend(); ++part)
            EXPECT_EQ(part.key(), part.value());
    }
}

// With the changes panel open the header is narrow (about 300 pixels in a window of 820, 380 in
// one of 1000): its buttons go into the "More" menu, the least needed first, before the name and
// the place line shrink below what reads; with room they come back.
TEST_F(SessionHeaderTest, ANarrowHeaderMovesItsButtonsIntoTheMenuBeforeTheTitleStopsReading) {
    // In the detail view, which gives it its width whatever its buttons would ask for.
    QWidget detail;
    auto* header = new SessionHeader(model, {}, &detail);
    SessionHeader::State state;
    state.session = session(SessionStatus::Working, true, true);
    state.session.name = QStringLiteral("refactor-the-payment-provider-adapters");
    state.session.cwd = QStringLiteral("/srv/customers/northwind/payment-gateway");
    state.session.gitBranch =
        QStringLiteral("feature/refactor-the-payment-provider-adapters-for-the-eu-rules");
    state.hostName = QStringLiteral("This Computer");
    state.connected = true;
    state.local = true;
    header->setState(state);
    detail.show();
    const QStringList all{"Show Changes", "Show Summary", "Open Terminal", "Show in File Manager",
                          "Copy Directory"};
    const QFontMetrics nameMetrics(header->nameLabel()->font());
    const int readableName = std::min(nameMetrics.horizontalAdvance(state.session.name),
                                      nameMetrics.averageCharWidth() * 16);
    const struct {
        const char* name;
        int width;
        bool folds;
    } rows[] = {
        {"beside the panel in a window of 820", 308, true},
        {"beside the panel in a window of 1000", 380, true},
        {"a window of 1100 without the panel", 850, false},
        {"back beside the panel", 308, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        detail.resize(row.width, SessionHeader::kHeight);
        header->setGeometry(0, 0, row.width, SessionHeader::kHeight);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(header->width(), row.width);
        EXPECT_GE(header->nameLabel()->width(), readableName) << "the name reads";
        QStringList shown = titles(header->shownButtons());
        ASSERT_EQ(shown.takeLast(), "More") << "More always stays";
        // A button stays only while the place line keeps its readable width (with all of them
        // in the menu the line takes all the header has).
        if (!shown.isEmpty()) {
            EXPECT_GE(header->placeLine()->width(), header->placeLine()->readableWidth())
                << "the place line reads";
        }
        QStringList folded;
        for (QToolButton* button : header->foldedButtons())
            folded << button->accessibleName();
        EXPECT_EQ(!folded.isEmpty(), row.folds);
        EXPECT_EQ(shown + folded, all) << "the row keeps the most needed, the menu takes the rest";
        const QStringList menu = entries(header->moreMenu());
        EXPECT_EQ(menu.mid(0, folded.size()), folded) << "the menu starts with them";
        if (!folded.isEmpty()) {
            EXPECT_EQ(menu.value(folded.size()), "--");
        }
        for (QWidget* widget : header->findChildren<QWidget*>())
            if (widget->isVisibleTo(header) && widget->parentWidget() == header) {
                EXPECT_LE(widget->geometry().right(), header->width()) << "inside the header";
            }
    }
}
