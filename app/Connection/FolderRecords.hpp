// The app's records of the folder and upload methods (Wire.hpp's rules):
//   folder.list FolderListParams -> FolderList   folder.create FolderCreateParams -> FolderCreated
//   file.upload UploadParams -> UploadResult
// E = the app encodes the record, D = it decodes it. Plain values; safe on any thread.
#pragma once

#include "Connection/Wire.hpp"

#include <QList>
#include <QString>

#include <optional>

// (D) One sub-folder of a listing.
struct FolderEntry {
    QString name;
    bool repo = false;  // it is a git repository

    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};
size_t qHash(const FolderEntry& entry, size_t seed = 0);

// (D) Result of folder.list.
struct FolderList {
    QString path;                   // the listed folder, as the daemon names it
    std::optional<QString> parent;  // unset when it has none
    bool repo = false;
    QList<FolderEntry> entries;
    bool truncated = false;
};

// (E) Parameters of folder.list; `hidden` asks for hidden folders too.
struct FolderListParams {
    QString path;
    bool hidden = false;
};

// (E) Parameters of folder.create.
struct FolderCreateParams {
    QString parent;
    QString name;
};

// (D) Result of folder.create: the new folder's path.
struct FolderCreated {
    QString path;
};

// (E) Parameters of file.upload: the file's name and its bytes as base64.
struct UploadParams {
    QString name;
    QString data;
};

// (D) Result of file.upload: where the daemon stored the file.
struct UploadResult {
    QString path;
};

namespace Wire {
template <>
Result<FolderList> decode<FolderList>(const nlohmann::json& value);
template <>
Result<FolderCreated> decode<FolderCreated>(const nlohmann::json& value);
template <>
Result<UploadResult> decode<UploadResult>(const nlohmann::json& value);
nlohmann::json encode(const FolderListParams& record);
nlohmann::json encode(const FolderCreateParams& record);
nlohmann::json encode(const UploadParams& record);
}  // namespace Wire
