// Where the app's benches put their Markdown table: on standard output, and into the file given
// with --out (which `make bench` gathers into its report).
#pragma once

#include <QFile>
#include <QString>

#include <cstdio>

namespace benchtable {

// False when the --out file could not be written.
inline bool publish(const QString& table, const QString& out) {
    std::fputs(table.toUtf8().constData(), stdout);
    if (out.isEmpty())
        return true;
    QFile file(out);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(table.toUtf8()) == table.toUtf8().size();
}

}  // namespace benchtable
