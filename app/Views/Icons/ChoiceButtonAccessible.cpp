/*
 * Gives assistive tools a radio-button reading of three picker tile classes. The factory returns
 * an interface only for those classes and only when the object is a `QAbstractButton`; otherwise
 * it returns null. The interface reports the button's check mark, and it turns press and toggle
 * into a real click.
 */
#include "Views/Icons/ChoiceButtonAccessible.hpp"

#include <QAbstractButton>

QAccessibleInterface* ChoiceButtonAccessible::create(const QString& className, QObject* object) {
    // Returning null for any other class leaves that object to whatever other accessibility
    // handling Qt has.
    if (className != QLatin1String("SymbolButton") && className != QLatin1String("TintSwatch") &&
        className != QLatin1String("LogoButton"))
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(object);
    return button ? new ChoiceButtonAccessible(button) : nullptr;
}

ChoiceButtonAccessible::ChoiceButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::RadioButton) {}

QAbstractButton* ChoiceButtonAccessible::button() const {
    // `widget()` is the button given to the constructor, so the cast back to `QAbstractButton`
    // matches what was stored.
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::State ChoiceButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    return state;
}

QStringList ChoiceButtonAccessible::actionNames() const {
    // Lists press and toggle first, followed by the base class's own actions.
    return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
}

void ChoiceButtonAccessible::doAction(const QString& actionName) {
    // Any other action name is handled by `QAccessibleWidget` unchanged.
    if (actionName != pressAction() && actionName != toggleAction())
        return QAccessibleWidget::doAction(actionName);
    // The picker chooses on the click; a disabled tile chooses nothing.
    if (button()->isEnabled())
        button()->click();
}
