// The icon picker over a real root model and store, with a scripted language model and loopback
// web servers: loading the saved choice, searching, picking a symbol and a tint or a logo, storing
// it or going back to the default, and the suggestions, project logos and web search runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QUrlQuery>

#include "AppModelTestSupport.hpp"
#include "IconTestSupport.hpp"
#include "LoopbackHttpServer.hpp"
#include "Model/Icons/KnowledgeBase.hpp"
#include "ScriptedLanguageModel.hpp"
#include "Views/Components/AbbreviatedPath.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Icons/IconPickerSheet.hpp"
#include "Views/Icons/LogoSection.hpp"
#include "Views/Icons/SymbolButton.hpp"
#include "Views/Icons/SymbolGrid.hpp"
#include "Views/Icons/TintSwatch.hpp"
#include "WidgetTestSupport.hpp"

using namespace apptest;
using nlohmann::ordered_json;

namespace {

using Tint = ProjectSymbol::Tint;

using widgettest::named;

bool isShown(QWidget* widget) {
    return widget && widget->isVisible();
}

// The widget Tab moves to from `widget`.
QWidget* nextTabStop(QWidget* widget) {
    for (QWidget* next = widget->nextInFocusChain(); next != widget;
         next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
            return next;
    return nullptr;
}

class IconPickerSheetTest : public ::testing::Test {
  protected:
    IconPickerSheetTest() {
        AppModel::Services services = h.services();
        // The factory keeps a raw pointer to the scripted model it builds, so tests can script
        // answers and read requests, while ownership goes to whoever calls the factory; `language`
        // stays null until the factory has run.
        services.languageModel = [this](AppSettings&) {
            auto scripted = std::make_unique<ScriptedLanguageModel>();
            language = scripted.get();
            return scripted;
        };
        // Knowledge-base queries go to "/sparql" on the loopback server, which serveAcme or each
        // test fills in before any web search starts.
        services.webIcons.knowledgeBase = web.url("/sparql");
        model = std::make_unique<AppModel>(services);
        session.id = "s1";
        session.name = "Shop";
        // The folder is created on disk so that tests can put files in it, as the remote-folder
        // test does with a README.
        session.cwd = h.dir.filePath("shop");
        QDir().mkpath(session.cwd);
    }

    // Opens the sheet; `unavailable` as the picker's caller would read it.
    IconPickerSheet& open(std::optional<QString> unavailable = std::nullopt, bool isLocal = true) {
        // Each call builds a new sheet and replaces any earlier one; the host key "local" must
        // match the one that saved() and the store calls use, or the saved choice would not be
        // found.
        sheet = std::make_unique<IconPickerSheet>(*model, "local", session, isLocal,
                                                  std::move(unavailable));
        sheet->show();
        return *sheet;
    }
    ProjectSymbolStore& store() { return model->projectSymbols(); }
    // Reads the store entry for the same host and folder the sheet was opened on; nullopt means
    // the project shows the default icon.
    std::optional<ProjectSymbol> saved() { return store().symbol("local", session.cwd); }

    QLineEdit* search() { return named<QLineEdit>(sheet.get(), "Search"); }
    QAbstractButton* button(const QString& name) {
        return named<QAbstractButton>(sheet.get(), name);
    }
    SymbolGrid* grid(const QString& name) { return named<SymbolGrid>(sheet.get(), name); }
    SymbolButton* tile(const QString& gridName, const QString& symbol) {
        SymbolGrid* found = grid(gridName);
        // Tiles are found by symbol name inside the named grid, so the result is null when that
        // grid is absent.
        return found ? named<SymbolButton>(found, symbol) : nullptr;
    }
    // The logo section on the page shown now.
    LogoSection* logos() {
        // The sheet can hold more than one logo section, so only the visible one counts; null
        // means the page shown has no logos, as on the suggestions page when no model answers.
        for (LogoSection* section : sheet->findChildren<LogoSection*>())
            if (section->isVisible())
                return section;
        return nullptr;
    }
    QString shownText(const QString& text) {
        // The label is looked up by its own text, so this returns that text only when such a label
        // exists and is shown; otherwise it returns an empty string, which makes a failing
        // EXPECT_EQ print both texts.
        QLabel* label = named<QLabel>(sheet.get(), text);
        return isShown(label) ? label->text() : QString();
    }

    // The knowledge base knows "Acme", whose site has a blue icon.
    void serveAcme() {
        // One binding whose site is the loopback "/acme/" page; that page links to a 64×64 blue
        // PNG, so a saved logo's pixels can be checked later.
        web.serve("/sparql", QStringLiteral(R"({"results": {"bindings": [
            {"name": {"value": "Acme"}, "site": {"value": "%1"}, "links": {"value": "9"}}]}})")
                                 .arg(web.url("/acme/").toString())
                                 .toUtf8());
        web.serve("/acme/", "<link rel=icon href=/acme/icon.png>");
        web.serve("/acme/icon.png", icontest::png(64, 64, Qt::blue));
    }

    // A model that answers the keyword, choice and product questions as given.
    void answer(ordered_json keywords, ordered_json picks, ordered_json products) {
        // The reply is chosen by the start of the instructions: the keyword question, the choice
        // question, and everything else, which is the product-name question; the three answers are
        // captured by value, so the responder can outlive this call.
        language->responder =
            [=](const LanguageModel::Request& request) -> std::optional<LanguageModel::Answer> {
            if (request.instructions.startsWith("You describe"))
                return keywords;
            if (request.instructions.startsWith("You choose"))
                return picks;
            return products;
        };
    }

    ModelHarness h;
    LoopbackHttpServer web;
    // Non-owning; points into the AppModel's scripted model once the factory has run.
    ScriptedLanguageModel* language = nullptr;
    std::unique_ptr<AppModel> model;
    SessionInfo session;
    // Declared last, so it is destroyed first, before the model and the server it was built over.
    std::unique_ptr<IconPickerSheet> sheet;
};

}  // namespace

TEST_F(IconPickerSheetTest, WithoutAModelTheSearchPicksASymbolInATint) {
    // Passing a reason makes the sheet show it and ask the model nothing, which the empty request
    // list below confirms.
    open(QString("No language model answers."));
    EXPECT_EQ(shownText("No language model answers. You can still search symbols and logos above."),
              "No language model answers. You can still search symbols and logos above.");
    EXPECT_FALSE(isShown(button("Suggest Again")));
    EXPECT_EQ(logos(), nullptr) << "no project logos to look for";
    EXPECT_EQ(sheet->focusWidget(), search());
    EXPECT_FALSE(button("Choose")->isEnabled());
    EXPECT_FALSE(isShown(button("Use Default")));
    EXPECT_FALSE(button("Green")->isEnabled()) << "no symbol chosen yet";
    EXPECT_TRUE(language->requests.empty());

    // keyClicks types one character at a time; the padded upper-case text still lists "hammer"
    // first, so the search trims the text and ignores case.
    QTest::keyClicks(search(), "  HAMMER ");
    ASSERT_TRUE(isShown(grid("Symbols")));
    EXPECT_EQ(grid("Symbols")->names().first(), "hammer");
    EXPECT_TRUE(logos()->isLoading()) << "the web search shows its progress at once";
    // On failure, the message names the class and accessible name of the widget that Tab reached
    // instead.
    EXPECT_EQ(nextTabStop(search()), tile("Symbols", "hammer"))
        << "Tab reaches the grid next, not " << nextTabStop(search())->metaObject()->className()
        << " " << nextTabStop(search())->accessibleName().toStdString();
    QTest::mouseClick(tile("Symbols", "hammer"), Qt::LeftButton);
    EXPECT_TRUE(tile("Symbols", "hammer")->isChecked());
    EXPECT_EQ(nextTabStop(tile("Symbols", "hammer")), button("Blue"))
        << "one stop for the whole grid, then the colours";
    ASSERT_TRUE(button("Green")->isEnabled());
    QTest::mouseClick(button("Green"), Qt::LeftButton);
    EXPECT_TRUE(button("Green")->isChecked());
    EXPECT_FALSE(button("Blue")->isChecked());
    // Choose stores the symbol and tint with no image and accepts the dialog.
    QTest::mouseClick(button("Choose"), Qt::LeftButton);

    EXPECT_EQ(saved(), (ProjectSymbol{"hammer", Tint::Green, std::nullopt}));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(IconPickerSheetTest, ASearchWithoutMatchesSaysSo) {
    open(QString("None."));
    QTest::keyClicks(search(), "qwzx");
    // The typed text appears between the first-strong isolate and pop-directional-isolate marks
    // (U+2068, U+2069).
    EXPECT_EQ(shownText("No symbols match “\u2068qwzx\u2069”."),
              "No symbols match “\u2068qwzx\u2069”.");
    // setText replaces the whole text at once, so the search sees whitespace only.
    search()->setText("   ");
    EXPECT_FALSE(isShown(grid("Symbols"))) << "spaces alone keep the suggestions";
    EXPECT_EQ(IconPickerSheet::symbolResults("terminal").count("terminal"), 1)
        << "a name the results hold already is not shown twice";
}

// Typed text stands apart inside the sheet's sentences, so right-to-left words neither reverse the
// sentence around them nor take its quotation marks and full stop; controls typed with it show as
// marks.
TEST_F(IconPickerSheetTest, TypedRightToLeftTextStaysInsideTheSheetsSentences) {
    // An empty binding list makes every web search end with no logo, so the empty-result text can
    // be compared.
    web.serve("/sparql", R"({"results": {"bindings": []}})");
    const struct {
        const char* name;
        QString typed;
        QString shown;
    } rows[] = {
        {"Hebrew", QString("שלום עולם"), QString("שלום עולם")},
        {"Arabic after a Latin word", QString("qt مرحبا"), QString("qt مرحبا")},
        {"an override typed with it", QString("abc\u202Edef"), QString("abc‹RLO›def")},
    };
    open(QString("None."));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        search()->setText(row.typed);
        // What the sheet should show: the text with each control turned into a mark, wrapped in
        // isolate marks.
        const QString isolated = QChar(0x2068) + row.shown + QChar(0x2069);
        EXPECT_TRUE(isShown(named<QLabel>(sheet.get(), "No symbols match “" + isolated + "”.")));
        // Each row waits for its web search to finish before reading the empty text, because the
        // next row's setText starts a new search.
        ASSERT_TRUE(linktest::waitUntil([&] { return !logos()->isLoading(); }));
        EXPECT_EQ(logos()->emptyText(), "No logo found for “" + isolated +
                                            "”. Try the product's website, like python.org.");
    }
}

TEST_F(IconPickerSheetTest, ASavedSymbolIsChosenAndUseDefaultRemovesIt) {
    // Stored before opening, so the sheet must load it as the current choice.
    store().set(ProjectSymbol{"leaf", Tint::Teal, std::nullopt}, "local", session.cwd);
    open(QString("None."));
    EXPECT_TRUE(button("Teal")->isChecked());
    EXPECT_TRUE(button("Teal")->isEnabled());
    EXPECT_TRUE(button("Choose")->isEnabled());
    ASSERT_TRUE(isShown(button("Use Default")));
    QTest::mouseClick(button("Use Default"), Qt::LeftButton);
    EXPECT_FALSE(saved());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(IconPickerSheetTest, ASavedLogoStaysAsItIsWhenChosenAgain) {
    // The logo is stored under an image file name in the store's logo folder, and that name is
    // kept in the saved entry.
    ASSERT_TRUE(store().setLogo(icontest::png(64, 64, Qt::red), "Qt", "local", session.cwd).ok());
    const ProjectSymbol before = *saved();
    open(QString("None."));
    EXPECT_FALSE(button("Blue")->isEnabled()) << "a logo has no tint";
    // Choosing the loaded logo again must leave the entry unchanged and its image file still on
    // disk.
    QTest::mouseClick(button("Choose"), Qt::LeftButton);
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(QFile::exists(QDir(store().logoFolder()).filePath(*before.image)));
}

TEST_F(IconPickerSheetTest, SuggestionsArriveAndTheFirstBecomesTheChoice) {
    // The picks include a name not in the catalogue, which must not appear; the product answer is
    // empty, so no logos are found.
    answer({{"topics", {"tree", "leaf", "forest", "nature", "garden"}},
            {"objects", {"tree", "leaf", "sprout", "flower", "seed", "soil"}}},
           {{"symbols", {"leaf", "tree", "no.such.symbol"}}}, {{"names", ordered_json::array()}});
    open();
    // Suggestions arrive asynchronously after the keyword and choice requests.
    ASSERT_TRUE(linktest::waitUntil([&] { return isShown(grid("Suggested symbols")); }));
    const QStringList suggested = grid("Suggested symbols")->names();
    ASSERT_GE(suggested.size(), 2);
    EXPECT_EQ(suggested.mid(0, 2), (QStringList{"leaf", "tree"}));
    EXPECT_FALSE(suggested.contains("no.such.symbol"));
    EXPECT_TRUE(tile("Suggested symbols", "leaf")->isChecked());
    EXPECT_TRUE(button("Choose")->isEnabled());
    ASSERT_TRUE(linktest::waitUntil([&] { return logos() && !logos()->emptyText().isEmpty(); }));
    EXPECT_EQ(logos()->emptyText(), "No logos found for this project.");

    // Collects the temperature of each keyword request, in the order they were made.
    const auto temperatures = [&] {
        QList<double> found;
        for (const auto& request : language->requests)
            if (request.instructions.startsWith("You describe"))
                found << request.temperature;
        return found;
    };
    EXPECT_EQ(temperatures(), (QList<double>{0.3}));

    // Asked again, the run waits for the model: the button stays off until it answers.
    const auto answering = language->responder;
    // With a responder that gives nothing, the next request stays pending; fail then answerNext
    // ends that pending request with the error.
    language->responder = [](const LanguageModel::Request&) { return std::nullopt; };
    // A tile clicked before asking again must remain the choice, as the final check shows.
    QTest::mouseClick(tile("Suggested symbols", "tree"), Qt::LeftButton);
    QTest::mouseClick(button("Suggest Again"), Qt::LeftButton);
    ASSERT_TRUE(linktest::waitUntil([&] { return temperatures().size() == 2; }));
    // The first run asks at 0.3 and a repeated run asks at 1.0.
    EXPECT_EQ(temperatures().last(), 1.0);
    EXPECT_FALSE(button("Suggest Again")->isEnabled());
    EXPECT_TRUE(isShown(named<QLabel>(sheet.get(), "Looking at the project…")));
    language->fail("The server went away.");
    language->answerNext();
    ASSERT_TRUE(linktest::waitUntil([&] { return button("Suggest Again")->isEnabled(); }));
    EXPECT_EQ(shownText("The language model couldn't make suggestions: The server went away."),
              "The language model couldn't make suggestions: The server went away.");
    QTest::mouseClick(button("Choose"), Qt::LeftButton);
    EXPECT_EQ(saved()->name, "tree") << "a clicked tile stays the choice";
}

TEST_F(IconPickerSheetTest, ARemoteFolderIsDescribedByItsNameAlone) {
    // The README holds local text that must not reach the prompt, because the sheet is opened with
    // isLocal false.
    QFile readme(QDir(session.cwd).filePath("README.md"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.write("Local text");
    readme.close();
    answer({{"topics", {"cart"}}, {"objects", ordered_json::array()}},
           {{"symbols", ordered_json::array()}}, {{"names", ordered_json::array()}});
    open(std::nullopt, false);
    // Waits for both the keyword and product requests before checking their prompts.
    ASSERT_TRUE(linktest::waitUntil([&] { return language->requests.size() >= 2; }));
    for (const auto& request : language->requests)
        EXPECT_EQ(request.prompt.section("\n\n", 0, 0), "Project folder: shop\nSession name: Shop");
}

TEST_F(IconPickerSheetTest, TypingSearchesTheWebOnceTheTextRests) {
    web.serve("/sparql", R"({"results": {"bindings": []}})");
    open(QString("None."));
    // Each quick change shows loading at once, but only the text that rests triggers a request.
    for (const char* text : {"q", "qt", "qt "}) {
        search()->setText(text);
        EXPECT_TRUE(logos()->isLoading());
    }
    ASSERT_TRUE(linktest::waitUntil([&] { return !logos()->isLoading(); }));
    ASSERT_EQ(web.requested().size(), 1) << "one look-up for the text that rested";
    // The SPARQL text travels in the "query" parameter of the request URL.
    const QString query =
        QUrlQuery(QUrl(web.requested()[0])).queryItemValue("query", QUrl::FullyDecoded);
    // The trimmed text is asked for both as typed and with a capital first letter.
    EXPECT_TRUE(query.contains("VALUES ?name { \"qt\"@en \"Qt\"@en }")) << query.toStdString();
    EXPECT_EQ(logos()->emptyText(),
              "No logo found for “\u2068qt\u2069”. Try the product's website, like python.org.");

    // With no model here, the suggestions page has no logo section.
    search()->clear();
    EXPECT_EQ(logos(), nullptr) << "back to the suggestions, which need the model";
}

TEST_F(IconPickerSheetTest, ALogoFromTheWebIsSavedAsTheFoldersLogo) {
    serveAcme();
    open(QString("None."));
    // Typing leads to a knowledge-base lookup, then a fetch of the site page and its icon.
    QTest::keyClicks(search(), "Acme");
    ASSERT_TRUE(linktest::waitUntil([&] { return logos() && !logos()->logos().isEmpty(); }));
    QAbstractButton* logo = named<QAbstractButton>(sheet.get(), "Acme logo");
    ASSERT_TRUE(logo);
    // The tooltip joins the product name and the host of the site.
    EXPECT_EQ(logo->toolTip(), "Acme · 127.0.0.1");

    // A symbol and the Orange tint are chosen first, so the test can check that picking a logo
    // afterwards disables the tints and that Orange is not stored.
    QTest::mouseClick(tile("Symbols", grid("Symbols")->names().value(0)), Qt::LeftButton);
    QTest::mouseClick(button("Orange"), Qt::LeftButton);
    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_TRUE(logo->isChecked());
    EXPECT_FALSE(button("Orange")->isEnabled());
    QTest::mouseClick(button("Choose"), Qt::LeftButton);

    const std::optional<ProjectSymbol> stored = saved();
    ASSERT_TRUE(stored && stored->image);
    EXPECT_EQ(stored->name, "Acme");
    EXPECT_EQ(stored->color, Tint::Blue) << "the colour shown before is not part of a logo";
    ASSERT_TRUE(store().image(*stored->image));
    // pixelColor(64, 64) gives the blue only if the stored image is larger than the 64×64 source
    // in both directions.
    EXPECT_EQ(store().image(*stored->image)->pixelColor(64, 64), QColor(Qt::blue));
}

// A product's name comes from the knowledge base and a folder's from the file system: a line
// break, a direction mark, a zero-width space or markup in them shows as what it is, in the
// logo's tooltip and name and in the sheet's subtitle.
TEST_F(IconPickerSheetTest, NamesShowTheirControlsAndDirectionMarksAsMarks) {
    // The folder name holds a right-to-left override, which the subtitle must show as a mark.
    session.cwd = h.dir.filePath(QString("shop\u202Egpj.exe"));
    QDir().mkpath(session.cwd);
    // The model names the product as the project's files put it; the knowledge base knows it.
    const QString product = QString("<b>Ac\u200fme</b>\nCorp\u200b");
    answer({{"topics", {"cart"}}, {"objects", ordered_json::array()}},
           {{"symbols", ordered_json::array()}}, {{"names", {product.toStdString()}}});
    web.serve("/sparql",
              QStringLiteral(R"({"results": {"bindings": [
        {"name": {"value": "%1"}, "site": {"value": "%2"}, "links": {"value": "9"}}]}})")
                  .arg(QString::fromStdString(ordered_json(product.toStdString()).dump().substr(1))
                           .chopped(1),
                       web.url("/acme/").toString())
                  .toUtf8());
    web.serve("/acme/", "<link rel=icon href=/acme/icon.png>");
    web.serve("/acme/icon.png", icontest::png(64, 64, Qt::blue));
    open();
    ASSERT_TRUE(linktest::waitUntil([&] { return logos() && !logos()->logos().isEmpty(); }));
    QAbstractButton* logo =
        named<QAbstractButton>(sheet.get(), QString("<b>Ac‹RLM›me</b>‹LF›Corp‹ZWSP› logo"));
    ASSERT_TRUE(logo);
    // Kept as plain text; the app shows every tooltip that looks like markup escaped.
    EXPECT_EQ(logo->toolTip(), QString("<b>Ac‹RLM›me</b>‹LF›Corp‹ZWSP› · 127.0.0.1"));
    QStringList subtitles;
    // fullText is used because the text on screen may be elided.
    for (ElidedLabel* label : sheet->findChildren<ElidedLabel*>())
        subtitles << label->fullText();
    EXPECT_TRUE(subtitles.contains(
        QString("For all sessions in %1")
            .arg(abbreviatedPath(session.cwd, true).replace(QChar(0x202E), "‹RLO›"))))
        << lines(subtitles);
}

TEST_F(IconPickerSheetTest, ALogoThatCannotBeSavedKeepsTheSheetOpen) {
    serveAcme();
    // A plain file created where the logo folder should be means the store cannot create that
    // folder, so saving the logo fails.
    QDir().mkpath(QFileInfo(store().logoFolder()).path());
    QFile blocker(store().logoFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open(QString("None."));
    QTest::keyClicks(search(), "Acme");
    ASSERT_TRUE(
        linktest::waitUntil([&] { return named<QAbstractButton>(sheet.get(), "Acme logo"); }));
    QTest::mouseClick(named<QAbstractButton>(sheet.get(), "Acme logo"), Qt::LeftButton);
    QTest::mouseClick(button("Choose"), Qt::LeftButton);
    // The error alert is a child of the sheet, which must stay open with nothing stored.
    QMessageBox* alert = sheet->findChild<QMessageBox*>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Couldn't save the logo");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(saved());
    // Accepting the alert closes it before the fixture is torn down.
    alert->accept();
}
