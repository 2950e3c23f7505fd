// The marks and buttons of a selected row stand out from the selection as drawn, light and dark:
// the Finish button and the symbols of a selected task row in the sidebar, and the viewed toggle
// of a selected file row in the Changes window's tree (each drawn in the secondary or a named
// colour read at about 1:1 on the selection).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"
#include "Model/Review/ReviewStore.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Review/ChangesTreeModel.hpp"
#include "Views/Review/ChangesTreeRow.hpp"
#include "Views/Sidebar/TaskRow.hpp"

namespace {

// A state mark needs 3:1 against what it sits on, text 4.5:1.
constexpr double kMark = 3.0;
// Text is held to the higher bar; the counts and change letters below are measured against it.
constexpr double kText = 4.5;

}  // namespace

// A task row with a branch and a review link, checked in both the light and the dark palette.
TEST(SelectedRowMarks, TheTaskRowsButtonAndSymbolsStandOutFromTheSelection) {
    SidebarTree::Row row;
    row.kind = SidebarTree::Row::Kind::Task;
    TaskInfo task;
    task.branch = QStringLiteral("tasks/round-the-tax");
    task.review = QStringLiteral("https://example.invalid/merge/1");
    row.task = task;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = Theme::windowPalette(dark);
        TaskRow taskRow(SidebarRowActions{});
        taskRow.setPalette(palette);
        taskRow.resize(280, 32);
        taskRow.setRow(row);
        taskRow.setSelected(true);
        // Activating the layout first gives the children the geometry they have in the grabbed
        // image.
        taskRow.layout()->activate();
        const QImage shot = taskRow.grab().toImage();
        const QColor selection = palette.color(QPalette::Highlight);
        // The first tool button found is taken as the Finish button.
        auto* finish = taskRow.findChild<QToolButton*>();
        ASSERT_TRUE(finish);
        EXPECT_GE(apptest::drawnContrast(shot, finish->geometry(), selection), kMark)
            << "the Finish button";
        for (const QLabel* label : taskRow.findChildren<QLabel*>()) {
            // Only labels that show a pixmap count as symbols; text labels are left out.
            if (!label->pixmap().isNull()) {
                EXPECT_GE(apptest::drawnContrast(shot, label->geometry(), selection), kMark)
                    << "a symbol at " << label->x();
            }
        }
    }
}

TEST(SelectedRowMarks, TheViewedToggleOfASelectedFileRowStandsOutFromTheSelection) {
    QStandardItemModel model;
    // One file row per review mark, each allowed to be marked, so the toggle is drawn in all three
    // states.
    const struct {
        const char* name;
        ReviewMark mark;
    } marks[] = {{"not viewed", ReviewMark::Unviewed},
                 {"viewed", ReviewMark::Viewed},
                 {"changed since viewed", ReviewMark::ChangedSinceViewed}};
    for (const auto& mark : marks) {
        auto* item = new QStandardItem;
        DiffFile file;
        file.path = QStringLiteral("src/prices.py");
        item->setData(QVariant::fromValue(file), FileRow::FileRole);
        item->setData(int(ChangesTreeModel::Kind::File), ChangesTreeModel::KindRole);
        item->setData(int(mark.mark), ChangesTreeModel::MarkRole);
        item->setData(true, ChangesTreeModel::CanMarkRole);
        model.appendRow(item);
    }
    ChangesTreeRow delegate;
    for (const bool dark : {false, true}) {
        const QPalette palette = Theme::windowPalette(dark);
        for (int i = 0; i < model.rowCount(); ++i) {
            // marks[i] names row i because the rows were appended in the same order.
            SCOPED_TRACE(std::string(dark ? "dark, " : "light, ") + marks[i].name);
            QImage image(320, 32, QImage::Format_RGB32);
            // The image starts as Base, but the toggle is measured against Highlight, not the
            // colour it started on.
            image.fill(palette.color(QPalette::Base));
            QStyleOptionViewItem option;
            option.rect = image.rect();
            option.palette = palette;
            // Selected and Active together describe a row selected in a focused view.
            option.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Active;
            {
                QPainter painter(&image);
                delegate.paint(&painter, option, model.index(i, 0));
            }
            // Only the toggle's rectangle is measured, not the whole row.
            EXPECT_GE(apptest::drawnContrast(image, ChangesTreeRow::toggleRect(image.rect()),
                                             palette.color(QPalette::Highlight)),
                      kMark);
        }
    }
}

TEST(SelectedRowMarks, TheCountsAndChangeLetterOfASelectedFileRowReadAsText) {
    using Change = DiffFile::Change;
    const struct {
        const char* name;
        Change change;
    } letters[] = {{"modified", Change::Modified},
                   {"added", Change::Added},
                   {"deleted", Change::Deleted},
                   {"renamed", Change::Renamed}};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = Theme::windowPalette(dark);
        const QColor selection = palette.color(QPalette::Highlight);
        QImage counts(240, 24, QImage::Format_RGB32);
        // The image starts as the selection colour, so the counts are measured on it alone.
        counts.fill(selection);
        {
            QPainter painter(&counts);
            // Added only, then removed only, so each count's colour is checked on its own; the
            // image is refilled in between.
            LineCounts::paint(painter, counts.rect(), palette, 1234, 0, Qt::AlignLeft, true);
        }
        EXPECT_GE(apptest::drawnContrast(counts, counts.rect(), selection), kText) << "added";
        counts.fill(selection);
        {
            QPainter painter(&counts);
            LineCounts::paint(painter, counts.rect(), palette, 0, 5678, Qt::AlignLeft, true);
        }
        EXPECT_GE(apptest::drawnContrast(counts, counts.rect(), selection), kText) << "removed";
        for (const auto& letter : letters) {
            // The badge supplies the letter and colour for each change kind; it is drawn centred
            // in the badge font and measured as text.
            const FileRow::Badge badge = FileRow::badge(letter.change, palette, true);
            QImage image(24, 24, QImage::Format_RGB32);
            image.fill(selection);
            {
                QPainter painter(&image);
                painter.setFont(DiffTheme::badgeFont());
                painter.setPen(badge.color);
                painter.drawText(image.rect(), Qt::AlignCenter, badge.letter);
            }
            EXPECT_GE(apptest::drawnContrast(image, image.rect(), selection), kText) << letter.name;
        }
    }
}
