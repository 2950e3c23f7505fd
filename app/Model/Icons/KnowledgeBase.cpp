/*
 * Looks up product names at the Wikidata SPARQL endpoint. The query matches each name as an
 * English label or alias of an item that has a site or a logo bound and more than zero site links.
 * Names are turned into quoted literals, and the whole query is percent-encoded into a GET URL
 * that asks for JSON. The answer is read whole or not at all. Of several items matching one name,
 * the one with the most site links wins, and entities come back in the order the names were given.
 */
#include "Model/Icons/KnowledgeBase.hpp"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace KnowledgeBase {
namespace {

// One binding of the answer. `site` and `logo` stay empty when the item lacks them.
struct Row {
    QString name;
    qint64 links = 0;
    std::optional<QString> site;
    std::optional<QString> logo;
};

// The "value" text of a binding; none when absent. `ok` turns false for a binding of another
// shape, which makes the whole answer unreadable.
std::optional<QString> value(const QJsonObject& row, const char* key, bool required, bool& ok) {
    const QJsonValue binding = row.value(QLatin1String(key));
    // A missing or null binding is acceptable only for keys that are not required.
    if (binding.isUndefined() || binding.isNull()) {
        ok = ok && !required;
        return std::nullopt;
    }
    const QJsonValue text = binding.toObject().value(QStringLiteral("value"));
    if (!binding.isObject() || !text.isString()) {
        ok = false;
        return std::nullopt;
    }
    return text.toString();
}

// A decimal integer with an optional sign; anything else, or an overflow, counts as 0.
qint64 siteLinks(const QString& text) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    // Text with surrounding whitespace also counts as 0: " 12" gives 0, while "-3" gives -3.
    const bool plain = !text.isEmpty() && text.trimmed() == text;
    return ok && plain ? number : 0;
}

std::optional<QList<Row>> rows(const QByteArray& answer) {
    // Text that is not JSON yields an empty object, so it fails the bindings check below like any
    // answer without a results.bindings array.
    const QJsonObject root = QJsonDocument::fromJson(answer).object();
    const QJsonValue bindings =
        root.value(QStringLiteral("results")).toObject().value(QStringLiteral("bindings"));
    if (!bindings.isArray())
        return std::nullopt;
    QList<Row> result;
    for (const QJsonValue& item : bindings.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject object = item.toObject();
        bool ok = true;
        Row row;
        row.name = value(object, "name", true, ok).value_or(QString());
        row.links = siteLinks(value(object, "links", true, ok).value_or(QString()));
        row.site = value(object, "site", false, ok);
        row.logo = value(object, "logo", false, ok);
        if (!ok)
            return std::nullopt;
        result.append(row);
    }
    return result;
}

std::optional<QUrl> website(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // Only URLs whose scheme begins with "http", so http and https, are kept as a website.
    if (!url.isValid() || !url.scheme().startsWith(QLatin1String("http")))
        return std::nullopt;
    return url;
}

std::optional<QUrl> logo(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // The logo's scheme is forced to https, and any query it had is replaced with width=256.
    url.setScheme(QStringLiteral("https"));
    url.setQuery(QStringLiteral("width=256"));
    if (!url.isValid())
        return std::nullopt;
    return url;
}

}  // namespace

QUrl standardEndpoint() {
    return QUrl(QStringLiteral("https://query.wikidata.org/sparql"));
}

QString term(const QString& name) {
    QString cleaned = name;
    // Backslashes, quotes and line breaks are removed rather than escaped, so no name can end its
    // literal early: a"b becomes "ab"@en.
    for (const QChar removed :
         {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('\r'), QLatin1Char('\n')})
        cleaned.remove(removed);
    return QLatin1Char('"') + cleaned + QStringLiteral("\"@en");
}

QString query(const QStringList& names) {
    QStringList terms;
    for (const QString& name : names)
        terms << term(name);
    return QStringList{
        QStringLiteral("SELECT ?name ?site ?logo ?links WHERE {"),
        QStringLiteral("  VALUES ?name { ") + terms.join(QLatin1Char(' ')) + QStringLiteral(" }"),
        QStringLiteral("  { ?item rdfs:label ?name } UNION { ?item skos:altLabel ?name }"),
        QStringLiteral("  OPTIONAL { ?item wdt:P856 ?site } OPTIONAL { ?item wdt:P154 ?logo }"),
        QStringLiteral("  FILTER(BOUND(?site) || BOUND(?logo))"),
        QStringLiteral("  ?item wikibase:sitelinks ?links ."),
        QStringLiteral("  FILTER(?links > 0)"),
        QStringLiteral("}")}
        .join(QLatin1Char('\n'));
}

QUrl requestUrl(const QUrl& endpoint, const QStringList& names) {
    QUrl url = endpoint;
    url.setQuery(QStringLiteral("query=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(query(names))) +
                     QStringLiteral("&format=json"),
                 QUrl::StrictMode);
    return url;
}

QList<Entity> entities(const QStringList& names, const QByteArray& answer) {
    const std::optional<QList<Row>> read = rows(answer);
    if (!read)
        return {};
    struct Best {
        qint64 links;
        Entity entity;
    };
    QHash<QString, Best> best;
    for (const Row& row : *read) {
        const auto found = best.constFind(row.name);
        // The first row for a name is skipped only when its count is negative. A later row
        // replaces the kept one only with strictly more links, so a tie keeps the earlier row:
        // rows with 5, 9 and 9 links keep the first 9.
        if (found != best.constEnd() ? found->links >= row.links : row.links < 0)
            continue;
        best.insert(row.name, {row.links, Entity{row.name, website(row.site), logo(row.logo)}});
    }
    QList<Entity> result;
    // The result follows `names`, not the answer's order. A name with no row is left out, and a
    // name given twice yields its entity twice.
    for (const QString& name : names)
        if (const auto found = best.constFind(name); found != best.constEnd())
            result.append(found->entity);
    return result;
}

}  // namespace KnowledgeBase
