#include "App/AppDelegate.hpp"

#include <QFileInfo>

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
    // An installed copy registers its login service at its first launch. The desktop announces no
    // new background item by itself, so the app says once that it made one (the launch-time check
    // writes a unit only where none was, and leaves none behind when it fails).
    const QString unit = m_model->backgroundDaemon().unitPath();
    const bool hadUnit = QFileInfo::exists(unit);
    // The login service starts the daemon under the user manager; connecting first would let the
    // bridge start one of its own.
    m_model->backgroundDaemon().registerIfNeeded([self, done, unit, hadUnit] {
        if (self && self->m_model) {
            AppModel* model = self->m_model;
            if (!hadUnit && QFileInfo::exists(unit)) {
                DesktopNotifications::Content notice;
                notice.title = tr("Pivra runs in the background");
                notice.body =
                    tr("Your sessions keep running after you quit Pivra, and its daemon "
                       "starts when you log in. To turn this off, open Settings → "
                       "Background.");
                model->notifications().post(QStringLiteral("background-service"), notice);
            }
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
    // A notification of no session (the background service's) only brings the app forward.
    if (m_model && !hostID.isEmpty())
        m_model->setSelection(SessionSelection{hostID, sessionID});
    if (m_activate)
        m_activate();
}
