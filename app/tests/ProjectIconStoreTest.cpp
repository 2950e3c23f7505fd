// The store of project app icons: one search per folder at a time and at most one every 30
// seconds (on a clock moved by hand), a picture decoded again only when its file changed, only
// regular files inside the project read and kept at the size they are shown, and the trimming of
// transparent borders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>

#include <sys/stat.h>

#include "IconTestSupport.hpp"
#include "LinkTestSupport.hpp"
#include "Model/Icons/ProjectIconStore.hpp"

using linktest::waitUntil;

namespace {

using namespace std::chrono_literals;

// Starts fully transparent and paints only the inner square, leaving `margin` clear pixels on each
// side. For example, side 64 with margin 8 fills 48×48 from (8,8) to (55,55), which is exactly
// what trimming should cut it down to.
QImage square(int side, QColor colour, int margin = 0,
              QImage::Format format = QImage::Format_ARGB32) {
    QImage image(side, side, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(margin, margin, side - 2 * margin, side - 2 * margin, colour);
    return image;
}

class ProjectIconStoreTest : public ::testing::Test {
  protected:
    // The closure reads `now` at every call, so adding to `now` moves the store's clock at its
    // next load. It captures `this`, so the fixture must outlive every store that holds it.
    ProjectIconStore::Clock clock() {
        return [this] { return std::chrono::steady_clock::time_point(now); };
    }
    // Each search is counted as soon as it starts, then blocks on `gate` until `finish` releases a
    // permit. `answer` is read only after that, so a test may set it while the search waits.
    ProjectIconStore::Lookup lookup() {
        return [this](const QString&) -> std::optional<QString> {
            ++searches;
            gate.acquire();
            return answer;
        };
    }
    // Lets the running search end and waits for the store to take its answer.
    void finish(ProjectIconStore& store, const QString& folder) {
        // Exactly one permit per call, so each `finish` ends exactly one blocked search. A call
        // with no search under way would leave a spare permit for the next one.
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return !store.isSearching(folder); }, 30s));
    }

    // A search a failed test left waiting must not hold the thread pool at exit.
    void TearDown() override { gate.release(16); }

    QTemporaryDir dir;
    // Starts at a zero duration; tests only ever add to it, so the clock never runs backwards.
    std::chrono::steady_clock::duration now{};
    std::atomic<int> searches{0};
    // Starts with no permits, so every lookup stays under way until the test lets it end.
    QSemaphore gate;
    // Empty unless a test sets it, so a lookup by default finds no icon.
    std::optional<QString> answer;
};

}  // namespace

// The first search starts at time zero. A load at 29 seconds is refused, but one at exactly 30
// seconds starts again, so the interval counts from the earlier search and its limit is inclusive.
TEST_F(ProjectIconStoreTest, OneSearchAtATimeAndAtMostOneEvery30Seconds) {
    ProjectIconStore store(lookup(), clock());
    store.load("/p");
    store.load("/p");
    // The count changes on the search's own thread, hence the atomic counter and the wait instead
    // of a direct check.
    ASSERT_TRUE(waitUntil([&] { return searches == 1; }));
    EXPECT_TRUE(store.isSearching("/p"));
    finish(store, "/p");
    EXPECT_EQ(searches, 1) << "the second call found the search under way";
    EXPECT_FALSE(store.icon("/p")) << "looked up, no icon: like never looked up";

    now += 29s;
    store.load("/p");
    EXPECT_FALSE(store.isSearching("/p"));
    now += 1s;
    store.load("/p");
    EXPECT_TRUE(store.isSearching("/p"));
    finish(store, "/p");
    EXPECT_EQ(searches, 2);
}

// A 64-pixel red square with an 8-pixel margin, so the icon should come out 48×48 after trimming.
TEST_F(ProjectIconStoreTest, APictureIsReadAgainOnlyWhenItsFileChanged) {
    const QString file = dir.filePath("icon.png");
    ASSERT_TRUE(square(64, Qt::red, 8).save(file));
    answer = file;
    const QString project = dir.path();
    ProjectIconStore store(lookup(), clock());
    int changes = 0;
    // Counts iconsChanged emissions; the test expects one after each actual change of picture and
    // none otherwise.
    QObject::connect(&store, &ProjectIconStore::iconsChanged, [&] { ++changes; });

    store.load(project);
    finish(store, project);
    ASSERT_TRUE(store.icon(project));
    EXPECT_EQ(store.icon(project)->size(), QSize(48, 48)) << "trimmed of its margin";
    EXPECT_EQ(changes, 1);

    // 30 seconds later the throttle lets a search run again, and it returns the same unchanged
    // file.
    now += 30s;
    store.load(project);
    finish(store, project);
    EXPECT_EQ(changes, 1) << "the same file with the same date changes nothing";

    // A blue square with no margin, so the trimmed picture starts with a blue pixel at (0,0). The
    // modification time is pushed a minute ahead so it differs from the first save even if both
    // fell in the same second.
    ASSERT_TRUE(square(64, Qt::blue).save(file));
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
    touched.close();
    now += 30s;
    store.load(project);
    finish(store, project);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(store.icon(project)->pixelColor(0, 0), QColor(Qt::blue));

    // The lookup still answers with the deleted path; the store must drop the old icon rather than
    // keep it.
    QFile::remove(file);
    now += 30s;
    store.load(project);
    finish(store, project);
    EXPECT_FALSE(store.icon(project)) << "a deleted icon is gone";
}

// A default store uses its real lookup and clock, so there is no gate to release. The desktop
// marker and the SVG share the base name app, under the hicolor scalable apps folder.
TEST_F(ProjectIconStoreTest, TheLookUpOfTheAppReadsScalableIcons) {
    QDir().mkpath(dir.filePath("p/data/icons/hicolor/scalable/apps"));
    QFile marker(dir.filePath("p/data/app.desktop"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QFile svg(dir.filePath("p/data/icons/hicolor/scalable/apps/app.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='8'>"
        "<rect width='16' height='8' fill='#00ff00'/></svg>");
    svg.close();
    ProjectIconStore store;
    store.load(dir.filePath("p"));
    // Without the gate the test can only poll until the icon appears.
    ASSERT_TRUE(waitUntil([&] { return store.icon(dir.filePath("p")).has_value(); }, 30s));
    // The 16×8 drawing keeps its 2:1 shape: 16 scales to 256, so 8 scales to 128.
    EXPECT_EQ(store.icon(dir.filePath("p"))->size(), QSize(256, 128))
        << "drawn 256 pixels on its longer side";
}

TEST_F(ProjectIconStoreTest, OnlyRegularFilesInsideTheProjectAreReadAtTheSizeShown) {
    QTemporaryDir outside;
    const QString project = dir.filePath("project");
    ASSERT_TRUE(QDir().mkpath(project));
    ASSERT_TRUE(square(64, Qt::red).save(outside.filePath("elsewhere.png")));
    ASSERT_TRUE(square(64, Qt::red).save(dir.filePath("beside.png")));
    ASSERT_TRUE(QFile::link(outside.filePath("elsewhere.png"), project + "/link.png"));
    // A named pipe: reading it would block until a writer appears, so the store must refuse it
    // before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(project + "/fifo.png").constData(), 0600), 0);
    // 1000 pixels scale down to 256, matching the first case below.
    ASSERT_TRUE(square(1000, Qt::red).save(project + "/large.png"));
    ASSERT_TRUE(square(4096, Qt::red).save(project + "/huge.png"));
    QFile big(project + "/big.png");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over 8 MiB, which is enough for the size limit alone to reject it; it is not a
    // valid picture in any case.
    big.write(QByteArray(8 * 1024 * 1024 + 1, '\0'));
    big.close();
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // A 4000×4000 PNG, small on disk but too many pixels to decode. It is reused inside an icon
    // file and as a data address inside an SVG.
    const QByteArray largePng = icontest::blackPng(4000, 4000);
    ASSERT_TRUE(write(project + "/large.ico", icontest::icoOf({icontest::png(16, 16), largePng})));
    ASSERT_TRUE(write(project + "/small.ico",
                      icontest::icoOf({icontest::png(16, 16), icontest::png(64, 64)})));
    ASSERT_TRUE(square(64, Qt::red).save(project + "/inside.png"));
    // A green left half, and a picture over the whole: without the picture the trimmed icon is
    // half as wide.
    const auto svgDrawing = [&](const QString& name, const QByteArray& href) {
        // If the picture is drawn, the red 64×64 square covers everything and the result is
        // 256×256. If it is not, only the 32×64 green half is visible, which trims to 32×64 and
        // scales to 128×256.
        return write(project + "/" + name,
                     "<svg xmlns='http://www.w3.org/2000/svg' "
                     "xmlns:xlink='http://www.w3.org/1999/xlink' width='64' height='64'>"
                     "<rect width='32' height='64' fill='#00ff00'/>"
                     "<image width='64' height='64' xlink:href='" +
                         href + "'/></svg>");
    };
    ASSERT_TRUE(svgDrawing("outside.svg", outside.filePath("elsewhere.png").toUtf8()));
    ASSERT_TRUE(svgDrawing("outsideUrl.svg",
                           QUrl::fromLocalFile(outside.filePath("elsewhere.png")).toEncoded()));
    ASSERT_TRUE(svgDrawing("fifo.svg", "fifo.png"));
    ASSERT_TRUE(svgDrawing("inside.svg", "inside.png"));
    ASSERT_TRUE(svgDrawing("large.svg", "data:image/png;base64," + largePng.toBase64()));

    // `shown` empty means the store must end with no icon for the project.
    const struct {
        const char* rule;
        QString file;
        std::optional<QSize> shown;
    } cases[] = {
        {"a picture larger than it is shown is kept at 256 pixels", project + "/large.png",
         QSize(256, 256)},
        {"a FIFO is never waited on", project + "/fifo.png", std::nullopt},
        {"a link out of the project is not followed", project + "/link.png", std::nullopt},
        {"a path out of the project is not read", project + "/../beside.png", std::nullopt},
        {"a picture of more pixels than may be decoded", project + "/huge.png", std::nullopt},
        {"a file over 8 MiB", project + "/big.png", std::nullopt},
        {"an icon file with an entry of more pixels than may be decoded", project + "/large.ico",
         std::nullopt},
        {"an icon file is shown by its largest entry", project + "/small.ico", QSize(64, 64)},
        {"an SVG draws a picture of the project", project + "/inside.svg", QSize(256, 256)},
        {"an SVG draws no file outside the project", project + "/outside.svg", QSize(128, 256)},
        {"an SVG draws no file outside the project by its address", project + "/outsideUrl.svg",
         QSize(128, 256)},
        {"an SVG never waits on a FIFO it names", project + "/fifo.svg", QSize(128, 256)},
        {"an SVG holds no picture of more pixels than may be decoded", project + "/large.svg",
         QSize(128, 256)},
    };
    // A new store per case, so no picture or throttle state carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        answer = c.file;
        ProjectIconStore store(lookup(), clock());
        store.load(project);
        finish(store, project);
        ASSERT_EQ(store.icon(project).has_value(), c.shown.has_value());
        if (c.shown) {
            EXPECT_EQ(store.icon(project)->size(), *c.shown);
        }
    }
}

// Trims to the smallest box holding pixels with alpha above 8. One pixel of alpha 9 at (0,0)
// stretches the 10..29 box to 0..29, giving 30×30. A picture with nothing visible, or with no
// alpha at all, is returned whole.
TEST(ProjectIconTrimTest, TransparentBordersAreCutAway) {
    QImage faint = square(40, Qt::red, 10);
    faint.setPixelColor(0, 0, QColor(0, 0, 0, 8));
    QImage barelyVisible = square(40, Qt::red, 10);
    barelyVisible.setPixelColor(0, 0, QColor(0, 0, 0, 9));
    const struct {
        const char* rule;
        QImage picture;
        QSize expected;
    } cases[] = {
        {"a 10-pixel margin on every side", square(40, Qt::red, 10), QSize(20, 20)},
        {"alpha 8 counts as transparent", faint, QSize(20, 20)},
        {"alpha 9 counts as visible", barelyVisible, QSize(30, 30)},
        {"a fully transparent picture stays whole", square(40, Qt::transparent), QSize(40, 40)},
        {"a picture without alpha stays whole", square(40, Qt::red, 10, QImage::Format_RGB32),
         QSize(40, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ProjectIconStore::trimmed(c.picture).size(), c.expected);
    }
}
