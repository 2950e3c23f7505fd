// What the changes window hands the change assessor: one changed file with its patch, or the list
// of all changed files of a session. `kind` is the English title of the file's category ("Code",
// "Tests", "Dependencies", "Build & CI", "Configuration", "Documentation", "Assets", "Other");
// `signalTexts` are the impact signals' prompt texts (Qt reserves the word `signals`); `symbols`
// describe the changed definitions and their uses elsewhere. Plain values; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct FileAssessmentInput {
    QString path;
    QString kind;
    qint64 additions = 0;
    qint64 deletions = 0;
    QStringList signalTexts;
    QStringList symbols;
    QString patch;
};

struct OverviewAssessmentInput {
    struct File {
        QString path;
        QString kind;
        qint64 additions = 0;
        qint64 deletions = 0;
        QStringList signalTexts;
    };
    QList<File> files;  // in the order of the session's diff
    QStringList signalTexts;
};
