// The web logo search against loopback servers the tests start: what each request carries, which
// answers count (status 200, http and https only, bodies within their limits), how a site's icon
// is chosen among at most six downloads, and how the icons of several items are gathered in order.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSslConfiguration>
#include <QTcpServer>

#include "IconTestSupport.hpp"
#include "LinkTestSupport.hpp"
#include "LoopbackHttpServer.hpp"
#include "Model/Icons/IconNormalizer.hpp"
#include "Model/Icons/WebIconFinder.hpp"
#include "ScriptedHttpServer.hpp"

using icontest::png;
using linktest::waitUntil;

namespace {

using namespace std::chrono_literals;

// Samples the centre pixel (64, 64). In a 128-pixel output it falls inside any picture drawn to
// fill or centre in it, so one colour tells which download was chosen.
QColor colourOf(const QByteArray& png) {
    return QImage::fromData(png, "PNG").pixelColor(64, 64);
}

// An address on which nothing listens.
QUrl closedAddress() {
    // The server holds a free loopback port only while this function runs. It closes on return, so
    // a connection to the returned address is refused rather than left waiting.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
}

class WebIconFinderTest : public ::testing::Test {
  protected:
    // Points the knowledge-base lookup at this fixture's own server and fixes the version, so both
    // the /sparql requests and the User-Agent header can be checked.
    WebIconFinder::Settings settings() {
        WebIconFinder::Settings settings;
        settings.fetching.userAgent = WebFetcher::userAgentFor("9.9");
        settings.knowledgeBase = server.url("/sparql");
        return settings;
    }

    template <class T, class Call>
    T wait(Call call) {
        QObject context;
        std::optional<T> result;
        call(&context, [&](T value) { result = std::move(value); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 60s));
        return result.value_or(T{});
    }
    // The aspect is the widest width-to-height ratio the picture may have; 1.5 refuses a 300x100
    // logo (ratio 3).
    std::optional<QByteArray> normalized(const QUrl& url, double aspect = 1.5) {
        return wait<std::optional<QByteArray>>(
            [&](QObject* context, auto done) { finder.normalized(url, aspect, context, done); });
    }
    std::optional<WebIconFinder::SiteIcon> icon(const QUrl& site) {
        return wait<std::optional<WebIconFinder::SiteIcon>>(
            [&](QObject* context, auto done) { finder.icon(site, context, done); });
    }
    QList<WebIconFinder::WebIcon> gather(const QList<WebIconFinder::Entity>& entities) {
        return wait<QList<WebIconFinder::WebIcon>>(
            [&](QObject* context, auto done) { finder.gather(entities, context, done); });
    }
    // Counts received paths by prefix; for example, "/i" matches "/i100.png" to "/i107.png" but
    // neither "/" nor "/apple-touch-icon.png".
    int requestsOf(const QString& prefix) const {
        return static_cast<int>(
            std::count_if(server.requested().begin(), server.requested().end(),
                          [&](const QString& path) { return path.startsWith(prefix); }));
    }

    // Declared before finder because members are built in declaration order, and settings() reads
    // server's URL while finder is built.
    LoopbackHttpServer server;
    WebIconFinder finder{settings()};
};

}  // namespace

TEST_F(WebIconFinderTest, OnlyAPictureAnswered200WithinTheLimitCounts) {
    server.serve("/ok.png", png(32, 32));
    LoopbackHttpServer::Response missing;
    missing.status = 404;
    missing.body = png(32, 32);
    server.serve("/missing.png", missing);
    server.redirect("/moved.png", server.url("/ok.png").toString());
    // A redirect is followed only to another http or https address; here the target is a file:
    // URL, so the answer is refused.
    server.redirect("/to-file.png", "file:///etc/hostname");
    LoopbackHttpServer::Response huge;
    // The body is a valid picture plus 2,100,000 zero bytes, which is past the size limit. The
    // same body is served once counted while it arrives and once with its length announced, and
    // both must be refused.
    huge.body = png(32, 32) + QByteArray(2'100'000, '\0');
    huge.announcesLength = false;  // counted while it arrives
    server.serve("/huge.png", huge);
    LoopbackHttpServer::Response announced = huge;
    announced.announcesLength = true;
    server.serve("/announced.png", announced);

    EXPECT_TRUE(normalized(server.url("/ok.png")));
    EXPECT_FALSE(normalized(server.url("/missing.png"))) << "a 404 even with a picture";
    EXPECT_TRUE(normalized(server.url("/moved.png"))) << "a redirect ending in 200";
    EXPECT_FALSE(normalized(server.url("/to-file.png"))) << "never to a file";
    EXPECT_FALSE(normalized(server.url("/huge.png")));
    EXPECT_FALSE(normalized(server.url("/announced.png")));
    EXPECT_FALSE(normalized(QUrl("file:///etc/hostname")));
    EXPECT_FALSE(normalized(QUrl("data:image/png;base64,iVBORw0KGgo=")));
    EXPECT_FALSE(normalized(closedAddress()));

    // Every request from the cases above, redirects included, must carry the agent built from
    // version 9.9; an empty list would make the loop check nothing.
    ASSERT_FALSE(server.heads().isEmpty());
    for (const QByteArray& head : server.heads())
        EXPECT_TRUE(head.contains("\r\nUser-Agent: Pivra/9.9 (Linux)")) << head.constData();
    EXPECT_EQ(WebFetcher::userAgentFor(QString()), "Pivra/dev (Linux)");
}

TEST_F(WebIconFinderTest, TheLookUpAsksOnceAndReadsTheAnswer) {
    // Only "Qt" has a row, so the lookup of {"Qt", "Nope"} yields one entity; a name without an
    // answer is simply absent.
    server.serve("/sparql", R"({"results": {"bindings": [
        {"name": {"value": "Qt"}, "site": {"value": "https://www.qt.io/"}, "links": {"value": "80"}}
    ]}})");
    const auto entities = wait<QList<WebIconFinder::Entity>>([&](QObject* context, auto done) {
        finder.lookUp({"Qt", "Nope"}, context, done);
    });
    ASSERT_EQ(entities.size(), 1);
    EXPECT_EQ(entities[0].website, QUrl("https://www.qt.io/"));
    // Both names went into a single request, whose path carries the query and then format=json.
    ASSERT_EQ(server.requested().size(), 1);
    EXPECT_TRUE(server.requested()[0].startsWith("/sparql?query=SELECT"));
    EXPECT_TRUE(server.requested()[0].endsWith("&format=json"));

    EXPECT_TRUE(wait<QList<WebIconFinder::Entity>>([&](QObject* context, auto done) {
                    finder.lookUp({}, context, done);
                }).isEmpty());
    EXPECT_EQ(server.requested().size(), 1) << "no names, no request";

    // A 500 answer yields an empty list rather than an error.
    server.serve("/sparql", "oops", 500);
    EXPECT_TRUE(wait<QList<WebIconFinder::Entity>>([&](QObject* context, auto done) {
                    finder.lookUp({"Qt"}, context, done);
                }).isEmpty());
}

TEST_F(WebIconFinderTest, ASiteGivesTheFirstOfItsLargestIconsThatIsAPicture) {
    QString links;
    // Declares eight icons sized 100x100 to 107x107, all served as text, so none decodes and the
    // site yields nothing.
    for (int i = 0; i < 8; ++i) {
        links +=
            QStringLiteral("<link rel=\"icon\" sizes=\"%1x%1\" href=\"/i%1.png\">").arg(100 + i);
        server.serve(QStringLiteral("/i%1.png").arg(100 + i), "not a picture");
    }
    server.serve("/", ("<html><head>" + links + "</head></html>").toUtf8());
    server.serve("/apple-touch-icon.png", png(64, 64));
    EXPECT_FALSE(icon(server.url("/")));
    // Only six of the eight are fetched, and because that limit is reached the apple-touch
    // fallback is never requested.
    EXPECT_EQ(requestsOf("/i"), 6) << "at most six downloads";
    EXPECT_EQ(requestsOf("/apple-touch-icon.png"), 0);
    EXPECT_EQ(server.requested().first(), "/");
    // The first request after the page is for size 107, the largest declared.
    EXPECT_EQ(server.requested()[1], "/i107.png") << "the largest first";
}

TEST_F(WebIconFinderTest, APageThatFailsStillLeadsToTheFallbacks) {
    LoopbackHttpServer icons;
    // The icons live on a second server where only /favicon.ico exists, so the page and
    // /apple-touch-icon.png are both unanswered paths.
    icons.serve("/favicon.ico", png(32, 32, Qt::green));
    QUrl site = icons.url("/nothing-here");
    const auto found = icon(site);
    ASSERT_TRUE(found) << "a 404 page is read like any page";
    EXPECT_EQ(found->url, icons.url("/favicon.ico"));
    // The order shown is the page, then the fallbacks in turn, stopping at the first that decodes.
    EXPECT_EQ(icons.requested(),
              (QStringList{"/nothing-here", "/apple-touch-icon.png", "/favicon.ico"}));

    EXPECT_FALSE(icon(closedAddress())) << "nothing listens: no page, no icons";
}

TEST_F(WebIconFinderTest, OnlyTheFirst512KilobytesOfAPageAreRead) {
    QByteArray page = "<html><head><title>big</title>";
    // The 614,400 spaces push the late link past the first 524,288 bytes, so it is never parsed
    // and the site falls back to /apple-touch-icon.png.
    page += QByteArray(600 * 1024, ' ');
    page += "<link rel=\"icon\" href=\"/late.png\"></head></html>";
    server.serve("/", page);
    server.serve("/late.png", png(64, 64, Qt::blue));
    server.serve("/apple-touch-icon.png", png(64, 64, Qt::green));
    const auto found = icon(server.url("/"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->url, server.url("/apple-touch-icon.png"));
    EXPECT_EQ(requestsOf("/late.png"), 0);
}

TEST_F(WebIconFinderTest, ARedirectedPageResolvesItsLinksAgainstWhereItEnded) {
    server.redirect("/", server.url("/home/").toString());
    // Relative hrefs resolve against /home/, where the redirect ended, not against "/".
    server.serve("/home/",
                 "<link rel=\"icon\" href=\"icon.png\">"
                 "<link rel=\"manifest\" href=\"app.webmanifest\">");
    server.serve("/home/app.webmanifest", R"({"icons": [{"src": "big.png", "sizes": "192x192"}]})");
    server.serve("/home/big.png", png(192, 192, Qt::blue));
    server.serve("/home/icon.png", png(32, 32, Qt::red));
    const auto found = icon(server.url("/"));
    ASSERT_TRUE(found);
    // The manifest's icon is declared as 192x192 and goes before icon.png, which declares no size.
    EXPECT_EQ(found->url, server.url("/home/big.png")) << "the manifest's larger icon first";
    EXPECT_EQ(colourOf(found->png), QColor(Qt::blue));
}

TEST_F(WebIconFinderTest, IconsAreGatheredInTheItemsOrderWithoutRepeats) {
    // The first item's logo arrives last; its site has its own icon.
    LoopbackHttpServer::Response slowLogo;
    slowLogo.body = png(64, 64, Qt::red);
    slowLogo.delayMs = 1500;
    server.serve("/a-logo.png", slowLogo);
    server.serve("/a/", "<link rel=icon href=/a-icon.png>");
    server.serve("/a-icon.png", png(64, 64, Qt::green));
    // A 300x100 logo exceeds the 1.5 ratio and is refused, so Beta's entry is its site icon, the
    // yellow one.
    server.serve("/b-wide.png", png(300, 100, Qt::blue));
    server.serve("/b/", "<link rel=icon href=/b-icon.png>");
    server.serve("/b-icon.png", png(64, 64, Qt::yellow));
    // Gamma's logo has the same bytes as Alpha's, so it is dropped as a repeat. Delta has no site
    // and no logo, so it adds nothing.
    server.serve("/c-logo.png", png(64, 64, Qt::red));

    const QList<WebIconFinder::WebIcon> icons = gather({
        {"Alpha", server.url("/a/"), server.url("/a-logo.png")},
        {"Beta", server.url("/b/"), server.url("/b-wide.png")},
        {"Gamma", std::nullopt, server.url("/c-logo.png")},
        {"Delta", std::nullopt, std::nullopt},
    });
    ASSERT_EQ(icons.size(), 3) << "the wide logo is refused; Gamma's is Alpha's bytes again";
    EXPECT_EQ(icons[0].name, "Alpha");
    // Alpha yields two entries, its logo and then its site's icon, both under its name.
    EXPECT_EQ(icons[0].source, server.url("/a-logo.png"));
    EXPECT_EQ(icons[1].source, server.url("/a-icon.png"));
    EXPECT_EQ(icons[2].name, "Beta");
    EXPECT_EQ(colourOf(icons[2].png), QColor(Qt::yellow));

    // An item with neither site nor logo yields an empty list.
    EXPECT_TRUE(gather({{"Delta", std::nullopt, std::nullopt}}).isEmpty());
}

TEST_F(WebIconFinderTest, DestroyingTheContextDropsTheAnswer) {
    LoopbackHttpServer::Response slow;
    slow.body = png(64, 64);
    slow.delayMs = 1000;
    server.serve("/slow.png", slow);
    bool called = false;
    {
        QObject context;
        finder.normalized(server.url("/slow.png"), 1.5, &context,
                          [&](std::optional<QByteArray>) { called = true; });
        // Waits until the request has reached the server, so the context dies while the answer is
        // still pending.
        ASSERT_TRUE(waitUntil([&] { return server.requested().size() == 1; }));
    }
    // A request sent later on the same server ends after the first one would have.
    EXPECT_TRUE(normalized(server.url("/slow.png")));
    // The second call outlived the first one's answer, so had the dropped callback been going to
    // run it would have run by now.
    EXPECT_FALSE(called);
}

// A typed site whose certificate is not trusted says so, and nothing of it is taken; the same site
// trusted gives its icon.
TEST_F(WebIconFinderTest, ASiteWithAnUntrustedCertificateSaysSo) {
    // The server's certificate is not among the default trusted authorities until it is added
    // below.
    ScriptedHttpServer site(ScriptedHttpServer::Transport::Tls);
    ASSERT_TRUE(site.error().isEmpty()) << site.error().toStdString();
    const auto search = [&] {
        return wait<WebIconFinder::SiteSearch>(
            [&](QObject* context, auto done) { finder.siteIcon(site.base(), context, done); });
    };
    const WebIconFinder::SiteSearch untrusted = search();
    EXPECT_TRUE(untrusted.untrusted);
    EXPECT_FALSE(untrusted.icon);
    // The connection ends during the TLS handshake, so the server records no HTTP request at all.
    EXPECT_TRUE(site.requests().isEmpty());

    // The finder is tested against the process-wide default SSL configuration. The default is
    // swapped to trust the site's certificate and restored right after the search, so other tests
    // keep the original.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(site.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    // Queued answers go out in order: the page gets an empty 404, so no icons are declared, and
    // the next request (the first fallback) gets the blue picture.
    site.enqueue({404, "", {}});  // the page
    site.enqueue({200, png(64, 64, Qt::blue), {}});
    const WebIconFinder::SiteSearch trusted = search();
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_FALSE(trusted.untrusted);
    ASSERT_TRUE(trusted.icon);
    EXPECT_EQ(colourOf(trusted.icon->png), QColor(Qt::blue));
}
