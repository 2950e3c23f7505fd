#include "App/QuitGuard.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "Model/Review/FeedbackStore.hpp"

QuitGuard::QuitGuard(FeedbackStore& store, std::function<int()> drafts, QObject* parent)
    : QObject(parent), m_store(store), m_drafts(std::move(drafts)) {
    QCoreApplication::instance()->installEventFilter(this);
}

QuitGuard::~QuitGuard() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

int QuitGuard::unsent() const {
    return int(m_store.count()) + (m_drafts ? m_drafts() : 0);
}

QString QuitGuard::question(int unsent) {
    return tr("Quit and discard %n unsent comment(s)?", nullptr, unsent);
}

bool QuitGuard::mayQuit(QWidget* window) {
    if (m_quitting)
        return true;
    const int count = unsent();
    if (count == 0)
        return true;
    bool quit = false;
    if (m_answer) {
        quit = m_answer(count);
    } else {
        QMessageBox box(window);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(tr("Quit Pivra"));
        box.setText(question(count));
        box.setInformativeText(
            tr("Review comments are kept only while Pivra runs. Send or copy them first to keep "
               "them."));
        QPushButton* yes = box.addButton(tr("Quit"), QMessageBox::DestructiveRole);
        QPushButton* no = box.addButton(QMessageBox::Cancel);
        yes->setAccessibleName(yes->text());
        no->setAccessibleName(no->text());
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        quit = box.clickedButton() == yes;
    }
    m_quitting = quit;
    return quit;
}

bool QuitGuard::isLastWindow(const QWidget* window) {
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->testAttribute(Qt::WA_QuitOnClose) ||
            other->parentWidget())
            continue;
        switch (other->windowType()) {
            case Qt::Popup:
            case Qt::ToolTip:
            case Qt::Tool:
            case Qt::SplashScreen:
            case Qt::Desktop:
                continue;
            default:
                return false;
        }
    }
    return true;
}

bool QuitGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // The Quit command: the windows close after this, or none does.
        if (!mayQuit(QApplication::activeWindow()))
            return true;
    } else if (event->type() == QEvent::Close && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isVisible() && !window->parentWidget() &&
            window->testAttribute(Qt::WA_QuitOnClose) && isLastWindow(window) && !mayQuit(window)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
