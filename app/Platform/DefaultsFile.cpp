/*
 * Converts a settings map to and from a versioned JSON text in which each value is a one-key
 * object naming its kind around its content. `encode` and `decode` handle the whole file.
 * `normalized` rewrites a value into the shape `decode` returns, and `sameValue` compares two
 * values through their tagged form.
 */
#include "Platform/DefaultsFile.hpp"

#include "Platform/LogCategories.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace DefaultsFile {

namespace {

using nlohmann::json;

json toJson(const QVariant& value);

json tagged(const char* kind, json value) {
    json object = json::object();
    object[kind] = std::move(value);
    return object;
}

json toJson(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return tagged("bool", value.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // All three integer types share one tag, so each comes back as a qlonglong.
            return tagged("integer", value.toLongLong());
        case QMetaType::Double:
            return tagged("real", value.toDouble());
        case QMetaType::QString:
            return tagged("string", value.toString().toStdString());
        case QMetaType::QByteArray:
            return tagged("data", value.toByteArray().toBase64().toStdString());
        case QMetaType::QVariantList:
        // A QStringList is written as an array of string-tagged items, so it reads back as a
        // QVariantList of QString.
        case QMetaType::QStringList: {
            json array = json::array();
            for (const QVariant& element : value.toList()) {
                array.push_back(toJson(element));
            }
            return tagged("array", std::move(array));
        }
        case QMetaType::QVariantMap: {
            json object = json::object();
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                object[it.key().toStdString()] = toJson(it.value());
            }
            return tagged("dictionary", std::move(object));
        }
        default:
            // A null result is not an object, so fromJson refuses it on reading.
            return json();  // the store refuses such values before they get here
    }
}

std::optional<QVariant> fromJson(const json& value) {
    // A tagged value has exactly one key; an empty object or one with two keys is refused.
    if (!value.is_object() || value.size() != 1) {
        return std::nullopt;
    }
    const std::string& kind = value.begin().key();
    const json& inner = value.begin().value();
    if (kind == "bool" && inner.is_boolean()) {
        return QVariant(inner.get<bool>());
    }
    if (kind == "integer" && inner.is_number_integer() &&
        !(inner.is_number_unsigned() && inner.get<quint64>() > quint64(INT64_MAX))) {
        return QVariant(qlonglong(inner.get<qint64>()));
    }
    // Any number is accepted as a real, so an integer stored under this tag still reads.
    if (kind == "real" && inner.is_number()) {
        return QVariant(inner.get<double>());
    }
    if (kind == "string" && inner.is_string()) {
        return QVariant(QString::fromStdString(inner.get<std::string>()));
    }
    if (kind == "data" && inner.is_string()) {
        auto bytes =
            QByteArray::fromBase64Encoding(QByteArray::fromStdString(inner.get<std::string>()),
                                           QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? std::optional(QVariant(*bytes)) : std::nullopt;
    }
    if (kind == "array" && inner.is_array()) {
        QVariantList list;
        for (const json& element : inner) {
            auto item = fromJson(element);
            if (!item) {
                // One unreadable element rejects the whole array, not only that element.
                return std::nullopt;
            }
            list.append(*item);
        }
        return QVariant(list);
    }
    if (kind == "dictionary" && inner.is_object()) {
        QVariantMap map;
        for (auto it = inner.begin(); it != inner.end(); ++it) {
            auto item = fromJson(it.value());
            if (!item) {
                return std::nullopt;
            }
            map.insert(QString::fromStdString(it.key()), *item);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

}  // namespace

QByteArray encode(const QVariantMap& values) {
    json entries = json::object();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        entries[it.key().toStdString()] = toJson(it.value());
    }
    const json file = {{"version", 1}, {"values", std::move(entries)}};
    // Invalid UTF-8 in a string is replaced instead of making dump throw; the text ends with a
    // newline.
    const std::string text = file.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    return QByteArray::fromStdString(text);
}

Result<QVariantMap> decode(const QByteArray& bytes) {
    const json file = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (file.is_discarded()) {
        return Error(QStringLiteral("not JSON"));
    }
    if (!file.is_object() || !file.contains("values") || !file["values"].is_object()) {
        return Error(QStringLiteral("no \"values\" object"));
    }
    if (!file.contains("version") || file["version"] != 1) {
        return Error(QStringLiteral("unknown version"));
    }
    QVariantMap values;
    const json& entries = file["values"];
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (auto value = fromJson(it.value())) {
            values.insert(key, *value);
        } else {
            // A bad entry costs only its own key; the rest of the file is still used.
            qCWarning(lcSettings) << "skipping the unreadable stored value of" << key;
        }
    }
    return values;
}

// Int and UInt become qlonglong, and string lists become variant lists, at every depth, so a value
// about to be stored looks like the one `decode` would give back.
QVariant normalized(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
            return QVariant(value.toLongLong());
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            QVariantList list;
            for (const QVariant& element : value.toList()) {
                list.append(normalized(element));
            }
            return QVariant(list);
        }
        case QMetaType::QVariantMap: {
            QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                it.value() = normalized(it.value());
            }
            return QVariant(map);
        }
        default:
            return value;
    }
}

bool sameValue(const QVariant& a, const QVariant& b) {
    // Values are compared by their tagged form: Int 3 and LongLong 3 are the same, but Int 3 and
    // Double 3.0 differ because their tags differ.
    return toJson(a) == toJson(b);
}

}  // namespace DefaultsFile
