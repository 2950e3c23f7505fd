// The Overview page's table of changed lines per kind of file: the kind, its number of files,
// its line counts and a bar whose length is its share of the largest kind's changed lines
// (220 points for the largest, never under 4). GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include "Model/Review/ImpactAnalysis.hpp"

class KindTable : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kBarWidth = 220;
    static constexpr double kMinimumBar = 4;

    explicit KindTable(const QList<ImpactAnalysis::KindSummary>& kinds, QWidget* parent = nullptr);

    // The bar width of each summary, in order.
    static QList<double> barWidths(const QList<ImpactAnalysis::KindSummary>& kinds);
};
