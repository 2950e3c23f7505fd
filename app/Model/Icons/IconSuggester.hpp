// Asks the language model about a project's icon: which symbols of the catalogue fit it (the model
// describes the project in English keywords, the catalogue ranks symbols for them, and the model
// picks the best of those candidates, held to exactly their names), and which well-known
// products, tools, services or organisations it is built with or about (their logos are looked up
// on the web). Also words whether the model can be asked at all.
//
// Each run is one or two requests of their own; it ends by calling `done` exactly once, with the
// names or with the model's failure as its message, unless its `context` was destroyed first: that
// cancels the request in flight and drops the answer. The catalogue must outlive the runs. GUI
// thread.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "Platform/LanguageModel.hpp"
#include "Platform/Result.hpp"

class SymbolCatalog;
struct ProjectDescription;

class IconSuggester {
    Q_DECLARE_TR_FUNCTIONS(IconSuggester)

  public:
    using Done = std::function<void(Result<QStringList>)>;

    // The sentence that tells the user why no suggestions can be made; none when the model can
    // be asked.
    static std::optional<QString> unavailableReason(LanguageModel::Availability availability);

    // Up to 12 symbol names, best first: the model's picks, then the best-ranked other
    // candidates. `temperature` is the picker's: 0.3 at first, 1.0 when asked again.
    static void suggestWithModel(LanguageModel& model, const SymbolCatalog& catalog,
                                 const QString& prompt, double temperature, QObject* context,
                                 Done done);
    // Up to 5 product names in the model's order and spelling, without repeats that differ only
    // in case.
    static void products(LanguageModel& model, const ProjectDescription& description,
                         QObject* context, Done done);

    // The requests and the reading of their answers, apart for tests.
    static LanguageModel::Request keywordRequest(const QString& prompt, double temperature);
    static LanguageModel::Request choiceRequest(const QString& prompt,
                                                const QStringList& candidates, double temperature);
    static LanguageModel::Request productRequest(const QString& prompt);
    // The keyword answer's words in order: each entry split at spaces, lower-cased, without stop
    // words and repeats.
    static QStringList keywordWords(const nlohmann::ordered_json& answer);
    // The picks (only those among the candidates), then the candidates, each name once, at most
    // 12.
    static QStringList merged(const QStringList& picks, const QStringList& candidates);
    static QStringList productNames(const nlohmann::ordered_json& answer);
};
