// The building blocks of the record coders: reading typed values out of JSON with the strict rules
// of Wire.hpp, and writing them. Only the records' own .cpp files include this header (it pulls in
// the whole of nlohmann/json). Each of those files defines, before using the templates below:
//   static Wire::detail::Check readRecord(const nlohmann::json&, Record&);   for decoded records
//   static nlohmann::json writeRecord(const Record&);                         for encoded records
//   static bool enumFromText(const QString&, Enum&);  static QString enumText(Enum);
// which the templates find by argument-dependent lookup. Pure functions; any thread.
#pragma once

#include "Connection/Wire.hpp"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace Wire::detail {

// Why a value failed to decode and where: `path` grows outward as the failure is passed up
// ("cols", then "session.cols", then "[2].session.cols").
struct Issue {
    QString path;
    QString reason;

    Issue within(const QString& member) &&;
    Issue atIndex(qsizetype index) &&;
    Error toError() const;
};
using Check = std::optional<Issue>;

Check readText(const nlohmann::json& value, QString& out);
Check readBool(const nlohmann::json& value, bool& out);
Check readSigned(const nlohmann::json& value, qint64 min, qint64 max, qint64& out);
Check readUnsigned(const nlohmann::json& value, quint64 max, quint64& out);
Issue unknownValue(const QString& text);
Issue expected(const char* what);

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {};

template <class T>
Check readValue(const nlohmann::json& value, T& out);

template <class T>
Check readList(const nlohmann::json& value, QList<T>& out) {
    if (!value.is_array()) {
        return expected("an array");
    }
    QList<T> items;
    items.reserve(qsizetype(value.size()));
    for (const auto& element : value) {
        T item{};
        if (Check issue = readValue(element, item)) {
            return std::move(*issue).atIndex(items.size());
        }
        items.append(std::move(item));
    }
    out = std::move(items);
    return std::nullopt;
}

template <class T>
Check readValue(const nlohmann::json& value, T& out) {
    if constexpr (std::is_same_v<T, QString>) {
        return readText(value, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        return readBool(value, out);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        qint64 wide = 0;
        Check issue =
            readSigned(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide);
        out = T(wide);
        return issue;
    } else if constexpr (std::is_integral_v<T>) {
        quint64 wide = 0;
        Check issue = readUnsigned(value, std::numeric_limits<T>::max(), wide);
        out = T(wide);
        return issue;
    } else if constexpr (std::is_enum_v<T>) {
        QString text;
        if (Check issue = readText(value, text)) {
            return issue;
        }
        if (!enumFromText(text, out)) {
            return unknownValue(text);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, QStringList> || IsList<T>::value) {
        return readList(value, out);
    } else {
        if (!value.is_object()) {
            return expected("an object");
        }
        return readRecord(value, out);
    }
}

// Reads the members of one JSON object into a record; remembers the first failure and skips
// every later read.
class ObjectReader {
  public:
    explicit ObjectReader(const nlohmann::json& object) : m_object(object) {}

    template <class T>
    void required(const char* key, T& out) {
        if (m_issue) {
            return;
        }
        const nlohmann::json* member = find(key);
        if (member == nullptr) {
            m_issue = Issue{QString::fromLatin1(key), QStringLiteral("value is missing")};
        } else if (member->is_null()) {
            m_issue = Issue{QString::fromLatin1(key), QStringLiteral("value is null")};
        } else if (Check issue = readValue(*member, out)) {
            m_issue = std::move(*issue).within(QString::fromLatin1(key));
        }
    }

    template <class T>
    void optional(const char* key, std::optional<T>& out) {
        if (m_issue) {
            return;
        }
        const nlohmann::json* member = find(key);
        if (member == nullptr || member->is_null()) {
            out.reset();
            return;
        }
        T value{};
        if (Check issue = readValue(*member, value)) {
            m_issue = std::move(*issue).within(QString::fromLatin1(key));
            return;
        }
        out = std::move(value);
    }

    Check finish() { return std::move(m_issue); }

  private:
    // The member under the snake_case key, else the first whose key converts to the field name.
    const nlohmann::json* find(const char* key) const;

    const nlohmann::json& m_object;
    Check m_issue;
};

template <class T>
nlohmann::json toJson(const T& value);
template <class A, class B>
nlohmann::json toJson(const std::pair<A, B>& pair);

template <class T>
nlohmann::json listToJson(const QList<T>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const T& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

template <class T>
nlohmann::json toJson(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return value.toStdString();
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return enumText(value).toStdString();
    } else if constexpr (std::is_same_v<T, QStringList> || IsList<T>::value) {
        return listToJson(value);
    } else {
        return writeRecord(value);
    }
}

template <class A, class B>
nlohmann::json toJson(const std::pair<A, B>& pair) {
    return nlohmann::json::array({toJson(pair.first), toJson(pair.second)});
}

// Builds one JSON object: required fields always, optional ones only when set.
class ObjectWriter {
  public:
    template <class T>
    ObjectWriter& put(const char* key, const T& value) {
        m_object[key] = toJson(value);
        return *this;
    }
    template <class T>
    ObjectWriter& putIfSet(const char* key, const std::optional<T>& value) {
        if (value) {
            m_object[key] = toJson(*value);
        }
        return *this;
    }
    nlohmann::json take() { return std::move(m_object); }

  private:
    nlohmann::json m_object = nlohmann::json::object();
};

// Hash of an optional field that tells unset apart from every set value.
template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

// The whole decode of a top-level value, as the public Wire::decode<T> returns it.
template <class T>
Result<T> decodeValue(const nlohmann::json& value) {
    T out{};
    if (Check issue = readValue(value, out)) {
        return issue->toError();
    }
    return out;
}

}  // namespace Wire::detail
