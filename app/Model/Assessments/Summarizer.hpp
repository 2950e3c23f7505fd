// Turns the text of an agent's last answer into a short summary with the language model: a
// headline, up to four points, and the question the answer asks the developer, if any. Also the
// app's one wording of why the model cannot be used now (`unavailableReason`), which every view
// that offers model work shows, and of where summaries are made.
//
// Every text of the model's answer is bounded (a headline of one line, points and the question of a
// few hundred characters, at most four points) before anyone lays it out, and shows its controls
// and invisible characters as marks (`PrintableName`): an override cannot turn a file's name
// around, nor a NUL cut what a screen reader or a notification gets.
//
// One request reads the answer's last 6,000 characters (user-perceived characters, grapheme
// clusters; a cut answer starts with "…", so its end is never lost); when the model's context is
// exceeded it is asked once more, afresh, with the last 2,500. Every other failure, cancellation
// included, is passed on.
//
// Stateless. GUI thread (the answer comes from the event loop).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "Model/Assessments/ModelCall.hpp"
#include "Platform/LanguageModel.hpp"

struct AnswerSummary {
    QString headline;    // may be empty
    QStringList points;  // each trimmed and not empty
    std::optional<QString> yourTurn;

    friend bool operator==(const AnswerSummary&, const AnswerSummary&) = default;
};

class Summarizer {
    Q_DECLARE_TR_FUNCTIONS(Summarizer)

  public:
    using Outcome = std::variant<AnswerSummary, LanguageModel::Failure>;
    using Done = std::function<void(Outcome)>;

    static constexpr int kWindow = 6000;
    static constexpr int kRetryWindow = 2500;
    static constexpr double kTemperature = 0.2;
    static constexpr int kMaxTokens = 300;
    // The longest texts of an answer, in characters; longer ones are cut, far longer ones refused.
    static constexpr int kHeadlineLength = 160;
    static constexpr int kPointLength = 240;
    static constexpr int kQuestionLength = 400;

    // `done` runs once, from the event loop; the returned call cancels the work.
    static std::shared_ptr<ModelCall> summarize(LanguageModel& model, const QString& text,
                                                Done done);

    // The whole text when it has at most `keeping` characters, else "…" and its last `keeping`.
    static QString window(const QString& text, int keeping);
    static QString prompt(const QString& text, int keeping);
    static QString instructions();
    static nlohmann::ordered_json schema();
    // Texts cut to the schema's bounds and trimmed, the headline to its first line; blank points
    // dropped; no question for a blank one or "-".
    static AnswerSummary fromAnswer(const nlohmann::ordered_json& answer);

    // None while the model can be used (also while its server answers wrongly: a request tries
    // it again and its failure says what the server did); else one sentence saying why not.
    static std::optional<QString> unavailableReason(const LanguageModel& model);
    // The note under a summary on who made it (and, for `fromScreen`, from what).
    static QString madeBy(const LanguageModel& model, bool fromScreen);
};
