/*
 * Builds a grid with one row per kind: title, file count, line counts and a bar, plus an empty
 * fifth column that takes the leftover width. barWidths computes each length against the full
 * 220-point width. Each Bar then rescales its length to its own current width when it paints, so a
 * narrow window shortens every bar by the same factor.
 */
#include "Views/Review/KindTable.hpp"

#include <QGridLayout>
#include <QPainter>

#include <algorithm>

#include "Design/Theme.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Review/ReviewLook.hpp"

namespace {

// A bar of its full length at the table's full width; a narrow window shortens every bar alike
// rather than scrolling the overview sideways.
class Bar : public QWidget {
  public:
    Bar(double width, QWidget* parent) : QWidget(parent), m_width(width) {
        // A bar can shrink to 48 and grow to at most kBarWidth + 1 (221); the extra pixel matches
        // the width() - 1 used when painting.
        setMinimumSize(kNarrowest, 10);
        setMaximumSize(int(KindTable::kBarWidth) + 1, 10);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return maximumSize(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DiffTheme::withAlpha(DiffTheme::accent(palette()), 0.5));
        // The scale maps the full 220 onto width() - 1. E.g. at a width of 111, a 220 bar paints
        // 110 and a 110 bar paints 55, but a bar never paints shorter than kMinimumBar.
        const double scale = double(width() - 1) / KindTable::kBarWidth;
        painter.drawRoundedRect(QRectF(0, 2, std::max(KindTable::kMinimumBar, m_width * scale), 6),
                                3, 3);
    }

  private:
    static constexpr int kNarrowest = 48;
    double m_width;
};

}  // namespace

QList<double> KindTable::barWidths(const QList<ImpactAnalysis::KindSummary>& kinds) {
    // scale starts at 1, so a list where every kind has zero lines divides by 1 and gives every
    // bar the 4-point minimum. E.g. kinds with 100, 10 and 1 changed lines get 220, 22, and 4 (2.2
    // raised to the minimum).
    qint64 scale = 1;
    for (const auto& kind : kinds)
        scale = std::max(scale, kind.additions + kind.deletions);
    QList<double> widths;
    for (const auto& kind : kinds)
        widths << std::max(kMinimumBar,
                           kBarWidth * double(kind.additions + kind.deletions) / double(scale));
    return widths;
}

KindTable::KindTable(const QList<ImpactAnalysis::KindSummary>& kinds, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(tr("Changes by Kind"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const QList<double> widths = barWidths(kinds);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const auto& kind = kinds[i];
        const int row = int(i);
        grid->addWidget(ReviewLook::label(fileKindTitle(kind.kind), Theme::bodyFont(),
                                          ReviewLook::Tone::Primary, this),
                        row, 0);
        grid->addWidget(
            ReviewLook::label(
                kind.files == 1 ? tr("1 file") : tr("%n files", nullptr, int(kind.files)),
                Theme::bodyFont(), ReviewLook::Tone::Secondary, this),
            row, 1, Qt::AlignRight);
        auto* counts = new LineCounts(this);
        counts->setCounts(kind.additions, kind.deletions);
        grid->addWidget(counts, row, 2, Qt::AlignRight);
        grid->addWidget(new Bar(widths[i], this), row, 3, Qt::AlignVCenter);
    }
    // Column 4 holds no widgets and takes all leftover width, so the first four columns keep their
    // natural sizes.
    grid->setColumnStretch(4, 1);
}
