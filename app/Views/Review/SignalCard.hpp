// One finding of the impact analysis on the Overview page: its symbol (orange when it deserves
// attention), title, one-sentence detail, and up to 8 of its paths as links that open the file's
// page ("and 3 more" below them). GUI thread.
#pragma once

#include <QWidget>

#include <functional>

#include "Model/Review/ImpactSignal.hpp"

class SignalCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr qsizetype kShownFiles = 8;

    SignalCard(const ImpactSignal& signal, std::function<void(const QString& path)> open,
               QWidget* parent = nullptr);

    // The symbol name of a finding's card.
    static QString symbol(const QString& id);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
