/*
 * Keeps the user defaults as a QVariantMap in memory and mirrors it to one JSON file. The
 * constructor loads the file once, and every setter or remove that really changes a value writes
 * the whole map back through DefaultsFile and then emits valueChanged. Reads and writes both rely
 * on kindOfVariant, which decides a value's kind from its QVariant type and refuses anything
 * outside the seven kinds. How loading went decides what later saves may do: a file that could not
 * be opened blocks every save for the store's life, while an undecodable one is renamed aside so
 * the next save starts a fresh file.
 */
#include "Platform/DefaultsStore.hpp"

#include "Platform/DefaultsFile.hpp"
#include "Platform/LogCategories.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

#include <unistd.h>

// load runs here, before any caller can read or set a value, so the first setter already compares
// against the file's contents.
DefaultsStore::DefaultsStore(QString filePath, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)) {
    load();
}

DefaultsStore::OpenFailure DefaultsStore::openFailure(const QFileInfo& info,
                                                      const QString& systemText) {
    using Why = OpenFailure::Why;
    // The checks run from most to least specific: a folder at the path is reported before its
    // owner, and a foreign owner before unreadable permission bits, even when both hold.
    if (info.isDir())
        return {Why::Folder, QString()};
    // The owner is compared with the effective user id; when no user name resolves for it, the
    // numeric id is the detail, e.g. "1001".
    if (info.ownerId() != ::geteuid())
        return {Why::OtherOwner,
                info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner()};
    if (!info.isReadable())
        return {Why::NotReadable, QString()};
    return {Why::Other, systemText};
}

QString DefaultsStore::standardFilePath(const QString& identifier) {
    // For identifier "app" and a configuration folder ~/.config this gives
    // ~/.config/app/defaults.json; the folder itself is created only by save.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + u'/' + identifier + QStringLiteral("/defaults.json");
}

std::optional<DefaultsStore::Kind> DefaultsStore::kindOfVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return Kind::Bool;
        // Int, UInt and LongLong all count as Integer, so a value set from any of them reads back
        // through integerValue; other integer types such as ULongLong have no kind and are
        // refused.
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return Kind::Integer;
        case QMetaType::Double:
            // NaN and the infinities have no kind, so setReal with them is refused, and so is a
            // list or map holding one.
            return std::isfinite(value.toDouble()) ? std::optional(Kind::Real) : std::nullopt;
        case QMetaType::QString:
            return Kind::String;
        case QMetaType::QByteArray:
            return Kind::Data;
        case QMetaType::QVariantList:
        // A QStringList counts as an array because each of its elements becomes a QString element
        // through toList.
        case QMetaType::QStringList: {
            // Through the recursion, one element without a kind at any depth leaves the whole
            // value without one.
            for (const QVariant& element : value.toList()) {
                if (!kindOfVariant(element)) {
                    return std::nullopt;
                }
            }
            return Kind::Array;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!kindOfVariant(it.value())) {
                    return std::nullopt;
                }
            }
            return Kind::Dictionary;
        }
        default:
            return std::nullopt;
    }
}

std::optional<DefaultsStore::Kind> DefaultsStore::kindOf(const QString& key) const {
    const auto it = m_values.constFind(key);
    // The kind is worked out again from the stored QVariant on each call, nested values included.
    return it == m_values.cend() ? std::nullopt : kindOfVariant(*it);
}

std::optional<QVariant> DefaultsStore::typed(const QString& key, Kind kind) const {
    const auto it = m_values.constFind(key);
    // A stored value of another kind reads as absent: with 3 stored as an integer, realValue
    // returns none rather than 3.0.
    if (it == m_values.cend() || kindOfVariant(*it) != kind) {
        return std::nullopt;
    }
    return *it;
}

std::optional<bool> DefaultsStore::boolValue(const QString& key) const {
    const auto value = typed(key, Kind::Bool);
    return value ? std::optional(value->toBool()) : std::nullopt;
}

std::optional<qint64> DefaultsStore::integerValue(const QString& key) const {
    const auto value = typed(key, Kind::Integer);
    return value ? std::optional(value->toLongLong()) : std::nullopt;
}

std::optional<double> DefaultsStore::realValue(const QString& key) const {
    const auto value = typed(key, Kind::Real);
    return value ? std::optional(value->toDouble()) : std::nullopt;
}

std::optional<QString> DefaultsStore::stringValue(const QString& key) const {
    const auto value = typed(key, Kind::String);
    return value ? std::optional(value->toString()) : std::nullopt;
}

std::optional<QByteArray> DefaultsStore::dataValue(const QString& key) const {
    const auto value = typed(key, Kind::Data);
    return value ? std::optional(value->toByteArray()) : std::nullopt;
}

std::optional<QVariantList> DefaultsStore::arrayValue(const QString& key) const {
    const auto value = typed(key, Kind::Array);
    return value ? std::optional(value->toList()) : std::nullopt;
}

std::optional<QVariantMap> DefaultsStore::dictionaryValue(const QString& key) const {
    const auto value = typed(key, Kind::Dictionary);
    return value ? std::optional(value->toMap()) : std::nullopt;
}

void DefaultsStore::setBool(const QString& key, bool value) {
    store(key, QVariant(value));
}
void DefaultsStore::setInteger(const QString& key, qint64 value) {
    store(key, QVariant(qlonglong(value)));
}
void DefaultsStore::setReal(const QString& key, double value) {
    store(key, QVariant(value));
}
void DefaultsStore::setString(const QString& key, const QString& value) {
    store(key, QVariant(value));
}
void DefaultsStore::setData(const QString& key, const QByteArray& value) {
    store(key, QVariant(value));
}
void DefaultsStore::setArray(const QString& key, const QVariantList& value) {
    store(key, QVariant(value));
}
void DefaultsStore::setDictionary(const QString& key, const QVariantMap& value) {
    store(key, QVariant(value));
}

void DefaultsStore::remove(const QString& key) {
    // Removing an absent key neither writes the file nor signals.
    if (m_values.remove(key) == 0) {
        return;
    }
    save();
    Q_EMIT valueChanged(key);
}

void DefaultsStore::store(const QString& key, QVariant value) {
    // Checking before normalizing keeps refused values out of both the map and the file; nothing
    // is emitted for them.
    if (!kindOfVariant(value)) {
        qCWarning(lcSettings) << "refusing a value without a stored kind for" << key << value;
        return;
    }
    // Normalizing first puts the value in the store's own representation, so an int 3 is compared
    // and kept as qlonglong 3.
    value = DefaultsFile::normalized(value);
    const auto it = m_values.constFind(key);
    // An equal value of the same kind is a no-op: setting 3 over a stored 3 writes and emits
    // nothing.
    if (it != m_values.cend() && DefaultsFile::sameValue(*it, value)) {
        return;
    }
    m_values.insert(key, value);
    // The file is written before the signal, so a listener that reads the file sees the new value
    // unless the save was skipped or failed.
    save();
    Q_EMIT valueChanged(key);
}

void DefaultsStore::load() {
    QFile file(m_filePath);
    // A missing file is an empty store and leaves both setAsidePath and unopenable empty, so the
    // first change creates the file.
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // Saving would replace a file that may well hold every setting: it waits until the file
        // can be opened again.
        m_unopenable = openFailure(QFileInfo(m_filePath), file.errorString());
        qCWarning(lcSettings) << "cannot read" << m_filePath << file.errorString()
                              << "; changes are not saved";
        return;
    }
    auto values = DefaultsFile::decode(file.readAll());
    file.close();
    if (!values) {
        // Each unreadable file is kept: a second one must not replace the first.
        QString aside = m_filePath + QStringLiteral(".corrupt");
        // The loop tries .corrupt, then .corrupt.1, .corrupt.2 and so on; it moves on only while
        // the failed target exists, so a rename failing for another reason ends at once, and it
        // gives up after .corrupt.1000.
        for (int n = 1; !QFile::rename(m_filePath, aside); ++n) {
            if (!QFile::exists(aside) || n > 1000) {
                qCWarning(lcSettings) << "cannot set aside unreadable" << m_filePath;
                return;
            }
            aside = m_filePath + QStringLiteral(".corrupt.%1").arg(n);
        }
        // The store then starts empty; the renamed file is left alone for the user to look at.
        m_setAsidePath = aside;
        qCWarning(lcSettings) << "set aside unreadable" << m_filePath << "as" << aside << ":"
                              << values.error().fullText();
        return;
    }
    m_values = std::move(values).value();
}

void DefaultsStore::save() const {
    // After an open failure every change stays in memory alone; the file on disk is not touched in
    // this run.
    if (m_unopenable)
        return;
    const QFileInfo info(m_filePath);
    // mkpath also succeeds when the folder already exists, so only the first save creates it.
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcSettings) << "cannot create the folder of" << m_filePath;
        return;
    }
    // QSaveFile writes to a temporary file and renames it over the path only at commit, so a
    // failed write leaves the old file whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings) << "cannot write" << m_filePath << file.errorString();
        return;
    }
    // Asks for read and write by the owner alone on the new file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(DefaultsFile::encode(m_values));
    // A failed commit keeps the in-memory value for this run; nothing retries the write until the
    // next change.
    if (!file.commit()) {
        qCWarning(lcSettings) << "cannot write" << m_filePath << file.errorString();
    }
}
