// A web logo's download ends as soon as it goes over its size, whether the server announced the
// length or sends it chunked, for the icon itself and a site's fallbacks; and an SVG logo is drawn
// with nothing from outside it: no local file, no other address, only bitmaps it holds itself.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "HostileHttpServer.hpp"
#include "IconTestSupport.hpp"
#include "LinkTestSupport.hpp"
#include "LoopbackHttpServer.hpp"
#include "Model/Icons/IconNormalizer.hpp"
#include "Model/Icons/WebIconFinder.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;
// What may pass before the app stops reading: its limit, the sockets' buffers and what was in
// flight. Far below the gigabyte a transfer that runs on sends.
constexpr qint64 kAllowedBytes = 64LL * 1024 * 1024;

HostileHttpServer::Answer endless(bool chunked) {
    HostileHttpServer::Answer answer;
    answer.headers = {{"Content-Type", "image/png"}};
    answer.madeUpBytes = kGigabyte;
    answer.chunked = chunked;
    return answer;
}

template <class T, class Call>
std::optional<T> wait(Call call) {
    QObject context;
    std::optional<T> result;
    call(&context, [&](T value) { result = std::move(value); });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 60s));
    return result;
}

QColor centreOf(const QByteArray& png) {
    return QImage::fromData(png, "PNG").pixelColor(64, 64);
}

}  // namespace

TEST(IconDownloadBounds, AnOversizedIconEndsItsTransferAtOnceWhateverTheEncoding) {
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        HostileHttpServer server;
        server.serve("/logo.png", endless(chunked));
        WebIconFinder finder{WebIconFinder::Settings{}};
        const auto png = wait<std::optional<QByteArray>>([&](QObject* context, auto done) {
            finder.normalized(server.url("/logo.png"), 1.5, context, done);
        });
        ASSERT_TRUE(png);
        EXPECT_FALSE(*png);
        // The server sees the connection end: nothing reads on in the background.
        EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 60s));
        EXPECT_LT(server.bodyBytesSent(), kAllowedBytes);
    }
}

TEST(IconDownloadBounds, ASitesFallbacksAreCutOffToo) {
    HostileHttpServer server;
    HostileHttpServer::Answer page;
    page.body = "<html><head><link rel=icon href=/icon.png></head></html>";
    server.serve("/", page);
    for (const char* path : {"/icon.png", "/apple-touch-icon.png", "/favicon.ico"})
        server.serve(path, endless(true));
    WebIconFinder finder{WebIconFinder::Settings{}};
    const auto icon = wait<std::optional<WebIconFinder::SiteIcon>>(
        [&](QObject* context, auto done) { finder.icon(server.url("/"), context, done); });
    ASSERT_TRUE(icon);
    EXPECT_FALSE(*icon);
    EXPECT_EQ(server.requests(), 4);
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 60s));
    EXPECT_LT(server.bodyBytesSent(), kAllowedBytes);
}

TEST(IconDownloadBounds, AnSvgIsDrawnWithoutReferencesOutsideIt) {
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("red.png"));
    {
        QFile file(red);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(icontest::png(64, 64, Qt::red));
    }
    LoopbackHttpServer site;
    site.serve(QStringLiteral("/red.png"), icontest::png(64, 64, Qt::red));
    const QByteArray redData = "data:image/png;base64," + icontest::png(64, 64, Qt::red).toBase64();
    const QByteArray svgInData =
        "data:image/svg+xml;base64," +
        QByteArray(
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/"
            "xlink' width='64' height='64'><image width='64' height='64' xlink:href='" +
            red.toUtf8() + "'/></svg>")
            .toBase64();
    const auto svg = [](const QByteArray& inside) {
        return "<svg xmlns='http://www.w3.org/2000/svg' "
               "xmlns:xlink='http://www.w3.org/1999/xlink' width='64' height='64'>" +
               inside + "</svg>";
    };
    const auto image = [&](const QByteArray& attribute, const QByteArray& target) {
        return svg("<image x='0' y='0' width='64' height='64' " + attribute + "='" + target +
                   "'/>");
    };
    const struct {
        const char* name;
        QByteArray body;
        std::optional<QColor> centre;  // none: refused
    } rows[] = {
        {"an image by absolute path", image("xlink:href", red.toUtf8()), Qt::transparent},
        {"an image by plain href", image("href", red.toUtf8()), Qt::transparent},
        {"an image by file URL", image("xlink:href", QUrl::fromLocalFile(red).toEncoded()),
         Qt::transparent},
        {"an image by web address", image("xlink:href", site.url("/red.png").toEncoded()),
         Qt::transparent},
        {"an SVG inside a data address", image("xlink:href", svgInData), Qt::transparent},
        {"a bitmap inside a data address", image("xlink:href", redData), Qt::red},
        {"a shape of its own", svg("<rect width='64' height='64' fill='#00ff00'/>"), Qt::green},
        {"a use of its own shape",
         svg("<defs><rect id='r' width='64' height='64' fill='#00ff00'/></defs>"
             "<use xlink:href='#r'/>"),
         Qt::green},
        {"an entity hiding a reference",
         "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY e \"<image width='64' height='64' "
         "href='" +
             red.toUtf8() + "'/>\">]>" + svg("&e;"),
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QByteArray> png = IconNormalizer::normalized(row.body, 1.5);
        if (!row.centre) {
            EXPECT_FALSE(png);
            continue;
        }
        ASSERT_TRUE(png);
        EXPECT_EQ(centreOf(*png), *row.centre);
    }
    EXPECT_TRUE(site.requested().isEmpty());
}
