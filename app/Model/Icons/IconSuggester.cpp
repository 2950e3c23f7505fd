/*
 * Builds the structured requests the language model gets about a project's icon and reads their
 * answers into lists of names. A symbol suggestion is two chained requests. First, the keyword
 * answer's words are ranked by the catalogue into at most 40 candidates. Then a second request
 * asks the model to pick among exactly those names, which its schema gives as an enum, and the
 * picks are merged with the ranked candidates. A product lookup is a single request. Each chain
 * shares a Run that remembers the request in flight: destroying the context cancels that request,
 * and the answer callbacks then return without calling `done`.
 */
#include "Model/Icons/IconSuggester.hpp"

#include <QPointer>
#include <QSet>

#include <memory>

#include "Model/Icons/ProjectDescription.hpp"
#include "Model/Icons/SymbolCatalog.hpp"

namespace {

using nlohmann::ordered_json;

// `kMostSuggestions` caps what `merged` returns. `kCandidates` caps how many symbols the catalogue
// ranks for the model to choose from. `kMostProducts` is the product list's most items in the
// schema.
constexpr int kMostSuggestions = 12;
constexpr int kCandidates = 40;
constexpr int kMostProducts = 5;
// The longest keyword or product name of an answer, in characters.
constexpr int kWordLength = 60;

// The requests' standing instructions; the caller's prompt is sent beside them.
const char* const kKeywordInstructions =
    "You describe software projects with English keywords for finding an icon. Project "
    "descriptions may be in any language; always answer in English.";
const char* const kChoiceInstructions =
    "You choose symbols that make a good, recognizable icon for a software project.";
// Appended to the caller's prompt, in the choice request only.
const char* const kChoiceSuffix = "\n\nChoose the best icons, best first.";
const char* const kProductInstructions =
    "You name the well-known products, tools, frameworks, services and organizations a software "
    "project is built with or about, spelled exactly as their makers write them. Project "
    "descriptions may be in any language.";

// Words too generic to lead to a telling symbol. `keywordWords` drops them after lower-casing and
// splitting, so they never reach the catalogue's ranking. The set is built once, on first use.
const QSet<QString>& stopWords() {
    static const QSet<QString> words{
        "app",        "application", "software", "macos",  "ios",  "project", "manager",
        "management", "tool",        "tools",    "system", "code", "data",    "interface",
        "platform",   "icon",        "program",  "folder", "file", "files",   "document",
        "documents",  "repository",  "commit",   "commits"};
    return words;
}

// A JSON Schema array of strings of at most `kWordLength` characters each, with `least` to `most`
// items: `stringList(5, 5, …)` asks for exactly five. The description is added only when one is
// given.
ordered_json stringList(int least, int most, const char* description) {
    ordered_json list{{"type", "array"},
                      {"items", {{"type", "string"}, {"maxLength", kWordLength}}}};
    if (description)
        list["description"] = description;
    list["minItems"] = least;
    list["maxItems"] = most;
    return list;
}

// Every property becomes required, listed in the order given, because `ordered_json` keeps
// insertion order.
ordered_json objectOf(ordered_json properties) {
    ordered_json required = ordered_json::array();
    for (const auto& property : properties.items())
        required.push_back(property.key());
    return {{"type", "object"}, {"properties", std::move(properties)}, {"required", required}};
}

// The texts of the answer's list `key`, or none when it is not a list of texts.
std::optional<QStringList> texts(const ordered_json& answer, const char* key) {
    // A missing key, a value that is not an array, or a single item that is not a string rejects
    // the whole list. An empty array is an empty list.
    if (!answer.is_object() || !answer.contains(key) || !answer.at(key).is_array())
        return std::nullopt;
    QStringList result;
    for (const ordered_json& item : answer.at(key)) {
        if (!item.is_string())
            return std::nullopt;
        result << QString::fromStdString(item.get<std::string>());
    }
    return result;
}

// The failure handed to `done` when an answer arrives but lacks the lists its schema required.
Error notOfForm() {
    return Error(IconSuggester::tr("The model's answer was not of the requested form."));
}

// One run of requests, cancelled when its context goes.
struct Run {
    // `model` and `context` are QPointers, so an object destroyed before the answer arrives leaves
    // a null pointer rather than a dangling one.
    QPointer<LanguageModel> model;
    QPointer<QObject> context;
    // The run's latest request. `ask` overwrites it when the choice request follows the keyword
    // request, so a cancel targets the request in flight.
    quint64 id = 0;
};

std::shared_ptr<Run> start(LanguageModel& model, QObject* context) {
    auto run = std::make_shared<Run>();
    run->model = &model;
    run->context = context;
    // The connection's receiver is the model, so Qt drops the connection if the model is destroyed
    // first. The lambda holds the shared run, which keeps it alive as long as the connection
    // lasts.
    QObject::connect(context, &QObject::destroyed, &model, [run] {
        if (run->model)
            run->model->cancel(run->id);
    });
    return run;
}

// Sends `request`; `then` gets the answer object, `done` the failure, both only while the run's
// context lives.
void ask(const std::shared_ptr<Run>& run, const LanguageModel::Request& request,
         const IconSuggester::Done& done, std::function<void(const ordered_json&)> then) {
    // The callback captures `run`, `done` and `then` by value, so the run outlives the caller of
    // `start`. A Failure goes to `done` with the model's message.
    run->id = run->model->respond(request, [run, done, then](LanguageModel::Answer answer) {
        if (!run->context)
            return;
        if (const auto* failure = std::get_if<LanguageModel::Failure>(&answer))
            return done(Error(failure->message));
        then(std::get<ordered_json>(answer));
    });
}

}  // namespace

std::optional<QString> IconSuggester::unavailableReason(LanguageModel::Availability availability) {
    switch (availability) {
        case LanguageModel::Availability::Available:
            return std::nullopt;
        case LanguageModel::Availability::NoServer:
            return tr(
                "No language model answers on this computer. Start a local model server to "
                "get suggestions.");
        case LanguageModel::Availability::NoModel:
            return tr(
                "The local model server has no model to use. Install one, or check the model's "
                "name in the settings.");
        case LanguageModel::Availability::NotReady:
            return tr("The language model is still getting ready. Try again later.");
        case LanguageModel::Availability::Faulty:
            // No reason is given, so suggestions are still attempted and the request's own failure
            // message reaches the user.
            return std::nullopt;  // asked again; the failure says what the server did
        case LanguageModel::Availability::Other:
            break;
    }
    // Reached for `Other` and for any value the switch does not name.
    return tr("The language model isn't available right now.");
}

// Asks for exactly five topics and six objects, 11 entries in all, within 200 tokens.
// `keywordWords` later splits and filters these entries before they are ranked.
LanguageModel::Request IconSuggester::keywordRequest(const QString& prompt, double temperature) {
    LanguageModel::Request request;
    request.instructions = QString::fromLatin1(kKeywordInstructions);
    request.prompt = prompt;
    request.schema = objectOf(
        {{"topics", stringList(5, 5,
                               "Single lowercase English nouns naming what the project is about, "
                               "most specific first")},
         {"objects", stringList(6, 6,
                                "Single lowercase English nouns for physical things an app icon "
                                "for this project could show; not words copied from the "
                                "description")}});
    request.temperature = temperature;
    request.maxTokens = 200;
    return request;
}

LanguageModel::Request IconSuggester::choiceRequest(const QString& prompt,
                                                    const QStringList& candidates,
                                                    double temperature) {
    // The candidates become the enum of every item, so the model can name nothing but catalogue
    // candidates.
    ordered_json names = ordered_json::array();
    for (const QString& candidate : candidates)
        names.push_back(candidate.toStdString());
    // `minItems` is the candidate count, at most 6: with 3 candidates the schema asks for 3 to 8
    // symbols, so repeats are possible and `merged` drops them.
    ordered_json symbols = stringList(std::min<int>(candidates.size(), 6), 8, nullptr);
    symbols["items"] = {{"title", "Symbol"}, {"type", "string"}, {"enum", names}};
    LanguageModel::Request request;
    request.instructions = QString::fromLatin1(kChoiceInstructions);
    request.prompt = prompt + QString::fromLatin1(kChoiceSuffix);
    request.schema = objectOf({{"symbols", symbols}});
    request.temperature = temperature;
    request.maxTokens = 300;
    return request;
}

// A fixed low temperature of 0.2 and 1 to `kMostProducts` names, within 150 tokens.
LanguageModel::Request IconSuggester::productRequest(const QString& prompt) {
    LanguageModel::Request request;
    request.instructions = QString::fromLatin1(kProductInstructions);
    request.prompt = prompt;
    request.schema = objectOf(
        {{"names", stringList(1, kMostProducts,
                              "Product, tool, framework, service or organization names, most "
                              "characteristic for the project first")}});
    request.temperature = 0.2;
    request.maxTokens = 150;
    return request;
}

QStringList IconSuggester::keywordWords(const ordered_json& answer) {
    QStringList words;
    QSet<QString> taken;
    // Topics come before objects, so the more specific words come first. An entry is split at
    // spaces only: "Space Rocket" gives "space" and "rocket". A word already taken from a topic is
    // not repeated from an object. A list that is missing contributes nothing.
    for (const char* key : {"topics", "objects"}) {
        for (const QString& entry : texts(answer, key).value_or(QStringList())) {
            for (const QString& word :
                 entry.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (stopWords().contains(word) || taken.contains(word))
                    continue;
                taken.insert(word);
                words << word;
            }
        }
    }
    return words;
}

QStringList IconSuggester::merged(const QStringList& picks, const QStringList& candidates) {
    QStringList result;
    // Picks come first in the model's order, then the remaining candidates in rank order. A name
    // must be a candidate, repeats are skipped, and the list stops at 12. For example, picks {b,
    // x, b} with candidates {a, b, c} give {b, a, c}: x is no candidate, and the second b is
    // already taken.
    for (const QStringList* list : {&picks, &candidates})
        for (const QString& name : *list)
            if (result.size() < kMostSuggestions && !result.contains(name) &&
                candidates.contains(name))
                result << name;
    return result;
}

QStringList IconSuggester::productNames(const ordered_json& answer) {
    QStringList names;
    QSet<QString> taken;
    for (const QString& name : texts(answer, "names").value_or(QStringList())) {
        // Only spaces and tabs are trimmed, from both ends. A name that trims to nothing is
        // skipped. The first spelling wins over later ones that differ only in case: "Qt" followed
        // by " QT" gives just "Qt".
        qsizetype begin = 0, end = name.size();
        while (begin < end && (name.at(begin) == ' ' || name.at(begin) == '\t'))
            ++begin;
        while (end > begin && (name.at(end - 1) == ' ' || name.at(end - 1) == '\t'))
            --end;
        const QString trimmed = name.mid(begin, end - begin);
        if (trimmed.isEmpty() || taken.contains(trimmed.toLower()))
            continue;
        taken.insert(trimmed.toLower());
        names << trimmed;
    }
    return names;
}

void IconSuggester::suggestWithModel(LanguageModel& model, const SymbolCatalog& catalog,
                                     const QString& prompt, double temperature, QObject* context,
                                     Done done) {
    const auto run = start(model, context);
    ask(run, keywordRequest(prompt, temperature), done,
        [run, &catalog, prompt, temperature, done](const ordered_json& keywords) {
            // Both lists must be present, although `keywordWords` alone would accept either one
            // missing.
            if (!texts(keywords, "topics") || !texts(keywords, "objects"))
                return done(notOfForm());
            const QStringList candidates = catalog.ranked(keywordWords(keywords), kCandidates);
            // With fewer than two candidates there is nothing to choose between: they are returned
            // as they are, an empty list included, without a second request.
            if (candidates.size() < 2)
                return done(candidates);
            // This second `ask` overwrites `run->id`, so destroying the context from now on
            // cancels the choice request.
            ask(run, choiceRequest(prompt, candidates, temperature), done,
                [candidates, done](const ordered_json& choice) {
                    const std::optional<QStringList> picks = texts(choice, "symbols");
                    if (!picks)
                        return done(notOfForm());
                    done(merged(*picks, candidates));
                });
        });
}

void IconSuggester::products(LanguageModel& model, const ProjectDescription& description,
                             QObject* context, Done done) {
    const auto run = start(model, context);
    // One request. An answer without a list of names fails with `notOfForm`.
    ask(run, productRequest(description.prompt()), done, [done](const ordered_json& answer) {
        if (!texts(answer, "names"))
            return done(notOfForm());
        done(productNames(answer));
    });
}
