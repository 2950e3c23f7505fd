// The methods of the repository tools: git, task, worktree, folder, file and doctor. Git, task,
// worktree and folder work runs on the blocking pool with its own copies of the paths and of the
// login environment; uploads and the doctor checks run on the request's task.
#include "base64.hpp"
#include "blocking_pool.hpp"
#include "diff.hpp"
#include "dispatch.hpp"
#include "doctor.hpp"
#include "finish.hpp"
#include "folders.hpp"
#include "git.hpp"
#include "grep.hpp"
#include "path_compare.hpp"
#include "process_util.hpp"
#include "tasks.hpp"
#include "unicode.hpp"
#include "uploads.hpp"
#include "worktree.hpp"

namespace pivrad {

namespace {

const nlohmann::json kEmpty = nlohmann::json::object();

RpcError invalid_with_full_text(const Error& e) {
    return invalid_params(e);
}
RpcError conflict_with_full_text(const Error& e) {
    return conflict(e.full_text());
}

// The reply of a repository operation that ran on the blocking pool: its result, its failure
// as `fail` words it, or -32603 when the pool's job itself failed.
template <class T>
Reply answer(Result<Result<T>> done, RpcError (*fail)(const Error&)) {
    if (!done)
        return internal_error(done.error());
    if (!*done)
        return fail(done->error());
    return to_json(done->value());
}

// True when `path` is `root` or lies below it, compared component by component, or once both
// are resolved: git lists worktrees by their real path while a session keeps the path it was
// given, and the two differ wherever a folder on the way is a symbolic link.
bool lies_inside(const std::string& path, const std::string& root) {
    if (strip_path_prefix(path, root))
        return true;
    std::error_code ec1, ec2;
    auto real_path = std::filesystem::canonical(path, ec1);
    auto real_root = std::filesystem::canonical(root, ec2);
    return !ec1 && !ec2 && strip_path_prefix(real_path.native(), real_root.native());
}

// The folders of the sessions that have not exited, but for `id` and its companions. Taken under
// the table's read lock; the file system is looked at afterwards, without it.
std::vector<std::string> live_session_folders(const SessionTable& table,
                                              const std::string& id = {}) {
    return table.read([&](const auto& map) {
        std::vector<std::string> folders;
        for (const auto& [other_id, s] : map) {
            if (!id.empty() && (other_id == id || s->companion_of == id))
                continue;
            if (current_status(*s) != SessionStatus::Exited)
                folders.push_back(s->cwd);
        }
        return folders;
    });
}

bool any_inside(const std::vector<std::string>& folders, const std::string& root) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& f) { return lies_inside(f, root); });
}

struct RepositoryHandler {
    ServerState& state;

    // The folder a session was started in, or the 404 reply.
    std::variant<std::string, RpcError> session_cwd(const std::string& id) {
        auto found = find_session(state, id);
        if (auto* err = std::get_if<RpcError>(&found))
            return *err;
        return std::get<SessionPtr>(found)->cwd;
    }

    asio::awaitable<Reply> diff(SessionRef p) {
        auto cwd = session_cwd(p.id);
        if (auto* err = std::get_if<RpcError>(&cwd))
            co_return *err;
        auto work = [env = state.login_env, dir = std::get<std::string>(cwd)] {
            return git_diff(env, dir);
        };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &invalid_with_full_text);
    }

    asio::awaitable<Reply> file_diff_of(FileDiffParams p) {
        auto cwd = session_cwd(p.id);
        if (auto* err = std::get_if<RpcError>(&cwd))
            co_return *err;
        auto work = [env = state.login_env, dir = std::get<std::string>(cwd), p] {
            return file_diff(env, dir, p.path, p.old_path);
        };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &invalid_with_full_text);
    }

    asio::awaitable<Reply> grep(GrepParams p) {
        auto cwd = session_cwd(p.id);
        if (auto* err = std::get_if<RpcError>(&cwd))
            co_return *err;
        auto work = [env = state.login_env, dir = std::get<std::string>(cwd), p] {
            return git_grep(env, dir, p.words);
        };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &invalid_with_full_text);
    }

    asio::awaitable<Reply> task_list(TaskListParams p) {
        auto work = [env = state.login_env, dir = expand_tilde(p.cwd)] {
            return list_tasks(env, dir);
        };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &invalid_with_full_text);
    }

    asio::awaitable<Reply> task_repo(TaskListParams p) {
        auto work = [env = state.login_env, dir = expand_tilde(p.cwd)] {
            return repo_root(env, dir);
        };
        auto done = co_await run_blocking(std::move(work));
        if (!done)
            co_return internal_error(done.error());
        if (!*done)
            co_return invalid_params(done->error());
        const std::string& root = done->value();
        co_return to_json(RepoInfo{utf8_lossy(root), current_branch(root)});
    }

    asio::awaitable<Reply> task_finish(TaskFinishParams p) {
        std::string path = expand_tilde(p.cwd);
        // A merge request leaves the task open, so its sessions may keep working in it.
        if (!p.force && p.action != FinishAction::Push) {
            auto lookup = [env = state.login_env, path, branch = p.branch] {
                return find_task_path(env, path, branch);
            };
            auto task_path = co_await run_blocking(std::move(lookup));
            if (!task_path)
                co_return internal_error(task_path.error());
            if (*task_path && any_inside(live_session_folders(state.sessions), **task_path))
                co_return conflict("Sessions are still running in this task.");
        }
        auto work = [env = state.login_env, path, p] {
            return finish_task(env, path, p.branch, p.action, p.force);
        };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &conflict_with_full_text);
    }

    asio::awaitable<Reply> remove(RemoveWorktreeParams p) {
        auto found = find_session(state, p.id);
        if (auto* err = std::get_if<RpcError>(&found))
            co_return *err;
        SessionPtr session = std::get<SessionPtr>(found);
        if (!session->worktree)
            co_return invalid_params("the session isn't in a worktree");
        WorktreeInfo info = *session->worktree;
        if (current_status(*session) != SessionStatus::Exited)
            co_return invalid_params("session is still running");
        if (any_inside(live_session_folders(state.sessions, p.id), info.root))
            co_return invalid_params("Another session is still working in this worktree.");
        auto work = [env = state.login_env, info, force = p.force] {
            return remove_worktree(info, env, force);
        };
        auto done = co_await run_blocking(std::move(work));
        if (!done)
            co_return internal_error(done.error());
        if (*done)
            co_return **done;
        co_return kEmpty;
    }

    asio::awaitable<Reply> folder_list(FolderListParams p) {
        auto work = [p] { return list_folder(p.path, p.hidden); };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &invalid_with_full_text);
    }

    asio::awaitable<Reply> folder_create(FolderCreateParams p) {
        auto work = [p]() -> Result<PathResult> {
            auto made = create_folder(p.parent, p.name);
            if (!made)
                return std::move(made).error();
            return PathResult{std::move(*made)};
        };
        auto done = co_await run_blocking(std::move(work));
        co_return answer(std::move(done), &invalid_with_full_text);
    }

    Reply upload(const UploadParams& p) {
        auto bytes = base64::decode(p.data);
        if (!bytes)
            return invalid_params(bytes.error().message());
        auto stored = store_upload(p.name, *bytes);
        if (!stored)
            return internal_error(stored.error());
        return to_json(PathResult{utf8_lossy(*stored)});
    }
};

template <class R, class M>
asio::awaitable<Reply> decoded(const json::Value& params, Result<R> (*decode)(const json::Value&),
                               RepositoryHandler& handler, M method) {
    auto record = decode_params(params, decode);
    if (auto* err = std::get_if<RpcError>(&record))
        co_return *err;
    // The call is made before the co_await: g++ 12 destroys temporaries of a co_await twice.
    asio::awaitable<Reply> call = (handler.*method)(std::move(std::get<R>(record)));
    co_return co_await std::move(call);
}

}  // namespace

asio::awaitable<std::optional<Reply>> handle_repository_request(ClientContext& ctx,
                                                                const std::string& method,
                                                                const json::Value& params) {
    RepositoryHandler h{*ctx.state};
    using H = RepositoryHandler;
    if (method == "git.diff")
        co_return co_await decoded(params, &decode_session_ref, h, &H::diff);
    if (method == "git.file_diff")
        co_return co_await decoded(params, &decode_file_diff_params, h, &H::file_diff_of);
    if (method == "git.grep")
        co_return co_await decoded(params, &decode_grep_params, h, &H::grep);
    if (method == "task.list")
        co_return co_await decoded(params, &decode_task_list_params, h, &H::task_list);
    if (method == "task.repo")
        co_return co_await decoded(params, &decode_task_list_params, h, &H::task_repo);
    if (method == "task.finish")
        co_return co_await decoded(params, &decode_task_finish_params, h, &H::task_finish);
    if (method == "worktree.remove")
        co_return co_await decoded(params, &decode_remove_worktree_params, h, &H::remove);
    if (method == "folder.list")
        co_return co_await decoded(params, &decode_folder_list_params, h, &H::folder_list);
    if (method == "folder.create")
        co_return co_await decoded(params, &decode_folder_create_params, h, &H::folder_create);
    if (method == "file.upload") {
        auto record = decode_params(params, &decode_upload_params);
        if (auto* err = std::get_if<RpcError>(&record))
            co_return Reply(*err);
        co_return h.upload(std::get<UploadParams>(record));
    }
    if (method == "doctor.run")
        co_return Reply(to_json(doctor_report(ctx.state->login_env)));
    co_return std::nullopt;
}

}  // namespace pivrad
