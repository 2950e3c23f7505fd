// The app's keyboard, as the shortcut model reads key events: the character a key stands for
// without its modifiers (from the keyboard layout, through libxkbcommon), and which Alt keys are
// held. The model asks this class, never Qt's modifiers or texts directly, so that a platform
// without xkbcommon swaps only this file pair.
//
// On X11 the layout is the X server's, fetched again when the server announces a new one
// (setxkbmap, a layout change in the desktop's settings); the layout group a key press was made
// in comes with the event. Elsewhere (Wayland, where the compositor shares its keymap with the
// toolkit only) the layout is the one the XKB_DEFAULT_* environment names. Without any layout,
// or for an event without a native key code (synthesised events), the character comes from
// Qt's key code.
//
// The root model owns the application's keyboard and hands it to the views that read keys.
// GUI thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/XkbKeymap.hpp"

class QKeyEvent;

class Keyboard : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    struct AltKeys {
        bool left = false;
        bool right = false;
    };

    // A keyboard read with a fixed layout (none: characters from Qt's key codes). It learns of
    // Alt keys only through `noteKeyEvent`.
    explicit Keyboard(std::optional<XkbKeymap> layout, QObject* parent = nullptr);
    // The application's keyboard (see above). It watches every key event of the application
    // for the Alt keys (when there is an application object).
    static std::unique_ptr<Keyboard> forApplication(QObject* parent = nullptr);
    ~Keyboard() override;

    // The character of the event's key without modifiers (XkbKeymap::baseText), in the layout
    // group of the event; empty when the key has none. Not lower-cased.
    QString unmodifiedText(const QKeyEvent& event) const;

    // Which Alt keys are held for `event`: none when the event has no Alt modifier. When Alt is
    // down but its press was not seen (pressed before the app had the focus), the left one: the
    // ordinary Alt key (on most layouts the right one is AltGr).
    AltKeys altKeys(const QKeyEvent& event) const;
    // Follows the Alt keys through a key press or release.
    void noteKeyEvent(const QKeyEvent& event);

    // Whether the layout is the X server's (for the log and the tests).
    bool readsX11() const { return m_x11 != nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  Q_SIGNALS:
    // The X server announced a new keyboard layout; it is read at the next key.
    void layoutChanged();

  private:
    const XkbKeymap* layout() const;

    mutable std::optional<XkbKeymap> m_layout;
    // X11 only: the connection whose layout is read, and the XKB event code that announces a
    // change. A stale layout is fetched again at the next key.
    xcb_connection_t* m_x11 = nullptr;
    std::optional<std::uint8_t> m_xkbEventBase;
    mutable bool m_stale = false;
    bool m_leftAlt = false;
    bool m_rightAlt = false;
};
