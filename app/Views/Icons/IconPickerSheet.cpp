// IconPickerSheet: its layout, the chosen icon and tint, the symbol search, loading the saved
// choice and storing the new one.
#include "Views/Icons/IconPickerSheet.hpp"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Icons/IconSuggester.hpp"
#include "Model/Icons/SiteIcons.hpp"
#include "Model/Icons/SymbolCatalog.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Components/AbbreviatedPath.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Icons/ChoiceButtonAccessible.hpp"
#include "Views/Icons/IconPreview.hpp"
#include "Views/Icons/LogoSection.hpp"
#include "Views/Icons/SectionHeader.hpp"
#include "Views/Icons/SymbolGrid.hpp"
#include "Views/Icons/TintSwatch.hpp"

namespace {

// The body width handed to `SheetLook::sheetBody`.
constexpr int kWidth = 480;
// The sheet fits over the main window at its minimum height (480), in every language.
constexpr int kPadding = 20;
constexpr int kSpacing = 12;
// The middle stack has a fixed height, so switching between the suggestion and search pages never
// resizes the sheet.
constexpr int kMiddleHeight = 240;
// The result count asked of the symbol catalogue.
constexpr int kSearchLimit = 60;
// The opacity of the colour row while no symbol is chosen, because the tint applies only to
// symbols.
constexpr double kFadedOpacity = 0.4;

// The examples of the search field and of its hint.
const char* const kExampleProduct = "Python";
// Used in both the search field's placeholder and the hint shown when no logo is found for a
// product name.
const char* const kExampleSite = "python.org";

// Counts Unicode space separators, such as the no-break space, plus the tab as blank. Line breaks
// are not in `Separator_Space`, so `trimmed` keeps them.
bool isSpaceOrTab(QChar c) {
    return c.category() == QChar::Separator_Space || c == QLatin1Char('\t');
}

void setSecondary(QWidget* widget) {
    Tint::text(widget, Tint::secondary);
}

}  // namespace

IconPickerSheet::IconPickerSheet(AppModel& model, const QString& hostID, const SessionInfo& session,
                                 bool isLocal, std::optional<QString> unavailable, QWidget* parent)
    : QDialog(parent),
      m_model(model),
      m_hostID(hostID),
      m_session(session),
      m_isLocal(isLocal),
      m_unavailable(std::move(unavailable)) {
    setWindowTitle(tr("Choose Icon"));
    setAccessibleName(tr("Choose Icon"));
    // A function-local static runs its initializer once per process, so the accessibility factory
    // is installed once however many sheets are opened. The value itself is never used.
    static const bool readable = [] {
        QAccessible::installFactory(&ChoiceButtonAccessible::create);
        return true;
    }();
    (void)readable;
    // The sheet is modal to its parent window when there is one, and to the whole application
    // otherwise.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    QWidget* body = SheetLook::sheetBody(this, kWidth);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    layout->addWidget(header());

    m_search = new QLineEdit(body);
    m_search->setAccessibleName(tr("Search"));
    m_search->setPlaceholderText(
        tr("Search symbols and logos, e.g. %1 or %2")
            .arg(QLatin1String(kExampleProduct), QLatin1String(kExampleSite)));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_middle = new QStackedWidget(body);
    m_middle->setFixedHeight(kMiddleHeight);
    m_searchPage = searchPage();
    m_suggestionPage = suggestionPage();
    // The suggestion page is added first, so it is the initial page until `refresh` chooses one.
    m_middle->addWidget(m_suggestionPage);
    m_middle->addWidget(m_searchPage);
    layout->addWidget(m_middle);
    layout->addWidget(colorRow());

    auto* footer = new QLabel(
        tr("Logos are looked up on Wikidata and loaded from the products' websites."), body);
    footer->setFont(Theme::metadataFont());
    footer->setWordWrap(true);
    setSecondary(footer);
    layout->addWidget(footer);
    layout->addWidget(buttonRow());

    // Connected only after every widget exists. `refresh` then draws the empty state, while the
    // runs wait for the first `showEvent`.
    connect(m_search, &QLineEdit::textChanged, this, &IconPickerSheet::queryEdited);
    refresh();
}

IconPickerSheet* IconPickerSheet::forSession(AppModel& model, const QString& hostID,
                                             const SessionInfo& session, bool isLocal,
                                             QWidget* parent) {
    // The language model's availability is read once here and passed in as the reason, if any, why
    // it can't be asked.
    return new IconPickerSheet(
        model, hostID, session, isLocal,
        IconSuggester::unavailableReason(model.languageModel().availability()), parent);
}

QWidget* IconPickerSheet::header() {
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_preview = new IconPreview(m_model.projectSymbols(), header);
    layout->addWidget(m_preview);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(SheetLook::titleLabel(tr("Choose Icon"), header));
    // Middle elision keeps both the start and the end of a long folder path visible.
    auto* subtitle = new ElidedLabel(Qt::ElideMiddle, header);
    subtitle->setFont(Theme::metadataFont());
    subtitle->setFullText(tr("For all sessions in %1")
                              .arg(PrintableName::of(abbreviatedPath(m_session.cwd, m_isLocal))));
    setSecondary(subtitle);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    return header;
}

QLabel* IconPickerSheet::placeholder(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(Theme::bodyFont());
    // Plain text, so a typed query quoted in a message is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSecondary(label);
    return label;
}

QWidget* IconPickerSheet::searchPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_searchLogoSection = new LogoSection(tr("Logos from the web"), page);
    connect(m_searchLogoSection, &LogoSection::picked, this, &IconPickerSheet::pickLogo);
    layout->addWidget(m_searchLogoSection);
    auto* symbols = new QWidget(page);
    auto* symbolsLayout = new QVBoxLayout(symbols);
    symbolsLayout->setContentsMargins(0, 0, 0, 0);
    symbolsLayout->setSpacing(8);
    symbolsLayout->addWidget(
        new SectionHeader(tr("Symbols"), QStringLiteral("square.grid.2x2"), symbols));
    // Switches between the result grid and the "no symbols match" label.
    m_searchSymbols = new QStackedWidget(symbols);
    m_searchGrid = new SymbolGrid(m_searchSymbols);
    m_searchGrid->setAccessibleName(tr("Symbols"));
    connect(m_searchGrid, &SymbolGrid::picked, this, &IconPickerSheet::pickSymbol);
    m_noSymbols = placeholder(m_searchSymbols);
    m_searchSymbols->addWidget(m_searchGrid);
    m_searchSymbols->addWidget(m_noSymbols);
    symbolsLayout->addWidget(m_searchSymbols, 1);
    layout->addWidget(symbols, 1);
    return page;
}

QWidget* IconPickerSheet::suggestionPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_projectLogoSection = new LogoSection(tr("Logos from the web"), page);
    connect(m_projectLogoSection, &LogoSection::picked, this, &IconPickerSheet::pickLogo);
    layout->addWidget(m_projectLogoSection);

    auto* suggestions = new QWidget(page);
    auto* suggestionsLayout = new QVBoxLayout(suggestions);
    suggestionsLayout->setContentsMargins(0, 0, 0, 0);
    suggestionsLayout->setSpacing(8);
    auto* heading = new SectionHeader(tr("Symbols suggested by the language model"),
                                      QStringLiteral("sparkles"), suggestions);
    m_suggestAgain = new QToolButton(heading);
    m_suggestAgain->setAutoRaise(true);
    m_suggestAgain->setIcon(Symbols::icon(QStringLiteral("arrow.clockwise"), QPalette::WindowText));
    m_suggestAgain->setToolTip(tr("Suggest Again"));
    m_suggestAgain->setAccessibleName(tr("Suggest Again"));
    m_suggestAgain->setVisible(!m_unavailable);
    // Bumps `m_attempt` before each new run started from this button.
    connect(m_suggestAgain, &QToolButton::clicked, this, [this] {
        ++m_attempt;
        suggestSymbols();
    });
    heading->addTrailing(m_suggestAgain);
    suggestionsLayout->addWidget(heading);

    // Holds three pages: a text page for the unavailable reason or an error, a progress page and
    // the grid. `refreshSuggestions` picks among them.
    m_suggestionContent = new QStackedWidget(suggestions);
    m_suggestionText = placeholder(m_suggestionContent);
    m_suggestionProgress = new QWidget(m_suggestionContent);
    auto* progress = new QHBoxLayout(m_suggestionProgress);
    progress->setSpacing(8);
    progress->addStretch(1);
    progress->addWidget(new BusyIndicator(14, m_suggestionProgress));
    auto* looking = new QLabel(tr("Looking at the project…"), m_suggestionProgress);
    looking->setFont(Theme::bodyFont());
    looking->setAccessibleName(looking->text());
    setSecondary(looking);
    progress->addWidget(looking);
    progress->addStretch(1);
    m_suggestionGrid = new SymbolGrid(m_suggestionContent);
    m_suggestionGrid->setAccessibleName(tr("Suggested symbols"));
    connect(m_suggestionGrid, &SymbolGrid::picked, this, &IconPickerSheet::pickSymbol);
    m_suggestionContent->addWidget(m_suggestionText);
    m_suggestionContent->addWidget(m_suggestionProgress);
    m_suggestionContent->addWidget(m_suggestionGrid);
    suggestionsLayout->addWidget(m_suggestionContent, 1);
    layout->addWidget(suggestions, 1);
    return page;
}

QWidget* IconPickerSheet::colorRow() {
    m_colorRow = new QWidget(this);
    auto* layout = new QHBoxLayout(m_colorRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(tr("Color"), m_colorRow);
    label->setFont(Theme::bodyFont());
    setSecondary(label);
    layout->addWidget(label);
    // Each swatch only sets `m_tint` and refreshes. The check marks stay exclusive because
    // `refresh` checks only the swatch whose tint matches.
    for (const ProjectSymbol::Tint tint : ProjectSymbol::allTints) {
        auto* swatch = new TintSwatch(tint, m_colorRow);
        connect(swatch, &QAbstractButton::clicked, this, [this, tint] {
            m_tint = tint;
            refresh();
        });
        m_swatches << swatch;
        layout->addWidget(swatch);
    }
    layout->addStretch(1);
    m_colorFade = new QGraphicsOpacityEffect(m_colorRow);
    m_colorRow->setGraphicsEffect(m_colorFade);
    return m_colorRow;
}

QWidget* IconPickerSheet::buttonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_useDefault = new QPushButton(tr("Use Default"), row);
    m_useDefault->setAccessibleName(m_useDefault->text());
    m_useDefault->setToolTip(tr("Show the project's app icon or the agent again"));
    m_useDefault->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("Cancel"), row);
    cancel->setAccessibleName(cancel->text());
    cancel->setAutoDefault(false);
    m_choose = new QPushButton(tr("Choose"), row);
    m_choose->setAccessibleName(m_choose->text());
    // Choose is the default button, so Return in the sheet chooses. The other buttons have
    // auto-default turned off, so taking focus doesn't make them the default.
    m_choose->setDefault(true);
    layout->addWidget(m_useDefault);
    layout->addStretch(1);
    layout->addWidget(cancel);
    layout->addWidget(m_choose);
    connect(m_useDefault, &QPushButton::clicked, this, &IconPickerSheet::useDefault);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_choose, &QPushButton::clicked, this, &IconPickerSheet::save);
    return row;
}

// Strips blanks from both ends. For example, "\t python \n " becomes "python \n", because the
// trailing space goes but the line break stops the scan.
QString IconPickerSheet::trimmed(const QString& query) {
    qsizetype begin = 0;
    qsizetype end = query.size();
    while (begin < end && isSpaceOrTab(query.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(query.at(end - 1)))
        --end;
    return query.mid(begin, end - begin);
}

QStringList IconPickerSheet::symbolResults(const QString& trimmedQuery) {
    const QString word = trimmedQuery.toLower();
    QStringList names = SymbolCatalog::shared().search(word, kSearchLimit);
    // For example, "Folder" is searched as "folder". If the catalogue's list lacks "folder" and it
    // is a drawable symbol, it is put first. The filter below then drops every name that `Symbols`
    // cannot draw.
    if (!names.contains(word) && Symbols::contains(word))
        names.prepend(word);
    names.removeIf([](const QString& name) { return !Symbols::contains(name); });
    return names;
}

void IconPickerSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // `std::exchange` returns the old flag. Only the first show loads the saved choice and starts
    // the runs, so a later show neither overwrites the user's pick nor restarts work.
    if (std::exchange(m_started, true))
        return;
    loadSavedChoice();
    // Without a language model, search is the only way in, so the field gets focus.
    if (m_unavailable)
        m_search->setFocus(Qt::OtherFocusReason);
    suggestSymbols();
    findLogos();
    searchWeb();
}

void IconPickerSheet::loadSavedChoice() {
    const std::optional<ProjectSymbol> saved =
        m_model.projectSymbols().symbol(m_hostID, m_session.cwd);
    if (!saved)
        return;
    // A saved entry with an image becomes `SavedLogo`, which needs no logo data because the store
    // still holds it. Any other entry becomes a symbol by its name. The saved colour is taken in
    // both cases.
    m_choice = saved->image ? Choice{Choice::Kind::SavedLogo, {}, {}}
                            : Choice{Choice::Kind::Symbol, saved->name, {}};
    m_tint = saved->color;
    refresh();
}

void IconPickerSheet::pickSymbol(const QString& name) {
    m_choice = Choice{Choice::Kind::Symbol, name, {}};
    refresh();
}

void IconPickerSheet::pickLogo(const WebIconFinder::WebIcon& logo) {
    m_choice = Choice{Choice::Kind::Logo, {}, logo};
    refresh();
}

void IconPickerSheet::queryEdited() {
    // White space at either end changes neither the mode nor the web search.
    if (trimmed(m_search->text()) != m_searchedText)
        searchWeb();
    refresh();
}

void IconPickerSheet::refresh() {
    // A field holding only blanks counts as empty and keeps the suggestion page.
    const bool searching = !trimmed(m_search->text()).isEmpty();
    m_middle->setCurrentWidget(searching ? m_searchPage : m_suggestionPage);
    // The search page is rebuilt only while it is shown, whereas the suggestion page is always
    // kept current.
    if (searching)
        refreshSearch();
    refreshSuggestions();
    refreshPreview();

    const bool symbolChosen = m_choice && m_choice->kind == Choice::Kind::Symbol;
    const std::optional<QString> chosenSymbol =
        symbolChosen ? std::optional(m_choice->symbol) : std::nullopt;
    m_searchGrid->setChosen(chosenSymbol, m_tint);
    m_suggestionGrid->setChosen(chosenSymbol, m_tint);
    const std::optional<WebIconFinder::WebIcon> chosenLogo =
        m_choice && m_choice->kind == Choice::Kind::Logo ? std::optional(m_choice->logo)
                                                         : std::nullopt;
    m_searchLogoSection->setChosen(chosenLogo);
    m_projectLogoSection->setChosen(chosenLogo);

    for (TintSwatch* swatch : m_swatches)
        swatch->setChecked(swatch->tint() == m_tint);
    // The swatches accept clicks only while a symbol is chosen, because logos don't use the tint.
    m_colorRow->setEnabled(symbolChosen);
    m_colorFade->setOpacity(symbolChosen ? 1.0 : kFadedOpacity);
    // The store is read on each refresh, so Use Default appears only while a saved choice exists
    // for this host and folder.
    m_useDefault->setVisible(m_model.projectSymbols().symbol(m_hostID, m_session.cwd).has_value());
    m_choose->setEnabled(m_choice.has_value());
}

void IconPickerSheet::refreshPreview() {
    if (!m_choice)
        return m_preview->showNothing();
    switch (m_choice->kind) {
        case Choice::Kind::Symbol:
            return m_preview->showSymbol(ProjectSymbol{m_choice->symbol, m_tint, std::nullopt});
        case Choice::Kind::Logo: {
            // The downloaded bytes are decoded as PNG. Bytes that don't decode give a null image,
            // which is passed on as no logo.
            const QImage image = QImage::fromData(m_choice->logo.png, "PNG");
            return m_preview->showLogo(image.isNull() ? std::nullopt : std::optional(image));
        }
        case Choice::Kind::SavedLogo:
            // The saved entry is read again from the store, and if it is gone by now the preview
            // shows nothing.
            if (const auto saved = m_model.projectSymbols().symbol(m_hostID, m_session.cwd))
                return m_preview->showSymbol(*saved);
            return m_preview->showNothing();
    }
}

void IconPickerSheet::refreshSearch() {
    const QString text = trimmed(m_search->text());
    // Picks the empty-logos text in this order: an untrusted certificate first, then a query that
    // `SiteIcons::site` accepts as a site, then the hint to try a product's website.
    const QString empty =
        m_searchedSiteUntrusted
            ? tr("The site's certificate is not trusted, so no logo was taken from it.")
        : SiteIcons::site(text)
            ? tr("No icon found on %1.").arg(PrintableName::isolated(text))
            : tr("No logo found for “%1”. Try the product's website, like %2.")
                  .arg(PrintableName::isolated(text), QLatin1String(kExampleSite));
    m_searchLogoSection->setLogos(m_searchLogos, m_searchingLogos, empty);
    const QStringList results = symbolResults(text);
    m_searchGrid->setNames(results);
    m_noSymbols->setText(tr("No symbols match “%1”.").arg(PrintableName::isolated(text)));
    m_noSymbols->setAccessibleName(m_noSymbols->text());
    // The cast makes both branches of the conditional the same type.
    m_searchSymbols->setCurrentWidget(results.isEmpty() ? static_cast<QWidget*>(m_noSymbols)
                                                        : m_searchGrid);
}

void IconPickerSheet::refreshSuggestions() {
    // The project's logos are hidden only when the language model is unavailable and no logos have
    // been found.
    m_projectLogoSection->setVisible(!m_unavailable || !m_logos.isEmpty());
    m_projectLogoSection->setLogos(m_logos, m_findingLogos, tr("No logos found for this project."));
    m_suggestAgain->setEnabled(!m_suggesting);
    m_suggestionGrid->setNames(m_suggestions);
    // The unavailable reason wins, and a suggestion error shows only while no run is under way.
    // With no text, the page is the progress page while suggesting, else the grid. For example, a
    // rerun after an error shows progress, not the old error.
    std::optional<QString> text;
    if (m_unavailable)
        text = tr("%1 You can still search symbols and logos above.").arg(*m_unavailable);
    else if (!m_suggesting)
        text = m_suggestionError;
    if (text) {
        m_suggestionText->setText(*text);
        m_suggestionText->setAccessibleName(*text);
        m_suggestionContent->setCurrentWidget(m_suggestionText);
    } else {
        m_suggestionContent->setCurrentWidget(
            m_suggesting ? m_suggestionProgress : static_cast<QWidget*>(m_suggestionGrid));
    }
}

void IconPickerSheet::save() {
    // With nothing chosen, the sheet closes without writing, though Choose is disabled in that
    // state.
    if (!m_choice)
        return accept();
    ProjectSymbolStore& store = m_model.projectSymbols();
    switch (m_choice->kind) {
        case Choice::Kind::Symbol:
            store.set(ProjectSymbol{m_choice->symbol, m_tint, std::nullopt}, m_hostID,
                      m_session.cwd);
            break;
        case Choice::Kind::Logo: {
            // `setLogo` returns a `Status`. On failure, the alert below gives its full text and
            // `return` keeps the sheet open.
            const Status saved =
                store.setLogo(m_choice->logo.png, m_choice->logo.name, m_hostID, m_session.cwd);
            if (!saved) {
                // The sheet stays open with the choice; the user may choose again or cancel.
                auto* alert = new QMessageBox(QMessageBox::Warning, tr("Couldn't save the logo"),
                                              tr("Couldn't save the logo"), QMessageBox::Ok, this);
                // The alert deletes itself when closed, and `open` shows it modal to the sheet
                // without blocking here.
                alert->setAttribute(Qt::WA_DeleteOnClose);
                alert->setTextFormat(Qt::PlainText);
                alert->setInformativeText(saved.error().fullText());
                alert->setAccessibleName(tr("Couldn't save the logo"));
                alert->open();
                return;
            }
            break;
        }
        case Choice::Kind::SavedLogo:
            // The saved logo is already in the store, so there is nothing to write before closing.
            break;
    }
    accept();
}

void IconPickerSheet::useDefault() {
    // Storing none removes this folder's choice, so the default icon is used again.
    m_model.projectSymbols().set(std::nullopt, m_hostID, m_session.cwd);
    accept();
}
