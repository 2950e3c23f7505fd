// The site half of the web logo search: whether a typed text is a web site's address, and which
// icons a site's page and its web app manifest declare, in the order they are tried (largest
// first, the page's before the manifest's among equals, then "/apple-touch-icon.png" and
// "/favicon.ico", at most six in all). Only http and https icon addresses are kept.
//
// Pure functions over texts; the downloads are `WebIconFinder::icon`'s. Any thread.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace SiteIcons {

constexpr int kMostCandidates = 6;

struct Candidate {
    QUrl url;
    int size = 0;  // declared or assumed pixels; only the order counts

    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// The root address ("https://host/") of the site a typed text names: a host name with a dot and
// a top-level label of two or more letters, with or without "http://" or "https://", a port, a
// path or a query (dropped); none for anything else, a text with white space inside it included.
std::optional<QUrl> site(const QString& typed);

// A page's text: its first 524,288 bytes as UTF-8, or, when they are not UTF-8 (also when they end
// inside a character), as ISO Latin 1.
QString pageText(const QByteArray& body);
// The attributes of every <link> tag, names lower-cased, "&amp;" in values read as "&".
QList<QHash<QString, QString>> links(const QString& page);
// The page's icon and apple-touch-icon links, in document order, resolved against `base`.
QList<Candidate> declaredIcons(const QString& page, const QUrl& base);
// The address of the page's first manifest link, or none.
std::optional<QUrl> manifestUrl(const QString& page, const QUrl& base);
// The manifest's icons that are not maskable, resolved against its own address; none for a
// manifest that cannot be read.
QList<Candidate> manifestIcons(const QByteArray& manifest, const QUrl& manifestUrl);
// The addresses to try, in order: `found` sorted largest first (a stable sort), the two fallback
// paths on `base`, cut to six.
QList<QUrl> tried(QList<Candidate> found, const QUrl& base);

}  // namespace SiteIcons
