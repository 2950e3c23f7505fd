// The monospaced font families installed on this computer, for the terminal font choice. The
// list begins with "SF Mono", the name under which the terminal uses the system's monospaced
// font, followed by the installed families in the file manager's name order.
//
// The fonts are scanned off the GUI thread (fontconfig is asked afresh, so fonts installed while
// the app runs appear): at creation, when the application's font set changes and whenever the
// app becomes active. A newer scan replaces an older one still running, and `families` changes
// (with `familiesChanged`) only when the list does. A family that the app's font database did not
// know yet is registered with it, so the terminal can use it at once.
//
// Owned by the root model; GUI thread, the scans on the thread pool.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class FontCatalog : public QObject {
    Q_OBJECT

  public:
    // What a scan learns of one installed family.
    struct Probe {
        QString family;
        bool monospaceTrait = false;  // fontconfig's spacing says mono or char cell
        // The advances of "i", "M", "W", "0" and "." at 13 points; none when the font lacks one.
        std::optional<std::vector<double>> advances;
        QString file;  // a file of the family, to register it with the app's font database
    };
    using Scanner = std::function<std::vector<Probe>()>;

    explicit FontCatalog(QObject* parent = nullptr);
    // With another scanner (tests).
    FontCatalog(Scanner scanner, QObject* parent = nullptr);

    const QStringList& families() const { return m_families; }
    // Starts a new scan and returns at once.
    void reload();

    // The probes' monospaced families, in order: names beginning with "." left out, a family
    // kept when it has the trait or all five advances are equal (to 1/100) and not zero.
    static QStringList monospacedFamilies(const std::vector<Probe>& probes);
    // fontconfig's families with their measurements.
    static std::vector<Probe> probeInstalledFamilies();

  signals:
    void familiesChanged();
    // A scan ended and its result was taken (changed or not).
    void scanned();

  private:
    void apply(const std::vector<Probe>& probes);

    Scanner m_scanner;
    QStringList m_families;
    quint64 m_generation = 0;
};
