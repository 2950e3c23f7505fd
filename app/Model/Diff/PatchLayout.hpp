// How the patch view lays a diff out: one column with both line numbers (`Unified`), or the old
// text left and the new text right (`Split`). The raw values are what the Changes window stores
// under "changes.layout". Plain values; any thread.
#pragma once

#include <QString>

#include <optional>

enum class PatchLayout { Unified, Split };

inline QString patchLayoutRawValue(PatchLayout layout) {
    return layout == PatchLayout::Split ? QStringLiteral("split") : QStringLiteral("unified");
}

// Exactly "unified" or "split"; none for anything else.
inline std::optional<PatchLayout> patchLayoutFromRawValue(const QString& raw) {
    if (raw == u"unified")
        return PatchLayout::Unified;
    if (raw == u"split")
        return PatchLayout::Split;
    return std::nullopt;
}
