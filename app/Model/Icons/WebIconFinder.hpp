// The web logo search of the icon picker: names (the products the language model names for a
// project, or the text the user types) are looked up in the knowledge base, each item's logo and
// its web site's icon are downloaded at the same time and redrawn as 128 by 128 PNGs, and the
// results come back in the order of the items, each item's logo before its site icon, without
// byte-identical repeats. A typed web address leads straight to its site's icon.
//
// Nothing here reports an error but a typed site's untrusted certificate: a failed request, an
// unreadable answer or an unusable picture only makes a result smaller. One finder per app, owned
// by the root model. GUI thread: calls and answers; pictures are redrawn on the global thread pool.
// Each call answers once through `done`, unless its `context` (required) is destroyed first, which
// stops its downloads.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

#include "Model/Icons/KnowledgeBase.hpp"
#include "Model/Icons/WebFetcher.hpp"

class WebIconFinder : public QObject {
    Q_OBJECT
  public:
    struct Settings {
        WebFetcher::Settings fetching;
        QUrl knowledgeBase = KnowledgeBase::standardEndpoint();
    };

    using Entity = KnowledgeBase::Entity;

    // A logo or site icon found on the web.
    struct WebIcon {
        QString name;    // the item's name, or the host of a typed site
        QUrl source;     // the address the PNG was made from
        QByteArray png;  // 128 by 128

        // Two icons from one address are one in a list.
        QString id() const { return source.toString(QUrl::FullyEncoded); }
        friend bool operator==(const WebIcon&, const WebIcon&) = default;
    };

    struct SiteIcon {
        QUrl url;
        QByteArray png;
    };

    explicit WebIconFinder(Settings settings, QObject* parent = nullptr);

    // The logos and site icons of the names' items, in order, without repeats.
    void icons(const QStringList& names, QObject* context,
               std::function<void(QList<WebIcon>)> done);
    // The logos (at most 1.5 times as long as high, or high as long) and site icons of the items,
    // all downloaded at once: each item's logo, then its site icon, in the items' order, without
    // byte-identical repeats.
    void gather(const QList<Entity>& entities, QObject* context,
                std::function<void(QList<WebIcon>)> done);
    // What a site gave: its icon, or none, and whether its certificate was not trusted (then
    // nothing of it was taken).
    struct SiteSearch {
        std::optional<SiteIcon> icon;
        bool untrusted = false;
    };

    // The first of the site's declared icons (then its two fallback paths) that makes a PNG.
    void icon(const QUrl& site, QObject* context,
              std::function<void(std::optional<SiteIcon>)> done);
    // The same, saying also when the site's certificate is not trusted.
    void siteIcon(const QUrl& site, QObject* context, std::function<void(SiteSearch)> done);
    // The knowledge base's items for the names; none for an empty list, without a request.
    void lookUp(const QStringList& names, QObject* context,
                std::function<void(QList<Entity>)> done);
    // The picture at `url` redrawn as a PNG (`IconNormalizer`), given a 200 answer.
    void normalized(const QUrl& url, double maxAspect, QObject* context,
                    std::function<void(std::optional<QByteArray>)> done);

  private:
    void json(const QUrl& url, QObject* context,
              std::function<void(std::optional<QByteArray>)> done);
    void tryEach(QList<QUrl> urls, QObject* context,
                 std::function<void(std::optional<SiteIcon>)> done);

    WebFetcher m_fetcher;
    QUrl m_knowledgeBase;
};
