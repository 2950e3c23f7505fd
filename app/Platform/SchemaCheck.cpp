#include "Platform/SchemaCheck.hpp"

#include <QCoreApplication>

namespace SchemaCheck {

namespace {

using Json = nlohmann::ordered_json;

QString fromUtf8(const std::string& value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

bool hasType(const Json& value, const std::string& type) {
    if (type == "object")
        return value.is_object();
    if (type == "array")
        return value.is_array();
    if (type == "string")
        return value.is_string();
    if (type == "integer")
        return value.is_number_integer();
    if (type == "number")
        return value.is_number();
    if (type == "boolean")
        return value.is_boolean();
    return true;  // a type this subset does not know constrains nothing
}

// `name` is the property (or the list's property) the value stands for; empty for the answer.
std::optional<QString> check(const Json& value, const Json& schema, const QString& name) {
    const std::string type = schema.value("type", std::string());
    if (!type.empty() && !hasType(value, type)) {
        if (name.isEmpty())
            return QCoreApplication::translate("SchemaCheck",
                                               "The model's answer is not a JSON object.");
        return QCoreApplication::translate(
                   "SchemaCheck", "The model's answer has a value of the wrong kind for \"%1\".")
            .arg(name);
    }
    if (const auto allowed = schema.find("enum"); allowed != schema.end() && allowed->is_array()) {
        bool listed = false;
        for (const Json& option : *allowed)
            listed = listed || option == value;
        if (!listed) {
            const QString title = fromUtf8(schema.value("title", name.toStdString()));
            const QString shown =
                value.is_string() ? fromUtf8(value.get<std::string>()) : fromUtf8(value.dump());
            return QCoreApplication::translate("SchemaCheck", "Unexpected value \"%1\" for %2")
                .arg(shown, title);
        }
    }
    if (value.is_object()) {
        const Json properties = schema.value("properties", Json::object());
        for (const Json& required : schema.value("required", Json::array())) {
            if (required.is_string() && !value.contains(required.get<std::string>()))
                return QCoreApplication::translate("SchemaCheck",
                                                   "The model's answer has no \"%1\".")
                    .arg(fromUtf8(required.get<std::string>()));
        }
        for (const auto& [key, property] : properties.items()) {
            if (const auto found = value.find(key); found != value.end())
                if (auto problem = check(*found, property, fromUtf8(key)))
                    return problem;
        }
    }
    if (value.is_array()) {
        if (const auto items = schema.find("items"); items != schema.end())
            for (const Json& item : value)
                if (auto problem = check(item, *items, name))
                    return problem;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> mismatch(const Json& value, const Json& schema) {
    return check(value, schema, QString());
}

}  // namespace SchemaCheck
