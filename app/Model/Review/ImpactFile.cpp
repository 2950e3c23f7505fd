/*
 * Converts diff entries into impact files: untracked entries become added ones, a path ending in
 * "/" marks a folder, and each patch is scanned line by line for an added or removed line that
 * holds a test marker.
 */
#include "Model/Review/ImpactFile.hpp"

#include <array>

namespace {

constexpr std::array<const char16_t*, 11> kTestMarkers{
    u"#[test]",   u"#[cfg(test)]", u"#[tokio::test]", u"@Test",   u"func test", u"def test_",
    u"describe(", u"it(\"",        u"it('",           u"test(\"", u"test('",
};

bool declaresTest(QStringView line) {
    // Only added or removed lines qualify, which rules out context lines and "@@" hunk headers.
    if (line.isEmpty() || (line.front() != u'+' && line.front() != u'-'))
        return false;
    if (line.startsWith(u"+++") || line.startsWith(u"---"))
        return false;
    for (const char16_t* marker : kTestMarkers) {
        // The marker may sit anywhere on the line. Example: "-def test_parse():" counts, as a
        // removed test.
        if (line.contains(QStringView(marker)))
            return true;
    }
    return false;
}

}  // namespace

ImpactFile ImpactFile::from(const DiffFile& file) {
    ImpactFile out;
    out.path = file.path;
    switch (file.change) {
        case DiffFile::Change::Modified:
            out.change = Change::Modified;
            break;
        case DiffFile::Change::Deleted:
            out.change = Change::Deleted;
            break;
        case DiffFile::Change::Renamed:
            out.change = Change::Renamed;
            break;
        case DiffFile::Change::Added:
        case DiffFile::Change::Untracked:
            out.change = Change::Added;
            break;
    }
    out.additions = file.additions;
    out.deletions = file.deletions;
    out.binary = file.binary;
    out.isFolder = file.path.endsWith(u'/');
    out.changesTests = patchChangesTests(file.patch);
    return out;
}

QList<ImpactFile> ImpactFile::from(const QList<DiffFile>& files) {
    QList<ImpactFile> out;
    out.reserve(files.size());
    for (const DiffFile& file : files)
        out.append(from(file));
    return out;
}

bool ImpactFile::patchChangesTests(QStringView patch) {
    qsizetype start = 0;
    while (start < patch.size()) {
        // A last line without a newline runs to the end; an empty patch never enters the loop and
        // yields false.
        qsizetype end = patch.indexOf(u'\n', start);
        if (end < 0)
            end = patch.size();
        if (declaresTest(patch.mid(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}
