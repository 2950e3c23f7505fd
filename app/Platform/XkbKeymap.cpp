/*
 * Wraps an xkbcommon context and keymap, built either from rule names (given by the caller or read
 * from the environment) or from the X server's core keyboard, and answers what a key cap shows.
 * Each factory creates a context, routes its log to Qt, compiles a keymap and hands both owned
 * pointers to the constructor, whose deleters unref them, so the context lives as long as its
 * keymap. baseText turns a keycode's symbols into text through levelSymbol and textOfKeysym,
 * preferring a digit on the shifted level.
 */
#include "Platform/XkbKeymap.hpp"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "Platform/LogCategories.hpp"

namespace {

// The spacing forms of the accents of dead keys, as a key cap shows them.
struct DeadKey {
    xkb_keysym_t keysym;
    char16_t character;
};
// Searched before the library's conversion, so these thirteen dead keysyms always give the spacing
// accent a key cap shows.
constexpr std::array<DeadKey, 13> kDeadKeys{{
    {XKB_KEY_dead_grave, u'`'},
    {XKB_KEY_dead_acute, u'\u00B4'},
    {XKB_KEY_dead_circumflex, u'^'},
    {XKB_KEY_dead_tilde, u'~'},
    {XKB_KEY_dead_macron, u'\u00AF'},
    {XKB_KEY_dead_breve, u'\u02D8'},
    {XKB_KEY_dead_abovedot, u'\u02D9'},
    {XKB_KEY_dead_diaeresis, u'\u00A8'},
    {XKB_KEY_dead_abovering, u'\u02DA'},
    {XKB_KEY_dead_doubleacute, u'\u02DD'},
    {XKB_KEY_dead_caron, u'\u02C7'},
    {XKB_KEY_dead_cedilla, u'\u00B8'},
    {XKB_KEY_dead_ogonek, u'\u02DB'},
}};

QString textOfKeysym(xkb_keysym_t keysym) {
    for (const DeadKey& dead : kDeadKeys) {
        if (dead.keysym == keysym) {
            return QString(QChar(dead.character));
        }
    }
    // Long enough for any one code point in UTF-8 and the terminating zero.
    std::array<char, 8> buffer{};
    // xkb_keysym_to_utf8 counts the terminating zero in its result, so only a value above 1 means
    // a character was written; 0 for no character or -1 for a short buffer gives an empty text.
    const int written = xkb_keysym_to_utf8(keysym, buffer.data(), buffer.size());
    return written > 1 ? QString::fromUtf8(buffer.data()) : QString();
}

bool isAsciiDigit(const QString& text) {
    // Exactly one UTF-16 unit from 0 to 9 counts, so other digit forms and longer texts do not.
    return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
}

// Installed on every context made here; the message is formatted into a fixed 512-byte line, so a
// longer one is cut, and surrounding whitespace such as a final newline is trimmed.
void logToQt(xkb_context*, xkb_log_level level, const char* format, va_list args) {
    std::array<char, 512> line{};
    std::vsnprintf(line.data(), line.size(), format, args);
    const QString message = QString::fromUtf8(line.data()).trimmed();
    // xkbcommon's levels rise with verbosity, critical below error, so errors and worse go to
    // warnings and everything else to debug.
    if (level <= XKB_LOG_LEVEL_ERROR) {
        qCWarning(lcKeys) << "xkbcommon:" << message;
    } else {
        qCDebug(lcKeys) << "xkbcommon:" << message;
    }
}

}  // namespace

void XkbKeymap::ContextFree::operator()(xkb_context* context) const {
    xkb_context_unref(context);
}
void XkbKeymap::KeymapFree::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}

XkbKeymap::XkbKeymap(std::unique_ptr<xkb_context, ContextFree> context,
                     std::unique_ptr<xkb_keymap, KeymapFree> keymap)
    : m_context(std::move(context)), m_keymap(std::move(keymap)) {}

XkbKeymap::XkbKeymap(XkbKeymap&&) noexcept = default;
XkbKeymap& XkbKeymap::operator=(XkbKeymap&&) noexcept = default;
XkbKeymap::~XkbKeymap() = default;

Result<XkbKeymap> XkbKeymap::fromNames(const Names& names) {
    return compile(names, false);
}

Result<XkbKeymap> XkbKeymap::fromEnvironment() {
    return compile(Names{}, true);
}

Result<XkbKeymap> XkbKeymap::compile(const Names& names, bool fromEnvironment) {
    // Without environment names the context ignores the XKB_DEFAULT_* variables, so fromNames
    // depends only on its names; fromEnvironment lets those variables fill every empty member.
    const auto flags = fromEnvironment ? XKB_CONTEXT_NO_FLAGS : XKB_CONTEXT_NO_ENVIRONMENT_NAMES;
    std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(flags));
    if (!context) {
        return Error(QStringLiteral("cannot create an xkb context"));
    }
    // Set before compiling, so that messages from the compile step reach the Qt log.
    xkb_context_set_log_fn(context.get(), logToQt);
    // These byte arrays outlive ruleNames and the compile call, which only borrows their data
    // pointers.
    const QByteArray rules = names.rules.toUtf8();
    const QByteArray model = names.model.toUtf8();
    const QByteArray layout = names.layout.toUtf8();
    const QByteArray variant = names.variant.toUtf8();
    const QByteArray options = names.options.toUtf8();
    // Empty members are null pointers, which the library fills with its defaults.
    const auto orNull = [](const QByteArray& text) {
        return text.isEmpty() ? nullptr : text.data();
    };
    const xkb_rule_names ruleNames{orNull(rules), orNull(model), orNull(layout), orNull(variant),
                                   orNull(options)};
    std::unique_ptr<xkb_keymap, KeymapFree> keymap(
        xkb_keymap_new_from_names(context.get(), &ruleNames, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        // An empty layout is shown as "default" in the message, since the library chose the
        // layout.
        return Error(QStringLiteral("cannot compile the keyboard layout \"%1\"")
                         .arg(names.layout.isEmpty() ? QStringLiteral("default") : names.layout));
    }
    // The context moves along with the keymap, so it stays alive while the keymap is used.
    return XkbKeymap(std::move(context), std::move(keymap));
}

// Sets up the XKB extension on the connection, which fromX11 needs before it may ask for the core
// keyboard; the event base is the first event number of that extension on this connection.
std::optional<std::uint8_t> XkbKeymap::x11EventBase(xcb_connection_t* connection) {
    std::uint8_t eventBase = 0;
    const int ok = xkb_x11_setup_xkb_extension(
        connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr);
    return ok ? std::optional<std::uint8_t>(eventBase) : std::nullopt;
}

Result<XkbKeymap> XkbKeymap::fromX11(xcb_connection_t* connection) {
    if (!x11EventBase(connection)) {
        return Error(QStringLiteral("the X server has no XKB extension"));
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    // A negative id means the server named no core keyboard.
    if (device < 0) {
        return Error(QStringLiteral("the X server names no core keyboard"));
    }
    std::unique_ptr<xkb_context, ContextFree> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) {
        return Error(QStringLiteral("cannot create an xkb context"));
    }
    xkb_context_set_log_fn(context.get(), logToQt);
    std::unique_ptr<xkb_keymap, KeymapFree> keymap(xkb_x11_keymap_new_from_device(
        context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return Error(QStringLiteral("cannot read the keyboard layout of the X server"));
    }
    return XkbKeymap(std::move(context), std::move(keymap));
}

std::uint32_t XkbKeymap::levelSymbol(std::uint32_t keycode, std::uint32_t layout, int level) const {
    const xkb_keysym_t* symbols = nullptr;
    // Levels count from 0, so level 0 is the plain symbol and level 1 the next, usually the
    // shifted one.
    const int count =
        xkb_keymap_key_get_syms_by_level(m_keymap.get(), keycode, layout, level, &symbols);
    // A level with several symbols types several characters at once; no key cap shows that.
    return count == 1 ? symbols[0] : XKB_KEY_NoSymbol;
}

QString XkbKeymap::baseText(std::uint32_t keycode, std::uint32_t layout) const {
    // A keycode that has no layouts has no symbols to show.
    if (xkb_keymap_num_layouts_for_key(m_keymap.get(), keycode) == 0) {
        return QString();
    }
    const QString first = textOfKeysym(levelSymbol(keycode, layout, 0));
    // When the plain level is not a digit but the next level is one, the digit wins: a key typing
    // & plain and 1 shifted shows 1.
    if (!isAsciiDigit(first) &&
        xkb_keymap_num_levels_for_key(m_keymap.get(), keycode, layout) > 1) {
        const QString shifted = textOfKeysym(levelSymbol(keycode, layout, 1));
        if (isAsciiDigit(shifted)) {
            return shifted;
        }
    }
    return first;
}

int XkbKeymap::layoutCount() const {
    // The number of layouts the keymap holds.
    return int(xkb_keymap_num_layouts(m_keymap.get()));
}

QString XkbKeymap::layoutName(int layout) const {
    // An index with no name in the keymap gives an empty text.
    const char* name = xkb_keymap_layout_get_name(m_keymap.get(), xkb_layout_index_t(layout));
    return name ? QString::fromUtf8(name) : QString();
}
