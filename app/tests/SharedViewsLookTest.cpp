// The shared small views and the banners as people see them, in the light and the dark
// appearance: each banner's strip carries its tint, its text stays readable on it, and a picture
// of every view is kept in the build folder (shared-views-light.png, shared-views-dark.png).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Components/AgentGlyph.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Components/BranchLabel.hpp"
#include "Views/Components/LogoTile.hpp"
#include "Views/Components/StatusLabel.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace {

using DiffTheme::contrast;

// Builds one window in the chosen appearance: three banners stacked at the top, then a grid of
// agent glyphs, a logo tile, status labels in both styles, and two branch labels. It keeps
// pointers to the banners so the test can find their strips in the picture. Every child hangs off
// window through the layouts, so destroying the Gallery destroys them all.
struct Gallery {
    explicit Gallery(bool dark) {
        window.setPalette(Theme::windowPalette(dark));
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 12);
        column->setSpacing(0);
        connection = new Banner("wifi.exclamationmark", Theme::orange(dark),
                                "Connection lost. Reconnecting…");
        connection->addAction("Retry");
        exited = new Banner("stop.circle", Theme::secondaryTextColor(dark),
                            "The process exited with code 1.");
        exited->addAction("Restart");
        exited->addAction("Remove", QString(), true);
        failed = new Banner("exclamationmark.triangle.fill", Theme::red(dark),
                            "Not connected to This Computer.");
        failed->addAction("Dismiss");
        for (Banner* banner : {connection, exited, failed})
            column->addWidget(banner);

        auto* grid = new QGridLayout;
        grid->setContentsMargins(16, 16, 16, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        int column_ = 0;
        for (const char* preset : {"claude", "codex", "opencode", "gemini", "shell", "other"})
            grid->addWidget(new AgentGlyph(QString::fromLatin1(preset), 28), 0, column_++);
        grid->addWidget(new LogoTile(std::nullopt, 28), 0, column_++);
        using Style = StatusLabel::Style;
        // A start time 125 seconds in the past, handed to every status label as since.
        const quint64 since = static_cast<quint64>(QDateTime::currentSecsSinceEpoch() - 125);
        column_ = 0;
        // Five statuses not done, then Idle again marked done: six columns. Each status appears in
        // row 1 in the Full style and in row 2, the same column, in Compact.
        for (const auto& [status, done] : {std::pair{SessionStatus::Starting, false},
                                           {SessionStatus::Working, false},
                                           {SessionStatus::Blocked, false},
                                           {SessionStatus::Idle, false},
                                           {SessionStatus::Exited, false},
                                           {SessionStatus::Idle, true}}) {
            grid->addWidget(new StatusLabel(status, 2, done, since, Style::Full), 1, column_,
                            Qt::AlignLeft);
            grid->addWidget(new StatusLabel(status, 2, done, since, Style::Compact), 2, column_++,
                            Qt::AlignLeft);
        }
        auto* branches = new QVBoxLayout;
        auto* branch = new BranchLabel("main", false);
        auto* worktree = new BranchLabel("feature/a-rather-long-branch-name-for-a-task", true);
        // Caps the long worktree branch at 200 pixels, narrower than its whole name, so the
        // picture shows how it fits a small width.
        worktree->setMaximumWidth(200);
        branches->addWidget(branch);
        branches->addWidget(worktree);
        // The two branch labels share row 3 and span its first four columns.
        grid->addLayout(branches, 3, 0, 1, 4);
        column->addLayout(grid);
        // Showing the window at a fixed size lays it out, so grab() renders real geometry and
        // every banner has its final height.
        window.resize(720, 330);
        window.show();
    }

    QWidget window;
    Banner* connection = nullptr;
    Banner* exited = nullptr;
    Banner* failed = nullptr;
};

}  // namespace

TEST(SharedViewsLookTest, BannersCarryTheirTintAndReadableTextInBothAppearances) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Gallery gallery(dark);
        // The window and its children are rendered straight into an image. That image is both
        // saved in the working folder and sampled below.
        const QImage picture = gallery.window.grab().toImage();
        const QString name = QString("shared-views-%1.png").arg(dark ? "dark" : "light");
        EXPECT_TRUE(picture.save(QDir::current().filePath(name)));

        const QColor window = gallery.window.palette().color(QPalette::Window);
        const QColor text = gallery.window.palette().color(QPalette::WindowText);
        for (Banner* banner : {gallery.connection, gallery.exited, gallery.failed}) {
            SCOPED_TRACE(banner->message().toStdString());
            // A point of the strip between its symbol and its text.
            const QPoint inside =
                banner->mapTo(&gallery.window, QPoint(12 + 6, banner->height() / 2));
            // The grabbed image is in device pixels, so the point is scaled by the screen's pixel
            // ratio, for example doubled at ratio 2.
            const QColor strip = picture.pixelColor(inside * picture.devicePixelRatio());
            EXPECT_NE(strip.rgb(), window.rgb()) << "the strip is tinted";
            const QColor tint = banner->tint();
            // True when value sits on the same side of from as to, or equals from. Window red 30,
            // tint 255, strip 60 gives 225 × 30 ≥ 0, so true; with strip 20 the product is 225 ×
            // −10, so false; where the tint channel equals the window's, the product is 0 and any
            // strip value passes.
            const auto towards = [](int from, int to, int value) {
                return (to - from) * (value - from) >= 0;
            };
            EXPECT_TRUE(towards(window.red(), tint.red(), strip.red()) &&
                        towards(window.green(), tint.green(), strip.green()) &&
                        towards(window.blue(), tint.blue(), strip.blue()))
                << "its colour leans towards the tint";
            // The window text colour, not some other colour, has to reach a contrast ratio of at
            // least 4.5 against the sampled strip.
            EXPECT_GE(contrast(strip, text), 4.5) << "the message reads on it";
        }
    }
}
