// One changed file as the impact analysis sees it: its path, how it changed, its line counts,
// whether git called it binary, whether it is a whole untracked folder, and whether its patch adds
// or removes a line that declares a test. Plain value; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "Connection/GitRecords.hpp"

struct ImpactFile {
    enum class Change { Modified, Added, Deleted, Renamed };

    QString path;  // as the diff reports it; an untracked folder's ends with "/"
    Change change = Change::Modified;
    qint64 additions = 0;
    qint64 deletions = 0;
    bool binary = false;
    bool isFolder = false;
    bool changesTests = false;

    // The file of a diff entry: an untracked entry counts as added.
    static ImpactFile from(const DiffFile& file);
    static QList<ImpactFile> from(const QList<DiffFile>& files);

    // Whether an added or removed line of `patch` (never a "+++"/"---" header, a context line or a
    // hunk header) holds a test marker such as "#[test]", "@Test", "def test_" or `it("`.
    static bool patchChangesTests(QStringView patch);

    friend bool operator==(const ImpactFile&, const ImpactFile&) = default;
};
