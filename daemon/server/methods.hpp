// The handlers of the method table (dispatch.hpp), by the group of methods they serve:
// session_methods.cpp, waiting.cpp, repository_methods.cpp and daemon_methods.cpp. Each answers its
// reply; a handler that takes a session gets the one its params name, already looked up.
#pragma once

#include <asio/awaitable.hpp>

#include "server/outbox.hpp"
#include "wire/records.hpp"

namespace pivrad::methods {

// Checks of the params' values that come before the session lookup, each a -32602 with its text.
// The data of a write and of an upload is decoded from base64 in place, and a new name is trimmed
// and must not be empty.
Status prepare(WriteParams& p);
Status prepare(RenameParams& p);
Status prepare(UploadParams& p);

asio::awaitable<Reply> create(ClientContext& ctx, CreateSessionParams p);
asio::awaitable<Reply> list(ClientContext& ctx);
asio::awaitable<Reply> send(ClientContext& ctx, SessionPtr s, SendParams p);
asio::awaitable<Reply> write(ClientContext& ctx, SessionPtr s, WriteParams p);
asio::awaitable<Reply> resize(ClientContext& ctx, SessionPtr s, ResizeParams p);
asio::awaitable<Reply> rename(ClientContext& ctx, SessionPtr s, RenameParams p);
asio::awaitable<Reply> screen(ClientContext& ctx, SessionPtr s, SessionRef p);
asio::awaitable<Reply> clear(ClientContext& ctx, SessionPtr s, SessionRef p);
// Looks the session up itself: the id of a saved session that could not be started is known to no
// live session.
asio::awaitable<Reply> kill(ClientContext& ctx, SessionRef p);
asio::awaitable<Reply> restart(ClientContext& ctx, SessionPtr s, SessionRef p);
asio::awaitable<Reply> subscribe(ClientContext& ctx, SessionPtr s, SessionRef p);
asio::awaitable<Reply> unsubscribe(ClientContext& ctx, SessionRef p);
asio::awaitable<Reply> last_answer(ClientContext& ctx, SessionPtr s, SessionRef p);
asio::awaitable<Reply> wait(ClientContext& ctx, SessionPtr s, WaitParams p);

asio::awaitable<Reply> git_diff(ClientContext& ctx, SessionPtr s, SessionRef p);
asio::awaitable<Reply> file_diff(ClientContext& ctx, SessionPtr s, FileDiffParams p);
asio::awaitable<Reply> grep(ClientContext& ctx, SessionPtr s, GrepParams p);
asio::awaitable<Reply> task_list(ClientContext& ctx, TaskListParams p);
asio::awaitable<Reply> task_repo(ClientContext& ctx, TaskListParams p);
asio::awaitable<Reply> task_finish(ClientContext& ctx, TaskFinishParams p);
asio::awaitable<Reply> remove_worktree(ClientContext& ctx, SessionPtr s, RemoveWorktreeParams p);
asio::awaitable<Reply> folder_list(ClientContext& ctx, FolderListParams p);
asio::awaitable<Reply> folder_create(ClientContext& ctx, FolderCreateParams p);
asio::awaitable<Reply> upload(ClientContext& ctx, UploadParams p);
asio::awaitable<Reply> doctor(ClientContext& ctx);

asio::awaitable<Reply> daemon_info(ClientContext& ctx);
asio::awaitable<Reply> shutdown(ClientContext& ctx);

}  // namespace pivrad::methods
