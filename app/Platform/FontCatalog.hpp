// The monospaced font families installed on this computer, for the terminal font choice. The
// list begins with "SF Mono", the name under which the terminal uses the system's monospaced
// font, followed by the installed families in the file manager's name order.
//
// The fonts are scanned off the GUI thread (fontconfig is asked afresh, so fonts installed while
// the app runs appear): at creation, when the application's font set changes and whenever the
// app becomes active. A scan that finds the same fonts as the last one (the same families, files
// and spacing) changes nothing and registers nothing, and fonts measured once are not opened
// again, so a scan on every activation costs a list from fontconfig. A newer scan replaces an
// older one still running, and `families` changes (with `familiesChanged`) only when the list
// does.
//
// A family that the app's font database does not know is registered with it once, so the
// terminal can use it at once. Registering changes the font database, which must not start the
// next scan (Qt never lists some kinds of fonts, Type 1 among them, so each scan would register
// them again, forever); a family that still is not listed after its registration cannot be used
// by the terminal, is remembered as such and left out of `families`.
//
// Owned by the root model; GUI thread, the scans on the thread pool. Destroying the catalog stops
// a scan in flight and waits for it, so no scan outlives the catalog (or the fonts it reads).
#pragma once

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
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

        bool operator==(const Probe&) const = default;
    };
    // Runs on a pool thread; returns early (with anything) once `stop` is requested.
    using Scanner = std::function<std::vector<Probe>(std::stop_token stop)>;
    // Measurements of font files kept between scans (shared with the scans, locked inside).
    class MeasureCache;

    explicit FontCatalog(QObject* parent = nullptr);
    // With another scanner (tests).
    FontCatalog(Scanner scanner, QObject* parent = nullptr);
    ~FontCatalog() override;

    const QStringList& families() const { return m_families; }
    // Starts a new scan and returns at once.
    void reload();
    // A scan was started and its result is not taken yet.
    bool isScanning() const { return m_scanning; }
    // Scans whose result was taken since creation.
    int scanCount() const { return m_scanCount; }
    // Families registered with the app's font database, and those that could not be.
    const QSet<QString>& registeredFamilies() const { return m_registered; }
    const QSet<QString>& unusableFamilies() const { return m_unusable; }

    // The probes' monospaced families, in order: names beginning with "." left out, a family
    // kept when it has the trait or all five advances are equal (to 1/100) and not zero.
    static QStringList monospacedFamilies(const std::vector<Probe>& probes);
    // fontconfig's families with their measurements (files in `cache` are not measured again).
    static std::vector<Probe> probeInstalledFamilies(std::stop_token stop = {},
                                                     MeasureCache* cache = nullptr);

  signals:
    void familiesChanged();
    // A scan ended and its result was taken (changed or not).
    void scanned();

  private:
    void apply(const std::vector<Probe>& probes);
    // Registers the listed families the font database lacks, each once.
    void registerMissing(const std::vector<Probe>& probes, const QStringList& families);
    void stopScans();

    Scanner m_scanner;
    std::shared_ptr<MeasureCache> m_cache;
    QStringList m_families;
    std::optional<std::vector<Probe>> m_lastProbes;
    QSet<QString> m_registered;
    QSet<QString> m_unusable;
    bool m_registering = false;
    bool m_scanning = false;
    int m_scanCount = 0;
    quint64 m_generation = 0;
    QList<QFuture<std::vector<Probe>>> m_scans;  // started and maybe still running
    std::stop_source m_stop;
};
