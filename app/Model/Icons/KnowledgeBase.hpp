// The knowledge-base half of the web logo search: one SPARQL query to Wikidata's query service
// for all names at once, asking for each item whose English label or alias is one of the names
// its official web site, its logo and its number of site links, and the reading of the answer
// into one `Entity` per name (the row with the most site links wins; the first of equals).
//
// Pure functions over texts; the request itself is `WebIconFinder::lookUp`'s. Any thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace KnowledgeBase {

// Wikidata's SPARQL endpoint.
QUrl standardEndpoint();

// What the knowledge base knows of one name.
struct Entity {
    QString name;                 // as the answer's row carries it
    std::optional<QUrl> website;  // only http and https
    std::optional<QUrl> logo;     // rewritten to https, with the single query item width=256

    friend bool operator==(const Entity&, const Entity&) = default;
};

// The name as a SPARQL literal: backslashes, double quotes, carriage returns and line feeds
// removed (a line break would end the query's line and break it for every name), then quoted
// and tagged as English.
QString term(const QString& name);
// The query text: eight lines, no line break after the last.
QString query(const QStringList& names);
// The request address: the endpoint with `query` and `format=json`, both percent-encoded.
QUrl requestUrl(const QUrl& endpoint, const QStringList& names);
// One entity per requested name that the answer (SPARQL 1.1 results in JSON) carries, in the
// order of `names` and under the exact requested text; none for an unreadable answer.
QList<Entity> entities(const QStringList& names, const QByteArray& answer);

}  // namespace KnowledgeBase
