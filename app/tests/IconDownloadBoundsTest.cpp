// A web logo's download ends as soon as it goes over its size, whether the server announced the
// length or sends it chunked, behind a redirect or gzip-encoded, for the icon itself and a site's
// fallbacks; and an SVG logo is drawn with nothing from outside it: no local file, no other
// address, only bitmaps it holds itself.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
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
// Peak memory may grow this much over a whole table (a gigabyte read in full took 1.5 GB).
constexpr qint64 kAllowedMemory = 400LL * 1024 * 1024;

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

// The process's peak resident memory so far.
qint64 peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

QColor centreOf(const QByteArray& png) {
    return QImage::fromData(png, "PNG").pixelColor(64, 64);
}

}  // namespace

// Every way an icon can be far over its size ends its transfer at once, on every try: announced
// or not, behind a redirect or not, and counted as what it decodes to, so a small gzip stream of
// zeros that unpacks without end is cut too. Each ends long before the (raised) time limits, its
// connection with it, and memory stays far below what was sent.
TEST(IconDownloadBounds, AnOversizedIconEndsItsTransferAtOnceWhateverTheEncoding) {
    const auto [gzipHead, gzipUnit] = HostileHttpServer::endlessGzip();
    const auto gzip = [&](bool chunked, qint64 bytes) {
        HostileHttpServer::Answer answer;
        answer.headers = {{"Content-Type", "image/png"}, {"Content-Encoding", "gzip"}};
        answer.prefix = gzipHead;
        answer.body = gzipUnit;
        answer.madeUpBytes = bytes - bytes % gzipUnit.size();
        answer.chunked = chunked;
        return answer;
    };
    const struct {
        const char* name;
        HostileHttpServer::Answer answer;
        bool redirected;
    } rows[] = {
        {"a gigabyte with its length", endless(false), false},
        {"a chunked gigabyte", endless(true), false},
        {"a chunked gigabyte behind a redirect", endless(true), true},
        {"a gigabyte with its length behind a redirect", endless(false), true},
        {"a chunked gzip stream of endless zeros", gzip(true, kGigabyte), false},
        {"a gzip stream of a megabyte with its length, gigabytes unpacked", gzip(false, 1'000'000),
         false},
        {"a gzip stream of endless zeros behind a redirect", gzip(true, kGigabyte), true},
    };
    constexpr int kTries = 4;
    const qint64 memoryBefore = peakMemory();
    for (const auto& row : rows) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            SCOPED_TRACE(std::string(row.name) + ", try " + std::to_string(attempt + 1));
            HostileHttpServer server;
            server.serve("/logo.png", row.answer);
            HostileHttpServer::Answer redirect;
            redirect.status = 302;
            redirect.headers = {{"Location", server.url("/logo.png").toEncoded()}};
            server.serve("/moved.png", redirect);
            WebIconFinder::Settings settings;
            // Far beyond the test's own deadline: the transfer must end by its size alone.
            settings.fetching.requestTimeout = 300s;
            settings.fetching.resourceTimeout = 300s;
            WebIconFinder finder{settings};
            QElapsedTimer clock;
            clock.start();
            const auto png = wait<std::optional<QByteArray>>([&](QObject* context, auto done) {
                finder.normalized(server.url(row.redirected ? "/moved.png" : "/logo.png"), 1.5,
                                  context, done);
            });
            ASSERT_TRUE(png);
            EXPECT_FALSE(*png);
            EXPECT_LT(clock.elapsed(), 60'000);
            // The server sees the connection end: nothing reads on in the background.
            EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 60s));
            EXPECT_LT(server.bodyBytesSent(), kAllowedBytes);
        }
    }
    EXPECT_LT(peakMemory() - memoryBefore, kAllowedMemory)
        << "peak memory grew " << (peakMemory() - memoryBefore) / (1024 * 1024) << " MB";
}

// Icons within their size are unpacked: gzip all at once or a byte at a time, deflate as zlib
// data and as raw deflate data (as many servers send it).
TEST(IconDownloadBounds, AnIconPackedWithGzipOrDeflateIsUnpacked) {
    const QByteArray png = icontest::png(64, 64, Qt::red);
    const QByteArray zlib = qCompress(png).mid(4);  // without Qt's length in front
    const QByteArray raw = zlib.mid(2, zlib.size() - 6);
    QByteArray gzip = QByteArray::fromHex("1f8b0800000000000003") + raw;
    for (const quint32 value : {icontest::crc32(png), quint32(png.size())})
        for (int shift = 0; shift < 32; shift += 8)
            gzip += char((value >> shift) & 0xff);
    const struct {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        bool trickles;
    } rows[] = {
        {"gzip", "gzip", gzip, false},
        {"gzip a byte at a time", "gzip", gzip, true},
        {"zlib data as deflate", "deflate", zlib, false},
        {"raw deflate data", "deflate", raw, false},
        {"no encoding", "identity", png, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HostileHttpServer server;
        HostileHttpServer::Answer answer;
        answer.headers = {{"Content-Type", "image/png"}, {"Content-Encoding", row.encoding}};
        answer.body = row.body;
        if (row.trickles)
            answer.trickle = 1ms;
        server.serve("/logo.png", answer);
        WebIconFinder finder{WebIconFinder::Settings{}};
        const auto normalized = wait<std::optional<QByteArray>>([&](QObject* context, auto done) {
            finder.normalized(server.url("/logo.png"), 1.5, context, done);
        });
        ASSERT_TRUE(normalized && *normalized);
        EXPECT_EQ(centreOf(**normalized), QColor(Qt::red));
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

// Every picture a file holds is measured in its own header before anything is decoded: an icon
// file's PNG entries may be of any size, whatever its directory says. A file with one beyond the
// limit is refused whole, and memory stays far below what decoding it would take.
TEST(IconDownloadBounds, APictureNestedBeyondThePixelLimitIsRefusedBeforeDecoding) {
    const QByteArray large = icontest::blackPng(4000, 4000);  // 16 megapixels in a few kilobytes
    const QByteArray icns = "icns" + icontest::bigEndian32(quint32(16 + large.size())) + "ic10" +
                            icontest::bigEndian32(quint32(8 + large.size())) + large;
    const struct {
        const char* name;
        QByteArray body;
        std::optional<QColor> centre;  // none: refused
    } rows[] = {
        {"a PNG", large, std::nullopt},
        {"an icon file holding a large PNG", icontest::icoOf({icontest::png(16, 16), large}),
         std::nullopt},
        {"an icon file whose large PNG comes first", icontest::icoOf({large}), std::nullopt},
        {"an Apple icon file holding a large PNG", icns, std::nullopt},
        {"an icon file of small PNGs",
         icontest::icoOf({icontest::png(16, 16, Qt::blue), icontest::png(64, 64, Qt::red)}),
         QColor(Qt::red)},
    };
    const qint64 memoryBefore = peakMemory();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_LT(row.body.size(), IconNormalizer::kMostBytes);
        const std::optional<QByteArray> png = IconNormalizer::normalized(row.body, 1.5);
        ASSERT_EQ(png.has_value(), row.centre.has_value());
        if (row.centre) {
            EXPECT_EQ(centreOf(*png), *row.centre);
        }
    }
    EXPECT_LT(peakMemory() - memoryBefore, 16LL * 1024 * 1024)
        << "peak memory grew " << (peakMemory() - memoryBefore) / (1024 * 1024) << " MB";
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
        {"a bitmap beyond the pixel limit inside a data address",
         image("xlink:href", "data:image/png;base64," + icontest::blackPng(4000, 4000).toBase64()),
         Qt::transparent},
        {"an icon file holding a large PNG inside a data address",
         image("xlink:href", "data:image/x-icon;base64," +
                                 icontest::icoOf({icontest::blackPng(4000, 4000)}).toBase64()),
         Qt::transparent},
        {"bitmaps within the limit one by one but not together",
         svg("<image x='0' y='0' width='20' height='64' xlink:href='data:image/png;base64," +
             icontest::blackPng(2100, 2100).toBase64() +
             "'/><image x='24' y='0' width='16' height='64' xlink:href='data:image/png;base64," +
             icontest::blackPng(2100, 2100).toBase64() + "'/>"),
         Qt::transparent},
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
