/*
 * Parses daemon version texts into numeric components and an optional build, orders them, and
 * classifies a running daemon against the app's bundled version. `parse` trims the text, splits
 * off the build with `splitBuild`, splits the rest at dots and checks each number with
 * `parseInteger`. `operator<` compares component by component, counting missing ones as zero, and
 * then compares builds. `relation` combines these to pick Same, Older, Newer or Unknown.
 */
#include "Model/Hosts/DaemonVersion.hpp"

namespace {

// A decimal integer with at most one leading sign that fits 64 signed bits.
std::optional<qint64> parseInteger(QStringView text) {
    // E.g. "-3" checks "3"; "+" alone leaves nothing and fails; "1e3" fails on a non-digit.
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        digits = digits.mid(1);
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    // QString's conversion takes the sign and checks the range; it would also take white space,
    // which the loop above has ruled out.
    bool ok = false;
    // The whole text, sign included, is converted; "99999999999999999999" passes the digit loop
    // but fails here on overflow.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

// Splits at the first "+" that ends a non-empty piece, dropping empty pieces: "+14" is one piece
// "14", "1.4.1++" is "1.4.1" and "+".
QList<QStringView> splitBuild(QStringView text) {
    QList<QStringView> pieces;
    qsizetype start = 0;
    // Leading "+" signs only move the start. The first "+" after some text ends the first piece
    // and stops the scan, so "1.4.1+14+2" gives "1.4.1" and "14+2".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'+') {
            continue;
        }
        if (i > start) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
            break;
        }
        start = i + 1;
    }
    // The rest is one piece; "1.4.1+" yields only "1.4.1", so a trailing "+" means no build.
    if (start < text.size()) {
        pieces.append(text.mid(start));
    }
    return pieces;
}

qint64 componentAt(const QList<qint64>& components, qsizetype index) {
    return index < components.size() ? components[index] : 0;
}

}  // namespace

std::optional<DaemonVersion> DaemonVersion::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    const QList<QStringView> pieces = splitBuild(trimmed);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    QList<qint64> components;
    // "." alone gives no parts, which is rejected below.
    for (QStringView part : pieces.front().split(u'.', Qt::SkipEmptyParts)) {
        const auto number = parseInteger(part);
        if (!number) {
            return std::nullopt;
        }
        components.append(*number);
    }
    if (components.isEmpty()) {
        return std::nullopt;
    }
    std::optional<qint64> build;
    // The second piece must be one whole integer: "1.4+beta" is no version, while "+14" is version
    // 14 without a build.
    if (pieces.size() > 1) {
        build = parseInteger(pieces[1]);
        if (!build) {
            return std::nullopt;
        }
    }
    return DaemonVersion(std::move(components), build);
}

bool operator<(const DaemonVersion& a, const DaemonVersion& b) {
    // E.g. 1.4 against 1.4.0: padded to three, all equal, so the builds decide.
    const qsizetype length = std::max(a.m_components.size(), b.m_components.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 left = componentAt(a.m_components, i);
        const qint64 right = componentAt(b.m_components, i);
        if (left != right) {
            return left < right;
        }
    }
    // Two absent builds compare equal, and "1.4.1" is below "1.4.1+0".
    return a.m_build.value_or(-1) < b.m_build.value_or(-1);
}

DaemonVersion::Relation DaemonVersion::relation(const QString& running, const QString& bundled) {
    const QString runningText = running.trimmed();
    const QString bundledText = bundled.trimmed();
    // Text equality comes first, so two identical texts that cannot be parsed are Same rather than
    // Unknown.
    if (runningText == bundledText) {
        return Relation::Same;
    }
    const auto runningVersion = parse(runningText);
    const auto bundledVersion = parse(bundledText);
    if (!runningVersion || !bundledVersion) {
        return Relation::Unknown;
    }
    if (*runningVersion < *bundledVersion) {
        return Relation::Older;
    }
    if (*bundledVersion < *runningVersion) {
        return Relation::Newer;
    }
    // Neither is below the other, e.g. "1.4" and "1.4.0".
    return Relation::Same;
}
