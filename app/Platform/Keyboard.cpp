#include "Platform/Keyboard.hpp"

#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "Platform/KeyComboCharacters.hpp"
#include "Platform/LogCategories.hpp"

namespace {

// Key symbols of the two Alt keys, as X11 and Wayland key events carry them.
constexpr quint32 kAltLeft = 0xffe9;
constexpr quint32 kAltRight = 0xffea;

// The kinds of XKB events that announce a new keymap (xcb/xkb.h has them, but does not compile as
// C++).
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;

// X11 key events carry the XKB layout group in bits 13 and 14 of their state; elsewhere those
// bits are clear.
std::uint32_t layoutGroupOf(const QKeyEvent& event) {
    return (event.nativeModifiers() >> 13) & 3;
}

}  // namespace

Keyboard::Keyboard(std::optional<XkbKeymap> layout, QObject* parent)
    : QObject(parent), m_layout(std::move(layout)) {}

Keyboard::~Keyboard() = default;

std::unique_ptr<Keyboard> Keyboard::forApplication(QObject* parent) {
    auto keyboard = std::make_unique<Keyboard>(std::nullopt, parent);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        keyboard->m_x11 = x11->connection();
        keyboard->m_xkbEventBase = XkbKeymap::x11EventBase(keyboard->m_x11);
        keyboard->m_stale = true;
        keyboard->layout();  // now rather than at the first key press
        QCoreApplication::instance()->installNativeEventFilter(keyboard.get());
    } else if (Result<XkbKeymap> layout = XkbKeymap::fromEnvironment()) {
        keyboard->m_layout = std::move(layout).value();
    } else {
        qCWarning(lcKeys) << "keys are read without a layout:" << layout.error().fullText();
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(keyboard.get());
    }
    return keyboard;
}

const XkbKeymap* Keyboard::layout() const {
    if (m_stale && m_x11) {
        m_stale = false;
        if (Result<XkbKeymap> fetched = XkbKeymap::fromX11(m_x11)) {
            m_layout = std::move(fetched).value();
            qCDebug(lcKeys) << "keyboard layout" << m_layout->layoutName(0) << "and"
                            << m_layout->layoutCount() - 1 << "more";
        } else {
            // The layout read before (if any) stays: better an old layout than none.
            qCWarning(lcKeys) << "keyboard layout:" << fetched.error().fullText();
        }
    }
    return m_layout ? &*m_layout : nullptr;
}

QString Keyboard::unmodifiedText(const QKeyEvent& event) const {
    const XkbKeymap* keymap = layout();
    if (keymap == nullptr || event.nativeScanCode() == 0) {
        return keycharacters::textOfQtKey(event.key());
    }
    return keymap->baseText(event.nativeScanCode(), layoutGroupOf(event));
}

Keyboard::AltKeys Keyboard::altKeys(const QKeyEvent& event) const {
    if (!event.modifiers().testFlag(Qt::AltModifier)) {
        return {};
    }
    if (!m_leftAlt && !m_rightAlt) {
        return {true, false};
    }
    return {m_leftAlt, m_rightAlt};
}

void Keyboard::noteKeyEvent(const QKeyEvent& event) {
    const bool pressed = event.type() == QEvent::KeyPress;
    const quint32 keysym = event.nativeVirtualKey();
    if (keysym == kAltLeft) {
        m_leftAlt = pressed;
    } else if (keysym == kAltRight) {
        m_rightAlt = pressed;
    } else if (!event.modifiers().testFlag(Qt::AltModifier)) {
        // A release the app did not see (the focus had gone elsewhere) heals here.
        m_leftAlt = false;
        m_rightAlt = false;
    }
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            noteKeyEvent(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ApplicationDeactivate:
            m_leftAlt = false;
            m_rightAlt = false;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

bool Keyboard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !m_xkbEventBase) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    bool changed = type == XCB_MAPPING_NOTIFY;
    if (type == *m_xkbEventBase) {
        // Every XKB event carries its kind in the second byte.
        const std::uint8_t kind = event->pad0;
        changed = kind == kXkbNewKeyboardNotify || kind == kXkbMapNotify;
    }
    if (changed && !m_stale) {
        m_stale = true;
        Q_EMIT layoutChanged();
    }
    return false;
}
