/*
 * Turns one key press into a KeyPress and looks up the bytes the terminal sends for a combination.
 * keyPress first decides from the user's TerminalOptionKey whether the held Alt acts as Meta.
 * Then, unless an input method is composing, it builds the combination from the event and looks it
 * up in m_bytes; a combination not in the keymap leaves bytes empty.
 */
#include "Model/Shortcuts/TerminalKeymap.hpp"

#include <QKeyEvent>

#include "Platform/Keyboard.hpp"

namespace {

bool altActsAsMeta(const QKeyEvent& event, const Keyboard* keyboard, TerminalOptionKey metaAlt) {
    // Without a Keyboard, only Qt's single Alt modifier is known, so it counts as the left Alt and
    // the right is never held. Left and Both then make any Alt press act as Meta, and Right never
    // does.
    const Keyboard::AltKeys held =
        keyboard ? keyboard->altKeys(event)
                 : Keyboard::AltKeys{event.modifiers().testFlag(Qt::AltModifier), false};
    switch (metaAlt) {
        case TerminalOptionKey::MenuLetters:
            return false;
        case TerminalOptionKey::Left:
            return held.left;
        case TerminalOptionKey::Right:
            return held.right;
        case TerminalOptionKey::Both:
            return held.left || held.right;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

}  // namespace

std::optional<QByteArray> TerminalKeymap::bytes(const KeyCombo& combo) const {
    const auto it = m_bytes.constFind(combo);
    return it == m_bytes.cend() ? std::nullopt : std::optional(*it);
}

TerminalKeymap::KeyPress TerminalKeymap::keyPress(const QKeyEvent& event, const Keyboard* keyboard,
                                                  TerminalOptionKey metaAlt, bool composing) const {
    KeyPress press;
    press.altIsMeta = altActsAsMeta(event, keyboard, metaAlt);
    if (!composing) {
        press.combo = KeyCombo::fromEvent(event, keyboard);
        if (press.combo) {
            press.bytes = bytes(*press.combo);
        }
    }
    return press;
}
