// The symbol or logo the user chose for a project folder: a symbol of the app's set in one of ten
// tints, or a logo picture stored as a file (then `image` names the file). Coded as the JSON object
// {"name", "color", "image"?} of the stored choices. Plain value; any thread.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct ProjectSymbol {
    enum class Tint { Blue, Indigo, Purple, Pink, Red, Orange, Yellow, Green, Teal, Gray };

    QString name;  // a symbol name, or the product name of a logo
    Tint color = Tint::Blue;
    std::optional<QString> image;  // the logo's file name in the logo folder

    static QString rawValue(Tint tint);
    static std::optional<Tint> tintFromRaw(const QString& raw);

    // None when "name" or "color" is missing or not a string, or the tint is unknown.
    static std::optional<ProjectSymbol> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const ProjectSymbol&, const ProjectSymbol&) = default;
};
