// Version texts of daemons ("1.4.1+14": dotted numbers, then an optional build after "+"), their
// ordering, and how a running daemon's version relates to the build the app carries. Pure values;
// any thread.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class DaemonVersion {
  public:
    enum class Relation { Same, Older, Newer, Unknown };

    // None when `text` is not a version. White space around it is ignored; each number may carry
    // one sign and must fit a signed 64-bit integer; empty dotted parts are dropped ("1..4" is
    // 1.4); only the first "+" splits ("1.4.1++14" has the build 14, "1.4.1+14+2" is none).
    static std::optional<DaemonVersion> parse(const QString& text);

    // The running daemon against the app's own build: identical texts (after trimming) are the
    // same without being parsed; a text that is not a version on either side is unknown.
    static Relation relation(const QString& running, const QString& bundled);

    const QList<qint64>& components() const { return m_components; }
    std::optional<qint64> build() const { return m_build; }

    // Components compared after padding the shorter list with zeros ("1.4" equals "1.4.0"), then
    // builds, an absent build counting as -1.
    friend bool operator<(const DaemonVersion& a, const DaemonVersion& b);

  private:
    DaemonVersion(QList<qint64> components, std::optional<qint64> build)
        : m_components(std::move(components)), m_build(build) {}

    QList<qint64> m_components;
    std::optional<qint64> m_build;
};
