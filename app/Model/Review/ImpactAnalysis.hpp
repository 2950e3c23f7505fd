// What deserves a reviewer's attention in a change, from its files' paths, change kinds, line
// counts and patches alone: code changed without tests, dependency and lockfile changes,
// permissions and secrets, database migrations, deletions, build and CI changes, very large
// changes, new untracked folders and binary files, in that fixed order, each at most once; and the
// files and changed lines per kind of file.
//
// Reads no file and asks no daemon. A plain value computed from scratch (a few linear passes over
// the list); any thread, except that titles and details are translated for the current language
// (GUI thread).
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "Model/Review/FileKind.hpp"
#include "Model/Review/ImpactFile.hpp"
#include "Model/Review/ImpactSignal.hpp"

struct ImpactAnalysis {
    Q_DECLARE_TR_FUNCTIONS(ImpactAnalysis)

  public:
    struct KindSummary {
        FileKind kind = FileKind::Other;
        qint64 files = 0;
        qint64 additions = 0;
        qint64 deletions = 0;

        friend bool operator==(const KindSummary&, const KindSummary&) = default;
    };

    // More changed lines than this in one file make it a large change.
    static constexpr qint64 kLargeChange = 400;

    // The findings in the order of their kinds ("untested" first, "binary" last).
    QList<ImpactSignal> impactSignals;
    // One summary per kind that occurs, in kind order; folder entries count in none.
    QList<KindSummary> kinds;

    static ImpactAnalysis of(const QList<ImpactFile>& files);

    // Findings whose level is attention.
    qsizetype attentionCount() const;
    // The English titles of the findings that name `path`, in finding order.
    QStringList promptTitlesFor(const QString& path) const;
    // The English titles of every finding, in order.
    QStringList promptTitles() const;

    friend bool operator==(const ImpactAnalysis&, const ImpactAnalysis&) = default;
};

// Ascending by code point, as the analysis sorts its paths and the review prompt its files.
bool codePointLess(const QString& a, const QString& b);
