// IconPickerSheet: the runs that fill its sections: the symbols and products the language model
// suggests for the project, the logos of those products, and the logos of the search text.
#include <QFutureWatcher>
#include <QLineEdit>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "Model/AppModel.hpp"
#include "Model/Icons/IconSuggester.hpp"
#include "Model/Icons/ProjectDescription.hpp"
#include "Model/Icons/SiteIcons.hpp"
#include "Model/Icons/SymbolCatalog.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Icons/IconPickerSheet.hpp"

namespace {

// suggestSymbols uses this temperature while m_attempt is 0, and kAgainTemperature once m_attempt
// is above 0.
constexpr double kFirstTemperature = 0.3;
constexpr double kAgainTemperature = 1.0;
// Typing stops this long before the text reaches the network.
constexpr std::chrono::milliseconds kSearchPause{600};

}  // namespace

// Deleting the old run object also drops everything parented to it or bound to it as a context:
// its watcher, its timer and its connections. A superseded run's results therefore never reach the
// sheet. On the first call run is null, and deleting it does nothing.
QObject* IconPickerSheet::restart(QObject*& run, QObject* owner) {
    delete run;
    run = new QObject(owner);
    return run;
}

// The watcher is a child of run. Replacing run before the description is ready destroys the
// watcher, so done is never called for that run.
void IconPickerSheet::describeProject(QObject* run,
                                      std::function<void(const ProjectDescription&)> done) {
    // A folder on this computer is read on the thread pool; one elsewhere is not read at all.
    auto* watcher = new QFutureWatcher<ProjectDescription>(run);
    // With run as the receiver, the callback is disconnected when run dies. deleteLater defers the
    // deletion, so reading result() afterwards in the same slot still works.
    connect(watcher, &QFutureWatcherBase::finished, run, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run([directory = m_session.cwd, name = m_session.name, isLocal = m_isLocal] {
            return isLocal ? ProjectDescription::local(directory, name)
                           : ProjectDescription::remote(directory, name);
        }));
}

void IconPickerSheet::suggestSymbols() {
    if (m_unavailable)
        return;
    // The busy state is shown before any work starts, and again after each outcome through
    // refresh.
    m_suggesting = true;
    refresh();
    QObject* run = restart(m_suggestRun, this);
    // For example, m_attempt 0 gives 0.3, and m_attempt 2 gives 1.0.
    const double temperature = m_attempt > 0 ? kAgainTemperature : kFirstTemperature;
    describeProject(run, [this, run, temperature](const ProjectDescription& description) {
        IconSuggester::suggestWithModel(
            m_model.languageModel(), SymbolCatalog::shared(), description.prompt(), temperature,
            run, [this](Result<QStringList> suggested) {
                m_suggesting = false;
                // A failed request leaves m_suggestions as it was and only sets the error text.
                if (!suggested) {
                    m_suggestionError = tr("The language model couldn't make suggestions: %1")
                                            .arg(suggested.error().message());
                    return refresh();
                }
                QStringList kept = *suggested;
                // Names the model returns that Symbols does not know are dropped. If it returns
                // one known name and one unknown name, only the known one is kept.
                kept.removeIf([](const QString& name) { return !Symbols::contains(name); });
                m_suggestions = kept;
                // A non-empty result clears any earlier error, so an old message does not stay
                // under new suggestions.
                m_suggestionError =
                    kept.isEmpty()
                        ? std::optional(tr("No fitting symbols found. Try the search above."))
                        : std::nullopt;
                // The first suggestion becomes the choice only while nothing is chosen, so an
                // existing choice is never replaced.
                if (!m_choice && !kept.isEmpty())
                    m_choice = Choice{Choice::Kind::Symbol, kept.first(), {}};
                refresh();
            });
    });
}

void IconPickerSheet::findLogos() {
    if (m_unavailable)
        return;
    m_findingLogos = true;
    refresh();
    QObject* run = restart(m_logoRun, this);
    describeProject(run, [this, run](const ProjectDescription& description) {
        IconSuggester::products(
            m_model.languageModel(), description, run, [this, run](Result<QStringList> names) {
                // A failure and an empty product list end the same way: no error text, and the
                // section stops loading with no logos.
                if (!names || names->isEmpty()) {
                    m_findingLogos = false;
                    return refresh();
                }
                // The same run is passed on, so a later findLogos also cancels this icon lookup.
                m_model.webIcons().icons(*names, run, [this](QList<WebIconFinder::WebIcon> icons) {
                    m_logos = icons;
                    m_findingLogos = false;
                    refresh();
                });
            });
    });
}

void IconPickerSheet::searchWeb() {
    // Each call resets the earlier results at once; an empty text clears the section and starts no
    // lookup.
    const QString text = trimmed(m_search->text());
    m_searchedText = text;
    m_searchLogos.clear();
    m_searchingLogos = !text.isEmpty();
    m_searchedSiteUntrusted = false;
    // Restarting the run before the timer is set means each keystroke deletes the pending
    // singleShot. Only text left unchanged for kSearchPause is looked up.
    QObject* run = restart(m_searchRun, this);
    refresh();
    if (text.isEmpty())
        return;
    QTimer::singleShot(kSearchPause, run, [this, run, text] {
        const auto found = [this](QList<WebIconFinder::WebIcon> icons) {
            m_searchLogos = icons;
            m_searchingLogos = false;
            refresh();
        };
        // Text that SiteIcons::site takes as an address is looked up as that one site, not by
        // name. The logo is named after the encoded host, or after the text itself when the host
        // is empty.
        if (const std::optional<QUrl> site = SiteIcons::site(text)) {
            const QString host = site->host(QUrl::FullyEncoded);
            m_model.webIcons().siteIcon(
                *site, run,
                [this, found,
                 name = host.isEmpty() ? text : host](WebIconFinder::SiteSearch search) {
                    QList<WebIconFinder::WebIcon> icons;
                    if (search.icon)
                        icons << WebIconFinder::WebIcon{name, search.icon->url, search.icon->png};
                    // This flag is recorded even when the site gave no icon.
                    m_searchedSiteUntrusted = search.untrusted;
                    found(icons);
                });
            return;
        }
        // A word typed in lower case is also looked up with a capital first letter.
        QStringList names{text};
        // A first character outside the Basic Multilingual Plane takes two UTF-16 units, so both
        // are upper-cased together. For example, "github" also searches "Github", while "GitHub"
        // is unchanged and only searched once.
        const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
        const QString capitalised = text.left(first).toUpper() + text.mid(first);
        if (capitalised != text)
            names << capitalised;
        // Both spellings go in one request with one callback, so the section is filled once.
        m_model.webIcons().icons(names, run, found);
    });
}
