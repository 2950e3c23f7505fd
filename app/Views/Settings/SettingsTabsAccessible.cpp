/*
 * Builds what assistive tools read of the settings tab bar. The factory answers only for the
 * QTabBar named kObjectName and gives it a list interface. That list makes a small interface for
 * each tab the first time it is asked for, registers it with QAccessible and keeps its id by
 * index. Each tab interface holds only the bar, through a QPointer, and its index, so every answer
 * is read from the bar at the moment it is asked. Once the bar is gone, its tabs report themselves
 * invalid.
 */
#include "Views/Settings/SettingsTabsAccessible.hpp"

#include <QPointer>
#include <QTabBar>

#include <utility>

namespace {

// Removes each '&' that marks a mnemonic. After a removal the loop steps past the character that
// moved into its place, so a doubled '&&' keeps one: "&General" gives "General" and "A&&B" gives
// "A&B".
QString withoutMnemonic(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'&')
            text.remove(i, 1);
    return text;
}

class SettingsTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // The QPointer clears itself when the bar is destroyed, and isValid relies on that.
    SettingsTabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // Only the action interface is offered, so tools can press a tab but find no other optional
    // interfaces.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // A tab has no QObject of its own, so its window is found through the bar's interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
            case QAccessible::Name:
                return withoutMnemonic(m_bar->tabText(m_index));
            case QAccessible::Description:
                return m_bar->tabToolTip(m_index);
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        // An invalid tab reports the invalid flag and no other state.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_index == m_bar->currentIndex();
        // The selected tab counts as focused only while the bar itself holds the keyboard focus.
        state.focused = state.selected && m_bar->hasFocus();
        state.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        state.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& actionName) override {
        // A press on a disabled tab, or on a tab whose bar or index is gone, does nothing.
        if (actionName == pressAction() && isValid() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }

  private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

}  // namespace

const char* const SettingsTabsAccessible::kObjectName = "settingsTabs";

// Both the class name and the object name must match. Returning nullptr for anything else leaves
// other widgets to Qt's other factories and its default interfaces.
QAccessibleInterface* SettingsTabsAccessible::create(const QString& className, QObject* object) {
    auto* bar = qobject_cast<QTabBar*>(object);
    if (className == QLatin1String("QTabBar") && bar &&
        bar->objectName() == QLatin1String(kObjectName))
        return new SettingsTabsAccessible(bar);
    return nullptr;
}

SettingsTabsAccessible::SettingsTabsAccessible(QTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList) {}

// The tab interfaces are registered with QAccessible, so they are freed here through their ids.
SettingsTabsAccessible::~SettingsTabsAccessible() {
    for (const QAccessible::Id id : std::as_const(m_tabs))
        QAccessible::deleteAccessibleInterface(id);
}

QTabBar* SettingsTabsAccessible::bar() const {
    return static_cast<QTabBar*>(widget());
}

int SettingsTabsAccessible::childCount() const {
    return bar()->count();
}

QAccessibleInterface* SettingsTabsAccessible::child(int index) const {
    if (index < 0 || index >= bar()->count())
        return nullptr;
    // Reuses the interface already kept for this index, so each tab keeps one id for as long as
    // this list exists.
    if (const auto found = m_tabs.constFind(index); found != m_tabs.cend())
        return QAccessible::accessibleInterface(*found);
    auto* tab = new SettingsTabAccessible(bar(), index);
    m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int SettingsTabsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    // Looks the child up by its registered id. A tab interface that child() never made gives -1.
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it)
        if (it.value() == id)
            return it.key();
    return -1;
}

QAccessibleInterface* SettingsTabsAccessible::focusChild() const {
    // There is no focused child unless the bar has focus. When there is no current tab, the index
    // is -1 and child() returns nullptr.
    return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
}

QString SettingsTabsAccessible::text(QAccessible::Text t) const {
    // The list's name comes from the bar's accessible name rather than from Qt's default text.
    if (t == QAccessible::Name)
        return widget()->accessibleName();
    return QAccessibleWidget::text(t);
}
