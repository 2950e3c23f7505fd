// Return and Enter press the focused push or tool button, as Space does, everywhere in the app:
// outside dialogs Qt's buttons take only Space, and a keyboard user expects Return to act on the
// control they are on. Buttons that already take Return (a dialog's default buttons) keep their
// own handling. Installed once on the application; GUI thread.
#pragma once

#include <QObject>

class ReturnActivatesButtons : public QObject {
  public:
    explicit ReturnActivatesButtons(QObject* parent = nullptr) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
