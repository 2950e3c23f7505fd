// One definition (a function, a class, ...) that a grammar's tags query finds in a file version.
// A plain value; any thread.
#pragma once

#include <QString>

struct CodeDefinition {
    QString name;       // the text of the definition's name
    QString kind;       // the capture name after "definition." ("function", "method", "class", ...)
    int firstLine = 0;  // lines counted from 0, closed range
    int lastLine = 0;

    friend bool operator==(const CodeDefinition&, const CodeDefinition&) = default;
};
