/*
 * Implements KeyCombo: construction that keeps the text and its NFC form, equality and hashing on
 * that form, and two tables that tie the modifier bits to Qt's modifiers and the special keys to
 * their raw names and Qt keys. Special keys are found by indexing the table with their enumeration
 * value, which a compile-time check keeps valid. `display` and `keySequence` both start from
 * `qtKeyOfKey` and fall back in different ways when Qt has no key. The JSON form is written by
 * `toJson` and read back strictly by `fromJson`, with helpers that accept only exact types.
 */
#include "Model/Shortcuts/KeyCombo.hpp"

#include <QHashFunctions>
#include <QKeyCombination>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/KeyComboCharacters.hpp"

namespace {

struct ModifierMapping {
    KeyCombo::Modifier bit;
    Qt::KeyboardModifier qt;
};

// The Linux meaning of the four bits. Ctrl is the command key because Linux keyboards have no
// ⌘ and Ctrl is where Linux apps put their shortcuts; the defaults add Shift so that no default
// takes a Ctrl+letter from the program in the terminal.
constexpr std::array<ModifierMapping, 4> kModifierTable{{
    {KeyCombo::command, Qt::ControlModifier},
    {KeyCombo::control, Qt::MetaModifier},
    {KeyCombo::option, Qt::AltModifier},
    {KeyCombo::shift, Qt::ShiftModifier},
}};

struct SpecialKeyInfo {
    KeyCombo::SpecialKey key;
    const char* raw;
    Qt::Key qtKey;
};

// Backspace is `deleteKey` and Qt's Delete is `forwardDelete`.
constexpr std::array<SpecialKeyInfo, 14> kSpecialKeys{{
    {KeyCombo::SpecialKey::returnKey, "return", Qt::Key_Return},
    {KeyCombo::SpecialKey::deleteKey, "delete", Qt::Key_Backspace},
    {KeyCombo::SpecialKey::forwardDelete, "forwardDelete", Qt::Key_Delete},
    {KeyCombo::SpecialKey::tab, "tab", Qt::Key_Tab},
    {KeyCombo::SpecialKey::escape, "escape", Qt::Key_Escape},
    {KeyCombo::SpecialKey::space, "space", Qt::Key_Space},
    {KeyCombo::SpecialKey::left, "left", Qt::Key_Left},
    {KeyCombo::SpecialKey::right, "right", Qt::Key_Right},
    {KeyCombo::SpecialKey::up, "up", Qt::Key_Up},
    {KeyCombo::SpecialKey::down, "down", Qt::Key_Down},
    {KeyCombo::SpecialKey::home, "home", Qt::Key_Home},
    {KeyCombo::SpecialKey::end, "end", Qt::Key_End},
    {KeyCombo::SpecialKey::pageUp, "pageUp", Qt::Key_PageUp},
    {KeyCombo::SpecialKey::pageDown, "pageDown", Qt::Key_PageDown},
}};

// Fails the build unless entry i holds enumerator i, so `infoOf` may index by value; reordering
// either side without the other is caught here.
static_assert(
    [] {
        for (size_t i = 0; i < kSpecialKeys.size(); ++i) {
            if (size_t(kSpecialKeys[i].key) != i) {
                return false;
            }
        }
        return true;
    }(),
    "the table lists the special keys in the order of the enumeration");

const SpecialKeyInfo& infoOf(KeyCombo::SpecialKey key) {
    return kSpecialKeys[size_t(key)];
}

QString nativeText(Qt::KeyboardModifiers modifiers, Qt::Key key) {
    // NativeText is the platform's own spelling of the combination.
    return QKeySequence(QKeyCombination(modifiers, key)).toString(QKeySequence::NativeText);
}

// The modifiers as Qt names them natively, each followed by its "+" ("Ctrl+Shift+").
QString modifierPrefix(Qt::KeyboardModifiers modifiers) {
    // Qt writes modifiers only in front of a key; the letter A is never translated.
    QString text = nativeText(modifiers, Qt::Key_A);
    // Drops the trailing "A": Ctrl and Shift give "Ctrl+Shift+", and no modifiers give an empty
    // prefix.
    text.chop(1);
    return text;
}

QString firstGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // An empty text has no boundary after its start and is returned as it is.
    return end > 0 ? text.left(end) : text;
}

std::optional<qint64> integerOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return value.get<qint64>();
    }
    // A whole number written with a fraction part (12.0) is still that number.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is exact in a double; the upper bound excludes it because qint64's maximum is 2^63
        // - 1, while -2^63 is still accepted.
        constexpr double limit = 9223372036854775808.0;  // 2^63
        if (std::trunc(number) == number && number >= -limit && number < limit) {
            return qint64(number);
        }
    }
    return std::nullopt;
}

std::optional<QString> stringMember(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    // A member of another type counts as missing.
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

KeyCombo::KeyCombo(std::optional<SpecialKey> special, QString text, qint64 modifiers)
    : m_special(special),
      m_text(std::move(text)),
      m_canonical(m_text.normalized(QString::NormalizationForm_C)),
      m_modifiers(modifiers) {}

KeyCombo KeyCombo::character(const QString& text, qint64 modifiers) {
    return KeyCombo(std::nullopt, text, modifiers);
}

KeyCombo KeyCombo::special(SpecialKey key, qint64 modifiers) {
    return KeyCombo(key, QString(), modifiers);
}

bool operator==(const KeyCombo& a, const KeyCombo& b) {
    // Compares the canonical texts, so "é" as one code point equals e followed by a combining
    // accent.
    return a.m_special == b.m_special && a.m_canonical == b.m_canonical &&
           a.m_modifiers == b.m_modifiers;
}

size_t qHash(const KeyCombo& combo, size_t seed) {
    // -1 stands for a character key and differs from every special key's index.
    const int special = combo.m_special ? int(*combo.m_special) : -1;
    return qHashMulti(seed, special, combo.m_canonical, combo.m_modifiers);
}

qint64 KeyCombo::modifiersFromQt(Qt::KeyboardModifiers modifiers) {
    qint64 bits = 0;
    // Qt modifiers outside the table (the keypad flag, for one) are dropped; Ctrl+Shift gives 8 |
    // 4 = 12.
    for (const ModifierMapping& mapping : kModifierTable) {
        if (modifiers.testFlag(mapping.qt)) {
            bits |= mapping.bit;
        }
    }
    return bits;
}

Qt::KeyboardModifiers KeyCombo::qtModifiers(qint64 modifiers) {
    Qt::KeyboardModifiers qt;
    for (const ModifierMapping& mapping : kModifierTable) {
        if ((modifiers & mapping.bit) != 0) {
            qt |= mapping.qt;
        }
    }
    return qt;
}

const std::array<KeyCombo::SpecialKey, 14>& KeyCombo::allSpecialKeys() {
    // Filled once from the table, so it follows the enumeration order.
    static const std::array<SpecialKey, 14> all = [] {
        std::array<SpecialKey, 14> keys{};
        for (size_t i = 0; i < kSpecialKeys.size(); ++i) {
            keys[i] = kSpecialKeys[i].key;
        }
        return keys;
    }();
    return all;
}

QString KeyCombo::rawValue(SpecialKey key) {
    return QString::fromLatin1(infoOf(key).raw);
}

std::optional<KeyCombo::SpecialKey> KeyCombo::specialKeyFromRawValue(const QString& raw) {
    for (const SpecialKeyInfo& info : kSpecialKeys) {
        // An exact, case-sensitive match: "return" is found, "Return" is not.
        if (raw == QLatin1String(info.raw)) {
            return info.key;
        }
    }
    return std::nullopt;
}

Qt::Key KeyCombo::qtKey(SpecialKey key) {
    return infoOf(key).qtKey;
}

QString KeyCombo::symbol(SpecialKey key) {
    return nativeText(Qt::NoModifier, qtKey(key));
}

std::optional<Qt::Key> KeyCombo::qtKeyOfKey() const {
    if (m_special) {
        return qtKey(*m_special);
    }
    // A character key has a Qt key only when `keycharacters` knows one for the canonical text.
    return keycharacters::qtKeyOfText(m_canonical);
}

QString KeyCombo::display() const {
    const Qt::KeyboardModifiers modifiers = qtModifiers(m_modifiers);
    if (const std::optional<Qt::Key> key = qtKeyOfKey()) {
        // With a Qt key, Qt writes the whole combination, modifiers included.
        return nativeText(modifiers, *key);
    }
    QString prefix = modifierPrefix(modifiers);
    if (m_text.isEmpty()) {
        // Ctrl with an empty text gives "Ctrl"; no modifiers and no text give an empty string.
        prefix.chop(1);  // only the modifiers, without a "+" that leads nowhere
        return prefix;
    }
    // Example: a text of two code points under Ctrl shows as "Ctrl+" followed by the text
    // upper-cased.
    return prefix + m_text.toUpper();
}

QKeySequence KeyCombo::keySequence() const {
    std::optional<Qt::Key> key = qtKeyOfKey();
    // Only a character key falls back, since every special key has a Qt key in the table.
    if (!key && !m_special) {
        // An empty text becomes Space; otherwise the key comes from the first code point of the
        // first user-perceived character.
        key = m_text.isEmpty() ? std::optional(Qt::Key_Space)
                               : keycharacters::qtKeyOfFirstCodePoint(firstGrapheme(m_canonical));
    }
    // Without any key the sequence is empty, so the menu item gets no shortcut.
    return key ? QKeySequence(QKeyCombination(qtModifiers(m_modifiers), *key)) : QKeySequence();
}

nlohmann::json KeyCombo::toJson() const {
    nlohmann::json key = nlohmann::json::object();
    if (m_special) {
        key["special"] = {{"_0", infoOf(*m_special).raw}};
    } else {
        // Writes the text as given, not its canonical form, so a stored text reads back unchanged.
        key["character"] = {{"_0", m_text.toStdString()}};
    }
    return {{"key", std::move(key)}, {"modifiers", m_modifiers}};
}

std::optional<KeyCombo> KeyCombo::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto key = json.find("key");
    const auto modifiers = json.find("modifiers");
    // `key` must have exactly one member, whose name selects the case.
    if (key == json.end() || modifiers == json.end() || !key->is_object() || key->size() != 1) {
        return std::nullopt;
    }
    const std::optional<qint64> bits = integerOf(*modifiers);
    const std::string& caseName = key->begin().key();
    const nlohmann::json& payload = key->begin().value();
    // Modifiers must be a whole number; 12.0 is read as 12.
    if (!bits || !payload.is_object()) {
        return std::nullopt;
    }
    const std::optional<QString> value = stringMember(payload, "_0");
    if (!value) {
        return std::nullopt;
    }
    if (caseName == "character") {
        return character(*value, *bits);
    }
    if (caseName == "special") {
        if (const std::optional<SpecialKey> special = specialKeyFromRawValue(*value)) {
            return KeyCombo::special(*special, *bits);
        }
    }
    // An unknown case name, or a special raw value that names no key, gives none.
    return std::nullopt;
}
