// The stored JSON of ShortcutSettings (see ShortcutSettings.hpp).
#include <nlohmann/json.hpp>

#include "Model/Shortcuts/ShortcutSettings.hpp"

namespace {

using json = nlohmann::json;

// Gives the member only when it is present and is a JSON string; an absent member and one of
// another type (a number, null) both give none, so callers cannot tell the two apart.
std::optional<QString> stringMember(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// A UUID in its 36-character text form, in either case (no braces, no other forms).
std::optional<QUuid> uuidOf(const QString& text) {
    static const QString nil = QUuid().toString(QUuid::WithoutBraces);
    const QUuid id = QUuid::fromString(text);
    // Length 36 rules out the braced 38-character form that fromString would also take. Because
    // fromString gives the null UUID for text it cannot read, a null result passes only when the
    // text is the nil UUID's own text.
    if (text.size() != 36 || (id.isNull() && text != nil)) {
        return std::nullopt;
    }
    return id;
}

// A member that may be absent or null (none), else must be a readable combination.
std::optional<std::optional<KeyCombo>> optionalCombo(const json& value) {
    // The outer optional is success and the inner one the combination: null gives a success
    // holding none, and a value KeyCombo cannot read gives failure.
    if (value.is_null()) {
        return std::optional<KeyCombo>();
    }
    if (std::optional<KeyCombo> combo = KeyCombo::fromJson(value)) {
        return combo;
    }
    return std::nullopt;
}

// A shortcut needs string members id, name and text, with id a valid UUID. Combo may be absent,
// but a present combo that cannot be read rejects the whole shortcut.
std::optional<CustomShortcut> customOf(const json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const std::optional<QString> id = stringMember(object, "id");
    const std::optional<QString> name = stringMember(object, "name");
    const std::optional<QString> text = stringMember(object, "text");
    const std::optional<QUuid> uuid = id ? uuidOf(*id) : std::nullopt;
    if (!uuid || !name || !text) {
        return std::nullopt;
    }
    CustomShortcut shortcut{*uuid, *name, std::nullopt, *text};
    if (const auto combo = object.find("combo"); combo != object.end()) {
        const std::optional<std::optional<KeyCombo>> read = optionalCombo(*combo);
        if (!read) {
            return std::nullopt;
        }
        shortcut.combo = *read;
    }
    return shortcut;
}

bool readOverrides(const json& value, ShortcutSettings& settings) {
    // Null counts as no overrides. Inside the object, one unreadable combination of a known
    // command fails the whole read.
    if (value.is_null()) {
        return true;
    }
    if (!value.is_object()) {
        return false;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // A name that is no command is not read at all (a later version's command, say).
        const auto command = ShortcutCommand::fromRawValue(QString::fromStdString(it.key()));
        if (!command) {
            continue;
        }
        const std::optional<std::optional<KeyCombo>> combo = optionalCombo(it.value());
        if (!combo) {
            return false;
        }
        // A null combination is stored as an entry holding none, not left out, so toJson writes it
        // back as null.
        settings.overrides[*command] = *combo;
    }
    return true;
}

// Null counts as an empty list, but any bad element fails the whole read, unlike overrides, where
// unknown names are passed over.
bool readCustom(const json& value, ShortcutSettings& settings) {
    if (value.is_null()) {
        return true;
    }
    if (!value.is_array()) {
        return false;
    }
    for (const json& element : value) {
        std::optional<CustomShortcut> shortcut = customOf(element);
        if (!shortcut) {
            return false;
        }
        settings.custom.append(std::move(*shortcut));
    }
    return true;
}

}  // namespace

// Ids are written upper-case without braces, a form uuidOf reads back. Overrides with no
// combination are written as null, while a custom shortcut without a combination gets no combo
// member at all.
std::optional<QByteArray> ShortcutSettings::toJson() const {
    json overridesJson = json::object();
    for (const auto& [command, combo] : overrides) {
        overridesJson[command.rawValue().toStdString()] = combo ? combo->toJson() : json(nullptr);
    }
    json customJson = json::array();
    for (const CustomShortcut& shortcut : custom) {
        json object{{"id", shortcut.id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
                    {"name", shortcut.name.toStdString()},
                    {"text", shortcut.text.toStdString()}};
        if (shortcut.combo) {
            object["combo"] = shortcut.combo->toJson();
        }
        customJson.push_back(std::move(object));
    }
    const json root{{"overrides", std::move(overridesJson)}, {"custom", std::move(customJson)}};
    try {
        return QByteArray::fromStdString(root.dump());
    } catch (const json::exception&) {
        return std::nullopt;  // a text that is not valid UTF-8
    }
}

std::optional<ShortcutSettings> ShortcutSettings::fromJson(const QByteArray& data) {
    // With exceptions off, invalid JSON yields a discarded value instead of throwing, and is
    // checked for just below.
    const json root = json::parse(data.begin(), data.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    ShortcutSettings settings;
    const auto overridesJson = root.find("overrides");
    const auto customJson = root.find("custom");
    // A missing member keeps the default. Overrides are read first, so a bad custom list still
    // discards overrides already read.
    if ((overridesJson != root.end() && !readOverrides(*overridesJson, settings)) ||
        (customJson != root.end() && !readCustom(*customJson, settings))) {
        return std::nullopt;
    }
    return settings;
}
