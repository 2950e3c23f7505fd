/*
 * Keeps the per-folder choices in memory, read from and written back to one defaults key as a
 * single JSON object, and manages the logo files those choices name. `load` splits the stored
 * entries into readable symbols and raw unreadable values, and `save` merges them again, so an
 * entry this build cannot read survives every write. `set` is the one path that changes a choice:
 * it writes first, then deletes the old logo file once no entry, readable or not, still names it.
 * Decoded logos are cached by file name, and an entry leaves the cache only when `set` deletes its
 * file.
 */
#include "Model/Icons/ProjectSymbolStore.hpp"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUuid>

#include "Model/Icons/BoundedPicture.hpp"
#include "Model/Icons/IconNormalizer.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Platform/RegularFile.hpp"

namespace {

// For example, host "a" and folder "/src" give the key "a|/src".
QString keyOf(const QString& hostID, const QString& directory) {
    return hostID + QLatin1Char('|') + directory;
}

// Returns any string, whatever its form; callers check it with `isLogoFileName` before acting on
// it.
std::optional<QString> rawImage(const QJsonValue& entry) {
    const QJsonValue image = entry.toObject().value(QStringLiteral("image"));
    if (!image.isString())
        return std::nullopt;
    return image.toString();
}

}  // namespace

ProjectSymbolStore::ProjectSymbolStore(DefaultsStore& defaults, QString logoFolder, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_logoFolder(std::move(logoFolder)) {
    load();
    // `m_saving` is set only around this store's own `setData`, so a change signalled during that
    // call is not reloaded or signalled twice.
    connect(&m_defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(kKey) && !m_saving) {
            load();
            emit symbolsChanged();
        }
    });
}

void ProjectSymbolStore::load() {
    // Both maps are cleared first, so a missing key leaves an empty store rather than stale
    // entries.
    m_symbols.clear();
    m_unreadable = QJsonObject();
    const std::optional<QByteArray> data = m_defaults.dataValue(QString::fromLatin1(kKey));
    if (!data)
        return;
    // Bytes that are not a JSON object give an empty object here, so nothing loads and the next
    // save replaces them.
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    const QJsonObject entries = document.object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const std::optional<ProjectSymbol> symbol =
            entry.value().isObject() ? ProjectSymbol::fromJson(entry.value().toObject())
                                     : std::nullopt;
        // A value that is not an object, or that `fromJson` refuses, is kept raw under its key.
        if (symbol)
            m_symbols.insert(entry.key(), *symbol);
        else
            m_unreadable.insert(entry.key(), entry.value());
    }
}

void ProjectSymbolStore::save() {
    // A key is never in both maps, because `set` removes it from `m_unreadable` before inserting
    // the symbol.
    QJsonObject entries = m_unreadable;
    for (auto symbol = m_symbols.cbegin(); symbol != m_symbols.cend(); ++symbol)
        entries.insert(symbol.key(), symbol.value().toJson());
    m_saving = true;
    m_defaults.setData(QString::fromLatin1(kKey),
                       QJsonDocument(entries).toJson(QJsonDocument::Compact));
    m_saving = false;
}

std::optional<ProjectSymbol> ProjectSymbolStore::symbol(const QString& hostID,
                                                        const QString& directory) const {
    const auto found = m_symbols.constFind(keyOf(hostID, directory));
    if (found == m_symbols.constEnd())
        return std::nullopt;
    return *found;
}

// Unreadable entries count too, so a logo file that such an entry names is never deleted.
bool ProjectSymbolStore::isNamed(const QString& fileName) const {
    for (const ProjectSymbol& symbol : m_symbols)
        if (symbol.image == fileName)
            return true;
    for (const QJsonValue& entry : m_unreadable)
        if (rawImage(entry) == fileName)
            return true;
    return false;
}

void ProjectSymbolStore::set(const std::optional<ProjectSymbol>& choice, const QString& hostID,
                             const QString& directory) {
    const QString key = keyOf(hostID, directory);
    // The old file name comes from whichever map held the key.
    std::optional<QString> previous;
    if (const auto found = m_symbols.constFind(key); found != m_symbols.constEnd())
        previous = found->image;
    else if (m_unreadable.contains(key))
        previous = rawImage(m_unreadable.value(key));
    m_unreadable.remove(key);
    if (choice)
        m_symbols.insert(key, *choice);
    else
        m_symbols.remove(key);
    // The new value is stored before the old file goes.
    save();
    // If two folders share one logo, clearing one keeps the file. Choosing the same logo again
    // also keeps it, since the new entry names it.
    if (previous && ProjectSymbol::isLogoFileName(*previous) && !isNamed(*previous)) {
        QFile::remove(QDir(m_logoFolder).filePath(*previous));
        m_images.remove(*previous);
    }
    emit symbolsChanged();
}

Status ProjectSymbolStore::setLogo(const QByteArray& png, const QString& name,
                                   const QString& hostID, const QString& directory) {
    if (!QDir().mkpath(m_logoFolder))
        return Error(tr("The folder “%1” could not be created.").arg(m_logoFolder));
    // The fresh name has exactly the form `isLogoFileName` accepts, so `set` can later delete
    // every file written here.
    const QString fileName =
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
    QSaveFile file(QDir(m_logoFolder).filePath(fileName));
    // `QSaveFile` writes to a temporary file and renames it on commit. A short write or a failed
    // commit leaves no logo under the new name, and nothing is stored.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return Error(file.errorString())
            .context(tr("The logo could not be written to “%1”.").arg(file.fileName()));
    set(ProjectSymbol{name, ProjectSymbol::Tint::Blue, fileName}, hostID, directory);
    return {};
}

std::optional<QImage> ProjectSymbolStore::image(const QString& fileName) {
    const auto cached = m_images.constFind(fileName);
    // Only names that passed the form check are ever cached, so a hit may skip that check.
    if (cached != m_images.constEnd())
        return *cached;
    if (!ProjectSymbol::isLogoFileName(fileName))
        return std::nullopt;
    // Read as outside input, since the setting that names the file can be edited by hand: a FIFO
    // or a huge picture under a logo's name must not hang or swell the app.
    std::optional<QByteArray> bytes =
        RegularFile::read(QDir(m_logoFolder).filePath(fileName), IconNormalizer::kMostBytes,
                          RegularFile::Overlong::Refuse);
    if (!bytes)
        return std::nullopt;
    const QImage picture = BoundedPicture::read(*bytes, IconNormalizer::kSide, "png");
    // A failed read or decode is not cached, so the next call tries the file again.
    if (picture.isNull())
        return std::nullopt;
    m_images.insert(fileName, picture);
    return picture;
}
