/*
 * Builds a searchable list of symbol names from a bundled JSON catalog and answers two kinds of
 * query. `fromJson` keeps each name's dot-separated parts with its keyword and category sets. It
 * drops names that are restricted, have no parts or more than four, begin with a number, contain a
 * variant part, or only put an existing symbol in a shape. `search` keeps the entries that match
 * every typed word and orders them. `ranked` scores entries against a keyword list through
 * `points` and caps each family at three names. `shared` loads the catalog once from a Qt
 * resource.
 */
#include "Model/Icons/SymbolCatalog.hpp"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace {

// Whole parts are compared, not substrings: "star.fill" is left out, while a part like "filled" is
// not.
constexpr std::array<const char*, 12> kExcludedParts = {
    "slash", "badge", "dashed", "fill", "rtl", "ar", "hi", "he", "th", "ja", "ko", "zh"};
// Any other name whose first part ends in "sign" is left out, for example a first part "yensign".
constexpr std::array<const char*, 2> kKeptSigns = {"dollarsign", "eurosign"};
constexpr std::array<const char*, 3> kEnclosingShapes = {"circle", "square", "rectangle"};
constexpr int kMostPerFamily = 3;

template <size_t N>
bool isOneOf(const QString& text, const std::array<const char*, N>& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* item) { return text == QLatin1String(item); });
}

// The texts of a JSON array, or none when it is not an array of texts.
QSet<QString> texts(const QJsonValue& value) {
    // One non-text item empties the whole set. A missing value gives an empty set, since `toArray`
    // of a non-array is empty.
    QSet<QString> result;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return {};
        result.insert(item.toString());
    }
    return result;
}

bool isLeftOut(const QString& name, const QStringList& parts, const QSet<QString>& allNames,
               const QSet<QString>& restricted) {
    // `parts` is empty only for a name made of dots, or an empty name.
    if (restricted.contains(name) || parts.isEmpty() || parts.size() > 4)
        return true;
    // SkipEmptyParts makes every part non-empty, so `at(0)` exists; "1.circle" is left out.
    if (parts.first().at(0).isNumber())
        return true;
    if (std::any_of(parts.begin(), parts.end(),
                    [](const QString& part) { return isOneOf(part, kExcludedParts); }))
        return true;
    if (parts.first().endsWith(QLatin1String("sign")) && !isOneOf(parts.first(), kKeptSigns))
        return true;
    // "folder.circle" is left out when "folder" exists, and kept when it does not.
    return isOneOf(parts.last(), kEnclosingShapes) &&
           allNames.contains(parts.mid(0, parts.size() - 1).join(QLatin1Char('.')));
}

// The query's words: runs of letters, digits and dots, lower-cased.
QStringList words(const QString& query) {
    QStringList result;
    QString word;
    // "Folder, star.2" gives "folder" and "star.2"; a hyphen or space ends a word.
    for (const QChar c : query.toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('.')) {
            word += c;
        } else if (!word.isEmpty()) {
            result << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        result << word;
    return result;
}

bool matches(const SymbolCatalog::Entry& entry, const QString& word) {
    // A word may be a substring of the name, an exact category or the start of a keyword. "fold"
    // matches the name "folder".
    if (entry.name.contains(word) || entry.categories.contains(word))
        return true;
    return std::any_of(entry.terms.begin(), entry.terms.end(),
                       [&](const QString& term) { return term.startsWith(word); });
}

// Whether the keyword is `word`, or `word` followed by "s" or "es".
bool isWordOrPlural(const QString& keyword, const QString& word) {
    // `keyword` is the one that may be plural: the keyword "stars" matches the part "star".
    return keyword == word || keyword == word + QLatin1Char('s') ||
           keyword == word + QStringLiteral("es");
}

}  // namespace

int SymbolCatalog::points(const Entry& entry, const QString& keyword, int position) {
    // Keyword positions 0 to 7 weigh 4, 4, 3, 3, 2, 2, 1, 1; later positions weigh 1.
    const int weight = position < 8 ? 4 - position / 2 : 1;
    const auto anyOf = [&](const auto& list, const auto& test) {
        return std::any_of(list.begin(), list.end(), test);
    };
    // The first rule that holds decides. For example, the keyword "books" at position 2 matching
    // the part "book" scores 3 × 3 = 9. A category match scores 1 whatever the position.
    if (anyOf(entry.parts, [&](const QString& part) { return isWordOrPlural(keyword, part); }))
        return 3 * weight;
    if (anyOf(entry.terms, [&](const QString& term) { return isWordOrPlural(keyword, term); }))
        return 2 * weight;
    if (keyword.size() > 4 &&
        anyOf(entry.parts, [&](const QString& part) { return part.contains(keyword); }))
        return weight;
    return entry.categories.contains(keyword) ? 1 : 0;
}

SymbolCatalog SymbolCatalog::fromJson(const QByteArray& json) {
    SymbolCatalog catalog;
    // Bytes that are not a JSON object give an empty catalog.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject symbols = root.value(QStringLiteral("symbols")).toObject();
    const QSet<QString> restricted = texts(root.value(QStringLiteral("restricted")));
    const QStringList names = symbols.keys();
    const QSet<QString> allNames(names.begin(), names.end());
    for (const QString& name : names) {
        const QStringList parts = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (isLeftOut(name, parts, allNames, restricted))
            continue;
        const QJsonObject entry = symbols.value(name).toObject();
        catalog.m_entries.append({name, parts, texts(entry.value(QStringLiteral("keywords"))),
                                  texts(entry.value(QStringLiteral("categories")))});
    }
    return catalog;
}

const SymbolCatalog& SymbolCatalog::shared() {
    // The static local is built once, on first use, even when several threads call at the same
    // moment.
    static const SymbolCatalog catalog = [] {
        QFile file(QStringLiteral(":/symbols/catalog.json"));
        // A resource that cannot be opened gives an empty catalog, not an error.
        return fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }();
    return catalog;
}

QStringList SymbolCatalog::search(const QString& query, int limit) const {
    const QStringList queryWords = words(query);
    if (queryWords.isEmpty() || limit <= 0)
        return {};
    struct Match {
        const Entry* entry;
        bool hasFirstWord;
    };
    QList<Match> found;
    for (const Entry& entry : m_entries) {
        if (std::all_of(queryWords.begin(), queryWords.end(),
                        [&](const QString& word) { return matches(entry, word); }))
            found.append({&entry, entry.parts.contains(queryWords.first())});
    }
    // Entries come in this order: those with the first word as a part, then fewer parts, then
    // name. The order is the same on every run.
    std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) {
        if (a.hasFirstWord != b.hasFirstWord)
            return a.hasFirstWord;
        if (a.entry->parts.size() != b.entry->parts.size())
            return a.entry->parts.size() < b.entry->parts.size();
        return a.entry->name < b.entry->name;
    });
    QStringList names;
    for (const Match& match : found.mid(0, limit))
        names << match.entry->name;
    return names;
}

QStringList SymbolCatalog::ranked(const QStringList& keywords, int limit) const {
    QStringList lowered;
    for (const QString& keyword : keywords)
        lowered << keyword.toLower();
    struct Scored {
        const Entry* entry;
        int score;
    };
    QList<Scored> scored;
    for (const Entry& entry : m_entries) {
        int score = 0;
        for (int i = 0; i < lowered.size(); ++i)
            score += points(entry, lowered.at(i), i);
        // Entries that score 0 are dropped.
        if (score >= 1)
            scored.append({&entry, score});
    }
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.entry->parts.size() != b.entry->parts.size())
            return a.entry->parts.size() < b.entry->parts.size();
        return a.entry->name < b.entry->name;
    });
    QStringList names;
    QHash<QString, int> families;
    for (const Scored& item : scored) {
        if (names.size() >= limit)
            break;
        // The family is the first part, and at most three names per family are kept. Names skipped
        // this way do not count toward `limit`, and a `limit` of 0 or less gives none.
        if (++families[item.entry->parts.first()] <= kMostPerFamily)
            names << item.entry->name;
    }
    return names;
}
