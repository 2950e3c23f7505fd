// The icon picker: the user chooses the icon of every session in one folder on one host: a symbol
// of the app's set in one of ten tints, or a logo found on the web; or goes back to the default
// icon (the project's own app icon, else the agent's glyph). Nothing is stored before "Choose" or
// "Use Default"; the choice goes to the root model's `ProjectSymbolStore`.
//
// With an empty search field the sheet shows the logos of the products the language model names
// for the project and the symbols it suggests; typing searches the symbol catalogue at once and,
// after the text has rested 0.6 seconds, the web for logos (a typed web address for its site's
// icon). Without a language model the suggestions say why, and search still works.
//
// Window-modal over its parent. The model must outlive the sheet; closing it stops every run.
// GUI thread.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Icons/ProjectSymbol.hpp"
#include "Model/Icons/WebIconFinder.hpp"

class AppModel;
class IconPreview;
class LogoSection;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SymbolGrid;
class TintSwatch;
struct ProjectDescription;

class IconPickerSheet : public QDialog {
    Q_OBJECT

  public:
    // `unavailable` says why the language model cannot be asked, read when the sheet is opened;
    // none when it can.
    IconPickerSheet(AppModel& model, const QString& hostID, const SessionInfo& session,
                    bool isLocal, std::optional<QString> unavailable, QWidget* parent = nullptr);

    // The sheet for a session, told whether the language model can be asked now.
    static IconPickerSheet* forSession(AppModel& model, const QString& hostID,
                                       const SessionInfo& session, bool isLocal, QWidget* parent);

    // The query without spaces and tabs at either end (line breaks stay).
    static QString trimmed(const QString& query);
    // The symbols shown for a search: the catalogue's best 60 for the lower-cased query, the
    // query itself first when it names a symbol the catalogue left out, only drawable names.
    static QStringList symbolResults(const QString& trimmedQuery);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Choice {
        enum class Kind { Symbol, Logo, SavedLogo } kind = Kind::Symbol;
        QString symbol;
        WebIconFinder::WebIcon logo;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    // Layout (IconPickerSheet.cpp).
    QWidget* header();
    QWidget* searchPage();
    QWidget* suggestionPage();
    QWidget* colorRow();
    QWidget* buttonRow();
    QLabel* placeholder(QWidget* parent);

    // State and storing (IconPickerSheet.cpp).
    void loadSavedChoice();
    void pickSymbol(const QString& name);
    void pickLogo(const WebIconFinder::WebIcon& logo);
    void queryEdited();
    void refresh();
    void refreshPreview();
    void refreshSearch();
    void refreshSuggestions();
    void save();
    void useDefault();

    // The runs that fill the sections (IconPickerSheetRuns.cpp). Each run lives in a context
    // object of its own; replacing or deleting it cancels the run.
    void describeProject(QObject* run, std::function<void(const ProjectDescription&)> done);
    void suggestSymbols();
    void findLogos();
    void searchWeb();
    static QObject* restart(QObject*& run, QObject* owner);

    AppModel& m_model;
    QString m_hostID;
    SessionInfo m_session;
    bool m_isLocal;
    std::optional<QString> m_unavailable;

    std::optional<Choice> m_choice;
    ProjectSymbol::Tint m_tint = ProjectSymbol::Tint::Blue;
    QString m_searchedText;  // the trimmed query of the last web search
    QStringList m_suggestions;
    bool m_suggesting = false;
    std::optional<QString> m_suggestionError;
    QList<WebIconFinder::WebIcon> m_logos;
    bool m_findingLogos = false;
    QList<WebIconFinder::WebIcon> m_searchLogos;
    bool m_searchingLogos = false;
    bool m_searchedSiteUntrusted = false;  // the typed site's certificate was not trusted
    int m_attempt = 0;
    bool m_started = false;

    QObject* m_suggestRun = nullptr;
    QObject* m_logoRun = nullptr;
    QObject* m_searchRun = nullptr;

    IconPreview* m_preview = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_middle = nullptr;
    QWidget* m_searchPage = nullptr;
    QWidget* m_suggestionPage = nullptr;
    LogoSection* m_searchLogoSection = nullptr;
    QStackedWidget* m_searchSymbols = nullptr;
    SymbolGrid* m_searchGrid = nullptr;
    QLabel* m_noSymbols = nullptr;
    LogoSection* m_projectLogoSection = nullptr;
    QToolButton* m_suggestAgain = nullptr;
    QStackedWidget* m_suggestionContent = nullptr;
    QLabel* m_suggestionText = nullptr;
    QWidget* m_suggestionProgress = nullptr;
    SymbolGrid* m_suggestionGrid = nullptr;
    QWidget* m_colorRow = nullptr;
    QGraphicsOpacityEffect* m_colorFade = nullptr;
    QList<TintSwatch*> m_swatches;
    QPushButton* m_useDefault = nullptr;
    QPushButton* m_choose = nullptr;
};
