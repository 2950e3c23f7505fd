/*
 * Compares the '+' and '-' lines in a file's patch text with the counts recorded on the
 * `DiffFile`, to tell a whole patch from one cut short or left out. Binary files, folders and
 * paths ending in "/" return the default value.
 */
#include "Model/Diff/PatchShown.hpp"

PatchShown PatchShown::of(const DiffFile& file) {
    PatchShown shown;
    if (file.binary || file.folder || file.path.endsWith(u'/'))
        return shown;
    // A file with counts but no patch text at all counts as left out, not cut.
    if (file.patch.isEmpty()) {
        shown.kind = Kind::LeftOut;
        return shown;
    }
    // Counted as git's numstat counts them: every line from the first hunk header on.
    bool inHunk = false;
    const QStringView patch = file.patch;
    for (qsizetype start = 0; start < patch.size();) {
        qsizetype end = patch.indexOf(u'\n', start);
        if (end < 0)
            end = patch.size();
        const QStringView line = patch.sliced(start, end - start);
        start = end + 1;
        if (line.startsWith(u"diff --git ")) {
            inHunk = false;  // a type change's second part
        } else if (!inHunk) {
            // Lines before the first "@@" header, and that header itself, count nothing; inside a
            // hunk only lines starting with '+' or '-' count.
            inHunk = line.startsWith(QStringLiteral("@@"));
        } else if (line.startsWith(u'+')) {
            ++shown.additions;
        } else if (line.startsWith(u'-')) {
            ++shown.deletions;
        }
    }
    // Fewer lines shown than recorded means the patch was cut: with 120 additions recorded and 80
    // '+' lines in the text, the kind is `Cut`.
    if (shown.additions < file.additions || shown.deletions < file.deletions)
        shown.kind = Kind::Cut;
    return shown;
}
