// The questions the app core asks the user outside any sheet: whether to add a server that a
// pivra:// link names, and whether to restart now for a new interface language. A seam, so tests
// can answer; the app's own asks with message boxes (`MessageBoxPrompts`). Each answer may come
// later, from the event loop. GUI thread only.
#pragma once

#include <QString>

#include <functional>

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;

    // `answer(true)` adds the server with this SSH alias.
    virtual void confirmAddServer(const QString& alias, std::function<void(bool)> answer) = 0;
    // `answer(true)` restarts the app now.
    virtual void confirmRelaunch(std::function<void(bool)> answer) = 0;
};
