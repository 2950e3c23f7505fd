/*
 * Filters the whole application so that review comments still unsent are not lost without a
 * question. A Quit event, or closing the last counting window, goes to `mayQuit`, which asks once
 * with the total count. Closing any other such window goes to `mayClose`, which asks only about
 * comments that window alone keeps and discards them on yes. After a yes to quitting, `m_quitting`
 * stays set, so the windows that close next pass without more questions.
 */
#include "App/QuitGuard.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

QuitGuard::QuitGuard(Work work, QObject* parent) : QObject(parent), m_work(std::move(work)) {
    QCoreApplication::instance()->installEventFilter(this);
}

QuitGuard::~QuitGuard() {
    // The application object may already be gone when the guard is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

int QuitGuard::unsent() const {
    return m_work.unsent ? m_work.unsent() : 0;
}

QString QuitGuard::question(Question question, int unsent) {
    return question == Question::Quit
               ? tr("Quit and discard %n unsent comment(s)?", nullptr, unsent)
               : tr("Close and discard %n unsent comment(s)?", nullptr, unsent);
}

bool QuitGuard::ask(QWidget* window, Question question, int count) {
    // When set, `m_answer` decides without showing a dialog.
    if (m_answer)
        return m_answer(question, count);
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(question == Question::Quit ? tr("Quit Pivra") : tr("Close Window"));
    box.setText(QuitGuard::question(question, count));
    box.setInformativeText(
        question == Question::Quit
            ? tr("Review comments are kept only while Pivra runs. Send or copy them first to keep "
                 "them.")
            : tr("Their session no longer exists, so this window is the only place they are "
                 "kept. Copy them first to keep them."));
    QPushButton* yes = box.addButton(question == Question::Quit ? tr("Quit") : tr("Discard"),
                                     QMessageBox::DestructiveRole);
    QPushButton* no = box.addButton(QMessageBox::Cancel);
    yes->setAccessibleName(yes->text());
    no->setAccessibleName(no->text());
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    // `exec` blocks until the user answers. Escape and Cancel leave the destructive button
    // unclicked, so they give false.
    box.exec();
    return box.clickedButton() == yes;
}

bool QuitGuard::mayQuit(QWidget* window) {
    if (m_quitting)
        return true;
    const int count = unsent();
    if (count == 0)
        return true;
    // A no leaves `m_quitting` false, so the next attempt asks again.
    m_quitting = ask(window, Question::Quit, count);
    return m_quitting;
}

bool QuitGuard::mayClose(QWidget* window) {
    // While quitting, or with no way to count per window, every close passes.
    if (m_quitting || !m_work.lostByClosing)
        return true;
    const int count = m_work.lostByClosing(window);
    if (count == 0)
        return true;
    if (!ask(window, Question::Close, count))
        return false;
    // Discards only after a yes, so a cancelled close keeps the comments.
    if (m_work.discard)
        m_work.discard(window);
    return true;
}

bool QuitGuard::isLastWindow(const QWidget* window) {
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        // Skips the closing window itself and any hidden window. It also skips windows that do not
        // quit the app on close, windows with a parent, and popup-like kinds. The main window
        // closing with only Settings open is therefore not last.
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
    // Consuming the Quit event keeps the app running with every window open.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // The Quit command: the windows close after this, or none does.
        if (!mayQuit(QApplication::activeWindow()))
            return true;
    } else if (event->type() == QEvent::Close && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        // The same criteria as `isLastWindow`, so only windows that count as the app's main
        // windows are guarded.
        if (window->isWindow() && window->isVisible() && !window->parentWidget() &&
            window->testAttribute(Qt::WA_QuitOnClose) &&
            !(isLastWindow(window) ? mayQuit(window) : mayClose(window))) {
            // Ignoring keeps the window open, and returning true stops the event going further.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
