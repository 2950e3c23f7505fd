/*
 * Decodes the catalog of downloadable languages from JSON and finds the entry for a path or an id.
 * Decoding is all or nothing: the helpers throw BadCatalog at the first missing key or wrong type,
 * and decode turns that, or a JSON error, into none. bundled decodes the shipped languages.json
 * once and falls back to an empty catalog with a warning. Lookups return pointers into
 * m_languages, which stay valid as long as the catalog does.
 */
#include "Model/Syntax/LanguageCatalog.hpp"

#include "Model/Syntax/AppResource.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Model/Syntax/SyntaxLog.hpp"

#include <QFile>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Thrown inside decoding only, for a missing key or a value of the wrong kind.
struct BadCatalog {};

const Json& required(const Json& object, const char* key) {
    const auto it = object.find(key);
    // A null value counts as missing.
    if (it == object.end() || it->is_null()) {
        throw BadCatalog{};
    }
    return *it;
}

QString text(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_string()) {
        throw BadCatalog{};
    }
    return QString::fromStdString(value.get<std::string>());
}

QStringList texts(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_array()) {
        throw BadCatalog{};
    }
    QStringList list;
    for (const Json& item : value) {
        if (!item.is_string()) {
            throw BadCatalog{};
        }
        list.append(QString::fromStdString(item.get<std::string>()));
    }
    return list;
}

QUrl url(const Json& object, const char* key) {
    const QUrl value(text(object, key), QUrl::StrictMode);
    // Relative URLs are rejected, so every url and source in the catalog is absolute.
    if (!value.isValid() || value.isRelative()) {
        throw BadCatalog{};
    }
    return value;
}

LanguageCatalog::File decodeFile(const Json& value) {
    if (!value.is_object()) {
        throw BadCatalog{};
    }
    const Json& size = required(value, "size");
    // Only a JSON integer passes: 12.0 or "12" rejects the file.
    if (!size.is_number_integer()) {
        throw BadCatalog{};
    }
    return {url(value, "url"), text(value, "sha256"), size.get<qint64>()};
}

LanguageCatalog::Entry decodeEntry(const Json& value) {
    if (!value.is_object()) {
        throw BadCatalog{};
    }
    LanguageCatalog::Entry entry;
    entry.id = text(value, "id");
    entry.name = text(value, "name");
    entry.extensions = texts(value, "extensions");
    entry.fileNames = texts(value, "fileNames");
    entry.source = url(value, "source");
    entry.version = text(value, "version");
    entry.grammar = decodeFile(required(value, "grammar"));
    // Queries must be an array, though it may be empty; each element has the same shape as the
    // grammar file.
    const Json& queries = required(value, "queries");
    if (!queries.is_array()) {
        throw BadCatalog{};
    }
    for (const Json& query : queries) {
        entry.queries.push_back(decodeFile(query));
    }
    return entry;
}

}  // namespace

qint64 LanguageCatalog::Entry::downloadSize() const {
    // The grammar's size plus each query's, e.g. 100 with queries of 20 and 5 gives 125.
    qint64 total = grammar.size;
    for (const File& query : queries) {
        total += query.size;
    }
    return total;
}

std::optional<LanguageCatalog> LanguageCatalog::decode(const QByteArray& json) {
    // With exceptions off, invalid JSON is a discarded value, which is not an object and gives
    // none.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (!root.is_object()) {
        return std::nullopt;
    }
    try {
        const Json& languages = required(root, "languages");
        if (!languages.is_array()) {
            return std::nullopt;
        }
        std::vector<Entry> entries;
        for (const Json& value : languages) {
            // One bad entry rejects the whole catalog.
            entries.push_back(decodeEntry(value));
        }
        return LanguageCatalog(std::move(entries));
    } catch (const BadCatalog&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

const LanguageCatalog& LanguageCatalog::bundled() {
    // A function-local static: the file is read and decoded only on the first call, and later
    // changes to it are not seen.
    static const LanguageCatalog catalog = [] {
        const auto path = appResourcePath(QStringLiteral("languages"), QStringLiteral("json"));
        // value_or lets the QFile be built even without a path; the open is then skipped because
        // !path is tested first.
        QFile file(path.value_or(QString()));
        if (!path || !file.open(QIODevice::ReadOnly)) {
            qCWarning(lcSyntax) << "no catalog of downloadable languages";
            return LanguageCatalog();
        }
        auto decoded = decode(file.readAll());
        if (!decoded) {
            qCWarning(lcSyntax) << "the catalog of downloadable languages does not decode";
        }
        return decoded.value_or(LanguageCatalog());
    }();
    return catalog;
}

const LanguageCatalog::Entry* LanguageCatalog::entry(const QString& path) const {
    // File names are tried before extensions, so an exact name in one entry wins over another
    // entry's extension. Among equal matches, the first entry in catalog order wins.
    const QStringView fileName = pathFileName(path);
    for (const Entry& candidate : m_languages) {
        if (candidate.fileNames.contains(fileName)) {
            return &candidate;
        }
    }
    // The extension is lower-cased before the search, so only lower-case extensions in the catalog
    // can match.
    const QString extension = pathExtension(path).toString().toLower();
    if (extension.isEmpty()) {
        return nullptr;
    }
    for (const Entry& candidate : m_languages) {
        if (candidate.extensions.contains(extension)) {
            return &candidate;
        }
    }
    return nullptr;
}

// Returns the first entry with this id, or null when none has it.
const LanguageCatalog::Entry* LanguageCatalog::entryWithId(const QString& id) const {
    for (const Entry& candidate : m_languages) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}
