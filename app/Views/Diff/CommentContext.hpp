// What the patch view needs to show and add review comments on one file: the comments already
// made on it, the file's draft, and what to do to add or remove a comment or keep the draft.
// Built by the Changes window; without it the patch view offers no picking, notes or composer.
// Plain record; GUI thread for the actions.
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

#include "Model/Review/CommentDraft.hpp"
#include "Model/Review/PatchComment.hpp"

struct CommentContext {
    QList<PatchComment> existing;
    std::function<void(const QList<PatchLine>& lines, const QString& text)> add;
    std::function<void(const QUuid& id)> remove;
    // The comment still being written on the file, if any.
    std::optional<CommentDraft> draft;
    // Keeps the file's draft as it is now; none: there is no draft any more.
    std::function<void(const std::optional<CommentDraft>& draft)> keepDraft;
};
