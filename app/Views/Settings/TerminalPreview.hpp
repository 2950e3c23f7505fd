// The Terminal settings' live preview: four lines of a made-up session (a prompt that starts an
// agent, a green line, a selected line and a prompt with the cursor), painted by the session
// terminal's own renderer with the configuration's font, palette and cursor shape, inside the
// terminal pane's margins on its background. What it shows is what a session terminal shows.
//
// A blinking cursor shows and hides in 0.6-second phases aligned to the clock; no timer runs while
// blinking is off. The light or dark palette follows the widget's own palette when the theme
// follows the appearance. GUI thread.
#pragma once

#include <QTimer>
#include <QWidget>

#include "Views/Terminal/TerminalConfig.hpp"
#include "Views/Terminal/TerminalRenderer.hpp"

class TerminalPreview : public QWidget {
    Q_OBJECT

  public:
    explicit TerminalPreview(QWidget* parent = nullptr);

    void setConfig(const TerminalConfig& config);
    const TerminalConfig& config() const { return m_config; }
    const TerminalRenderer& renderer() const { return m_renderer; }
    // Whether the cursor is drawn now (false in the hidden phase of a blink).
    bool cursorShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void scheduleBlink();

    TerminalConfig m_config;
    TerminalRenderer m_renderer;
    QTimer m_blink;
};
