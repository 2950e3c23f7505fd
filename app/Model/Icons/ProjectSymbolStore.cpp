#include "Model/Icons/ProjectSymbolStore.hpp"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/DefaultsStore.hpp"

ProjectSymbolStore::ProjectSymbolStore(DefaultsStore& defaults, QString logoFolder, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_logoFolder(std::move(logoFolder)) {
    load();
    connect(&m_defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(kKey)) {
            load();
            emit symbolsChanged();
        }
    });
}

void ProjectSymbolStore::load() {
    m_symbols.clear();
    const std::optional<QByteArray> data = m_defaults.dataValue(QString::fromLatin1(kKey));
    if (!data)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isObject())
        return;
    const QJsonObject entries = document.object();
    QHash<QString, ProjectSymbol> symbols;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const std::optional<ProjectSymbol> symbol =
            entry.value().isObject() ? ProjectSymbol::fromJson(entry.value().toObject())
                                     : std::nullopt;
        if (!symbol)
            return;  // one unreadable entry discards them all
        symbols.insert(entry.key(), *symbol);
    }
    m_symbols = std::move(symbols);
}

std::optional<ProjectSymbol> ProjectSymbolStore::symbol(const QString& hostID,
                                                        const QString& directory) const {
    const auto found = m_symbols.constFind(hostID + QLatin1Char('|') + directory);
    if (found == m_symbols.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QImage> ProjectSymbolStore::image(const QString& fileName) {
    const auto cached = m_images.constFind(fileName);
    if (cached != m_images.constEnd())
        return *cached;
    // A name with a folder in it could read any picture on the disk.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.startsWith('.'))
        return std::nullopt;
    QImage picture(QDir(m_logoFolder).filePath(fileName));
    if (picture.isNull())
        return std::nullopt;
    m_images.insert(fileName, picture);
    return picture;
}
