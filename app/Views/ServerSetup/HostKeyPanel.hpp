// The host key of one SSH host, for the user to confirm: while ssh asks the server, a spinner;
// an unknown key with its fingerprints and the trust button; a key that changed since last time,
// refused, with the command that removes the old one; or why the key could not be fetched.
//
// Embedded in the server wizard it carries its trust button inside (no keyboard binding); in the
// host-key sheet it draws a footer with Close (Escape) and the trust button (Return, only while
// the key is unknown), which takes the keyboard when it is offered, so that the button drawn as
// the default is the one the keyboard is on. The key is fetched each time the panel is shown. GUI
// thread; the host must outlive the panel.
#pragma once

#include <QWidget>

#include <functional>

class BusyIndicator;
class CommandBox;
class HostConnection;
class HostKeyReview;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SymbolText;

class HostKeyPanel : public QWidget {
    Q_OBJECT
  public:
    // `trustLabel` is the trust button's caption; `onClose` set gives the sheet's footer.
    HostKeyPanel(HostConnection& host, const QString& trustLabel, std::function<void()> onClose,
                 std::function<void()> onTrusted, QWidget* parent = nullptr);

    HostKeyReview& review() const { return *m_review; }
    QPushButton* trustButton() const { return m_trust; }
    // The command that removes a changed key.
    CommandBox* removalBox() const { return m_command; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    HostKeyReview* m_review;
    QString m_trustLabel;
    bool m_sheet;
    QWidget* m_asking;
    SymbolText* m_askingText;
    QWidget* m_unknown;
    SymbolText* m_unknownTitle;
    QLabel* m_fingerprints;
    SymbolText* m_error;
    QWidget* m_changed;
    SymbolText* m_changedTitle;
    CommandBox* m_command;
    SymbolText* m_failed;
    QPushButton* m_trust;
    BusyIndicator* m_trustBusy;
    QPushButton* m_close = nullptr;
};
