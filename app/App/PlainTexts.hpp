// Shows names, paths and what servers and agents send as the text they are. Qt reads a label's or
// a tooltip's text as markup whenever it looks like markup: a folder named "<img src=…>" drew a
// picture in place of its name and "<h1>…" hid the rest of a path. The app shows no markup of its
// own, so this filter makes every label plain text before it first shows, and shows every
// widget's tooltip, and the tooltips of items in views drawn by the standard delegate, escaped
// (delegates of the app's own show theirs through `PlainToolTip::shown`). Installed once on the
// application; GUI thread.
#pragma once

#include <QObject>

class PlainTexts : public QObject {
  public:
    explicit PlainTexts(QObject* parent = nullptr) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
