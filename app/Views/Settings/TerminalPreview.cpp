/*
 * Paints a fixed four-row sample terminal with the terminal's renderer, showing the configured
 * font, colours and cursor. setConfig copies the config, records whether the palette is dark,
 * hands the font and palette to the renderer and re-arms the blink timer. paintEvent then draws
 * the rows, with the third row selected and the cursor on the last row. A single-shot timer fires
 * at each blink-phase boundary, repaints and arms itself again.
 */
#include "Views/Settings/TerminalPreview.hpp"

#include <QDateTime>
#include <QEvent>
#include <QPainter>

#include "Views/Terminal/TerminalPane.hpp"

namespace {

constexpr qint64 kBlinkPhase = 600;  // ms
constexpr int kRows = 4;
constexpr int kCursorColumn = 2;

TerminalRow rowOf(const QString& text, TerminalColor foreground = {}) {
    TerminalRow row;
    for (const char32_t c : text.toUcs4()) {
        TerminalCell cell;
        cell.chars[0] = c;
        cell.style.fg = foreground;
        row.push_back(cell);
    }
    return row;
}

}  // namespace

TerminalPreview::TerminalPreview(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Live terminal preview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_blink.setSingleShot(true);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        update();
        scheduleBlink();
    });
    // Applies the default config at once, so the renderer has a font and palette before the first
    // size hint or paint.
    setConfig(m_config);
}

void TerminalPreview::setConfig(const TerminalConfig& config) {
    m_config = config;
    m_config.isDark = Theme::isDark(palette());
    m_renderer.setFont(m_config.font());
    m_renderer.setPalette(m_config.palette());
    scheduleBlink();
    updateGeometry();
    update();
}

bool TerminalPreview::cursorShown() const {
    if (!m_config.cursorBlink)
        return true;
    // The clock is split into 600 ms phases and the cursor shows in the even ones: at 1250 ms,
    // 1250/600 = 2, so it is shown; at 1900 ms, the result is 3, so it is hidden.
    return (QDateTime::currentMSecsSinceEpoch() / kBlinkPhase) % 2 == 0;
}

// When blinking is off, the timer stops and the cursor stays visible. Otherwise the timer fires at
// the next phase boundary: at 1250 ms it waits 600 - 50 = 550 ms, firing at 1800 ms.
void TerminalPreview::scheduleBlink() {
    if (!m_config.cursorBlink) {
        m_blink.stop();
        return;
    }
    // To the start of the next phase, so the cursor turns with the clock.
    m_blink.start(int(kBlinkPhase - QDateTime::currentMSecsSinceEpoch() % kBlinkPhase));
}

// The width is 30 cells and the height is the four rows, each plus the terminal pane's margins on
// both sides.
QSize TerminalPreview::sizeHint() const {
    return {2 * TerminalPane::kHorizontalMargin + 30 * m_renderer.cellWidth(),
            2 * TerminalPane::kVerticalMargin + kRows * m_renderer.cellHeight()};
}

QSize TerminalPreview::minimumSizeHint() const {
    // Only the margins are required across, so the preview can shrink narrower; its height stays
    // fixed.
    return {2 * TerminalPane::kHorizontalMargin, sizeHint().height()};
}

void TerminalPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), m_renderer.palette().background);
    const TerminalRow lines[kRows] = {
        rowOf(QStringLiteral("~/Projects/pivra $ codex")),
        rowOf(tr("✓ Ready to work"), TerminalColor::indexed(2)),
        rowOf(tr("Changes selected for review")),
        rowOf(QStringLiteral(">   ")),
    };
    const int x = TerminalPane::kHorizontalMargin;
    for (int i = 0; i < kRows; ++i) {
        TerminalRowDecorations decorations;
        const TerminalRow& row = lines[i];
        // Selection runs to the row's last cell, so the third row reads as selected text.
        if (i == 2)
            decorations.selectionEnd = int(row.size());
        // The cursor sits at column 2 of the prompt row, just after "> ", and is drawn only during
        // a shown phase.
        if (i == kRows - 1 && cursorShown()) {
            decorations.cursorCol = kCursorColumn;
            decorations.cursorShape = m_config.cursorShape();
        }
        m_renderer.paintRow(painter, x, TerminalPane::kVerticalMargin + i * m_renderer.cellHeight(),
                            row, decorations);
    }
}

void TerminalPreview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The config is rebuilt only when the palette switches between dark and light, not on every
    // palette change.
    if (event->type() == QEvent::PaletteChange && Theme::isDark(palette()) != m_config.isDark)
        setConfig(m_config);
}
