// Helpers of the keyboard tests: keyboard layouts compiled once per run, key events as the X11
// platform delivers them, and a private X server (Xvfb) whose layout setxkbmap sets.
//
// Test thread only.
#pragma once

#include <QKeyEvent>
#include <QProcess>
#include <QString>

#include <cstdint>

#include "Platform/Keyboard.hpp"
#include "Platform/XkbKeymap.hpp"

namespace keytest {

// The compiled layout of `names` ("us", "us,de"); fails the test when it does not compile.
const XkbKeymap& layout(const char* names);
// A keyboard that reads keys with that layout (kept for the whole run).
Keyboard& keyboard(const char* names);

// A key press as Qt's X11 platform delivers it: Qt's key and modifiers, the XKB keycode as the
// native scan code, the X11 state (lock modifiers, the layout group in bits 13-14) as the native
// modifiers, and the key symbol as the native virtual key.
QKeyEvent keyPress(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t keycode,
                   std::uint32_t state = 0, std::uint32_t keysym = 0);
QKeyEvent keyRelease(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t keycode,
                     std::uint32_t keysym = 0);

// An Xvfb on a display number it picks itself; stopped when destroyed.
class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits (seconds) until it names its display.
    bool start();
    QString display() const { return m_display; }
    QString failure() const { return m_failure; }
    // Runs setxkbmap with `layouts` on the server and waits for it.
    bool setLayout(const QString& layouts);

  private:
    QProcess m_process;
    QString m_display;
    QString m_failure;
};

}  // namespace keytest
