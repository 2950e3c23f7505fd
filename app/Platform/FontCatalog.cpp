/*
 * Finds the installed monospaced font families on a worker thread and keeps a sorted list of them
 * for the GUI. A scan asks fontconfig for every installed face, merges them by family into Probes
 * and, for families without a monospace spacing, measures a few test glyphs, reusing measurements
 * from a cache shared across threads. reload starts a scan and bumps a generation so only the
 * newest result reaches apply, which registers families Qt does not list yet and publishes the
 * list headed by kSystemMono. A font database change or the app becoming active starts a new scan.
 */
#include "Platform/FontCatalog.hpp"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>
#include <QtConcurrent>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QString kSystemMono = QStringLiteral("SF Mono");

// The advances of the test characters in the font of `file`, or none when one is missing.
std::optional<std::vector<double>> measure(const QString& file, int index) {
    QRawFont font;
    // 13 points at 96 dots per inch is about 17.3 pixels.
    font.loadFromFile(file, 13.0 * 96.0 / 72.0, QFont::PreferDefaultHinting);
    (void)index;  // QRawFont reads the first face of a collection
    if (!font.isValid())
        return std::nullopt;
    // The test string mixes narrow and wide glyphs, so a proportional font gives differing
    // advances.
    const QString test = QStringLiteral("iMW0.");
    const QList<quint32> glyphs = font.glyphIndexesForString(test);
    // Glyph index 0 is the missing glyph: a font lacking any test character gives no measurement.
    if (glyphs.size() != test.size() || std::count(glyphs.begin(), glyphs.end(), 0u) > 0)
        return std::nullopt;
    std::vector<double> advances;
    for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs))
        advances.push_back(advance.x());
    return advances;
}

// The file manager's name order: letter case ignored, runs of digits compared by their value.
int naturalCompare(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Leading zeros are dropped but a lone 0 stays, so "007" compares as "7"; the shorter
            // number is then the smaller: "Font 9" comes before "Font 10".
            const QString numberA = a.mid(i, endA - i).remove(QRegularExpression("^0+(?=.)"));
            const QString numberB = b.mid(j, endB - j).remove(QRegularExpression("^0+(?=.)"));
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size() ? -1 : 1;
            if (const int order = numberA.compare(numberB); order != 0)
                return order;
            i = endA;
            j = endB;
            continue;
        }
        // Other characters compare one at a time with letter case ignored.
        const int order = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other the longer sorts after, "Mono" before "Mono Bold";
    // equal names give 0.
    return (a.size() - i > 0 ? 1 : 0) - (b.size() - j > 0 ? 1 : 0);
}

}  // namespace

// The measurements by file and face, each with the file's time and size when it was measured.
class FontCatalog::MeasureCache {
  public:
    struct Entry {
        qint64 modified = 0;
        qint64 size = 0;
        std::optional<std::vector<double>> advances;
    };

    // Returns a copy under the lock, as several scans, each on its own thread, may use the cache
    // at once.
    std::optional<Entry> find(const QString& key) const {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(key);
        return found == m_entries.cend() ? std::nullopt : std::optional<Entry>(*found);
    }
    void insert(const QString& key, Entry entry) {
        const QMutexLocker lock(&m_mutex);
        m_entries.insert(key, std::move(entry));
    }

  private:
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

namespace {

// The advances of `file`, measured once for as long as the file stays as it is.
std::optional<std::vector<double>> measured(const QString& file, int index,
                                            FontCatalog::MeasureCache* cache) {
    if (!cache)
        return measure(file, index);
    const QFileInfo info(file);
    const QString key = file + QLatin1Char('#') + QString::number(index);
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    // A change of the file's time or size measures it again; a failed measurement is cached too,
    // so a font lacking the test glyphs is not opened on every scan.
    if (const auto known = cache->find(key);
        known && known->modified == modified && known->size == info.size())
        return known->advances;
    auto advances = measure(file, index);
    cache->insert(key, {modified, info.size(), advances});
    return advances;
}

}  // namespace

FontCatalog::FontCatalog(QObject* parent) : FontCatalog(Scanner(), parent) {}

FontCatalog::FontCatalog(Scanner scanner, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner)), m_cache(std::make_shared<MeasureCache>()) {
    // The default scanner holds its own share of the cache, so a scan still running keeps it
    // alive.
    if (!m_scanner)
        m_scanner = [cache = m_cache](std::stop_token stop) {
            return probeInstalledFamilies(stop, cache.get());
        };
    reload();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::fontDatabaseChanged, this, [this] {
            // Our own registration changes the database too; that is no news of the desktop's.
            if (!m_registering)
                reload();
        });
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // Coming back to the app also rescans, catching fonts installed meanwhile.
                    if (state == Qt::ApplicationActive)
                        reload();
                });
    }
}

FontCatalog::~FontCatalog() {
    stopScans();
}

void FontCatalog::stopScans() {
    // Each scan checks the token between fonts, so stopping shortens the wait below.
    m_stop.request_stop();
    // A scan reads fonts through Qt and fontconfig: every one ends before the app can go.
    for (QFuture<std::vector<Probe>>& scan : m_scans)
        scan.waitForFinished();
}

void FontCatalog::reload() {
    // The old scan is told to stop and a fresh source serves the new one; the old one's partial
    // result is then dropped by the generation check.
    m_stop.request_stop();
    m_stop = std::stop_source();
    const quint64 generation = ++m_generation;
    m_scanning = true;
    // Finished futures are pruned so the list holds only scans stopScans may still have to wait
    // for.
    m_scans.removeIf([](const QFuture<std::vector<Probe>>& scan) { return scan.isFinished(); });
    m_scans << QtConcurrent::run(
        [scanner = m_scanner, stop = m_stop.get_token()] { return scanner(stop); });
    auto* watcher = new QFutureWatcher<std::vector<Probe>>(this);
    connect(watcher, &QFutureWatcher<std::vector<Probe>>::finished, this,
            [this, watcher, generation] {
                watcher->deleteLater();
                // Only the newest scan counts.
                if (generation != m_generation)
                    return;
                // m_scanning stays true until the newest scan ends, however many older ones finish
                // first.
                m_scanning = false;
                ++m_scanCount;
                apply(watcher->result());
            });
    watcher->setFuture(m_scans.last());
}

void FontCatalog::apply(const std::vector<Probe>& probes) {
    // The same fonts as last time: nothing to register, nothing changes.
    if (m_lastProbes && *m_lastProbes == probes) {
        emit scanned();
        return;
    }
    m_lastProbes = probes;
    const QStringList monospaced = monospacedFamilies(probes);
    registerMissing(probes, monospaced);
    // kSystemMono always heads the list, even when no installed family has that name, and is not
    // repeated after it.
    QStringList families{kSystemMono};
    for (const QString& family : monospaced) {
        if (family != kSystemMono && !m_unusable.contains(family))
            families << family;
    }
    // familiesChanged fires only when the list differs, while scanned fires after every newest
    // scan.
    if (families != m_families) {
        m_families = families;
        emit familiesChanged();
    }
    emit scanned();
}

void FontCatalog::registerMissing(const std::vector<Probe>& probes, const QStringList& families) {
    std::vector<const Probe*> missing;
    const QStringList known = QFontDatabase::families();
    for (const Probe& probe : probes) {
        // A family is tried once: Qt already listing it, an earlier success or an earlier failure
        // all skip it, and a probe without a file cannot be added.
        if (!probe.file.isEmpty() && families.contains(probe.family) &&
            !known.contains(probe.family) && !m_registered.contains(probe.family) &&
            !m_unusable.contains(probe.family))
            missing.push_back(&probe);
    }
    if (missing.empty())
        return;
    // While the flag is set, a fontDatabaseChanged that arrives starts no scan.
    m_registering = true;
    for (const Probe* probe : missing)
        QFontDatabase::addApplicationFont(probe->file);
    // Success is judged by Qt listing the family afterwards; one still not listed is marked
    // unusable and left out of the list from then on.
    const QStringList listed = QFontDatabase::families();
    m_registering = false;
    for (const Probe* probe : missing) {
        if (listed.contains(probe->family))
            m_registered.insert(probe->family);
        else
            m_unusable.insert(probe->family);
    }
}

QStringList FontCatalog::monospacedFamilies(const std::vector<Probe>& probes) {
    QStringList kept;
    for (const Probe& probe : probes) {
        // Families with empty names or names starting with a dot are skipped, as are repeats.
        if (probe.family.isEmpty() || probe.family.startsWith(QLatin1Char('.')) ||
            kept.contains(probe.family))
            continue;
        bool monospaced = probe.monospaceTrait;
        if (!monospaced && probe.advances && !probe.advances->empty()) {
            // Advances compare in hundredths of a pixel: 7.804 and 7.801 both round to 780 and
            // count as equal. A first advance rounding to 0 never counts as monospaced.
            const auto rounded = [](double advance) { return std::lround(advance * 100.0); };
            const long first = rounded(probe.advances->front());
            monospaced = first != 0 &&
                         std::all_of(probe.advances->begin(), probe.advances->end(),
                                     [&](double advance) { return rounded(advance) == first; });
        }
        if (monospaced)
            kept << probe.family;
    }
    // The probes arrive in name order from the map, and the stable sort keeps that order for names
    // the natural order finds equal.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    return kept;
}

std::vector<FontCatalog::Probe> FontCatalog::probeInstalledFamilies(std::stop_token stop,
                                                                    MeasureCache* cache) {
    // Fonts installed since the last look are read now.
    FcInitBringUptoDate();
    // An empty pattern lists every installed face, each with only the four properties asked for.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // A map keyed by family merges all faces of a family into one Probe and yields the families in
    // name order.
    std::map<QString, Probe> byFamily;
    // Checking the stop token between fonts lets a stopped scan end early with a partial list,
    // which reload's generation check keeps from being applied.
    for (int i = 0; set && i < set->nfont && !stop.stop_requested(); ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* family = nullptr;
        // Only the first family name of a face is used.
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        Probe& probe = byFamily[QString::fromUtf8(reinterpret_cast<const char*>(family))];
        probe.family = QString::fromUtf8(reinterpret_cast<const char*>(family));
        int spacing = FC_PROPORTIONAL;
        // Spacing at or above FC_MONO (mono and charcell, not dual) on any one face marks the
        // whole family monospaced.
        if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
            spacing >= FC_MONO)
            probe.monospaceTrait = true;
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // Only the first face with a file is kept, and measured unless the family already counts
        // as monospaced; later faces of the family are not measured.
        if (probe.file.isEmpty() && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
            probe.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
            if (!probe.monospaceTrait)
                probe.advances = measured(probe.file, index, cache);
        }
    }
    if (set)
        FcFontSetDestroy(set);
    std::vector<Probe> probes;
    for (auto& [name, probe] : byFamily)
        probes.push_back(std::move(probe));
    return probes;
}
