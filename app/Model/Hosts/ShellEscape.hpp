// Quoting of paths typed into a shell: each path comes out as one word. Pure function; any
// thread.
#pragma once

#include <QString>

namespace ShellEscape {

// With a control or format character (a tab, a line break, a zero-width space) the path goes in
// single quotes (a quote inside as '\''); otherwise a backslash goes before each of the shell's
// special characters (space ! " # $ & ' ( ) * , ; < = > ? [ \ ] ^ ` { | } ~). Everything else,
// other spaces and letters of every script among it, stays as it is.
QString path(const QString& text);

}  // namespace ShellEscape
