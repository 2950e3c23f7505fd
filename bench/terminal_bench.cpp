/*
 * Builds the benches' Markdown table and writes the render bench's input floods, plus two helpers:
 * a nearest-rank percentile and this process's resident memory from /proc. Each flood file is made
 * once per size from a fixed seed. It is reused while the file on disk is at least as large as
 * asked.
 */
#include "terminal_bench.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "terminal_payload.hpp"

namespace terminalbench {
namespace {

// Fewer decimals as the value grows: 123.456 gives "123", 12.345 gives "12.3" and 1.234 gives
// "1.23". A missing value prints "n/a".
QString cell(const std::optional<double>& value) {
    if (!value)
        return QStringLiteral("n/a");
    return QString::number(*value, 'f', *value >= 100 ? 0 : *value >= 10 ? 1 : 2);
}

}  // namespace

QString Results::markdown(const QString& peerA, const QString& peerB) const {
    QString out =
        QStringLiteral("| Measure | Unit | Pivra | %1 | %2 | Goal | Met |\n").arg(peerA, peerB);
    // The three figure columns are right-aligned.
    out += QStringLiteral("|---|---|--:|--:|--:|---|---|\n");
    for (const Figure& f : figures) {
        // A goal that was not judged leaves Met empty, and a missed goal is shown in bold.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                   .arg(f.measure, f.unit, cell(f.pivra), cell(f.peerA), cell(f.peerB), f.goal,
                        f.met ? (*f.met ? QStringLiteral("yes") : QStringLiteral("**no**"))
                              : QString());
    }
    for (const QString& note : notes)
        out += QStringLiteral("\n- ") + note;
    return out + QLatin1Char('\n');
}

namespace {

QString floodFile(const QString& path, qint64 size, const std::function<std::string(int)>& line) {
    // An existing file at least `size` bytes long is returned untouched, while a shorter one is
    // rewritten from its start.
    if (QFileInfo(path).size() >= size)
        return path;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    std::string chunk;
    qint64 written = 0;
    // Lines gather in a buffer that is written out once it passes 1 MiB. The loop stops when the
    // total reaches `size`, so the file ends on a whole line and may pass `size` by less than one
    // line.
    for (int n = 0; written + static_cast<qint64>(chunk.size()) < size; ++n) {
        chunk += line(n) + '\n';
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk.data(), static_cast<qint64>(chunk.size()));
            chunk.clear();
        }
    }
    file.write(chunk.data(), static_cast<qint64>(chunk.size()));
    return path;
}

}  // namespace

QString mixedOutputFile(const QString& dataDir, int megabytes) {
    // The fixed seed makes every run produce the same bytes.
    std::mt19937 random(13);
    return floodFile(QDir(dataDir).filePath(QStringLiteral("terminal-mix-%1mb.txt").arg(megabytes)),
                     static_cast<qint64>(megabytes) * 1'000'000,
                     [&](int n) { return benchpayload::ascii_line(random, n); });
}

QString nonLatinOutputFile(const QString& dataDir, int megabytes) {
    std::mt19937 random(13);
    return floodFile(
        QDir(dataDir).filePath(QStringLiteral("terminal-non-latin-%1mb.txt").arg(megabytes)),
        static_cast<qint64>(megabytes) * 1'000'000,
        [&](int) { return benchpayload::non_latin_line(random); });
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 200 values and 0.99, ceil(198) - 1 gives index 197, the 198th smallest;
    // with 5 values and 0.5 it gives index 2, the median.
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
