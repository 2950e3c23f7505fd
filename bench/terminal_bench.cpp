#include "terminal_bench.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <random>

namespace terminalbench {
namespace {

QString cell(const std::optional<double>& value) {
    if (!value)
        return QStringLiteral("n/a");
    return QString::number(*value, 'f', *value >= 100 ? 0 : *value >= 10 ? 1 : 2);
}

}  // namespace

QString Results::markdown(const QString& peerA, const QString& peerB) const {
    QString out =
        QStringLiteral("| Measure | Unit | Pivra | %1 | %2 | Goal | Met |\n").arg(peerA, peerB);
    out += QStringLiteral("|---|---|--:|--:|--:|---|---|\n");
    for (const Figure& f : figures) {
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                   .arg(f.measure, f.unit, cell(f.pivra), cell(f.peerA), cell(f.peerB), f.goal,
                        f.met ? (*f.met ? QStringLiteral("yes") : QStringLiteral("**no**"))
                              : QString());
    }
    for (const QString& note : notes)
        out += QStringLiteral("\n- ") + note;
    return out + QLatin1Char('\n');
}

QString mixedOutputFile(const QString& dataDir, int megabytes) {
    const QString path =
        QDir(dataDir).filePath(QStringLiteral("terminal-mix-%1mb.txt").arg(megabytes));
    const qint64 size = static_cast<qint64>(megabytes) * 1'000'000;
    if (QFileInfo(path).size() >= size)
        return path;
    QDir().mkpath(dataDir);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    std::mt19937 random(13);
    QByteArray chunk;
    qint64 written = 0;
    for (int line = 0; written < size; ++line) {
        QByteArray text;
        const int length = 20 + static_cast<int>(random() % 57);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + random() % 26);
        if (line % 5 == 0)
            text = "\x1b[3" + QByteArray::number(1 + line % 6) + "m" + text.left(10) + "\x1b[0m" +
                   text.mid(10);
        chunk += text + '\n';
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

}  // namespace terminalbench
