// The actions a window offers on the session it shows, read by the menu bar's session commands:
// each is set when it is possible now and empty otherwise, which disables its menu item. The main
// window's session detail publishes the actions of its session (never `closeWindow`); the changes
// window publishes only `closeWindow`. Windows publish them through `FocusedSessionActions`.
// A plain value; GUI thread (the actions run there).
#pragma once

#include <functional>

struct SessionActions {
    using Action = std::function<void()>;

    Action toggleChanges;      // "Show Changes" / "Hide Changes"
    Action openChangesWindow;  // "Open Changes in Window"
    Action toggleSummary;      // "Show Summary" / "Hide Summary"
    Action toggleTerminal;     // "Open or Hide Terminal"
    Action restart;            // "Restart Session"
    Action remove;             // "Close Session"
    Action closeWindow;        // "Close Window", shown in place of "Close Session" while set
};
