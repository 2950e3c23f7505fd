/*
 * Mirrors the controller's state on every companionChanged. It drops a terminal whose session is
 * no longer the companion, creates one when the panel should show and has none, and sets its own
 * visibility to match. A hidden panel keeps its terminal, so showing it again only gives back the
 * focus.
 */
#include "Views/Companion/CompanionPanel.hpp"

#include <QVBoxLayout>

#include "Model/Hosts/HostConnection.hpp"
#include "Views/Companion/CompanionController.hpp"
#include "Views/Companion/CompanionTerminal.hpp"
#include "Views/Terminal/TerminalPane.hpp"

CompanionPanel::CompanionPanel(AppModel& model, HostConnection& host,
                               CompanionController& controller, QWidget* parent)
    : QWidget(parent), m_model(model), m_host(&host), m_controller(controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setMinimumHeight(kMinimumHeight);
    connect(&controller, &CompanionController::companionChanged, this, &CompanionPanel::sync);
    sync();
}

void CompanionPanel::sync() {
    const std::optional<SessionInfo> companion = m_controller.companion();
    // A panel whose host is gone never shows, even if the model still wants it.
    const bool shows = m_controller.showsCompanion() && m_host;
    if (m_terminal && (!companion || m_terminal->session().id != companion->id)) {
        // Gone or replaced. Later, not now: this may run inside the panel's own signals.
        m_terminal->hide();
        m_terminal->deleteLater();
        m_terminal = nullptr;
    }
    // Read before setVisible below, so it tells whether this call is the one making the panel
    // visible again.
    const bool wasVisible = !isHidden();
    // A new terminal gets the controller's focus flag at creation, so it needs no separate focus
    // request.
    if (shows && !m_terminal) {
        m_terminal = new CompanionTerminal(m_model, *m_host, *companion,
                                           m_controller.focusCompanion(), this);
        connect(m_terminal, &CompanionTerminal::hideRequested, &m_controller,
                &CompanionController::toggle);
        connect(m_terminal, &CompanionTerminal::closed, &m_controller,
                &CompanionController::requestAgentFocus);
        connect(m_terminal, &CompanionTerminal::errorOccurred, this,
                &CompanionPanel::errorOccurred);
        layout()->addWidget(m_terminal);
    } else if (shows && !wasVisible && m_controller.focusCompanion()) {
        // A hidden panel keeps its terminal attached; shown again, it takes the focus back.
        m_terminal->pane()->requestFocus();
    }
    // Runs on every sync, including the first one from the constructor.
    setVisible(shows);
}
