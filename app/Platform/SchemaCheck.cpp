/*
 * Walks a parsed JSON value against its schema recursively: check reports the first mismatch it
 * meets as a translated sentence, descending only into the properties and items the schema names,
 * while bounded takes the value by copy and trims texts and lists that exceed their bounds. Both
 * read limits through bound and maxLength, with texts defaulting to kLongestText characters, and
 * both count characters as UTF-8 code points by skipping continuation bytes. A value that passes
 * mismatch can still be up to kFarOver times its bound until bounded cuts it.
 */
#include "Platform/SchemaCheck.hpp"

#include <QCoreApplication>

namespace SchemaCheck {

namespace {

using Json = nlohmann::ordered_json;

// A text of a schema without `maxLength` is still bounded by this.
constexpr std::size_t kLongestText = 2000;
// How much of a refused value a message shows.
constexpr std::size_t kShownValue = 80;

QString fromUtf8(const std::string& value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// A byte of the form 10xxxxxx continues a code point and every other byte starts one, so counting
// the others counts code points.
bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Code points of UTF-8 text, stopping early once past `limit`.
std::size_t characters(const std::string& text, std::size_t limit) {
    // Counting stops at limit + 1, enough to tell over from not over without scanning a huge text:
    // a limit of 3 on "abcdef" returns 4.
    std::size_t count = 0;
    for (char byte : text)
        if (!isContinuation(byte) && ++count > limit)
            break;
    return count;
}

std::size_t bound(const Json& schema, const char* key, std::size_t otherwise) {
    const auto found = schema.find(key);
    // A missing, non-integer or negative bound gives `otherwise`; for maxItems the callers pass
    // the list's own size, so a list without maxItems is never over.
    if (found == schema.end() || !found->is_number_integer() || found->get<long long>() < 0)
        return otherwise;
    return static_cast<std::size_t>(found->get<long long>());
}

std::size_t maxLength(const Json& schema) {
    return bound(schema, "maxLength", kLongestText);
}

QString shownValue(const Json& value) {
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    const std::string cut = cutUtf8(text, kShownValue);
    // The ellipsis is added only when the cut dropped bytes: a 100-character text shows its first
    // 80 characters and then the ellipsis.
    return fromUtf8(cut) + (cut.size() < text.size() ? QString(QChar(0x2026)) : QString());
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
    // A schema with no type skips the kind check, so any kind of value passes it and only the
    // schema's other keywords apply.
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
        // Whole JSON values are compared, so the string "1" does not match the number 1 in a list
        // of options.
        for (const Json& option : *allowed)
            listed = listed || option == value;
        if (!listed) {
            // The schema's title wins; without one the property's name is used, which is empty for
            // the top-level answer.
            const QString title = fromUtf8(schema.value("title", name.toStdString()));
            return QCoreApplication::translate("SchemaCheck", "Unexpected value \"%1\" for %2")
                .arg(shownValue(value), title);
        }
    }
    if (value.is_string()) {
        const std::size_t most = maxLength(schema);
        // Counting stops just past most times kFarOver, so a text whose schema has no maxLength
        // (2000) is refused only beyond 8000 characters.
        if (characters(value.get_ref<const std::string&>(), most * kFarOver) > most * kFarOver)
            return QCoreApplication::translate("SchemaCheck",
                                               "The model's answer is far too long for \"%1\".")
                .arg(name);
    }
    if (value.is_object()) {
        const Json properties = schema.value("properties", Json::object());
        // Entries of required that are not strings are skipped; all required keys are checked
        // before any property is descended into, so a missing key is reported ahead of a wrong
        // value.
        for (const Json& required : schema.value("required", Json::array())) {
            if (required.is_string() && !value.contains(required.get<std::string>()))
                return QCoreApplication::translate("SchemaCheck",
                                                   "The model's answer has no \"%1\".")
                    .arg(fromUtf8(required.get<std::string>()));
        }
        // Only properties the schema names are checked, in the schema's order; other keys pass
        // unchecked, and the first problem found ends the whole walk.
        for (const auto& [key, property] : properties.items()) {
            if (const auto found = value.find(key); found != value.end())
                if (auto problem = check(*found, property, fromUtf8(key)))
                    return problem;
        }
    }
    if (value.is_array()) {
        // With maxItems 5, a list of 21 is refused while one of 20 passes here and is later cut to
        // 5 by bounded.
        const std::size_t most = bound(schema, "maxItems", value.size());
        if (value.size() > most * kFarOver)
            return QCoreApplication::translate("SchemaCheck",
                                               "The model's answer lists far too many \"%1\".")
                .arg(name);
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

std::string cutUtf8(const std::string& text, std::size_t characters) {
    std::size_t count = 0;
    // The prefix ends just before the start byte of character number characters + 1: 2 characters
    // of "héllo" keep "hé" with both bytes of é; a text with no more characters than that comes
    // back whole.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i]))
            continue;
        if (count++ == characters)
            return text.substr(0, i);
    }
    return text;
}

Json bounded(Json value, const Json& schema) {
    if (value.is_string()) {
        const std::size_t most = maxLength(schema);
        std::string& text = value.get_ref<std::string&>();
        // most > 0 keeps most - 1 from wrapping around; most - 1 characters plus the ellipsis make
        // exactly most, so a maxLength of 5 turns "abcdefg" into "abcd…".
        if (most > 0 && characters(text, most) > most)
            text = cutUtf8(text, most - 1) + "\u2026";
    } else if (value.is_array()) {
        const std::size_t most = bound(schema, "maxItems", value.size());
        // Keeps the first most items and drops the rest before their items are bounded.
        if (value.size() > most)
            value.erase(value.begin() + static_cast<std::ptrdiff_t>(most), value.end());
        if (const auto items = schema.find("items"); items != schema.end())
            for (Json& item : value)
                item = bounded(std::move(item), *items);
    } else if (value.is_object()) {
        // Only properties that the schema names and the value has are bounded; keys the schema
        // does not name are left as they are.
        if (const auto properties = schema.find("properties");
            properties != schema.end() && properties->is_object())
            for (const auto& [key, property] : properties->items())
                if (const auto found = value.find(key); found != value.end())
                    *found = bounded(std::move(*found), property);
    }
    return value;
}

}  // namespace SchemaCheck
