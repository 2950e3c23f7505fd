// One review comment on picked lines of a changed file: the file's path, copies of the picked
// patch lines (never hunk rows) and the text. The review window keeps a session's comments and
// turns them into the prompt for the agent; the patch view shows them under their last line and
// makes new ones.
//
// `place` names the comment's lines for the user: new-side numbers when any picked line has one
// ("lines 11–12"), else old-side numbers of removed lines ("removed line 4"). Plain value; GUI
// thread for `place` (it is translated).
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

#include "Model/Diff/PatchLine.hpp"

struct PatchComment {
    Q_DECLARE_TR_FUNCTIONS(PatchComment)

  public:
    QUuid id;
    QString path;
    QList<PatchLine> lines;
    QString text;

    // Where the comment sits, localised; empty when no line has a number.
    QString place() const;
    // The same, always in English, for the agent's prompt.
    QString promptPlace() const;

    friend bool operator==(const PatchComment&, const PatchComment&) = default;

  private:
    struct Range {
        bool removed = false;
        qint64 first = 0;
        qint64 last = 0;
    };
    std::optional<Range> range() const;
};
