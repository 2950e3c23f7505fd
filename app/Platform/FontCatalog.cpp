#include "Platform/FontCatalog.hpp"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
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
    font.loadFromFile(file, 13.0 * 96.0 / 72.0, QFont::PreferDefaultHinting);
    (void)index;  // QRawFont reads the first face of a collection
    if (!font.isValid())
        return std::nullopt;
    const QString test = QStringLiteral("iMW0.");
    const QList<quint32> glyphs = font.glyphIndexesForString(test);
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
        const int order = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order;
        ++i;
        ++j;
    }
    return (a.size() - i > 0 ? 1 : 0) - (b.size() - j > 0 ? 1 : 0);
}

}  // namespace

FontCatalog::FontCatalog(QObject* parent) : FontCatalog(&probeInstalledFamilies, parent) {}

FontCatalog::FontCatalog(Scanner scanner, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner)) {
    reload();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::fontDatabaseChanged, this, &FontCatalog::reload);
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        reload();
                });
    }
}

void FontCatalog::reload() {
    const quint64 generation = ++m_generation;
    QPointer<FontCatalog> self(this);
    auto scanned = QtConcurrent::run(m_scanner);
    auto* watcher = new QFutureWatcher<std::vector<Probe>>(this);
    connect(watcher, &QFutureWatcher<std::vector<Probe>>::finished, this,
            [self, watcher, generation] {
                watcher->deleteLater();
                // Only the newest scan counts.
                if (self && generation == self->m_generation)
                    self->apply(watcher->result());
            });
    watcher->setFuture(scanned);
}

void FontCatalog::apply(const std::vector<Probe>& probes) {
    QStringList families{kSystemMono};
    for (const QString& family : monospacedFamilies(probes)) {
        if (family != kSystemMono)
            families << family;
    }
    // Families that came after the app's font database was read are registered with it.
    const QStringList known = QFontDatabase::families();
    for (const Probe& probe : probes) {
        if (!probe.file.isEmpty() && families.contains(probe.family) &&
            !known.contains(probe.family))
            QFontDatabase::addApplicationFont(probe.file);
    }
    if (families != m_families) {
        m_families = families;
        emit familiesChanged();
    }
    emit scanned();
}

QStringList FontCatalog::monospacedFamilies(const std::vector<Probe>& probes) {
    QStringList kept;
    for (const Probe& probe : probes) {
        if (probe.family.isEmpty() || probe.family.startsWith(QLatin1Char('.')) ||
            kept.contains(probe.family))
            continue;
        bool monospaced = probe.monospaceTrait;
        if (!monospaced && probe.advances && !probe.advances->empty()) {
            const auto rounded = [](double advance) { return std::lround(advance * 100.0); };
            const long first = rounded(probe.advances->front());
            monospaced = first != 0 &&
                         std::all_of(probe.advances->begin(), probe.advances->end(),
                                     [&](double advance) { return rounded(advance) == first; });
        }
        if (monospaced)
            kept << probe.family;
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    return kept;
}

std::vector<FontCatalog::Probe> FontCatalog::probeInstalledFamilies() {
    // Fonts installed since the last look are read now.
    FcInitBringUptoDate();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::map<QString, Probe> byFamily;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        Probe& probe = byFamily[QString::fromUtf8(reinterpret_cast<const char*>(family))];
        probe.family = QString::fromUtf8(reinterpret_cast<const char*>(family));
        int spacing = FC_PROPORTIONAL;
        if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
            spacing >= FC_MONO)
            probe.monospaceTrait = true;
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        if (probe.file.isEmpty() && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
            probe.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
            if (!probe.monospaceTrait)
                probe.advances = measure(probe.file, index);
        }
    }
    if (set)
        FcFontSetDestroy(set);
    std::vector<Probe> probes;
    for (auto& [name, probe] : byFamily)
        probes.push_back(std::move(probe));
    return probes;
}
