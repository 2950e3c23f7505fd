// Outcomes told to assistive tools where no focus move tells them: "Sent to alpha" after a send,
// a failed connection check, a download that failed. Each window keeps one hidden-in-plain-sight
// notification in its accessibility tree (it takes no room and draws nothing); saying a text
// names it with the text and shows it anew, which screen readers speak as a notification of the
// app, once, without moving the user's focus.
// GUI thread.
#pragma once

#include <QString>

class QWidget;

namespace Announcement {

// Tells assistive tools `text` in the window of `widget` (nothing for an empty text).
void say(QWidget* widget, const QString& text);

// The text last said in the window of `widget`, or empty (for tests).
QString last(const QWidget* widget);

}  // namespace Announcement
