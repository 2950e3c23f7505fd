/*
 * Asks the language model to summarize the end of an agent's answer as a headline, points and an
 * optional question, and turns the JSON answer into an AnswerSummary. The text goes out windowed
 * to its last characters. If the model reports that the context was exceeded, the same text is
 * sent once more with a smaller window. The file also words the notes shown when no model is
 * usable and the line saying where summaries are made.
 */
#include "Model/Assessments/Summarizer.hpp"

#include <QRegularExpression>

#include "Model/Diff/PatchCharacters.hpp"
#include "Model/PrintableName.hpp"
#include "Platform/SchemaCheck.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Unlike the assessor's text helper, this does not mark its result, so callers can cut the text
// before marking it.
QString trimmedText(const Json& answer, const char* name) {
    const Json value = answer.value(name, Json());
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed()
                             : QString();
}

// Every summary request has the same instructions and schema; only the window size differs between
// the first try and the retry.
LanguageModel::Request requestFor(const QString& text, int keeping) {
    return {Summarizer::instructions(), Summarizer::prompt(text, keeping), Summarizer::schema(),
            Summarizer::kTemperature, Summarizer::kMaxTokens};
}

}  // namespace

QString Summarizer::instructions() {
    return QStringLiteral(
        "You summarize the last answer of an AI coding agent for the developer who is waiting "
        "for it. Be concrete: name files, commands, versions and results instead of describing "
        "them. Write in the same language as the answer. No greeting, no introduction.");
}

// Keeps the last `keeping` characters and puts an ellipsis in front. With 10 characters and
// keeping 4, the cut starts at starts[6], so the last four characters remain.
QString Summarizer::window(const QString& text, int keeping) {
    const QList<qsizetype> starts = PatchCharacters::starts(text);
    const qsizetype characters = starts.size() - 1;
    // A text at or under the limit goes out unchanged, with no ellipsis.
    if (characters <= keeping)
        return text;
    return QChar(0x2026) + text.mid(starts[characters - keeping]);
}

QString Summarizer::prompt(const QString& text, int keeping) {
    return QStringLiteral("The agent's answer:\n\n") + window(text, keeping);
}

// Unlike the assessor's schemas, points need at least one entry. yourTurn must be given as an
// empty string, not left out, because every property is required.
Json Summarizer::schema() {
    return Json{
        {"type", "object"},
        {"properties",
         {{"headline",
           {{"type", "string"},
            {"description",
             "What the agent did or found, as one sentence of at most 12 words, in "
             "the language of the answer"},
            {"maxLength", kHeadlineLength}}},
          {"points",
           {{"type", "array"},
            {"description",
             "The most important results, each a short phrase, in the language of the answer"},
            {"items", {{"type", "string"}, {"maxLength", kPointLength}}},
            {"minItems", 1},
            {"maxItems", 4}}},
          {"yourTurn",
           {{"type", "string"},
            {"description",
             "Only if the answer asks the developer a question or for a decision: "
             "that question, short. Otherwise an empty string."},
            {"maxLength", kQuestionLength}}}}},
        {"required", {"headline", "points", "yourTurn"}},
        {"additionalProperties", false}};
}

AnswerSummary Summarizer::fromAnswer(const Json& whole) {
    const Json answer = SchemaCheck::bounded(whole, schema());
    AnswerSummary summary;
    // One line: what follows a line break is not the headline.
    summary.headline = trimmedText(answer, "headline");
    // With no line break, indexOf gives -1 and left(-1) keeps the whole text. With "Done.\nMore",
    // only "Done." stays.
    summary.headline = summary.headline
                           .left(summary.headline.indexOf(
                               QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"))))
                           .trimmed();
    // Marking comes after the cut, so it applies only to the kept line.
    summary.headline = PrintableName::of(summary.headline);
    // Non-string and blank points are dropped, so the list can end up empty even though the schema
    // asks for at least one.
    if (const Json points = answer.value("points", Json()); points.is_array())
        for (const Json& point : points)
            if (point.is_string())
                if (QString text = QString::fromStdString(point.get<std::string>()).trimmed();
                    !text.isEmpty())
                    summary.points << PrintableName::of(text);
    const QString question = trimmedText(answer, "yourTurn");
    // A lone "-" counts as no question, like an empty string.
    if (!question.isEmpty() && question != QLatin1String("-"))
        summary.yourTurn = PrintableName::of(question);
    return summary;
}

std::shared_ptr<ModelCall> Summarizer::summarize(LanguageModel& model, const QString& text,
                                                 Done done) {
    auto call = ModelCall::on(model);
    // call and text are captured so the retry can resend the same text through the same
    // cancellable call.
    call->send(requestFor(text, kWindow), [call, text, done](LanguageModel::Answer first) {
        if (const auto* answer = std::get_if<Json>(&first))
            return done(fromAnswer(*answer));
        const auto& failure = std::get<LanguageModel::Failure>(first);
        // Only a context-exceeded failure is retried; any other failure, a time-out included, is
        // reported as it came.
        if (failure.kind != LanguageModel::FailureKind::ContextExceeded)
            return done(failure);
        // The second answer is final: its failure is reported whatever its kind.
        call->send(requestFor(text, kRetryWindow), [done](LanguageModel::Answer second) {
            if (const auto* answer = std::get_if<Json>(&second))
                return done(fromAnswer(*answer));
            done(std::get<LanguageModel::Failure>(second));
        });
    });
    return call;
}

// None lets the caller go ahead and ask the model; a text is the reason to show instead.
std::optional<QString> Summarizer::unavailableReason(const LanguageModel& model) {
    switch (model.availability()) {
        case LanguageModel::Availability::Available:
            return std::nullopt;
        case LanguageModel::Availability::NoServer:
            return tr("Start a local model server to get summaries.");
        case LanguageModel::Availability::NoModel:
            return tr(
                "The local model server has no model to use. Install one, or check the model's "
                "name in the settings.");
        case LanguageModel::Availability::NotReady:
            return tr("The local model is still getting ready. Try again later.");
        case LanguageModel::Availability::Faulty:
            // A server is there: asking it again is the way to learn more, and the failure of
            // that request says what it did.
            return std::nullopt;
        case LanguageModel::Availability::Other:
            // Other, and any value the switch does not list, falls through to the general note.
            break;
    }
    return tr("The local model isn't available right now.");
}

QString Summarizer::madeBy(const LanguageModel& model, bool fromScreen) {
    const QString host = model.remoteHost();
    // An empty host means the model runs on this computer; fromScreen adds that the summary was
    // made from the text on screen.
    if (host.isEmpty())
        return fromScreen ? tr("From the text on screen. Summaries are made on this computer by "
                               "your local model and can be wrong.")
                          : tr("Summaries are made on this computer by your local model and can "
                               "be wrong.");
    return fromScreen
               ? tr("From the text on screen. Summaries are made by the model server at %1 "
                    "and can be wrong.")
                     .arg(host)
               : tr("Summaries are made by the model server at %1 and can be wrong.").arg(host);
}
