#include "Views/Components/Announcement.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* kObjectName = "announcement";

// The window's notification: no room, no painting, no focus; read as a notification named by the
// text last said.
class AnnouncementView : public QWidget {
  public:
    explicit AnnouncementView(QWidget* window) : QWidget(window) {
        setObjectName(QLatin1String(kObjectName));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
    }
};

class AnnouncementAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncementAccessible(QWidget* view)
        : QAccessibleWidget(view, QAccessible::Notification) {}
};

QAccessibleInterface* announcementFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object &&
        object->objectName() == QLatin1String(kObjectName) && object->isWidgetType())
        return new AnnouncementAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

QWidget* viewOf(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    return window
               ? window->findChild<QWidget*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)
               : nullptr;
}

}  // namespace

namespace Announcement {

void say(QWidget* widget, const QString& text) {
    if (!widget || text.isEmpty())
        return;
    static const bool installed = [] {
        QAccessible::installFactory(&announcementFactory);
        return true;
    }();
    (void)installed;
    QWidget* view = viewOf(widget);
    if (!view)
        view = new AnnouncementView(widget->window());
    // Shown anew with its new name, it is a new notification, also when the text is the same.
    view->hide();
    view->setAccessibleName(text);
    view->show();
    QAccessibleEvent alert(view, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QString last(const QWidget* widget) {
    const QWidget* view = viewOf(widget);
    return view ? view->accessibleName() : QString();
}

}  // namespace Announcement
