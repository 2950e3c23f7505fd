// The catalog of downloadable languages: which WebAssembly grammars exist, where each file is
// downloaded from with its SHA-256 and size, and which files a language applies to. Read from the
// app resource languages.json (keys exactly as written, every key required, null counts as
// missing, other keys ignored); a missing or malformed file, or one bad entry anywhere, gives an
// empty catalog. Immutable values; any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

class LanguageCatalog {
  public:
    struct File {
        QUrl url;
        QString sha256;   // lower-case hexadecimal
        qint64 size = 0;  // for display only

        friend bool operator==(const File&, const File&) = default;
    };

    struct Entry {
        QString id;  // names the language's folder and keys its install state
        QString name;
        QStringList extensions;  // without the dot, lower case
        QStringList fileNames;   // whole file names, matched exactly
        QUrl source;             // the grammar's project; kept, shown nowhere
        QString version;
        File grammar;
        std::vector<File> queries;  // joined in this order into the highlights query

        qint64 downloadSize() const;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    LanguageCatalog() = default;
    explicit LanguageCatalog(std::vector<Entry> languages) : m_languages(std::move(languages)) {}

    // The catalog the app ships, read once on first use and kept for the life of the process.
    static const LanguageCatalog& bundled();
    // Decodes languages.json; any fault gives no catalog.
    static std::optional<LanguageCatalog> decode(const QByteArray& json);

    const std::vector<Entry>& languages() const { return m_languages; }

    // The entry for a path: a file-name match anywhere in the catalog first, then the first entry
    // listing the path's lower-cased extension.
    const Entry* entry(const QString& path) const;
    const Entry* entryWithId(const QString& id) const;

  private:
    std::vector<Entry> m_languages;
};
