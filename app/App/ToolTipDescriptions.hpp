// Assistive tools read a widget's tooltip as its description when it has none of its own, but Qt
// tells them nothing when the tooltip changes, so a screen reader kept the old one (a button
// whose tooltip turned from "Show …" to "Hide …" still read "Show …"). This filter tells them of
// each change of such a widget's tooltip. Installed once on the application; GUI thread.
#pragma once

#include <QObject>

class ToolTipDescriptions : public QObject {
  public:
    explicit ToolTipDescriptions(QObject* parent = nullptr) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
