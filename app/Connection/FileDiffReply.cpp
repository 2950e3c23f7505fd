/*
 * Decodes git.file_diff's answer in two passes over the same object: first as a DiffFile, whose
 * error is returned first, then for the optional changes_only flag, which is false when absent.
 */
#include "Connection/FileDiffReply.hpp"

#include "Connection/WireObject.hpp"

namespace Wire {

template <>
Result<FileDiffReply> decode<FileDiffReply>(const nlohmann::json& value) {
    auto file = decode<DiffFile>(value);
    if (!file)
        return file.error();
    FileDiffReply reply{std::move(file).value(), false};
    std::optional<bool> changesOnly;
    detail::ObjectReader reader(value);
    reader.optional("changes_only", changesOnly);
    if (detail::Check issue = reader.finish())
        return issue->toError();
    reply.changesOnly = changesOnly.value_or(false);
    return reply;
}

}  // namespace Wire
