// What the patch view needs to show and add review comments on one file: the comments already
// made on it, and what to do to add or remove one. Built by the Changes window; without it the
// patch view offers no picking, notes or composer. Plain record; GUI thread for the actions.
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

#include "Model/Review/PatchComment.hpp"

struct CommentContext {
    QList<PatchComment> existing;
    std::function<void(const QList<PatchLine>& lines, const QString& text)> add;
    std::function<void(const QUuid& id)> remove;
};
