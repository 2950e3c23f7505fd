// The store of chosen project icons over a real defaults file and logo folder: which stored
// entries it reads (one unreadable entry is skipped alone and kept when the others are written
// back), the keys it forms, and the logo files it writes, keeps and deletes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "IconTestSupport.hpp"
#include "Model/Icons/ProjectSymbolStore.hpp"
#include "Platform/DefaultsStore.hpp"

namespace {

using Tint = ProjectSymbol::Tint;

// Logo names are UUID-shaped, in upper case, ending in .png; a lower-case form is rejected by the
// cases below.
const QString kLogoA = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A.png");
const QString kLogoB = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000B.png");

// Builds one stored entry; image is added only when given, as the store writes a symbol choice.
QJsonObject entry(const QString& name, const QString& color,
                  const std::optional<QString>& image = std::nullopt) {
    QJsonObject object{{"name", name}, {"color", color}};
    if (image)
        object.insert("image", *image);
    return object;
}

class ProjectSymbolStoreTest : public ::testing::Test {
  protected:
    QString logos() const { return dir.filePath("ProjectLogos"); }
    QString logo(const QString& name) const { return QDir(logos()).filePath(name); }

    // QJsonDocument writes indented JSON by default, which the compact-write check at 674 relies
    // on.
    void store(const QJsonObject& entries) {
        defaults.setData(ProjectSymbolStore::kKey, QJsonDocument(entries).toJson());
    }
    QJsonObject stored() const {
        return QJsonDocument::fromJson(defaults.dataValue(ProjectSymbolStore::kKey).value_or(""))
            .object();
    }
    // Creates the logo folder first, then writes an 8×8 dark green PNG under the given name.
    void writeLogo(const QString& name) {
        QDir().mkpath(logos());
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(logo(name), "PNG"));
    }

    QTemporaryDir dir;
    // Declared after `dir`, so the temporary folder already exists when this is built from its
    // path.
    DefaultsStore defaults{dir.filePath("defaults.json")};
};

}  // namespace

// Each case sits beside one good entry, which must load in every case.
TEST_F(ProjectSymbolStoreTest, StoredEntriesAreReadOneByOne) {
    const struct {
        const char* rule;
        QJsonValue value;
        std::optional<ProjectSymbol> expected;
    } cases[] = {
        {"a symbol in a tint", entry("hammer", "teal"), ProjectSymbol{"hammer", Tint::Teal, {}}},
        {"a logo of the app's own file name", entry("Qt", "blue", kLogoA),
         ProjectSymbol{"Qt", Tint::Blue, kLogoA}},
        {"a tint of a newer build", entry("hammer", "chartreuse"), std::nullopt},
        {"no colour", QJsonObject{{"name", "hammer"}}, std::nullopt},
        {"no name", QJsonObject{{"color", "red"}}, std::nullopt},
        {"a logo name with a folder in it", entry("x", "blue", "../../defaults.json"),
         std::nullopt},
        {"a logo name in lower case", entry("x", "blue", kLogoA.toLower()), std::nullopt},
        {"an image that is not text", QJsonObject{{"name", "x"}, {"color", "red"}, {"image", 4}},
         std::nullopt},
        {"not an object", QJsonValue("hammer"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        store({{"local|/src/app", c.value}, {"local|/src/other", entry("leaf", "green")}});
        ProjectSymbolStore symbols(defaults, logos());
        EXPECT_EQ(symbols.symbol("local", "/src/app"), c.expected);
        EXPECT_EQ(symbols.symbol("local", "/src/other"), (ProjectSymbol{"leaf", Tint::Green, {}}))
            << "the other entries are read whatever this one holds";
    }
}

// A malformed value, an array and empty bytes all give no symbols.
TEST_F(ProjectSymbolStoreTest, AStoredValueThatIsNoObjectGivesNoChoices) {
    for (const QByteArray& value : {QByteArray("{"), QByteArray("[1]"), QByteArray("")}) {
        defaults.setData(ProjectSymbolStore::kKey, value);
        ProjectSymbolStore symbols(defaults, logos());
        EXPECT_TRUE(symbols.symbols().isEmpty()) << value.constData();
    }
}

// The key is host, a bar, then the folder as given. A trailing slash or a tilde makes a different
// key, and nothing is normalised.
TEST_F(ProjectSymbolStoreTest, KeysJoinHostAndFolderExactlyAsGiven) {
    ProjectSymbolStore symbols(defaults, logos());
    symbols.set(ProjectSymbol{"hammer", Tint::Red, {}}, "local", "/src/app");
    symbols.set(ProjectSymbol{"leaf", Tint::Green, {}}, "local", "/src/app/");
    symbols.set(ProjectSymbol{"cloud", Tint::Blue, {}}, "ssh:box", "/src/app");
    EXPECT_EQ(symbols.symbol("local", "/src/app")->name, "hammer");
    EXPECT_EQ(symbols.symbol("local", "/src/app/")->name, "leaf");
    EXPECT_EQ(symbols.symbol("ssh:box", "/src/app")->name, "cloud");
    EXPECT_FALSE(symbols.symbol("local", "~/src/app"));
    EXPECT_EQ(stored().keys(),
              (QStringList{"local|/src/app", "local|/src/app/", "ssh:box|/src/app"}));
    EXPECT_EQ(stored().value("local|/src/app").toObject(), entry("hammer", "red"))
        << "a symbol choice is written without an image";

    // Removing a choice that is not there still writes the stored value (here in compact form).
    store(stored());
    ASSERT_TRUE(defaults.dataValue(ProjectSymbolStore::kKey)->contains('\n'));
    ProjectSymbolStore again(defaults, logos());
    again.set(std::nullopt, "local", "/elsewhere");
    EXPECT_FALSE(defaults.dataValue(ProjectSymbolStore::kKey)->contains('\n'));
    EXPECT_EQ(stored().size(), 3);

    // A second store reads what the first one wrote.
    ProjectSymbolStore reread(defaults, logos());
    // The second store must read back exactly the three choices written earlier.
    EXPECT_EQ(reread.symbols(), symbols.symbols());
}

// Two entries share logo A and one names logo B, so A's file lasts until both of its entries let
// it go.
TEST_F(ProjectSymbolStoreTest, ALogoFileStaysWhileAnEntryNamesIt) {
    writeLogo(kLogoA);
    writeLogo(kLogoB);
    store({{"local|/a", entry("Qt", "blue", kLogoA)},
           {"local|/b", entry("Qt", "blue", kLogoA)},
           {"local|/c", entry("Rust", "blue", kLogoB)}});
    ProjectSymbolStore symbols(defaults, logos());
    int changes = 0;
    QObject::connect(&symbols, &ProjectSymbolStore::symbolsChanged, [&] { ++changes; });

    symbols.set(std::nullopt, "local", "/a");
    EXPECT_TRUE(QFile::exists(logo(kLogoA))) << "the second entry still names it";
    symbols.set(ProjectSymbol{"hammer", Tint::Red, {}}, "local", "/b");
    EXPECT_FALSE(QFile::exists(logo(kLogoA))) << "replacing the last entry deletes it";

    // The same logo kept under a changed name keeps its file.
    symbols.set(ProjectSymbol{"Rust lang", Tint::Blue, kLogoB}, "local", "/c");
    EXPECT_TRUE(QFile::exists(logo(kLogoB)));
    // All three calls emit, including the rename that keeps its logo.
    EXPECT_EQ(changes, 3);
}

// setLogo stores the given bytes unchanged under a fresh logo name. The tint comes out blue here.
TEST_F(ProjectSymbolStoreTest, ANewLogoIsWrittenAndReplacesTheOldFile) {
    ProjectSymbolStore symbols(defaults, logos());
    ASSERT_TRUE(symbols.setLogo(icontest::png(128, 128), "Qt", "local", "/src/app").ok());
    const std::optional<ProjectSymbol> first = symbols.symbol("local", "/src/app");
    ASSERT_TRUE(first && first->image);
    EXPECT_TRUE(ProjectSymbol::isLogoFileName(*first->image)) << first->image->toStdString();
    EXPECT_EQ(first->name, "Qt");
    EXPECT_EQ(first->color, Tint::Blue);
    QFile written(logo(*first->image));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), icontest::png(128, 128)) << "the bytes exactly as given";
    ASSERT_TRUE(symbols.image(*first->image));
    EXPECT_EQ(symbols.image(*first->image)->size(), QSize(128, 128));

    // Even identical bytes get a new name; the old file and its cached picture are both dropped.
    ASSERT_TRUE(symbols.setLogo(icontest::png(128, 128), "Qt 6", "local", "/src/app").ok());
    const QString second = *symbols.symbol("local", "/src/app")->image;
    EXPECT_NE(second, *first->image);
    EXPECT_TRUE(QFile::exists(logo(second)));
    EXPECT_FALSE(QFile::exists(logo(*first->image)));
    EXPECT_FALSE(symbols.image(*first->image)) << "nor is its picture kept";
}

// Creating the logo folder fails because a file holds its path. The error names the path, and the
// earlier hammer choice stays.
TEST_F(ProjectSymbolStoreTest, ALogoThatCannotBeWrittenStoresNothing) {
    // The logo folder's place is taken by a file.
    QFile blocker(logos());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProjectSymbolStore symbols(defaults, logos());
    symbols.set(ProjectSymbol{"hammer", Tint::Red, {}}, "local", "/src/app");
    const Status saved = symbols.setLogo(icontest::png(128, 128), "Qt", "local", "/src/app");
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().message().contains(logos()))
        << saved.error().fullText().toStdString();
    EXPECT_EQ(symbols.symbol("local", "/src/app")->name, "hammer");
}

// Entries that cannot be read are written back verbatim. Their image names still count as
// referenced, so logo A survives when /mine lets it go.
TEST_F(ProjectSymbolStoreTest, AnUnreadableEntryIsKeptAndItsFileIsNeverTouched) {
    writeLogo(kLogoA);
    const QJsonObject newer = entry("Qt", "chartreuse", kLogoA);
    const QJsonObject outside = entry("x", "blue", "../defaults.json");
    store({{"local|/newer", newer},
           {"local|/outside", outside},
           {"local|/mine", entry("Qt", "blue", kLogoA)}});
    ProjectSymbolStore symbols(defaults, logos());
    EXPECT_FALSE(symbols.symbol("local", "/newer"));

    symbols.set(std::nullopt, "local", "/mine");
    EXPECT_TRUE(QFile::exists(logo(kLogoA))) << "the unreadable entry still names the file";
    EXPECT_EQ(stored().value("local|/newer").toObject(), newer) << "kept as it was";
    EXPECT_EQ(stored().value("local|/outside").toObject(), outside);

    // Replacing the hand-edited entry never deletes outside the logo folder.
    symbols.set(ProjectSymbol{"leaf", Tint::Green, {}}, "local", "/outside");
    // The hand-edited image name points outside the logo folder; the file it names must survive,
    // and image() refuses to load it.
    EXPECT_TRUE(QFile::exists(dir.filePath("defaults.json")));
    EXPECT_FALSE(symbols.image("../defaults.json"));
    EXPECT_EQ(symbols.symbol("local", "/outside")->name, "leaf");
}

// A failed load is not remembered, so the picture is looked for again at each call. Once loaded,
// it stays cached even after its file is deleted.
TEST_F(ProjectSymbolStoreTest, AMissingPictureIsTriedAgainAtTheNextCall) {
    ProjectSymbolStore symbols(defaults, logos());
    EXPECT_FALSE(symbols.image(kLogoA));
    EXPECT_FALSE(symbols.image(kLogoA));
    writeLogo(kLogoA);
    EXPECT_TRUE(symbols.image(kLogoA));
    QFile::remove(logo(kLogoA));
    EXPECT_TRUE(symbols.image(kLogoA)) << "a loaded picture stays cached";
}

TEST_F(ProjectSymbolStoreTest, ALogoNamedInTheSettingIsReadOnlyAsASmallRegularFile) {
    QDir().mkpath(logos());
    // A FIFO would block a plain read for ever, on the GUI thread at every launch.
    ASSERT_EQ(::mkfifo(QFile::encodeName(logo(kLogoA)).constData(), 0600), 0);
    // 4096×4096 is over the logo pixel limit, so the file is refused even though it is a valid
    // PNG.
    QImage huge(4096, 4096, QImage::Format_ARGB32);
    huge.fill(Qt::darkGreen);
    ASSERT_TRUE(huge.save(logo(kLogoB), "PNG"));
    ProjectSymbolStore symbols(defaults, logos());
    EXPECT_FALSE(symbols.image(kLogoA));
    EXPECT_FALSE(symbols.image(kLogoB)) << "more pixels than a logo may have";
}
