// Keeps a window's size and position (and whether it is maximised or full screen) in the defaults
// store, so the app opens where the user left it. A stored value that no longer fits (another
// screen, a damaged value) leaves the window as it was built; Qt moves a window whose old place is
// off every screen back onto one.
//
// Showing a window moves and resizes it by itself (the window system places it): the place it
// settles on after its first show is what the app starts from, not a change of the user's, so
// nothing is written until the window's place differs from it (a first launch that nobody touches
// writes no settings).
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
    // Writes the window's place when it differs from the one it settled on after its first show
    // (or was last written); nothing before that settling.
    void save();
    // Whether the window has settled after its first show.
    bool settled() const { return m_settled; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_window;
    DefaultsStore& m_store;
    QString m_key;
    // Moving or resizing sends many events; the place is written once they stop, so a crash or a
    // kill still keeps the last place without a write per event.
    QTimer m_saveSoon;
    // Runs from the first show until the window's own moves and resizes have stopped.
    QTimer m_settle;
    bool m_settled = false;
    QByteArray m_written;  // the place it settled on, or the last one written
};
