// Asks the language model for a risk assessment of one changed file or of a whole change: the
// fixed English instructions (ending in the interface's language), the prompt of each kind, the
// answer's schema (property order, descriptions, list counts, the three risk values), the retry of
// a file with a shorter patch, and the clean-up of the answer.
//
// A file gets up to two requests: its patch cut at 6,000 characters, and after any failure but a
// cancellation or a time-out once more at 2,500 (the second failure is the one reported). The whole
// change gets one request listing at most 60 files and no patches. Characters are user-perceived
// characters (grapheme clusters); a cut keeps the patch's head.
//
// Stateless; the assessment store is its caller. GUI thread (the answer comes from the event
// loop).
#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "Model/Assessments/AssessmentInput.hpp"
#include "Model/Assessments/ChangeAssessment.hpp"
#include "Model/Assessments/ModelCall.hpp"
#include "Platform/LanguageModel.hpp"

class ChangeAssessor {
    Q_DECLARE_TR_FUNCTIONS(ChangeAssessor)

  public:
    using Outcome = std::variant<ChangeAssessment, LanguageModel::Failure>;
    using Done = std::function<void(Outcome)>;

    static constexpr int kPatchLimit = 6000;
    static constexpr int kRetryPatchLimit = 2500;
    static constexpr int kListedFiles = 60;
    static constexpr double kTemperature = 0.2;
    static constexpr int kMaxTokens = 350;
    // The longest texts of an answer, in characters; longer ones are cut, far longer ones refused.
    static constexpr int kSummaryLength = 300;
    static constexpr int kPointLength = 240;
    static constexpr int kPathLength = 1024;
    static constexpr int kListedPaths = 3;

    // `done` runs once, from the event loop; the returned call cancels the work.
    static std::shared_ptr<ModelCall> assess(LanguageModel& model, const FileAssessmentInput& input,
                                             Done done);
    static std::shared_ptr<ModelCall> assess(LanguageModel& model,
                                             const OverviewAssessmentInput& input, Done done);

    static QString prompt(const FileAssessmentInput& input, int patchLimit);
    static QString prompt(const OverviewAssessmentInput& input);
    static QString instructions(const QString& language);
    // The English name of the app's interface language ("German"), from its translation.
    static QString language();
    // The English name of a language code; "English" for a code no locale knows.
    static QString languageName(const QString& code);

    static nlohmann::ordered_json fileSchema();
    static nlohmann::ordered_json overviewSchema();
    // The answers as assessments: texts cut to the schemas' bounds and trimmed, with their
    // controls and invisible characters as marks (`PrintableName`), lists to their counts, empty
    // entries dropped, and of the overview's `startWith` only the paths of its files (as they are,
    // for the views to mark).
    static ChangeAssessment fromFileAnswer(const nlohmann::ordered_json& answer);
    static ChangeAssessment fromOverviewAnswer(const nlohmann::ordered_json& answer,
                                               const OverviewAssessmentInput& input);
};
