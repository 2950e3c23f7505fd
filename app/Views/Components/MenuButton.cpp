/*
 * Makes MenuButton an instant-popup tool button with an accessible interface of its own. The first
 * MenuButton built installs, once per process, a factory that gives each MenuButton a
 * QAccessibleWidget subclass reporting a popup whose expanded state follows the menu's visibility,
 * and whose ShowMenu and Press actions queue showMenu instead of running it within the call.
 */
#include "Views/Components/MenuButton.hpp"

#include <QAccessibleWidget>
#include <QMenu>

namespace {

class MenuButtonAccessible : public QAccessibleWidget {
  public:
    explicit MenuButtonAccessible(MenuButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Expanded while the menu is on screen, collapsed otherwise, and always marked as having a
        // popup and being expandable, even before a menu is set.
        state.hasPopup = true;
        const QMenu* menu = button()->menu();
        state.expanded = menu && menu->isVisible();
        state.collapsed = !state.expanded;
        state.expandable = true;
        return state;
    }

    QStringList actionNames() const override {
        // ShowMenu and Press come first, then the base's own actions without duplicates.
        QStringList names{showMenuAction(), pressAction()};
        for (const QString& name : QAccessibleWidget::actionNames())
            if (!names.contains(name))
                names << name;
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName != showMenuAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // A disabled button, or one without a menu, ignores the action.
        if (!button()->isEnabled() || !button()->menu())
            return;
        // The menu runs a loop of its own until it closes: the caller gets its answer first.
        QMetaObject::invokeMethod(button(), &QToolButton::showMenu, Qt::QueuedConnection);
    }

  private:
    MenuButton* button() const { return static_cast<MenuButton*>(widget()); }
};

QAccessibleInterface* menuButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MenuButton") && object && object->isWidgetType())
        return new MenuButtonAccessible(static_cast<MenuButton*>(object));
    // Any other object gets nullptr, leaving it to Qt's other factories.
    return nullptr;
}

}  // namespace

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent) {
    // A function-local static, so the factory is installed on the first construction only.
    static const bool installed = [] {
        QAccessible::installFactory(&menuButtonFactory);
        return true;
    }();
    (void)installed;
    setPopupMode(QToolButton::InstantPopup);
}
