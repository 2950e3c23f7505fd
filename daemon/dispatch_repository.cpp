// The methods of the repository tools: git, task, worktree, folder, file and doctor.
#include "dispatch.hpp"

namespace pivrad {

namespace {

RpcError not_available(const std::string& method) {
    return RpcError{rpc::kInternal, method + " is not available in this version of pivrad"};
}

template <class R>
std::optional<Reply> checked_but_unavailable(const std::string& method, const json::Value& params,
                                             Result<R> (*decode)(const json::Value&)) {
    auto record = decode_params(params, decode);
    if (auto* err = std::get_if<RpcError>(&record)) return Reply(*err);
    return Reply(not_available(method));
}

}  // namespace

asio::awaitable<std::optional<Reply>> handle_repository_request(ClientContext& /*ctx*/, const std::string& method,
                                                                const json::Value& params) {
    if (method == "git.diff") co_return checked_but_unavailable(method, params, &decode_session_ref);
    if (method == "git.file_diff") co_return checked_but_unavailable(method, params, &decode_file_diff_params);
    if (method == "git.grep") co_return checked_but_unavailable(method, params, &decode_grep_params);
    if (method == "task.list" || method == "task.repo")
        co_return checked_but_unavailable(method, params, &decode_task_list_params);
    if (method == "task.finish") co_return checked_but_unavailable(method, params, &decode_task_finish_params);
    if (method == "worktree.remove")
        co_return checked_but_unavailable(method, params, &decode_remove_worktree_params);
    if (method == "folder.list") co_return checked_but_unavailable(method, params, &decode_folder_list_params);
    if (method == "folder.create") co_return checked_but_unavailable(method, params, &decode_folder_create_params);
    if (method == "file.upload") co_return checked_but_unavailable(method, params, &decode_upload_params);
    if (method == "doctor.run") co_return Reply(not_available(method));
    co_return std::nullopt;
}

}  // namespace pivrad
