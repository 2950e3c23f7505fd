/*
 * Decodes the folder.list, folder.create and file.upload answers and encodes their parameters.
 * Each decode specialization passes the JSON to the shared decodeValue, the readRecord overloads
 * name each record's fields for an ObjectReader, and each encode builds the request object with an
 * ObjectWriter.
 */
#include "Connection/FolderRecords.hpp"

#include "Connection/WireObject.hpp"

using Wire::detail::Check;
using Wire::detail::ObjectReader;
using Wire::detail::ObjectWriter;

// Hashes both fields that the defaulted == compares, so equal entries hash alike.
size_t qHash(const FolderEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.name, entry.repo);
}

static Check readRecord(const nlohmann::json& value, FolderEntry& out) {
    ObjectReader reader(value);
    reader.required("name", out.name);
    reader.required("repo", out.repo);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, FolderList& out) {
    ObjectReader reader(value);
    reader.required("path", out.path);
    // Of these five fields, only parent is read as optional.
    reader.optional("parent", out.parent);
    reader.required("repo", out.repo);
    reader.required("entries", out.entries);
    reader.required("truncated", out.truncated);
    return reader.finish();
}

// folder.create and file.upload both answer {"path"}.
template <class PathRecord>
static Check readPathRecord(const nlohmann::json& value, PathRecord& out) {
    ObjectReader reader(value);
    reader.required("path", out.path);
    return reader.finish();
}

// Both path answers go through readPathRecord, so FolderCreated and UploadResult read the same
// single required field.
static Check readRecord(const nlohmann::json& value, FolderCreated& out) {
    return readPathRecord(value, out);
}

static Check readRecord(const nlohmann::json& value, UploadResult& out) {
    return readPathRecord(value, out);
}

namespace Wire {

template <>
Result<FolderList> decode<FolderList>(const nlohmann::json& value) {
    return detail::decodeValue<FolderList>(value);
}
template <>
Result<FolderCreated> decode<FolderCreated>(const nlohmann::json& value) {
    return detail::decodeValue<FolderCreated>(value);
}
template <>
Result<UploadResult> decode<UploadResult>(const nlohmann::json& value) {
    return detail::decodeValue<UploadResult>(value);
}

// Both fields are always written; hidden goes out even when false.
nlohmann::json encode(const FolderListParams& record) {
    return ObjectWriter().put("path", record.path).put("hidden", record.hidden).take();
}

nlohmann::json encode(const FolderCreateParams& record) {
    return ObjectWriter().put("parent", record.parent).put("name", record.name).take();
}

// data goes out as given; the caller has already turned the file's bytes into base64 text.
nlohmann::json encode(const UploadParams& record) {
    return ObjectWriter().put("name", record.name).put("data", record.data).take();
}

}  // namespace Wire
