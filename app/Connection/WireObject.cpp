/*
 * Builds the error paths and the typed readers behind record decoding. A reader returns an empty
 * Check on success, or an Issue with an empty path. within and atIndex prepend member and index
 * segments to that path, innermost first, and toError joins the path and the reason into the final
 * message.
 */
#include "Connection/WireObject.hpp"

namespace Wire::detail {

// Paths grow from the inside out. An issue at "change", then atIndex(3), then within("files")
// reads "change", then "[3].change", then "files[3].change". A member placed before an index takes
// no dot.
Issue Issue::within(const QString& member) && {
    if (path.isEmpty()) {
        path = member;
    } else if (path.startsWith(u'[')) {
        path.prepend(member);
    } else {
        path = member + u'.' + path;
    }
    return std::move(*this);
}

Issue Issue::atIndex(qsizetype index) && {
    const QString segment = QStringLiteral("[%1]").arg(index);
    path = path.isEmpty() || path.startsWith(u'[') ? segment + path : segment + u'.' + path;
    return std::move(*this);
}

// Without a path the reason stands alone, for example "expected text".
Error Issue::toError() const {
    return Error(path.isEmpty() ? reason : path + QStringLiteral(": ") + reason);
}

Issue expected(const char* what) {
    return Issue{QString(), QStringLiteral("expected ") + QString::fromLatin1(what)};
}

Issue unknownValue(const QString& text) {
    return Issue{QString(), QStringLiteral("unknown value \"%1\"").arg(text)};
}

Check readText(const nlohmann::json& value, QString& out) {
    if (!value.is_string()) {
        return expected("text");
    }
    out = QString::fromStdString(value.get_ref<const std::string&>());
    return std::nullopt;
}

Check readBool(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) {
        return expected("true or false");
    }
    out = value.get<bool>();
    return std::nullopt;
}

namespace {

// A number written with a fraction or an exponent is no integer, even when its value is whole.
Issue outOfRange(const nlohmann::json& value) {
    return Issue{QString(),
                 QStringLiteral("%1 is out of range").arg(QString::fromStdString(value.dump()))};
}

}  // namespace

// A non-negative JSON integer may be held as unsigned or as signed, so both forms are checked. A
// fraction or an exponent matches neither form. For example, with max 32767 the value 40000 gives
// "40000 is out of range".
Check readSigned(const nlohmann::json& value, qint64 min, qint64 max, qint64& out) {
    if (value.is_number_unsigned()) {
        const quint64 number = value.get<quint64>();
        if (number > quint64(max)) {
            return outOfRange(value);
        }
        out = qint64(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const qint64 number = value.get<qint64>();
        if (number < min || number > max) {
            return outOfRange(value);
        }
        out = number;
        return std::nullopt;
    }
    return expected("a whole number");
}

Check readUnsigned(const nlohmann::json& value, quint64 max, quint64& out) {
    if (value.is_number_unsigned()) {
        const quint64 number = value.get<quint64>();
        if (number > max) {
            return outOfRange(value);
        }
        out = number;
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        // Values built in memory may hold a non-negative number as signed.
        const qint64 number = value.get<qint64>();
        // A negative value fails here instead of wrapping into a huge unsigned number.
        if (number < 0 || quint64(number) > max) {
            return outOfRange(value);
        }
        out = quint64(number);
        return std::nullopt;
    }
    return expected("a whole number");
}

// Tries the snake_case key first, then the camelCase field name, then any underscored key that
// converts to that name, taking the first in the object's key order. For example, for "git_branch"
// with only "GIT_BRANCH" present, the scan returns it.
const nlohmann::json* ObjectReader::find(const char* key) const {
    const auto exact = m_object.find(key);
    if (exact != m_object.end()) {
        return &*exact;
    }
    const QString fieldName = fieldNameFromKey(QString::fromLatin1(key));
    const auto camel = m_object.find(fieldName.toStdString());
    if (camel != m_object.end()) {
        return &*camel;
    }
    // Any other key that names the field has an "_" between words ("GIT_BRANCH").
    for (auto it = m_object.begin(); it != m_object.end(); ++it) {
        // A key without an underscore converts to itself, so the camelCase lookup has already
        // covered it.
        if (it.key().find('_') != std::string::npos &&
            fieldNameFromKey(QString::fromStdString(it.key())) == fieldName) {
            return &it.value();
        }
    }
    return nullptr;
}

}  // namespace Wire::detail
