// The index of the symbols the icon picker offers: the names of the app's symbol set with their
// keywords and categories, read from the catalogue file shipped beside the set
// (":/symbols/catalog.json"), keeping only plain outline forms that make clear folder icons (no
// filled, slashed, badged or dashed variants, no copy of a symbol in an enclosing shape when the
// plain symbol exists, no names that begin with a number, no sign symbols but the dollar and euro
// signs, nothing the file lists as restricted, one to four name parts).
//
// The catalogue file: {"symbols": {"<name>": {"keywords": [...], "categories": [...]}, ...},
// "restricted": ["<name>", ...]}. A file that cannot be read, or is not of that shape, gives an
// empty catalogue; an entry whose keywords or categories are not lists of texts has none.
//
// Immutable after loading: any thread. `shared` loads the app's file once, on first use.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class SymbolCatalog {
  public:
    struct Entry {
        QString name;
        QStringList parts;  // the name split at ".", the first part being its family
        QSet<QString> terms;
        QSet<QString> categories;
    };

    static SymbolCatalog fromJson(const QByteArray& json);
    static const SymbolCatalog& shared();

    const QList<Entry>& entries() const { return m_entries; }

    // The names that match every word of the query (a run of letters, digits and dots, lower-
    // cased): inside the name, at the start of a keyword, or as a whole category. Those with a
    // name part equal to the first word come first, then those with fewer parts, then by name.
    QStringList search(const QString& query, int limit) const;
    // The names that fit the keywords (most important first) best: a keyword that is a name part
    // (or its plural) counts most, then one that is a keyword, then a longer keyword inside a
    // part, then a category; earlier keywords weigh more. At most three names of one family.
    QStringList ranked(const QStringList& keywords, int limit) const;
    // The points a lower-cased keyword at `position` of the list gives an entry: 3, 2 or 1 times
    // its weight (4, 4, 3, 3, 2, 2, 1, 1, then 1) for a part, a keyword or a part containing it,
    // else 1 for a category.
    static int points(const Entry& entry, const QString& keyword, int position);

  private:
    QList<Entry> m_entries;
};
