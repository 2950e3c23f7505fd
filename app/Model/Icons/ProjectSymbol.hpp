// The symbol or logo the user chose for a project folder: a symbol of the app's set in one of ten
// tints, or a logo picture stored as a file (then `image` names the file). Coded as the JSON object
// {"name", "color", "image"?} of the stored choices. Plain value; any thread.
#pragma once

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

struct ProjectSymbol {
    enum class Tint { Blue, Indigo, Purple, Pink, Red, Orange, Yellow, Green, Teal, Gray };
    // Every tint, in the order the picker's colour row shows them.
    static constexpr std::array<Tint, 10> allTints = {
        Tint::Blue,   Tint::Indigo, Tint::Purple, Tint::Pink, Tint::Red,
        Tint::Orange, Tint::Yellow, Tint::Green,  Tint::Teal, Tint::Gray};

    QString name;  // a symbol name, or the product name of a logo
    Tint color = Tint::Blue;
    std::optional<QString> image;  // the logo's file name in the logo folder

    static QString rawValue(Tint tint);
    static std::optional<Tint> tintFromRaw(const QString& raw);

    // None when "name" or "color" is missing or not a string, the tint is unknown, or "image" is
    // not a logo file name of the app's own form (`isLogoFileName`).
    static std::optional<ProjectSymbol> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // Whether `name` has the form the app gives logo files: a UUID in upper-case hexadecimal
    // (8-4-4-4-12) and ".png". Only such a name is ever opened or deleted in the logo folder.
    static bool isLogoFileName(const QString& name);

    friend bool operator==(const ProjectSymbol&, const ProjectSymbol&) = default;
};
