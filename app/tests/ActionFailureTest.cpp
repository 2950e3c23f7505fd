// The "Action failed" alert in the user's words: the daemon's technical refusals become advice,
// texts already written for users stand, and so does every reply the app has words for.
#include "Views/Components/ActionFailure.hpp"

#include <gtest/gtest.h>

TEST(ActionFailure, SaysWhatToDoInTheUsersWords) {
    const struct {
        LinkError error;
        const char* message;
    } cases[] = {
        {LinkError::rpc(-32602, "`name` is longer than 4096 bytes"),
         "The name is too long. Choose a shorter name and try again."},
        {LinkError::rpc(-32602, "`task` is longer than 4096 bytes"),
         "The text is too long. Shorten it and try again."},
        {LinkError::rpc(-32602, "`name` holds a NUL byte"),
         "The text holds a character that cannot be used here. Remove it and try again."},
        {LinkError::rpc(-32602, "struct SessionRef with 1 element"),
         "The server did not accept this request. Open Doctor for the server and update Pivra "
         "there, then try again."},
        {LinkError::rpc(-32601, "unknown method session.rename"),
         "The server runs an older Pivra that cannot do this. Open Doctor for the server and "
         "update Pivra there, then try again."},
        {LinkError::rpc(404, "no session 5f0c"),
         "This session no longer exists on the server. It may have been removed from another "
         "window."},
        {LinkError::rpc(408, "timed out"),
         "The server took too long to answer. Check its connection and try again."},
        // An internal error the app has no words for: advice, with all there is to go by.
        {LinkError::rpc(-32603, "std::bad_alloc"),
         "Something went wrong on the server. Try again; if this keeps happening, open Doctor "
         "for the server. (std::bad_alloc)"},
        {LinkError::decoding("unexpected token at 3"),
         "The server’s answer could not be read. Try again; if this keeps happening, open "
         "Doctor for the server and update Pivra there."},
        // Replies the app has words for say what happened, and invite no retry of what was done.
        {LinkError::rpc(-32603,
                        "the change was made but could not be saved: No space left on device "
                        "(os error 28)"),
         "the change was made but could not be saved: No space left on device (os error 28)"},
        {LinkError::rpc(-32602, "git isn't installed on this host: No such file or directory"),
         "git isn't installed on this host: No such file or directory"},
        {LinkError::rpc(-32602, "/home/a/gone doesn't exist."), "/home/a/gone doesn't exist."},
        // Written for users already.
        {LinkError::rpc(409, "The worktree has uncommitted changes."),
         "The worktree has uncommitted changes."},
        {LinkError::closed(QStringLiteral("Not connected to This Computer.")),
         "Not connected to This Computer."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionFailure::message(c.error), QString::fromUtf8(c.message))
            << c.error.description().toStdString();
}
