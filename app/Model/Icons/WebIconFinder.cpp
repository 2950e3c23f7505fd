/*
 * Searches the web for icons in three ways: items looked up in the knowledge base, a site's own
 * icon, and a logo at a known address. Every download goes through the one `WebFetcher` and
 * answers on the GUI thread. Pictures are redrawn on the thread pool, and their answers return
 * through a watcher owned by the caller's `context`. `siteIcon` reads the page, then the manifest
 * if the page names one, and hands the candidate addresses to `tryEach`, which tries them one at a
 * time. `gather` starts all logo and site-icon downloads together and answers when the last one
 * finishes. Callbacks check a `QPointer` to the finder, so an answer that arrives after the finder
 * is gone is dropped and `done` is not called.
 */
#include "Model/Icons/WebIconFinder.hpp"

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include "Model/Icons/IconNormalizer.hpp"
#include "Model/Icons/SiteIcons.hpp"

namespace {

// A logo may be at most 1.5 times as long as it is high, or as high as it is long; site icons take
// any shape (`kAnyAspect`).
constexpr double kLogoAspect = 1.5;

}  // namespace

WebIconFinder::WebIconFinder(Settings settings, QObject* parent)
    : QObject(parent),
      m_fetcher(std::move(settings.fetching), this),
      m_knowledgeBase(std::move(settings.knowledgeBase)) {}

void WebIconFinder::json(const QUrl& url, QObject* context,
                         std::function<void(std::optional<QByteArray>)> done) {
    m_fetcher.get(url, WebFetcher::kJsonLimit, context, [done](WebFetcher::Response response) {
        // Only a finished 200 answer counts; a redirect end page, a 404 or a limit failure all
        // give `nullopt`.
        if (!response.ok() || response.status != 200)
            return done(std::nullopt);
        done(std::move(response.body));
    });
}

void WebIconFinder::lookUp(const QStringList& names, QObject* context,
                           std::function<void(QList<Entity>)> done) {
    if (names.isEmpty()) {
        // The empty answer is posted through a zero timer so that `done` never runs inside the
        // call itself, just as for a real request, and is dropped with `context`.
        QTimer::singleShot(0, context, [done] { done({}); });
        return;
    }
    json(KnowledgeBase::requestUrl(m_knowledgeBase, names), context,
         [names, done](std::optional<QByteArray> answer) {
             // A failed or non-200 lookup gives no items rather than an error.
             done(answer ? KnowledgeBase::entities(names, *answer) : QList<Entity>());
         });
}

void WebIconFinder::normalized(const QUrl& url, double maxAspect, QObject* context,
                               std::function<void(std::optional<QByteArray>)> done) {
    m_fetcher.get(url, WebFetcher::kImageLimit, context,
                  [context, maxAspect, done](WebFetcher::Response response) {
                      if (!response.ok() || response.status != 200)
                          return done(std::nullopt);
                      // Decoding and drawing leave the GUI thread; the watcher goes with the
                      // context.
                      auto* watcher = new QFutureWatcher<std::optional<QByteArray>>(context);
                      connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
                          // `deleteLater` only queues the deletion, so `result()` can still be
                          // read on the next line.
                          watcher->deleteLater();
                          done(watcher->result());
                      });
                      // The body is copied into the task, so the worker thread never shares the
                      // response with the GUI thread.
                      watcher->setFuture(QtConcurrent::run([body = response.body, maxAspect] {
                          return IconNormalizer::normalized(body, maxAspect);
                      }));
                  });
}

void WebIconFinder::icon(const QUrl& site, QObject* context,
                         std::function<void(std::optional<SiteIcon>)> done) {
    // Drops the `untrusted` flag; a site with an untrusted certificate simply gives no icon here.
    siteIcon(site, context, [done](SiteSearch found) { done(std::move(found.icon)); });
}

void WebIconFinder::siteIcon(const QUrl& site, QObject* context,
                             std::function<void(SiteSearch)> done) {
    // A request may outlive the finder; the guard stops the chain then, and `done` is never
    // called.
    QPointer<WebIconFinder> self(this);
    const auto found = [done](std::optional<SiteIcon> icon) { done({std::move(icon), false}); };
    m_fetcher.get(
        site, WebFetcher::kPageLimit, context,
        [self, site, context, done, found](WebFetcher::Response page) {
            if (!self)
                return;
            // The fallbacks lie on the same site, behind the same certificate.
            if (page.failure == HttpClient::Failure::Untrusted)
                return done({std::nullopt, true});
            if (!page.ok())
                return self->tryEach(SiteIcons::tried({}, site), context, found);
            const QString text = SiteIcons::pageText(page.body);
            // Links resolve against the page's final address after redirects, falling back to the
            // typed site when that is invalid.
            const QUrl base = page.url.isValid() ? page.url : site;
            const QList<SiteIcons::Candidate> declared = SiteIcons::declaredIcons(text, base);
            const std::optional<QUrl> manifest = SiteIcons::manifestUrl(text, base);
            if (!manifest)
                return self->tryEach(SiteIcons::tried(declared, base), context, found);
            // A failed manifest does not end the search: the declared icons are still tried.
            self->json(
                *manifest, context,
                [self, declared, manifest, base, context, found](std::optional<QByteArray> answer) {
                    if (!self)
                        return;
                    // Declared icons come first, so they are tried before the manifest's.
                    QList<SiteIcons::Candidate> all = declared;
                    if (answer)
                        all += SiteIcons::manifestIcons(*answer, *manifest);
                    self->tryEach(SiteIcons::tried(all, base), context, found);
                });
        });
}

// Downloads one candidate at a time and stops at the first that redraws into a PNG. `urls` is
// taken by value, and each step passes on the remaining tail.
void WebIconFinder::tryEach(QList<QUrl> urls, QObject* context,
                            std::function<void(std::optional<SiteIcon>)> done) {
    if (urls.isEmpty())
        return done(std::nullopt);
    const QUrl url = urls.takeFirst();
    QPointer<WebIconFinder> self(this);
    normalized(url, IconNormalizer::kAnyAspect, context,
               [self, url, urls, context, done](std::optional<QByteArray> png) {
                   if (png)
                       return done(SiteIcon{url, *png});
                   // The next candidate is tried only while the finder exists; otherwise the chain
                   // ends without answering.
                   if (self)
                       self->tryEach(urls, context, done);
               });
}

void WebIconFinder::icons(const QStringList& names, QObject* context,
                          std::function<void(QList<WebIcon>)> done) {
    QPointer<WebIconFinder> self(this);
    lookUp(names, context, [self, context, done](QList<Entity> entities) {
        if (self)
            self->gather(entities, context, done);
    });
}

void WebIconFinder::gather(const QList<Entity>& entities, QObject* context,
                           std::function<void(QList<WebIcon>)> done) {
    // Each item's logo has the key 2i and its site icon 2i + 1, so the icons keep the items' order
    // whatever order the downloads end in.
    struct Gathering {
        int pending = 0;
        QMap<int, WebIcon> found;
    };
    // Every download callback shares this state, so it lives in a shared pointer that the last
    // callback frees.
    auto gathering = std::make_shared<Gathering>();
    // Every download is counted before any starts, so `pending` cannot reach zero while later ones
    // are still to be started.
    for (const Entity& entity : entities)
        gathering->pending += int(entity.logo.has_value()) + int(entity.website.has_value());
    // Items with neither a logo nor a site give an empty list, posted like a real answer.
    if (gathering->pending == 0) {
        QTimer::singleShot(0, context, [done] { done({}); });
        return;
    }
    const auto finishOne = [gathering, done] {
        // Only the last finished download builds the answer; failed ones count down too.
        if (--gathering->pending > 0)
            return;
        QList<WebIcon> icons;
        QSet<QByteArray> seen;
        // The map runs in key order. Example: item 0's logo is key 0 and its site icon key 1, item
        // 1's are keys 2 and 3. If item 1's site icon has the same bytes as item 0's, key 3 is
        // skipped and the first copy stays.
        for (const WebIcon& icon : std::as_const(gathering->found)) {
            if (seen.contains(icon.png))
                continue;
            seen.insert(icon.png);
            icons << icon;
        }
        done(icons);
    };
    for (qsizetype i = 0; i < entities.size(); ++i) {
        const Entity& entity = entities.at(i);
        // Keys are ints for the map; 2i stays within range only while the item count stays below
        // half of `INT_MAX`.
        const int key = static_cast<int>(2 * i);
        if (entity.logo)
            normalized(*entity.logo, kLogoAspect, context,
                       [gathering, finishOne, key, entity](std::optional<QByteArray> png) {
                           if (png)
                               gathering->found.insert(key, {entity.name, *entity.logo, *png});
                           finishOne();
                       });
        if (entity.website)
            icon(*entity.website, context,
                 [gathering, finishOne, key, entity](std::optional<SiteIcon> found) {
                     if (found)
                         gathering->found.insert(key + 1, {entity.name, found->url, found->png});
                     finishOne();
                 });
    }
}
