// The live terminal of one session: a `PivraTerminalView` inside 16 x 12 pixels of margin on the
// terminal's background, attached to the session (`TerminalAttachment`), with the user's
// terminal settings applied (`TerminalConfig`) and dropped or pasted files typed as paths
// (`DropTransfer`), with the progress of a copy shown over the terminal's corner.
//
// A pane shows one session for its whole life; its owner makes a new pane for another session
// (and deletes the old one first: a host keeps one output sink per session). The owner shows the
// messages of `errorOccurred`. Until it follows the app's settings (`followSettings`) it paints
// with the default configuration and reads keys without the app's keyboard. GUI thread.
#pragma once

#include <QWidget>

#include <optional>

#include "Views/Terminal/TerminalConfig.hpp"

class AppSettings;
class DropTransfer;
class HostConnection;
class Keyboard;
class QLabel;
class PivraTerminalView;
class TerminalAttachment;

class TerminalPane : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kHorizontalMargin = 16;
    static constexpr int kVerticalMargin = 12;

    // Attaches at once; `focusOnAttach` focuses the terminal when the first attach is done.
    TerminalPane(HostConnection& host, const QString& sessionId, bool focusOnAttach,
                 QWidget* parent = nullptr);
    ~TerminalPane() override;

    // Applies the settings; an unchanged value touches nothing. `isDark` is the pane's own
    // business: it follows the window's palette.
    void setConfig(const TerminalConfig& config);
    const TerminalConfig& config() const { return m_config; }
    // Applies the settings' terminal configuration now and after each of their changes, and
    // reads keys with `keyboard` (may be null). Both must outlive the pane.
    void followSettings(const AppSettings& settings, const Keyboard* keyboard);
    // Focuses the terminal on the next turn of the event loop.
    void requestFocus();

    PivraTerminalView* view() const { return m_view; }
    TerminalAttachment* attachment() const { return m_attachment; }
    QString sessionId() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void errorOccurred(const QString& message);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void apply(const TerminalConfig& config);
    void placeCopying();
    static QFont fontFor(const QString& family, double size);

    PivraTerminalView* m_view;
    TerminalAttachment* m_attachment;
    DropTransfer* m_drop;
    QLabel* m_copying;  // the progress of a copy of a lent drop
    TerminalConfig m_config;
    std::optional<TerminalConfig> m_applied;
};
