/*
 * Builds the main window around one ContentView. The focused-actions registry is made first and
 * handed to the content, which becomes the central widget. A fixed toolbar is added whose only
 * item is the content's new-session action, and the window is sized last. The sidebar and sheet
 * accessors forward to the content.
 */
#include "Views/Window/MainWindow.hpp"

#include <QToolBar>

#include "Model/AppModel.hpp"
#include "Views/Components/FirstWindowSize.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Window/ContentView.hpp"

MainWindow::MainWindow(AppModel& model, QWidget* parent)
    : QMainWindow(parent), m_focusedActions(new FocusedSessionActions(this)) {
    setWindowTitle(tr("Pivra"));
    setMinimumSize(kMinimumSize);
    m_content = new ContentView(model, m_focusedActions, this);
    setCentralWidget(m_content);

    auto* toolbar = new QToolBar(tr("Toolbar"), this);
    toolbar->setObjectName(QStringLiteral("mainToolbar"));
    toolbar->setAccessibleName(tr("Toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Hides the toolbar's entry in the window's context menu, so the user cannot hide the only
    // toolbar.
    toolbar->toggleViewAction()->setVisible(false);
    // The one item goes to the trailing end, where the primary action sits.
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    toolbar->addAction(m_content->newSessionAction());
    addToolBar(Qt::TopToolBarArea, toolbar);
    resize(FirstWindowSize::onPrimaryScreen(kDefaultSize, kMinimumSize));
}

MainWindow::~MainWindow() = default;

SidebarView* MainWindow::sidebar() const {
    return m_content->sidebar();
}

NewSessionSheet* MainWindow::newSessionSheet() const {
    return m_content->newSessionSheet();
}
