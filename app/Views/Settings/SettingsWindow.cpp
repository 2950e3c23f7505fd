#include "Views/Settings/SettingsWindow.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionFocusRect>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "Model/AppModel.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/ServerSetup/BackgroundSettingsPane.hpp"
#include "Views/ServerSetup/CommandLineSettingsPane.hpp"
#include "Views/ServerSetup/ServersSettingsPane.hpp"
#include "Views/Settings/AgentsSettingsPane.hpp"
#include "Views/Settings/GeneralSettingsPane.hpp"
#include "Views/Settings/KeyboardSettingsPane.hpp"
#include "Views/Settings/LanguagesSettingsPane.hpp"
#include "Views/Settings/SettingsForm.hpp"
#include "Views/Settings/SettingsTabsAccessible.hpp"
#include "Views/Settings/TerminalSettingsPane.hpp"

namespace {

// The window is read as a frame under its title, as the app's other windows are; a plain widget
// would be read as a filler.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("SettingsWindow") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

struct TabLook {
    const char* title;
    const char* symbol;
};

TabLook lookOf(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::General:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "General"), "gearshape"};
        case SettingsTab::Terminal:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Terminal"), "terminal"};
        case SettingsTab::Keyboard:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Keyboard"), "keyboard"};
        case SettingsTab::Agents:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Agents"), "square.stack.3d.up"};
        case SettingsTab::Languages:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Languages"), "curlybraces"};
        case SettingsTab::Servers:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Servers"), "server.rack"};
        case SettingsTab::Background:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Background"),
                    "arrow.trianglehead.2.clockwise.rotate.90"};
        case SettingsTab::CommandLine:
            return {QT_TRANSLATE_NOOP("SettingsWindow", "Command Line"),
                    "chevron.left.forwardslash.chevron.right"};
    }
    return {"", ""};
}

// Tabs drawn as a settings window's toolbar: the tab's symbol (its data) above its label, the
// selected one in the accent colour on a faint plate. Eight of them fit the window's width in
// every language, where side-by-side symbol and label would not.
class SettingsTabBar : public QTabBar {
  public:
    static constexpr int kSymbol = 20;

    explicit SettingsTabBar(QWidget* parent) : QTabBar(parent) {
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    static constexpr float kPlate = 0.08f;  // the plate's share of the text colour

    static QColor plateOf(QColor text) {
        text.setAlphaF(kPlate);
        return text;
    }
    // The plate as it shows on the window.
    static QColor plateOn(const QColor& window, const QColor& text) {
        return QColor::fromRgbF(window.redF() + (text.redF() - window.redF()) * kPlate,
                                window.greenF() + (text.greenF() - window.greenF()) * kPlate,
                                window.blueF() + (text.blueF() - window.blueF()) * kPlate);
    }

    QSize tabSizeHint(int index) const override {
        const QFontMetrics metrics(font());
        return {std::max(metrics.horizontalAdvance(tabText(index)) + 20, 64),
                kSymbol + metrics.height() + 16};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = Tint::accent(palette());
        const QColor text = palette().color(QPalette::WindowText);
        const QColor window = palette().color(QPalette::Window);
        for (int i = 0; i < count(); ++i) {
            const QRect rect = tabRect(i).adjusted(2, 2, -2, -2);
            const bool selected = i == currentIndex();
            if (selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(plateOf(text));
                painter.drawRoundedRect(rect, 6, 6);
            }
            // The accent as it reads on the plate: the selection colour is too dark for that on
            // a dark window, and only just enough on a light one.
            const QColor tint =
                selected ? Tint::readable(accent, plateOn(window, text), text, 5.0) : text;
            const QPixmap symbol =
                Symbols::pixmap(tabData(i).toString(), tint, kSymbol, devicePixelRatioF());
            painter.drawPixmap(rect.center().x() - kSymbol / 2, rect.top() + 5, symbol);
            painter.setPen(tint);
            const QRect label(rect.left(), rect.top() + kSymbol + 7, rect.width(),
                              fontMetrics().height());
            painter.drawText(label, Qt::AlignCenter, tabText(i));
            if (selected && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = rect;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
            }
        }
    }
};

}  // namespace

SettingsWindow::SettingsWindow(AppModel& model, std::function<void()> relaunch, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_model(model),
      m_bar(new SettingsTabBar(this)),
      m_stack(new QStackedWidget(this)) {
    // Before the window or its tabs are first read.
    static const bool readable = [] {
        QAccessible::installFactory(&SettingsTabsAccessible::create);
        QAccessible::installFactory(&windowAccessible);
        return true;
    }();
    (void)readable;
    setWindowTitle(tr("Settings"));
    setAccessibleName(tr("Settings"));
    setFixedSize(kSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_bar);
    row->addStretch(1);
    layout->addLayout(row);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(m_stack, 1);
    m_bar->setObjectName(QLatin1String(SettingsTabsAccessible::kObjectName));
    m_bar->setAccessibleName(tr("Settings Tabs"));
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        QWidget* pane = makePane(tab, relaunch);
        m_panes[size_t(tab)] = pane;
        m_stack->addWidget(pane);
        const int index = m_bar->addTab(tr(lookOf(tab).title));
        m_bar->setTabData(index, QString::fromLatin1(lookOf(tab).symbol));
    }
    showStoredTab();
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        if (!m_showingStored && index >= 0)
            SettingsTabs::store(m_model.defaults(), SettingsTabs::allCases()[size_t(index)]);
    });
    connect(&m_model.defaults(), &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(SettingsTabs::kKey))
            showStoredTab();
    });
    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs from anywhere in the window.
    const auto step = [this](int by) {
        m_bar->setCurrentIndex((m_bar->currentIndex() + by + m_bar->count()) % m_bar->count());
    };
    connect(new QShortcut(QKeySequence::NextChild, this), &QShortcut::activated, this,
            [step] { step(1); });
    // X reports Shift+Tab as Backtab, which the standard key of the previous child misses.
    auto* previous = new QShortcut(this);
    previous->setKeys(QKeySequence::keyBindings(QKeySequence::PreviousChild) +
                      QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                          QKeySequence(Qt::CTRL | Qt::Key_Backtab)});
    connect(previous, &QShortcut::activated, this, [step] { step(-1); });
    // The window closes with the keys that close the app's other windows.
    connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, &QWidget::close);
}

QWidget* SettingsWindow::makePane(SettingsTab tab, const std::function<void()>& relaunch) {
    switch (tab) {
        case SettingsTab::General:
            return new GeneralSettingsPane(m_model, relaunch, this);
        case SettingsTab::Terminal:
            return new TerminalSettingsPane(m_model.settings(), m_model.fonts(), this);
        case SettingsTab::Keyboard:
            return new KeyboardSettingsPane(m_model.settings(), &m_model.keyboard(), this);
        case SettingsTab::Agents:
            return new AgentsSettingsPane(m_model.settings(), m_model.agentPresets(), this);
        case SettingsTab::Languages:
            return new LanguagesSettingsPane(&m_model.languages(), this);
        case SettingsTab::Servers:
            return named(new ServersSettingsPane(m_model, this), tr("Servers Settings"));
        case SettingsTab::Background:
            return named(new BackgroundSettingsPane(m_model, this), tr("Background Settings"));
        case SettingsTab::CommandLine:
            return named(new CommandLineSettingsPane(this), tr("Command Line Settings"));
    }
    return nullptr;
}

// Each pane is read as its tab's settings, as the window's own panes are named.
QWidget* SettingsWindow::named(QWidget* pane, const QString& name) {
    pane->setAccessibleName(name);
    return pane;
}

void SettingsWindow::present() {
    showStoredTab();
    if (!isVisible() && !m_placed)
        placeOnScreen();
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // From the tabs, the arrow keys switch tabs and Tab walks into the pane.
    m_bar->setFocus(Qt::ActiveWindowFocusReason);
}

void SettingsWindow::placeOnScreen() {
    // Centred on the screen the user works on, within its free area (the panes scroll where a
    // small screen leaves them less room).
    m_placed = true;
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The window manager's frame comes on top of the window's size: the one it gave the window
    // the user works in tells how much (nothing is known of it before this window is shown).
    const QSize frame = active ? active->frameGeometry().size() - active->size() : QSize(0, 0);
    setFixedSize(kSize.boundedTo(free.size() - frame.expandedTo(QSize(0, 0))));
    QRect placed(QPoint(), size() + frame);
    placed.moveCenter(active ? active->frameGeometry().center() : free.center());
    placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
    move(placed.topLeft());
}

SettingsTab SettingsWindow::currentTab() const {
    return SettingsTabs::allCases()[size_t(std::max(0, m_bar->currentIndex()))];
}

QWidget* SettingsWindow::currentPane() const {
    return m_stack->currentWidget();
}

QWidget* SettingsWindow::pane(SettingsTab tab) const {
    return m_panes[size_t(tab)];
}

void SettingsWindow::showStoredTab() {
    // Showing what is stored writes nothing back: an unknown value stays as it is.
    m_showingStored = true;
    m_bar->setCurrentIndex(int(SettingsTabs::stored(m_model.defaults())));
    m_stack->setCurrentIndex(m_bar->currentIndex());
    m_showingStored = false;
}
