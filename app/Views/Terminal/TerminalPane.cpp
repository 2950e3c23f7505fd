/*
 * Hosts one session's terminal view inside fixed margins and wires it to the session, to dropped
 * files and to the user's settings. The constructor creates the view, the attachment that links it
 * to the session, and the drop transfer. It then applies the default configuration with the
 * window's current dark or light palette, and attaches. Settings reach the view through
 * `setConfig` and `apply`, which remembers the last applied value in `m_applied` and resends font,
 * palette, cursor and scrollback only when they changed. A small label shows copy progress in the
 * bottom-right corner and is moved on each resize.
 */
#include "Views/Terminal/TerminalPane.hpp"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Model/Hosts/HostConnection.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Terminal/DropTransfer.hpp"
#include "Views/Terminal/PivraTerminalView.hpp"
#include "Views/Terminal/TerminalAttachment.hpp"

TerminalPane::TerminalPane(HostConnection& host, const QString& sessionId, bool focusOnAttach,
                           QWidget* parent)
    : QWidget(parent),
      m_view(new PivraTerminalView(this)),
      m_attachment(new TerminalAttachment(host, sessionId, *m_view, this)),
      m_drop(new DropTransfer(host, sessionId, this)),
      m_copying(new QLabel(this)) {
    setAccessibleName(tr("Session Terminal"));
    m_view->setAccessibleName(tr("Agent Terminal"));
    // The daemon answers the program's device queries itself, for every client and for none;
    // answering again from here would type a second answer into the program.
    m_view->setAnswersDeviceQueries(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kHorizontalMargin, kVerticalMargin, kHorizontalMargin,
                               kVerticalMargin);
    layout->addWidget(m_view);
    connect(m_attachment, &TerminalAttachment::errorOccurred, this, &TerminalPane::errorOccurred);

    // The paste callback holds a guarded pointer and does nothing once the view has been deleted.
    QPointer<PivraTerminalView> view(m_view);
    m_view->onDrop = [this, view](const PivraTerminalView::Dropped& items) {
        m_drop->insert(
            items,
            [view](const QString& text) {
                if (view)
                    view->insertPasted(text);
            },
            [this](const QString& message) { emit errorOccurred(message); });
    };
    // A copy of a lent drop shows its progress over the terminal's bottom edge until it ends.
    m_copying->setTextFormat(Qt::PlainText);
    m_copying->setAutoFillBackground(true);
    m_copying->setBackgroundRole(QPalette::ToolTipBase);
    m_copying->setForegroundRole(QPalette::ToolTipText);
    m_copying->setContentsMargins(8, 4, 8, 4);
    m_copying->setAccessibleName(tr("Copying"));
    m_copying->hide();
    connect(m_drop, &DropTransfer::copyProgress, this,
            [this](const QString& name, qint64 done, qint64 total) {
                // Whole percent, rounded down: 512 of 2048 gives 25, and a total of 0 shows 100.
                const int percent = total > 0 ? int(done * 100 / total) : 100;
                m_copying->setText(tr("Copying %1… %2 %").arg(name).arg(percent));
                // Resizing to the new text before placing keeps the label anchored at the corner
                // as its width changes.
                m_copying->adjustSize();
                placeCopying();
                m_copying->show();
                m_copying->raise();
            });
    connect(m_drop, &DropTransfer::copyFinished, m_copying, &QWidget::hide);
    // Read from the pane's palette before the first apply, so the first palette matches the
    // window.
    m_config.isDark = Theme::isDark(palette());
    // Applied before attaching, so the view has its font, palette and scrollback when attaching
    // starts.
    apply(m_config);
    m_attachment->attach(focusOnAttach);
}

TerminalPane::~TerminalPane() {
    // The attachment lets go of the session before the view goes.
    delete m_attachment;
    // Cleared so `sessionId` returns an empty string from here on.
    m_attachment = nullptr;
}

QString TerminalPane::sessionId() const {
    return m_attachment ? m_attachment->sessionId() : QString();
}

void TerminalPane::setConfig(const TerminalConfig& config) {
    m_config = config;
    // The caller's `isDark` is overwritten: the pane's palette decides it.
    m_config.isDark = Theme::isDark(palette());
    apply(m_config);
}

void TerminalPane::followSettings(const AppSettings& settings, const Keyboard* keyboard) {
    m_view->setKeyboard(keyboard);
    // The lambda holds `settings` by reference, so the settings must outlive the pane.
    const auto update = [this, &settings] {
        setConfig(TerminalConfig::fromSettings(settings, m_config.isDark));
    };
    for (auto signal :
         {&AppSettings::terminalFontFamilyChanged, &AppSettings::terminalFontSizeChanged,
          &AppSettings::terminalThemeChanged, &AppSettings::terminalCursorStyleChanged,
          &AppSettings::terminalCursorBlinkChanged, &AppSettings::terminalOptionKeyChanged,
          &AppSettings::terminalScrollbackLinesChanged, &AppSettings::shortcutsChanged})
        connect(&settings, signal, this, update);
    // Applies the current settings once, before any change arrives.
    update();
}

void TerminalPane::requestFocus() {
    // With `m_view` as context, the call is dropped if the view is deleted first. The guarded
    // pointer checks again when it runs.
    QTimer::singleShot(0, m_view, [view = QPointer<PivraTerminalView>(m_view)] {
        if (view && view->window())
            view->setFocus(Qt::OtherFocusReason);
    });
}

void TerminalPane::apply(const TerminalConfig& config) {
    // The whole value is compared, so an identical configuration returns before touching the view.
    if (m_applied && *m_applied == config)
        return;
    // A copy of the previous value, since `m_applied` is overwritten next. It is empty on the
    // first call, which sends everything.
    const std::optional<TerminalConfig> previous = m_applied;
    m_applied = config;
    if (!previous || previous->fontFamily != config.fontFamily ||
        previous->fontSize != config.fontSize)
        m_view->setTerminalFont(config.font());
    // The palette is resent when its background colour differs, and the pane repaints its margins
    // in that colour.
    if (!previous || previous->palette().background != config.palette().background) {
        m_view->setTerminalPalette(config.palette());
        update();
    }
    if (!previous || previous->cursorStyle != config.cursorStyle ||
        previous->cursorBlink != config.cursorBlink)
        m_view->setCursorStyle(config.cursorShape(), config.cursorBlink);
    // The option key and key map are sent on every call that gets this far.
    m_view->setOptionKey(config.optionKey);
    m_view->setKeymap(config.keymap);
    if (!previous || previous->scrollback != config.scrollback)
        m_view->setScrollbackLines(config.scrollback);
    m_view->update();
}

QSize TerminalPane::sizeHint() const {
    // Margins on both sides make the pane 32 pixels wider and 24 taller than the view.
    return m_view->sizeHint() + QSize(2 * kHorizontalMargin, 2 * kVerticalMargin);
}

QSize TerminalPane::minimumSizeHint() const {
    return m_view->minimumSizeHint() + QSize(2 * kHorizontalMargin, 2 * kVerticalMargin);
}

void TerminalPane::placeCopying() {
    // Bounded to the pane, so long text cannot make the label larger than the pane.
    const QSize size = m_copying->sizeHint().boundedTo(this->size());
    // A pane of 800 x 600 with a label of 200 x 24 puts the label at (584, 564), inside the
    // margins' bottom-right corner.
    m_copying->setGeometry(width() - kHorizontalMargin - size.width(),
                           height() - kVerticalMargin - size.height(), size.width(), size.height());
}

void TerminalPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCopying();
}

void TerminalPane::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Fills the margins with the terminal's background so they read as part of the terminal.
    painter.fillRect(rect(), m_config.palette().background);
}

void TerminalPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Following the appearance: a switch of the window's palette switches the terminal's.
        m_config.isDark = Theme::isDark(palette());
        apply(m_config);
    }
}
