// A review comment still being written: its text as typed, the lines it will sit on and where
// they are in the file's patch. It belongs to its session and file, not to the window or page it
// was typed in: looking at another file, closing the window or a restart of the daemon leaves it
// where it was, and the file's page shows it again in its composer, on the same lines wherever
// they moved. Plain value; any thread.
#pragma once

#include <QList>
#include <QString>

#include "Model/Diff/PatchExcerpt.hpp"
#include "Model/Review/PatchComment.hpp"

struct CommentDraft {
    QString text;
    // Copies of the lines it will sit on, numbered as they are now; none while they changed (it
    // then adds nothing until lines are picked again).
    QList<PatchLine> lines;
    // Its lines and their neighbours, or the spot where they were once they changed.
    PatchExcerpt place;

    // The comment it would be for `path`, its text trimmed (a fresh id each time).
    PatchComment comment(const QString& path) const {
        return PatchComment{QUuid::createUuid(), path, lines, text.trimmed()};
    }

    friend bool operator==(const CommentDraft&, const CommentDraft&) = default;
};
