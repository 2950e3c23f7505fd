// The methods of the repository tools: git, task, worktree, folder, file and doctor. Git, task,
// worktree, folder and upload work runs on the blocking pool with its own copies of the paths and
// of the login environment; the doctor checks run on the request's task.
#include "async/blocking_pool.hpp"
#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "host/doctor.hpp"
#include "repo/diff.hpp"
#include "repo/finish.hpp"
#include "repo/folders.hpp"
#include "repo/git.hpp"
#include "repo/grep.hpp"
#include "repo/tasks.hpp"
#include "repo/worktree.hpp"
#include "server/dispatch.hpp"
#include "server/methods.hpp"
#include "state/uploads.hpp"
#include "wire/base64.hpp"

namespace pivrad::methods {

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
                       [&](const std::string& f) { return inside_folder(f, root); });
}

}  // namespace

asio::awaitable<Reply> git_diff(ClientContext& ctx, SessionPtr s, SessionRef /*p*/) {
    auto work = [env = ctx.state->login_env.get(), dir = s->cwd] {
        return pivrad::git_diff(env, dir);
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &invalid_with_full_text);
}

asio::awaitable<Reply> file_diff(ClientContext& ctx, SessionPtr s, FileDiffParams p) {
    auto work = [env = ctx.state->login_env.get(), dir = s->cwd, p] {
        return pivrad::file_diff(env, dir, p.path, p.old_path);
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &invalid_with_full_text);
}

asio::awaitable<Reply> grep(ClientContext& ctx, SessionPtr s, GrepParams p) {
    auto work = [env = ctx.state->login_env.get(), dir = s->cwd, p] {
        return git_grep(env, dir, p.words);
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &invalid_with_full_text);
}

asio::awaitable<Reply> task_list(ClientContext& ctx, TaskListParams p) {
    auto work = [env = ctx.state->login_env.get(), dir = expand_tilde(p.cwd)] {
        return list_tasks(env, dir);
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &invalid_with_full_text);
}

asio::awaitable<Reply> task_repo(ClientContext& ctx, TaskListParams p) {
    auto work = [env = ctx.state->login_env.get(), dir = expand_tilde(p.cwd)] {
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

// The task is looked up once; the finish works on what the lookup found.
asio::awaitable<Reply> task_finish(ClientContext& ctx, TaskFinishParams p) {
    ServerState& state = *ctx.state;
    auto lookup = [env = state.login_env.get(), path = expand_tilde(p.cwd), branch = p.branch] {
        return find_task(env, path, branch);
    };
    auto found = co_await run_blocking(std::move(lookup));
    if (!found)
        co_return internal_error(found.error());
    if (!*found)
        co_return conflict_with_full_text(found->error());
    // The client decided on the branch as it saw it: commits that came since are not its to end.
    if (p.head && (*found)->task.head != p.head)
        co_return conflict(std::string(kBranchMovedText));
    // A merge request leaves the task open, so its sessions may keep working in it.
    if (!p.force && p.action != FinishAction::Push &&
        any_inside(live_session_folders(state.sessions), (*found)->task.path))
        co_return conflict("Sessions are still running in this task.");
    auto work = [env = state.login_env.get(), task = std::move(found->value()), p]() mutable {
        // Equal to the head git listed, so a commit id as git prints it.
        return finish_task(env, std::move(task), p.action, p.force, std::move(p.head));
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &conflict_with_full_text);
}

asio::awaitable<Reply> remove_worktree(ClientContext& ctx, SessionPtr session,
                                       RemoveWorktreeParams p) {
    ServerState& state = *ctx.state;
    if (!session->worktree)
        co_return invalid_params("the session isn't in a worktree");
    WorktreeInfo info = *session->worktree;
    if (current_status(*session) != SessionStatus::Exited)
        co_return invalid_params("session is still running");
    if (any_inside(live_session_folders(state.sessions, p.id), info.root))
        co_return invalid_params("Another session is still working in this worktree.");
    auto work = [env = state.login_env.get(), info, force = p.force] {
        return pivrad::remove_worktree(info, env, force);
    };
    auto done = co_await run_blocking(std::move(work));
    if (!done)
        co_return internal_error(done.error());
    if (*done)
        co_return **done;
    co_return kEmpty;
}

asio::awaitable<Reply> folder_list(ClientContext& /*ctx*/, FolderListParams p) {
    auto work = [p] { return list_folder(p.path, p.hidden); };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &invalid_with_full_text);
}

asio::awaitable<Reply> folder_create(ClientContext& /*ctx*/, FolderCreateParams p) {
    auto work = [p]() -> Result<PathResult> {
        auto made = create_folder(p.parent, p.name);
        if (!made)
            return std::move(made).error();
        return PathResult{std::move(*made)};
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &invalid_with_full_text);
}

Status prepare(UploadParams& p) {
    return base64::decode_in_place(p.data);
}

// Writing up to 50 MB runs on the blocking pool: it holds up no other connection of the lane.
asio::awaitable<Reply> upload(ClientContext& /*ctx*/, UploadParams p) {
    auto work = [p = std::move(p)]() -> Result<PathResult> {
        auto stored = store_upload(p.name, p.data);
        if (!stored)
            return std::move(stored).error();
        return PathResult{utf8_lossy(*stored)};
    };
    auto done = co_await run_blocking(std::move(work));
    co_return answer(std::move(done), &internal_error);
}

asio::awaitable<Reply> doctor(ClientContext& ctx) {
    co_return to_json(doctor_report(ctx.state->login_env.get()));
}

}  // namespace pivrad::methods
