// The app's records of the git methods (Wire.hpp's rules):
//   git.diff SessionRef -> DiffResult   git.file_diff FileDiffParams -> DiffFile
//   git.grep GrepParams -> GrepResult
// E = the app encodes the record, D = it decodes it. Plain values; safe on any thread.
#pragma once

#include "Connection/Wire.hpp"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// (D) Summary of an untracked folder in a diff.
struct FolderContents {
    qint64 files = 0;    // files counted (the daemon stops counting at a limit)
    bool more = false;   // counting stopped while more were there: `files` is a lower bound
    QStringList sample;  // some counted paths, relative to the folder

    // The localised count shown for the folder: "1 file", "0 files", "1,234 files", "1+ files".
    QString countText() const;

    friend bool operator==(const FolderContents&, const FolderContents&) = default;
};
size_t qHash(const FolderContents& contents, size_t seed = 0);

// (D) One changed path of a diff, and the result of git.file_diff. Identified by `path`.
struct DiffFile {
    enum class Change { Modified, Added, Deleted, Renamed, Untracked };

    QString path;                    // relative to the diff's root; a folder's ends with "/"
    std::optional<QString> oldPath;  // "old_path": the path before a rename
    Change change = Change::Modified;
    qint64 additions = 0;
    qint64 deletions = 0;
    bool binary = false;
    QString patch;                         // unified diff text
    std::optional<FolderContents> folder;  // set for an untracked folder

    friend bool operator==(const DiffFile&, const DiffFile&) = default;
};
size_t qHash(const DiffFile& file, size_t seed = 0);
QString diffChangeText(DiffFile::Change change);

// (D) Result of git.diff for a session's working directory.
struct DiffResult {
    QString root;  // the working tree's root; the files' paths are relative to it
    QString base;  // what the changes are measured from, as shown to the user
    QList<DiffFile> files;
    bool truncated = false;

    friend bool operator==(const DiffResult&, const DiffResult&) = default;
};

// (D) Result of git.grep.
struct GrepResult {
    struct Match {
        QString word;     // the requested word that matched
        QString path;     // relative to the repository root
        qint64 line = 0;  // counted from 1
        QString text;

        friend bool operator==(const Match&, const Match&) = default;
    };
    QList<Match> matches;
    bool truncated = false;
};
size_t qHash(const GrepResult::Match& match, size_t seed = 0);

// (E) Parameters of git.file_diff.
struct FileDiffParams {
    QString id;
    QString path;
    std::optional<QString> oldPath;  // "old_path", written only when set
};

// (E) Parameters of git.grep.
struct GrepParams {
    QString id;
    QStringList words;
};

namespace Wire {
template <>
Result<DiffResult> decode<DiffResult>(const nlohmann::json& value);
template <>
Result<DiffFile> decode<DiffFile>(const nlohmann::json& value);
template <>
Result<GrepResult> decode<GrepResult>(const nlohmann::json& value);
nlohmann::json encode(const FileDiffParams& record);
nlohmann::json encode(const GrepParams& record);
}  // namespace Wire
