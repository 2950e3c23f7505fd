// Keeps a window's size and position (and whether it is maximised or full screen) in the defaults
// store, so the app opens where the user left it. A stored value that no longer fits (another
// screen, a damaged value) leaves the window as it was built; Qt moves a window whose old place is
// off every screen back onto one.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class DefaultsStore;
class QWidget;

class WindowPlacement : public QObject {
    Q_OBJECT

  public:
    WindowPlacement(QWidget& window, DefaultsStore& store, QString key);

    // Call before the window is first shown. False when nothing usable was stored.
    bool restore();
    void save();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_window;
    DefaultsStore& m_store;
    QString m_key;
    // Moving or resizing sends many events; the place is written once they stop, so a crash or a
    // kill still keeps the last place without a write per event.
    QTimer m_saveSoon;
};
