// The check that an SSH alias is safe to hand to ssh, ssh-keyscan and ssh-keygen as an argument:
// one that begins with "-" would be read as an option, and whitespace or control characters
// have no place in a host name. Run again before every command that takes an alias, whatever
// checked it where it was entered. Pure; any thread.
#pragma once

#include <QString>

bool isSafeSshAlias(const QString& alias);
