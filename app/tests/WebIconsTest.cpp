// The texts of the web logo search, without a network: the knowledge-base query and the reading
// of its answer, typed site addresses, the icons a page and its manifest declare and the order
// they are tried in, and the redrawing of a picture into a 128-pixel PNG.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>

#include "IconTestSupport.hpp"
#include "Model/Icons/IconNormalizer.hpp"
#include "Model/Icons/KnowledgeBase.hpp"
#include "Model/Icons/SiteIcons.hpp"

namespace {

using icontest::png;
using KnowledgeBase::Entity;

// A SPARQL JSON answer of rows given as {name, site, logo, links}; an empty text leaves the
// binding out.
QByteArray answer(const QList<QStringList>& rows) {
    // Row entries map by position to name, site, logo and links. Texts are inserted as they are,
    // so a row text must not contain a double quote or backslash.
    QStringList bindings;
    for (const QStringList& row : rows) {
        QStringList members;
        const char* keys[] = {"name", "site", "logo", "links"};
        for (int i = 0; i < 4; ++i)
            if (!row.value(i).isEmpty())
                members << QStringLiteral("\"%1\": {\"type\": \"literal\", \"value\": \"%2\"}")
                               .arg(QLatin1String(keys[i]), row.value(i));
        bindings << "{" + members.join(", ") + "}";
    }
    return ("{\"head\": {\"vars\": []}, \"results\": {\"bindings\": [" + bindings.join(", ") +
            "]}}")
        .toUtf8();
}

QImage decoded(const std::optional<QByteArray>& bytes) {
    // A missing result gives a null image, so refusals can be checked with isNull.
    return bytes ? QImage::fromData(*bytes, "PNG") : QImage();
}

}  // namespace

TEST(WebIconsTest, TheQueryAsksForEveryNameAtOnce) {
    // All names go in one eight-line query, each as an English literal on the VALUES line.
    const QStringList lines = KnowledgeBase::query({"Acme", "acme tools"}).split('\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "SELECT ?name ?site ?logo ?links WHERE {");
    EXPECT_EQ(lines[1], "  VALUES ?name { \"Acme\"@en \"acme tools\"@en }");
    EXPECT_EQ(lines[6], "  FILTER(?links > 0)");
    EXPECT_EQ(lines[7], "}") << "no line break after the last line";

    EXPECT_EQ(KnowledgeBase::term("Say \"hi\"\\ now"), "\"Say hi now\"@en");
    // Carriage returns and line feeds are removed as well, so "two\r\nlines\n" becomes "twolines".
    EXPECT_EQ(KnowledgeBase::term("two\r\nlines\n"), "\"twolines\"@en")
        << "a line break would break the query for every name";

    const QUrl url = KnowledgeBase::requestUrl(QUrl("https://query.example.org/sparql"), {"Qt"});
    EXPECT_EQ(url.path(), "/sparql");
    const QUrlQuery items(url);
    ASSERT_EQ(items.queryItems().size(), 2);
    EXPECT_EQ(items.queryItems()[0].first, "query");
    EXPECT_EQ(items.queryItemValue("query", QUrl::FullyDecoded), KnowledgeBase::query({"Qt"}));
    EXPECT_EQ(items.queryItems()[1], qMakePair(QString("format"), QString("json")));
    // Spaces must be encoded as %20, because a '+' would reach the endpoint as a space.
    EXPECT_FALSE(url.query(QUrl::FullyEncoded).contains('+')) << "a plus would read as a space";
}

TEST(WebIconsTest, TheRowWithTheMostSiteLinksStandsForItsName) {
    const QString logo = "http://commons.example.org/wiki/Special:FilePath/A.svg";
    // Each case lists the names asked, the answer rows as {name, site, logo, links}, and the
    // entities expected in return.
    const struct {
        const char* rule;
        QStringList names;
        QList<QStringList> rows;
        QList<Entity> expected;
    } cases[] = {
        {"more site links win, whichever comes first",
         {"Acme"},
         {{"Acme", "https://old.example/", "", "40"}, {"Acme", "https://acme.example/", "", "55"}},
         {{"Acme", QUrl("https://acme.example/"), std::nullopt}}},
        {"the first of equal counts",
         {"Acme"},
         {{"Acme", "https://a.example/", "", "55"}, {"Acme", "https://b.example/", "", "55"}},
         {{"Acme", QUrl("https://a.example/"), std::nullopt}}},
        {"an unreadable count is 0 and loses to any later positive one",
         {"Acme", "Solo"},
         {{"Acme", "https://a.example/", "", "12abc"},
          {"Acme", "https://b.example/", "", "+3"},
          {"Solo", "https://solo.example/", "", "12abc"}},
         {{"Acme", QUrl("https://b.example/"), std::nullopt},
          {"Solo", QUrl("https://solo.example/"), std::nullopt}}},
        {"a negative count alone is skipped",
         {"Acme"},
         {{"Acme", "https://a.example/", "", "-2"}},
         {}},
        {"an ftp site is no web site; a logo becomes https with only width=256",
         {"Acme"},
         {{"Acme", "ftp://files.example/", logo + "?lang=de&x=1", "9"}},
         {{"Acme", std::nullopt,
           QUrl("https://commons.example.org/wiki/Special:FilePath/A.svg?width=256")}}},
        {"names come in the order asked, a repeated name twice",
         {"B", "A", "B", "C"},
         {{"A", "https://a.example/", "", "1"}, {"B", "https://b.example/", "", "1"}},
         {{"B", QUrl("https://b.example/"), std::nullopt},
          {"A", QUrl("https://a.example/"), std::nullopt},
          {"B", QUrl("https://b.example/"), std::nullopt}}},
        {"a name sent without its quotes comes back under the cleaned text",
         {"Say \"hi\""},
         {{"Say hi", "https://hi.example/", "", "5"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(KnowledgeBase::entities(c.names, answer(c.rows)), c.expected);
    }
}

TEST(WebIconsTest, AnAnswerOfAnotherShapeGivesNothing) {
    for (const QByteArray& body :
         {QByteArray("not json"), QByteArray("{\"results\": {}}"),
          answer({{"Acme", "https://a.example/", "", ""}}),
          QByteArray(
              R"({"results": {"bindings": [{"name": {"value": 3}, "links": {"value": "1"}}]}})"),
          QByteArray(R"({"results": {"bindings": [{"name": {"value": "A"}, "links": {"value": "1"},
                          "site": "https://a.example/"}]}})")}) {
        EXPECT_TRUE(KnowledgeBase::entities({"Acme", "A"}, body).isEmpty()) << body.constData();
    }
}

TEST(WebIconsTest, ATypedTextIsASiteOnlyWhenItIsAPlainWebAddress) {
    const struct {
        QString typed;
        std::optional<QString> site;
    } cases[] = {
        {"python.org", "https://python.org/"},
        {" \tpython.org\t ", "https://python.org/"},
        {"http://www.python.org/downloads?x=1#top", "http://www.python.org/"},
        {"python.org:8080", "https://python.org/"},
        {"https://user@python.org/", "https://python.org/"},
        {"bücher.de", "https://bücher.de/"},
        {"python org", std::nullopt},
        {"ftp://python.org", std::nullopt},
        {"HTTPS://python.org", std::nullopt},
        {"localhost", std::nullopt},
        {"localhost:8080", std::nullopt},
        {"127.0.0.1", std::nullopt},
        {"example.c", std::nullopt},
        {"example.c0m", std::nullopt},
        {"python.org\n", std::nullopt},
        {"", std::nullopt},
        {"Python", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::optional<QUrl> site = SiteIcons::site(c.typed);
        EXPECT_EQ(site ? std::optional(site->toString()) : std::nullopt, c.site);
    }
}

TEST(WebIconsTest, DeclaredIconsAreTriedLargestFirstThenTheFallbacks) {
    // Relative hrefs resolve against /docs/, and a leading slash resolves against the host root.
    const QUrl base("https://acme.example/docs/index.html");
    const QString page = R"(<html><head>
        <LINK rel="icon" href="/a.png">
        <link rel='apple-touch-icon' href='touch.png'>
        <link rel="icon" type="image/svg+xml" href="logo.svg?v=1&amp;w=2">
        <link rel="shortcut icon" sizes="64x64" href="/64.png">
        <link rel="icon" sizes="any" href="/any.png">
        <link rel="icon" href="/b.png">
        <link rel="mask-icon" href="/mask.svg">
        <link rel="icon" href="data:image/png;base64,AAAA">
        <link rel="icon" href="file:///etc/passwd">
        <link rel="manifest" href="/site.webmanifest">
        </head></html>)";
    const QList<SiteIcons::Candidate> declared = SiteIcons::declaredIcons(page, base);
    // Of the ten links, mask-icon, manifest, data: and file: are left out, leaving six in page
    // order.
    ASSERT_EQ(declared.size(), 6) << "data: and file: icons are never fetched";
    // &amp; is decoded, and an SVG type counts as size 512.
    EXPECT_EQ(declared[2],
              (SiteIcons::Candidate{QUrl("https://acme.example/docs/logo.svg?v=1&w=2"), 512}));
    // An apple-touch-icon without sizes counts as 180.
    EXPECT_EQ(declared[1].size, 180);
    // An icon with no readable size counts as 32.
    EXPECT_EQ(declared[4].size, 32) << "\"any\" without an SVG type";

    // Manifest sources resolve against the manifest's own URL, and an icon whose purpose includes
    // "maskable" is left out.
    const QList<SiteIcons::Candidate> manifest = SiteIcons::manifestIcons(
        R"({"icons": [{"src": "m32.png", "sizes": "32x32"},
                      {"src": "mask.png", "sizes": "512x512", "purpose": "any maskable"},
                      {"src": "big.png", "sizes": "512X512"}]})",
        QUrl("https://cdn.example/app/manifest.json"));
    ASSERT_EQ(manifest.size(), 2);
    EXPECT_EQ(manifest[0].url, QUrl("https://cdn.example/app/m32.png"));
    // A size "512X512" is unread and the icon counts as 64.
    EXPECT_EQ(manifest[1].size, 64) << "an upper-case X is not read";
    EXPECT_EQ(SiteIcons::manifestUrl(page, base), QUrl("https://acme.example/site.webmanifest"));

    EXPECT_EQ(
        SiteIcons::tried(declared + manifest, base),
        (QList<QUrl>{QUrl("https://acme.example/docs/logo.svg?v=1&w=2"),
                     QUrl("https://acme.example/docs/touch.png"),
                     QUrl("https://acme.example/64.png"), QUrl("https://cdn.example/app/big.png"),
                     QUrl("https://acme.example/a.png"), QUrl("https://acme.example/any.png")}))
        << "six at most, so the fallbacks are not reached";
    // With one declared icon, the two fallbacks follow at the site root, not under /docs/.
    EXPECT_EQ(SiteIcons::tried({{QUrl("https://acme.example/b.png"), 32}}, base),
              (QList<QUrl>{QUrl("https://acme.example/b.png"),
                           QUrl("https://acme.example/apple-touch-icon.png"),
                           QUrl("https://acme.example/favicon.ico")}));
}

TEST(WebIconsTest, AManifestOfAnotherShapeHasNoIcons) {
    const QUrl at("https://a.example/m.json");
    EXPECT_TRUE(SiteIcons::manifestIcons(R"({"icons": [{"sizes": "32x32"}]})", at).isEmpty());
    EXPECT_TRUE(SiteIcons::manifestIcons(R"({"icons": [{"src": 3}]})", at).isEmpty());
    EXPECT_TRUE(SiteIcons::manifestIcons(R"({"name": "x"})", at).isEmpty());
    // The first manifest link has no href, and no later link is considered.
    EXPECT_FALSE(SiteIcons::manifestUrl("<link rel=\"manifest\"><link rel=manifest href=/m>", at))
        << "only the first manifest link counts";
}

TEST(WebIconsTest, APageIsUtf8OrElseLatin1AsAWhole) {
    // Valid UTF-8 is decoded as such; otherwise the whole page is read as Latin-1.
    EXPECT_EQ(SiteIcons::pageText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(SiteIcons::pageText("caf\xe9"), QString::fromLatin1("caf\xe9"));
    // The page is cut at 524,288 bytes, between the two bytes of é. The lone 0xC3 byte makes the
    // text invalid UTF-8, so all of it is read as Latin-1.
    QByteArray cut(524'287, 'a');
    cut += "\xc3\xa9 and more";
    const QString text = SiteIcons::pageText(cut);
    EXPECT_EQ(text.size(), 524'288) << "cut inside a character: read as Latin 1";
    EXPECT_EQ(text.back(), QChar(0xC3));
}

TEST(WebIconsTest, PicturesAreRedrawnInto128PixelsWithinTheirLimits) {
    // A 30x10 vector picture has the same 3:1 band as the 300x100 bitmap.
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 10'>"
        "<rect width='30' height='10' fill='#0000ff'/></svg>";
    const struct {
        const char* rule;
        QByteArray body;
        double maxAspect;
        std::optional<QRect> drawn;  // the opaque part of the output
    } cases[] = {
        {"a 16-pixel icon is enlarged eight times", png(16, 16), 1.5, QRect(0, 0, 128, 128)},
        {"a 15-pixel icon is too small", png(15, 15), 1.5, std::nullopt},
        {"a wide logo over the limit", png(300, 100), 1.5, std::nullopt},
        {"the same as a site icon, centred in a band", png(300, 100), IconNormalizer::kAnyAspect,
         QRect(0, 43, 128, 42)},
        {"exactly at the limit", png(150, 100), 1.5, QRect(0, 21, 128, 85)},
        {"a large picture is reduced", png(1000, 1000), 1.5, QRect(0, 0, 128, 128)},
        {"a vector picture has no pixel size to be too small", svg, IconNormalizer::kAnyAspect,
         QRect(0, 43, 128, 42)},
        {"not a picture", "<html>hello</html>", 1.5, std::nullopt},
        {"2,000,000 bytes are too many", png(64, 64) + QByteArray(2'000'000, '\0'), 1.5,
         std::nullopt},
        {"a bitmap of as many pixels as may be decoded", png(4096, 2048),
         IconNormalizer::kAnyAspect, QRect(0, 32, 128, 64)},
        {"one row more is refused before it is decoded", png(4096, 2049),
         IconNormalizer::kAnyAspect, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const QImage out = decoded(IconNormalizer::normalized(c.body, c.maxAspect));
        if (!c.drawn) {
            EXPECT_TRUE(out.isNull());
            continue;
        }
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.size(), QSize(128, 128));
        // The bounding box of pixels with alpha above 200. Top and height may be off by one for
        // antialiased edges, but the width must match exactly.
        QRect opaque;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (out.pixelColor(x, y).alpha() > 200)
                    opaque |= QRect(x, y, 1, 1);
        EXPECT_NEAR(opaque.top(), c.drawn->top(), 1);
        EXPECT_NEAR(opaque.height(), c.drawn->height(), 1);
        EXPECT_EQ(opaque.width(), c.drawn->width());
    }
    // Sized so that the picture plus padding totals 1,999,999 bytes, one under the 2,000,000 that
    // are refused.
    const QByteArray below(1'999'999 - png(64, 64).size(), '\0');
    EXPECT_TRUE(IconNormalizer::normalized(png(64, 64) + below, 1.5))
        << "1,999,999 bytes are decoded";
}

TEST(WebIconsTest, AnIconFileIsReadAsAPicture) {
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    // A 16x16 red image saved in ICO format must decode and be enlarged, so the centre pixel is
    // red.
    ASSERT_TRUE(small.save(&buffer, "ICO"));
    // The "/favicon.ico" every site may have.
    const QImage out = decoded(IconNormalizer::normalized(ico, 1.5));
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.pixelColor(64, 64), QColor(Qt::red));
}
