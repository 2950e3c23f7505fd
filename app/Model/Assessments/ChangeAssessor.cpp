/*
 * Builds requests for one changed file or for a whole change, sends them through a ModelCall, and
 * turns the model's JSON answers into ChangeAssessment values. Each request pairs the shared
 * instructions with a prompt and a schema built by the helpers below. After a failure other than
 * cancellation or time-out, the file path sends a second request with a shorter patch.
 * SchemaCheck::bounded cuts each answer first, and fields are then read one by one, so a missing
 * or mistyped field gives an empty text or list rather than an error. All functions are static and
 * keep no state between calls.
 */
#include "Model/Assessments/ChangeAssessor.hpp"

#include <QHash>
#include <QLocale>

#include "Model/Diff/PatchCharacters.hpp"
#include "Model/PrintableName.hpp"
#include "Platform/SchemaCheck.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The enum values are exactly rawValue's texts, so riskLevelFromRaw can parse any value the schema
// admits.
Json riskProperty(const char* description) {
    return Json{{"title", "Risk"},
                {"description", description},
                {"type", "string"},
                {"enum", {"low", "medium", "high"}}};
}

// Every single-text property here shares the summary bound, kSummaryLength (300 characters).
Json textProperty(const char* description) {
    return Json{{"type", "string"},
                {"description", description},
                {"maxLength", ChangeAssessor::kSummaryLength}};
}

// Lists allow zero to three entries. Each entry is bounded by itemLength, which is 240 unless the
// caller passes another value, as the path list does with kPathLength.
Json listProperty(const char* description, int itemLength = ChangeAssessor::kPointLength) {
    return Json{{"type", "array"},
                {"description", description},
                {"items", {{"type", "string"}, {"maxLength", itemLength}}},
                {"minItems", 0},
                {"maxItems", 3}};
}

// Every given property becomes required and no others are allowed, so the model must fill each
// field. The ordered JSON keeps the properties and the required list in the order the caller wrote
// them.
Json objectSchema(Json properties) {
    Json required = Json::array();
    for (const auto& [name, property] : properties.items())
        required.push_back(name);
    return Json{{"type", "object"},
                {"properties", std::move(properties)},
                {"required", std::move(required)},
                {"additionalProperties", false}};
}

// The model's texts are shown, with their controls and invisible characters as marks.
QString text(const Json& answer, const char* name) {
    // A missing key gives null, which is not a string, so the result is an empty text; a string is
    // trimmed before PrintableName marks it.
    const Json value = answer.value(name, Json());
    return value.is_string()
               ? PrintableName::of(QString::fromStdString(value.get<std::string>()).trimmed())
               : QString();
}

// Every entry trimmed and marked; the empty ones dropped.
QStringList texts(const Json& answer, const char* name) {
    QStringList result;
    // A non-array value gives an empty list; non-string entries are skipped like blank ones.
    const Json value = answer.value(name, Json());
    if (!value.is_array())
        return result;
    for (const Json& entry : value)
        if (entry.is_string())
            if (QString trimmed = QString::fromStdString(entry.get<std::string>()).trimmed();
                !trimmed.isEmpty())
                result << PrintableName::of(trimmed);
    return result;
}

// Kind "Code" with 12 additions and 3 deletions gives " (Code, +12 −3)", using the minus sign
// U+2212 rather than a hyphen.
QString counts(const QString& kind, qint64 additions, qint64 deletions) {
    return QStringLiteral(" (") + kind + QStringLiteral(", +") + QString::number(additions) +
           QStringLiteral(" \u2212") + QString::number(deletions) + QLatin1Char(')');
}

// Both kinds of request share the same instructions, written for the interface language, with
// temperature 0.2 and a 350-token cap.
LanguageModel::Request requestFor(QString prompt, Json schema) {
    return {ChangeAssessor::instructions(ChangeAssessor::language()), std::move(prompt),
            std::move(schema), ChangeAssessor::kTemperature, ChangeAssessor::kMaxTokens};
}

}  // namespace

QString ChangeAssessor::instructions(const QString& language) {
    return QStringLiteral(
               "You review code changes that an AI coding agent made, for the developer who "
               "decides whether to keep them. Be concrete: name functions, files and values. "
               "Judge the risk by what could break for users or other code, not by size. Don't "
               "praise, don't repeat the input. Write in ") +
           language + QLatin1Char('.');
}

QString ChangeAssessor::language() {
    // Each translation's text for "en" is its own language code; a build with no translation keeps
    // "en", which names English.
    return languageName(tr("en", "the code of this translation's language: de, es or fr"));
}

QString ChangeAssessor::languageName(const QString& code) {
    // A code QLocale cannot parse gives the C locale, which is caught here and reported as
    // English.
    const QLocale locale(code);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("English");
    return QLocale::languageToString(locale.language());
}

// Lines go in this order: the file header with its counts, the noticed signals, the touched
// definitions, then the patch. An empty list adds no line.
QString ChangeAssessor::prompt(const FileAssessmentInput& input, int patchLimit) {
    QStringList lines{QStringLiteral("File: ") + PrintableName::of(input.path) +
                      counts(input.kind, input.additions, input.deletions)};
    if (!input.signalTexts.isEmpty())
        lines << QStringLiteral("Noticed: ") + input.signalTexts.join(QStringLiteral("; "));
    if (!input.symbols.isEmpty())
        lines << QStringLiteral("Definitions it touches: ") +
                     input.symbols.join(QStringLiteral("; "));
    QString patch = input.patch;
    // starts has one more entry than there are characters, because its last entry marks the end;
    // characters is therefore its size minus one.
    const QList<qsizetype> starts = PatchCharacters::starts(patch);
    const qsizetype characters = starts.size() - 1;
    // A 7,000-character patch with limit 6,000 keeps everything before offset starts[6000], which
    // is the first 6,000 characters, and notes 1,000 more. A patch exactly at the limit is kept
    // whole.
    if (characters > patchLimit) {
        patch =
            patch.left(starts[patchLimit]) +
            QStringLiteral("\n\u2026 (patch cut, %1 more characters)").arg(characters - patchLimit);
    }
    lines << QStringLiteral("Patch:\n") + patch;
    return lines.join(QLatin1Char('\n'));
}

// Signals come first, then up to kListedFiles (60) lines in the input's order. Each line has its
// counts and, after an em dash, that file's own signals.
QString ChangeAssessor::prompt(const OverviewAssessmentInput& input) {
    QStringList lines;
    if (!input.signalTexts.isEmpty())
        lines << QStringLiteral("Noticed: ") + input.signalTexts.join(QStringLiteral("; "));
    lines << QStringLiteral("Changed files:");
    for (qsizetype i = 0; i < std::min<qsizetype>(input.files.size(), kListedFiles); ++i) {
        const OverviewAssessmentInput::File& file = input.files[i];
        QString line = QStringLiteral("- ") + PrintableName::of(file.path) +
                       counts(file.kind, file.additions, file.deletions);
        if (!file.signalTexts.isEmpty())
            line += QStringLiteral(" \u2014 ") + file.signalTexts.join(QStringLiteral(", "));
        lines << line;
    }
    // With 75 files, the first 60 are listed and a last line says "and 15 more files".
    if (input.files.size() > kListedFiles)
        lines << QStringLiteral("- and %1 more files").arg(input.files.size() - kListedFiles);
    return lines.join(QLatin1Char('\n'));
}

Json ChangeAssessor::fileSchema() {
    return objectSchema(Json{
        {"risk", riskProperty("How likely the change breaks something for users or other code")},
        {"summary", textProperty("What the change does, one sentence of at most 20 words")},
        {"risks",
         listProperty("What could go wrong, each a short concrete phrase; empty if nothing")},
        {"checks", listProperty("What the developer should check or test before keeping it, "
                                "each a short phrase")},
    });
}

// Only startWith uses the longer item bound, kPathLength, so a long path can fit.
Json ChangeAssessor::overviewSchema() {
    return objectSchema(Json{
        {"risk", riskProperty("How likely the changes together break something")},
        {"summary",
         textProperty("What the changes do as a whole, one sentence of at most 25 words")},
        {"risks", listProperty("The biggest risks across the files, each a short concrete phrase")},
        {"startWith",
         listProperty("Paths from the list to read first, most important first", kPathLength)},
    });
}

ChangeAssessment ChangeAssessor::fromFileAnswer(const Json& whole) {
    // The answer is cut before any field is read, so every text and list is already within the
    // schema's lengths and counts.
    const Json answer = SchemaCheck::bounded(whole, fileSchema());
    ChangeAssessment assessment;
    // The risk becomes Low when the answer's risk text is missing or is not one of the three
    // values.
    assessment.risk = riskLevelFromRaw(text(answer, "risk")).value_or(RiskLevel::Low);
    assessment.summary = text(answer, "summary");
    assessment.risks = texts(answer, "risks");
    assessment.checks = texts(answer, "checks");
    return assessment;
}

ChangeAssessment ChangeAssessor::fromOverviewAnswer(const Json& whole,
                                                    const OverviewAssessmentInput& input) {
    const Json answer = SchemaCheck::bounded(whole, overviewSchema());
    ChangeAssessment assessment;
    assessment.risk = riskLevelFromRaw(text(answer, "risk")).value_or(RiskLevel::Low);
    assessment.summary = text(answer, "summary");
    assessment.risks = texts(answer, "risks");
    // The list showed each path with its controls as marks, and the answer's texts are marked:
    // a path the model named, as it read it or with its controls, is the file's marked path.
    QHash<QString, QString> paths;
    // If two files mark to the same text, the later file's path replaces the earlier one.
    for (const OverviewAssessmentInput::File& file : input.files)
        paths.insert(PrintableName::of(file.path), file.path);
    // Paths count only when they are the files' own, so they are bounded by them; their count is
    // taken after the others are dropped.
    for (const QString& named : texts(whole, "startWith")) {
        const auto path = paths.constFind(named);
        // With the answer ["x", "a", "b", "c", "d"], where x names no file, the three known paths
        // a, b and c are kept and d is dropped.
        if (path != paths.constEnd() && assessment.startWith.size() < kListedPaths)
            assessment.startWith << *path;
    }
    return assessment;
}

std::shared_ptr<ModelCall> ChangeAssessor::assess(LanguageModel& model,
                                                  const FileAssessmentInput& input, Done done) {
    // The first callback captures call, so the call lives until the first answer arrives and can
    // send the retry through itself.
    auto call = ModelCall::on(model);
    // input and done are captured by value, so the retry can rebuild its prompt after this
    // function has returned.
    call->send(requestFor(prompt(input, kPatchLimit), fileSchema()),
               [call, input, done](LanguageModel::Answer first) {
                   // A JSON answer ends the work at once; only a failure can lead to the retry.
                   if (const auto* answer = std::get_if<Json>(&first))
                       return done(fromFileAnswer(*answer));
                   const auto& failure = std::get<LanguageModel::Failure>(first);
                   // A model that did not answer in time would not answer a shorter patch sooner.
                   if (failure.kind == LanguageModel::FailureKind::Cancelled ||
                       failure.kind == LanguageModel::FailureKind::TimedOut)
                       return done(failure);
                   // Any other failure may come from the patch's length: once more, shorter.
                   call->send(requestFor(prompt(input, kRetryPatchLimit), fileSchema()),
                              [done](LanguageModel::Answer second) {
                                  if (const auto* answer = std::get_if<Json>(&second))
                                      return done(fromFileAnswer(*answer));
                                  done(std::get<LanguageModel::Failure>(second));
                              });
               });
    // The caller keeps this to cancel. Dropping it does not end the work, because the callbacks
    // hold their own references.
    return call;
}

std::shared_ptr<ModelCall> ChangeAssessor::assess(LanguageModel& model,
                                                  const OverviewAssessmentInput& input, Done done) {
    auto call = ModelCall::on(model);
    // Only one request is sent, with no patch to shorten, so any failure is reported as it came.
    call->send(requestFor(prompt(input), overviewSchema()),
               [input, done](LanguageModel::Answer answer) {
                   // input is captured so that fromOverviewAnswer can match the named paths
                   // against the files.
                   if (const auto* object = std::get_if<Json>(&answer))
                       return done(fromOverviewAnswer(*object, input));
                   done(std::get<LanguageModel::Failure>(answer));
               });
    return call;
}
