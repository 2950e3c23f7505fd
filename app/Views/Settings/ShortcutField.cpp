#include "Views/Settings/ShortcutField.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"

namespace {

QToolButton* iconButton(const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

ShortcutField::ShortcutField(const QString& name, const Keyboard* keyboard, QWidget* parent)
    : QWidget(parent), m_keyboard(keyboard), m_name(name) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_button = new QPushButton(this);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    m_button->setFont(mono);
    // Every field is as wide as a combination of all three modifiers and a letter as the language
    // writes it ("Strg+Alt+Umschalt+D"), so the fields line up and such a one fits with room
    // around it; a longer one (a named key) widens only its own field.
    m_button->setText(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_W)
                          .toString(QKeySequence::NativeText));
    m_button->setMinimumWidth(std::max(150, m_button->sizeHint().width()));
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (isRecording())
            stop();
        else
            start();
    });
    m_turnOff = iconButton(tr("Turn this shortcut off"), this);
    connect(m_turnOff, &QToolButton::clicked, this, [this] {
        if (onChange)
            onChange(std::nullopt);
    });
    m_useDefault = iconButton(tr("Use the default keys"), this);
    connect(m_useDefault, &QToolButton::clicked, this, [this] {
        if (onReset)
            onReset();
    });
    layout->addWidget(m_button);
    layout->addWidget(m_turnOff);
    layout->addWidget(m_useDefault);
    layout->addStretch(1);
    refresh();
}

ShortcutField::~ShortcutField() {
    stop();
}

void ShortcutField::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    refresh();
}

void ShortcutField::setCombo(const std::optional<KeyCombo>& combo, bool isDefault) {
    m_combo = combo;
    m_isDefault = isDefault;
    refresh();
}

void ShortcutField::start() {
    m_recorder.start();
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    refresh();
}

void ShortcutField::stop() {
    m_recorder.stop();
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    refresh();
}

QString ShortcutField::label() const {
    if (isRecording())
        return m_recorder.hint().value_or(tr("Press keys…"));
    return m_combo ? m_combo->display() : tr("None");
}

bool ShortcutField::eventFilter(QObject* watched, QEvent* event) {
    // The shortcut check comes first: taking it keeps menu commands from firing on the keys.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto combo = KeyCombo::fromEvent(*static_cast<QKeyEvent*>(event), m_keyboard);
    if (m_recorder.press(combo) == ShortcutRecorder::Outcome::Recorded) {
        // The recorder ended itself; the filter goes before the owner hears of the keys.
        stop();
        if (onChange)
            onChange(combo);
    } else if (!m_recorder.isRecording()) {
        stop();
    } else {
        refresh();
    }
    return true;
}

void ShortcutField::hideEvent(QHideEvent* event) {
    stop();
    QWidget::hideEvent(event);
}

void ShortcutField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_button)
        refresh();
}

void ShortcutField::refresh() {
    const bool recording = isRecording();
    m_button->setText(label());
    m_button->setToolTip(recording ? tr("Press the new keys, or Escape to cancel")
                                   : tr("Click to record other keys"));
    // Only the colour of the label: the button keeps the style's look.
    const QPalette::ColorRole role = recording  ? QPalette::Link
                                     : !m_combo ? QPalette::PlaceholderText
                                                : QPalette::ButtonText;
    Tint::text(m_button, [role](const QPalette& palette) { return palette.color(role); });
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    m_turnOff->setIcon(Symbols::icon(QStringLiteral("xmark.circle.fill"), secondary));
    m_useDefault->setIcon(Symbols::icon(QStringLiteral("arrow.uturn.backward.circle"), secondary));
    // A reader hears which command the keys belong to along with the keys themselves.
    m_button->setAccessibleName(
        tr("%1: %2", "a shortcut field: the command, then its keys").arg(m_name, m_button->text()));
    m_turnOff->setAccessibleName(tr("Turn off the shortcut for %1").arg(m_name));
    m_useDefault->setAccessibleName(tr("Use the default keys for %1").arg(m_name));
    const bool canTurnOff = m_combo.has_value() && !recording;
    const bool canReset = !m_isDefault && !recording;
    // A button that goes away with the keyboard on it (Turn Off, Use Default once pressed) leaves
    // it on this field's keys, not on the next field's, which the next Space would record for.
    const QWidget* focus = window()->focusWidget();
    if ((focus == m_turnOff && !canTurnOff) || (focus == m_useDefault && !canReset))
        m_button->setFocus(Qt::OtherFocusReason);
    m_turnOff->setVisible(canTurnOff);
    m_useDefault->setVisible(canReset);
}
