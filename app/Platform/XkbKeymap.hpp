// One keyboard layout as libxkbcommon compiles it, and the one question the shortcut model asks of
// it: which character a physical key stands for, read without its modifiers.
//
// Owns its xkb context and keymap (move-only). Built from XKB names (rules, model, layout,
// variant, options) out of the system's xkb data, or fetched from an X server's XKB extension,
// which also knows what the user changed there. Keeping a keymap current is `Keyboard`'s job.
// Plain value; use it from one thread at a time.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Result.hpp"

struct xkb_context;
struct xkb_keymap;
struct xcb_connection_t;

class XkbKeymap {
  public:
    struct Names {
        QString rules = {};  // empty: the library's default ("evdev")
        QString model = {};
        QString layout = {};  // one or more, comma-separated ("us,de")
        QString variant = {};
        QString options = {};
    };

    // Compiles the keymap of `names`; empty members take the library's defaults, never the
    // XKB_DEFAULT_* environment.
    static Result<XkbKeymap> fromNames(const Names& names);
    // The keymap the XKB_DEFAULT_* environment names (the library's defaults for the rest).
    static Result<XkbKeymap> fromEnvironment();
    // The current keymap of the core keyboard of an X server connection.
    static Result<XkbKeymap> fromX11(xcb_connection_t* connection);
    // Sets the XKB extension up on `connection` (again) and gives the first event code of its
    // events, through which the server announces a changed keymap; none without XKB.
    static std::optional<std::uint8_t> x11EventBase(xcb_connection_t* connection);

    XkbKeymap(XkbKeymap&&) noexcept;
    XkbKeymap& operator=(XkbKeymap&&) noexcept;
    ~XkbKeymap();

    // The character of `keycode` (an XKB keycode: the evdev code plus 8, what X11 and Wayland key
    // events carry) in layout `layout` (out of range: brought back as the keyboard would), read
    // from the key's first shift level. Two amendments, so the key means what its cap shows:
    // a key whose Shift level types a digit that its first level does not (the number row of
    // AZERTY layouts, the keypad) stands for that digit; a dead key stands for the spacing form
    // of its accent. Empty when the key is unknown or its symbol types no text (F-keys,
    // modifiers). Control characters come back as they are; callers decide what to make of them.
    QString baseText(std::uint32_t keycode, std::uint32_t layout) const;

    int layoutCount() const;
    QString layoutName(int layout) const;

  private:
    struct ContextFree {
        void operator()(xkb_context* context) const;
    };
    struct KeymapFree {
        void operator()(xkb_keymap* keymap) const;
    };

    XkbKeymap(std::unique_ptr<xkb_context, ContextFree> context,
              std::unique_ptr<xkb_keymap, KeymapFree> keymap);

    static Result<XkbKeymap> compile(const Names& names, bool fromEnvironment);
    std::uint32_t levelSymbol(std::uint32_t keycode, std::uint32_t layout, int level) const;

    std::unique_ptr<xkb_context, ContextFree> m_context;
    std::unique_ptr<xkb_keymap, KeymapFree> m_keymap;
};
