/*
 * Converts a project symbol to and from its stored JSON object, and checks the logo file names it
 * accepts. Each tint maps to its lower-case name by its position in one table. `fromJson` relies
 * on `tintFromRaw` and `isLogoFileName`, so an entry with an unknown tint or a foreign file name
 * gives none rather than a partial symbol.
 */
#include "Model/Icons/ProjectSymbol.hpp"

#include <QRegularExpression>

namespace {

// The names are in the enum's order, since a tint's numeric value is its index here; the two lists
// must change together.
constexpr std::array<const char*, 10> kRaw = {"blue",   "indigo", "purple", "pink", "red",
                                              "orange", "yellow", "green",  "teal", "gray"};

}  // namespace

QString ProjectSymbol::rawValue(Tint tint) {
    // `at` throws for a value outside the ten entries.
    return QString::fromLatin1(kRaw.at(static_cast<size_t>(tint)));
}

// The match is exact and case-sensitive, so "Blue" gives none.
std::optional<ProjectSymbol::Tint> ProjectSymbol::tintFromRaw(const QString& raw) {
    for (size_t i = 0; i < kRaw.size(); ++i)
        if (raw == QLatin1String(kRaw[i]))
            return static_cast<Tint>(i);
    return std::nullopt;
}

bool ProjectSymbol::isLogoFileName(const QString& name) {
    // \A and \z anchor the whole text, so a name followed by a newline, a path such as "../…png"
    // or lower-case hexadecimal never matches.
    static const QRegularExpression form(
        QStringLiteral("\\A[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png\\z"));
    return form.match(name).hasMatch();
}

std::optional<ProjectSymbol> ProjectSymbol::fromJson(const QJsonObject& object) {
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue color = object.value(QStringLiteral("color"));
    const QJsonValue image = object.value(QStringLiteral("image"));
    if (!name.isString() || !color.isString())
        return std::nullopt;
    const std::optional<Tint> tint = tintFromRaw(color.toString());
    // "image" may be absent but not null or a number: {"image": null} gives none.
    if (!tint || !(image.isUndefined() || image.isString()))
        return std::nullopt;
    ProjectSymbol symbol{name.toString(), *tint, std::nullopt};
    if (image.isString()) {
        if (!isLogoFileName(image.toString()))
            return std::nullopt;
        symbol.image = image.toString();
    }
    return symbol;
}

QJsonObject ProjectSymbol::toJson() const {
    QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("color"), rawValue(color)}};
    if (image)
        object.insert(QStringLiteral("image"), *image);
    return object;
}
