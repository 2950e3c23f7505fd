// A session's icon and the tiles it draws: the stored project symbols (read from the defaults as
// the icon picker writes them), which of symbol, folder icon and agent glyph wins, and a logo whose
// picture is missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include "AppModelTestSupport.hpp"
#include "Views/Components/SessionIcon.hpp"
#include "Views/Components/SymbolTile.hpp"

using namespace apptest;

namespace {

// A logo file name that the store accepts, unlike the "A.png" of the first test; the last test
// saves a picture under this name to find it later.
const char* const kLogo = "0A1B2C3D-0000-4000-8000-00000000000A.png";

// Serialises a map of "host|folder" keys to entries as compact JSON, the bytes the tests write to
// the defaults.
QByteArray stored(const QJsonObject& entries) {
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

// The "image" key is added only when a file name is given, so a plain symbol entry has no image
// and a logo entry has one.
QJsonObject entry(const char* name, const char* color, const char* image = nullptr) {
    QJsonObject object{{"name", name}, {"color", color}};
    if (image)
        object.insert("image", image);
    return object;
}

// Only id, folder and idle status are set; the host and the flag beside it are passed to
// SessionIcon separately.
SessionInfo sessionIn(const QString& cwd) {
    SessionInfo session;
    session.id = "s1";
    session.cwd = cwd;
    session.status = SessionStatus::Idle;
    return session;
}

}  // namespace

// Each case writes raw bytes under ProjectSymbolStore::kKey and only then builds a fresh store, so
// every case is read from its own stored value and nothing carries over from the case before.
TEST(SessionIconTest, StoredChoicesAreReadEntryByEntry) {
    ModelHarness h;
    const struct {
        const char* name;
        QByteArray value;
        std::optional<ProjectSymbol> expected;
    } cases[] = {
        {"a symbol choice", stored({{"local|/src/app", entry("hammer", "teal")}}),
         ProjectSymbol{"hammer", ProjectSymbol::Tint::Teal, std::nullopt}},
        {"a logo choice", stored({{"local|/src/app", entry("Qt", "blue", kLogo)}}),
         ProjectSymbol{"Qt", ProjectSymbol::Tint::Blue, QString(kLogo)}},
        {"a logo file name not of the app's form",
         stored({{"local|/src/app", entry("Qt", "blue", "A.png")}}), std::nullopt},
        {"an unknown tint elsewhere skips only that entry",
         stored({{"local|/src/app", entry("hammer", "teal")},
                 {"local|/other", entry("x", "chartreuse")}}),
         ProjectSymbol{"hammer", ProjectSymbol::Tint::Teal, std::nullopt}},
        {"a missing colour", stored({{"local|/src/app", QJsonObject{{"name", "x"}}}}),
         std::nullopt},
        {"not JSON", QByteArray("{"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.defaults->setData(ProjectSymbolStore::kKey, c.value);
        ProjectSymbolStore store(*h.defaults, h.dir.filePath("logos"));
        EXPECT_EQ(store.symbol("local", "/src/app"), c.expected);
        // The trailing slash makes a different key: stored folders are not normalised before
        // lookup.
        EXPECT_FALSE(store.symbol("local", "/src/app/")) << "folders are keys as written";
        // The host is part of the key, so the same folder under another host finds nothing.
        EXPECT_FALSE(store.symbol("server", "/src/app")) << "and belong to one host";
    }
}

TEST(SessionIconTest, AChosenSymbolWinsAndARemoteSessionNeverShowsAFolderIcon) {
    ModelHarness h;
    AppModel& model = h.build();
    QImage folderIcon(16, 16, QImage::Format_ARGB32);
    folderIcon.fill(Qt::red);
    // A red folder icon registered for /src/app only, so a session in /src/other has none to show.
    model.projectIcons().setIcon("/src/app", folderIcon);

    // The remote session passes false where the two local ones pass true; all three use the same
    // agent and size 28.
    SessionIcon local(model, sessionIn("/src/app"), "local", true, QString("claude"), 28);
    SessionIcon remote(model, sessionIn("/src/app"), "server", false, QString("claude"), 28);
    SessionIcon elsewhere(model, sessionIn("/src/other"), "local", true, QString("claude"), 28);
    EXPECT_EQ(local.kind(), SessionIcon::Kind::FolderIcon);
    EXPECT_EQ(remote.kind(), SessionIcon::Kind::AgentGlyph);
    // With no stored symbols, only the local session in /src/app gets the folder icon; the others
    // fall back to the agent glyph.
    EXPECT_EQ(elsewhere.kind(), SessionIcon::Kind::AgentGlyph);

    // The symbols are written after the three icons exist, and kind() already reflects them
    // without rebuilding anything.
    h.defaults->setData(ProjectSymbolStore::kKey,
                        stored({{"local|/src/app", entry("hammer", "teal")},
                                {"server|/src/app", entry("hammer", "teal")}}));
    EXPECT_EQ(local.kind(), SessionIcon::Kind::ProjectSymbol) << "the symbol wins over the icon";
    EXPECT_EQ(remote.kind(), SessionIcon::Kind::ProjectSymbol);
    // The width is the size plus a fifth: 28 × 1.2 = 33.6, rounded up to 34.
    EXPECT_EQ(local.width(), qCeil(28 * 1.2)) << "room for the badge's overhang";
}

TEST(SessionIconTest, ALogoWhosePictureCannotBeLoadedIsAnEmptyWhiteTile) {
    ModelHarness h;
    // No logos folder exists yet, so the logo's picture cannot be loaded while the tile is
    // painted.
    ProjectSymbolStore store(*h.defaults, h.dir.filePath("logos"));
    QImage tile(40, 40, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    SymbolTile::paint(painter, QRectF(0, 0, 40, 40), store,
                      ProjectSymbol{"Gone", ProjectSymbol::Tint::Blue, QString(kLogo)}, false);
    painter.end();
    // Both the centre and a point near the top edge are white, so no picture or glyph was drawn in
    // place of the logo.
    EXPECT_EQ(tile.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(tile.pixelColor(20, 8), QColor(Qt::white));
    EXPECT_EQ(tile.pixelColor(0, 0).alpha(), 0) << "rounded corners";

    // A picture that appears later is found: nothing empty was remembered.
    QDir().mkpath(h.dir.filePath("logos"));
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(h.dir.filePath(QStringLiteral("logos/") + kLogo)));
    EXPECT_TRUE(store.image(kLogo));
    // A name reaching outside the logo folder is refused even though it is relative.
    EXPECT_FALSE(store.image("../defaults.json")) << "only files of the logo folder";
}
