#include "App/AppDelegate.hpp"

#include "Model/AppModel.hpp"

void AppDelegate::setModel(AppModel* model) {
    m_model = model;
}

void AppDelegate::applicationDidFinishLaunching(std::function<void()> done) {
    if (!m_model) {
        if (done)
            done();
        return;
    }
    QPointer<AppDelegate> self(this);
    // The login service starts the daemon under the user manager; connecting first would let the
    // bridge start one of its own.
    m_model->backgroundDaemon().registerIfNeeded([self, done] {
        if (self && self->m_model) {
            AppModel* model = self->m_model;
            model->connectAll();
            connect(&model->notifications(), &DesktopNotifications::activated, self,
                    &AppDelegate::notificationActivated, Qt::UniqueConnection);
            model->updateDockBadge();
        }
        if (done)
            done();
    });
}

void AppDelegate::notificationActivated(const QString& hostID, const QString& sessionID) {
    if (m_model)
        m_model->setSelection(SessionSelection{hostID, sessionID});
    if (m_activate)
        m_activate();
}
