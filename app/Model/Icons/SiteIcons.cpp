/*
 * Reads a site's home page and web app manifest as text to list icon addresses worth downloading.
 * `site` turns a typed address into the site's root. `pageText` decodes the fetched body, and
 * `links` pulls attributes out of <link> tags with regular expressions rather than an HTML parser.
 * `declaredIcons` and `manifestUrl` work from those attributes, and `manifestIcons` reads the
 * manifest's JSON. `tried` orders the candidates of both and appends the fallbacks. Every icon
 * address passes through `resolved`, which applies `WebFetcher::isWebAddress`.
 */
#include "Model/Icons/SiteIcons.hpp"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

#include "Model/Icons/WebFetcher.hpp"

namespace SiteIcons {
namespace {

// These are the sizes assumed for ordering. An SVG outranks any bitmap declared at 512 or less,
// and a touch icon without "sizes" outranks a plain icon link.
constexpr int kSvgSize = 512;
constexpr int kTouchIconSize = 180;
constexpr int kLinkIconSize = 32;
constexpr int kManifestIconSize = 64;

bool isSpaceOrTab(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The first number of "<w>x<h>" (empty pieces dropped).
std::optional<int> firstSide(const QString& sizes) {
    // "180x180" gives 180, "x32" gives 32, and "any" gives none, because "any" is not a number.
    const QStringList pieces = sizes.split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int side = pieces.first().toInt(&ok, 10);
    return ok ? std::optional(side) : std::nullopt;
}

// `reference` resolved against `base`; none when it is no URL reference or leads to an address
// the app does not fetch.
std::optional<QUrl> resolved(const QUrl& base, const QString& reference) {
    // A reference that QUrl cannot parse strictly is dropped rather than repaired.
    const QUrl relative(reference, QUrl::StrictMode);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl url = base.resolved(relative);
    // The check comes after resolving, because a relative reference takes the base's scheme while
    // an absolute one keeps its own.
    if (!WebFetcher::isWebAddress(url))
        return std::nullopt;
    return url;
}

}  // namespace

std::optional<QUrl> site(const QString& typed) {
    // Only spaces and tabs are trimmed at the ends; other white space anywhere, such as a newline,
    // is refused below.
    qsizetype begin = 0, end = typed.size();
    while (begin < end && isSpaceOrTab(typed.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(typed.at(end - 1)))
        --end;
    QString text = typed.mid(begin, end - begin);
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    // The scheme as typed: "HTTPS://" is not taken.
    const QString scheme = text.left(text.indexOf(QLatin1String("://")));
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host(QUrl::PrettyDecoded);
    // "localhost" has no dot and is refused.
    const QStringList labels = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (!host.contains(QLatin1Char('.')) || labels.isEmpty())
        return std::nullopt;
    const QString top = labels.last();
    if (top.size() < 2 ||
        !std::all_of(top.begin(), top.end(), [](QChar c) { return c.isLetter(); }))
        return std::nullopt;
    QUrl root;
    root.setScheme(scheme);
    root.setHost(host);
    root.setPath(QStringLiteral("/"));
    if (!root.isValid())
        return std::nullopt;
    return root;
}

QString pageText(const QByteArray& body) {
    // The body is cut before decoding. The stateless decoder reports a character split by the cut
    // as an error, and the whole prefix is then read as Latin 1.
    const QByteArray prefix = body.left(WebFetcher::kPageLimit.bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(prefix);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(prefix);
}

QList<QHash<QString, QString>> links(const QString& page) {
    // \b keeps "<linkx" from matching. [^>]* ends the tag at the first ">", even one inside a
    // quoted value.
    static const QRegularExpression tag(QStringLiteral("<link\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The value is double-quoted, single-quoted or bare, each in its own group. A name without "="
    // is not captured.
    static const QRegularExpression attribute(
        QStringLiteral("([A-Za-z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    QList<QHash<QString, QString>> result;
    auto tags = tag.globalMatch(page);
    while (tags.hasNext()) {
        const QString text = tags.next().captured(0);
        QHash<QString, QString> attributes;
        auto matches = attribute.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            QString value;
            // At most one of groups 2–4 takes part. `capturedStart` tells an empty quoted value
            // from a group that did not take part.
            for (int group : {2, 3, 4})
                if (match.capturedStart(group) >= 0) {
                    value = match.captured(group);
                    break;
                }
            // A repeated attribute replaces the earlier one. Only "&amp;" is decoded; other
            // entities stay as written.
            attributes.insert(match.captured(1).toLower(),
                              value.replace(QLatin1String("&amp;"), QLatin1String("&")));
        }
        result.append(attributes);
    }
    return result;
}

QList<Candidate> declaredIcons(const QString& page, const QUrl& base) {
    QList<Candidate> result;
    for (const auto& link : links(page)) {
        // `rel` is split on spaces, so "shortcut icon" counts, and "apple-touch-icon-precomposed"
        // counts through `startsWith`.
        const QString rel = link.value(QStringLiteral("rel")).toLower();
        const QStringList pieces = rel.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool isIcon = std::any_of(pieces.begin(), pieces.end(), [](const QString& piece) {
            return piece == QLatin1String("icon") ||
                   piece.startsWith(QLatin1String("apple-touch-icon"));
        });
        if (!isIcon || !link.contains(QStringLiteral("href")))
            continue;
        const std::optional<QUrl> url = resolved(base, link.value(QStringLiteral("href")));
        if (!url)
            continue;
        const bool svg = link.value(QStringLiteral("type")).contains(QLatin1String("svg")) ||
                         QFileInfo(url->path()).suffix().toLower() == QLatin1String("svg");
        // The touch-icon test looks at the whole `rel` text.
        int size = rel.contains(QLatin1String("apple-touch-icon")) ? kTouchIconSize : kLinkIconSize;
        if (svg)
            size = kSvgSize;
        else if (link.contains(QStringLiteral("sizes")))
            size = firstSide(link.value(QStringLiteral("sizes")).toLower()).value_or(size);
        result.append({*url, size});
    }
    return result;
}

std::optional<QUrl> manifestUrl(const QString& page, const QUrl& base) {
    for (const auto& link : links(page)) {
        // Only the exact `rel` "manifest" counts, and the first such link decides: one without an
        // href gives none even if a later link has one.
        if (link.value(QStringLiteral("rel")).toLower() != QLatin1String("manifest"))
            continue;
        if (!link.contains(QStringLiteral("href")))
            return std::nullopt;
        return resolved(base, link.value(QStringLiteral("href")));
    }
    return std::nullopt;
}

QList<Candidate> manifestIcons(const QByteArray& manifest, const QUrl& manifestUrl) {
    const QJsonDocument document = QJsonDocument::fromJson(manifest);
    if (!document.isObject())
        return {};
    const QJsonValue icons = document.object().value(QStringLiteral("icons"));
    if (icons.isUndefined() || icons.isNull())
        return {};
    if (!icons.isArray())
        return {};
    QList<Candidate> result;
    for (const QJsonValue& item : icons.toArray()) {
        const QJsonObject icon = item.toObject();
        const QJsonValue src = icon.value(QStringLiteral("src"));
        const QJsonValue sizes = icon.value(QStringLiteral("sizes"));
        const QJsonValue purpose = icon.value(QStringLiteral("purpose"));
        // One icon of another shape makes the whole manifest unreadable.
        const auto optionalText = [](const QJsonValue& v) {
            return v.isUndefined() || v.isNull() || v.isString();
        };
        // A non-object item reads as an empty object and fails the `src` test, so the whole
        // manifest gives no icons.
        if (!item.isObject() || !src.isString() || !optionalText(sizes) || !optionalText(purpose))
            return {};
        // `contains` also drops "any maskable".
        if (purpose.toString().contains(QLatin1String("maskable")))
            continue;
        const std::optional<QUrl> url = resolved(manifestUrl, src.toString());
        if (!url)
            continue;
        // A missing "sizes" reads as an empty text and gives 64.
        result.append({*url, firstSide(sizes.toString()).value_or(kManifestIconSize)});
    }
    return result;
}

QList<QUrl> tried(QList<Candidate> found, const QUrl& base) {
    // Equal sizes keep their input order. For example, (a,32), (b,180), (c,32) gives b, a, c.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.size > b.size; });
    QList<QUrl> urls;
    for (const Candidate& candidate : found)
        urls << candidate.url;
    // The fallbacks are appended even when a found address equals one. With six or more found they
    // are cut off.
    for (const char* fallback : {"/apple-touch-icon.png", "/favicon.ico"})
        urls << base.resolved(QUrl(QString::fromLatin1(fallback)));
    return urls.mid(0, kMostCandidates);
}

}  // namespace SiteIcons
