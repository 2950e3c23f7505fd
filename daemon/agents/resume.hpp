// How a session's agent continues its own conversation when it is started again.
//
// At "session.create" the command line is classified: an interactive run of claude, codex,
// gemini or opencode (or the login shell) gets a `Resume` record; for claude and gemini the daemon
// picks the agent's session id itself and passes it at the first launch. When the session is
// started again (restore at start-up, "session.restart") its saved arguments are rewritten so the
// agent picks up that conversation, looking at the agent's transcript files where the flag
// depends on whether the conversation was ever written.
//
// Pure functions except the transcript lookups, which read the file system (folders named by
// CLAUDE_CONFIG_DIR, GEMINI_CLI_HOME and HOME of the login environment, never the daemon's own
// environment). Nothing here fails: unknown programs and missing folders only mean "not
// resumable" or "no transcript". Any thread; no locks.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

// Which following arguments belong to a flag, per agent.
struct AgentArgTable {
    std::span<const std::string_view> value_flags;           // the next argument, whatever it is
    std::span<const std::string_view> multi_value_flags;     // every argument up to the next flag
    std::span<const std::string_view> optional_value_flags;  // the next one unless it is a flag
};

const AgentArgTable& claude_arg_table();
const AgentArgTable& codex_arg_table();
const AgentArgTable& gemini_arg_table();
const AgentArgTable& opencode_arg_table();

struct SplitArgs {
    std::vector<std::string> flags;       // flags and the values taken for them, in order
    std::vector<std::string> positional;  // every other argument, in order ("--" dropped)
};

// Splits `args` left to right: after "--" everything is positional; an argument that begins with
// "-" and is longer than one character is a flag, taking values as `table` says unless it holds
// "=".
SplitArgs split_agent_args(const std::vector<std::string>& args, const AgentArgTable& table);

// `flags` without the entries whose name (text before the first "=") is in `names`; the value
// that follows a removed value flag written without "=" goes with it.
std::vector<std::string> remove_flags(const std::vector<std::string>& flags,
                                      std::span<const std::string_view> names,
                                      std::span<const std::string_view> value_flags);

// The resume record of a new session: shell for the empty command, the agent's kind for an
// interactive run of a known agent (claude and gemini with a new session id), nothing otherwise.
std::optional<Resume> resume_for_command(const CreateSessionParams& params);

// The arguments of the first launch: "--session-id" and the record's id before the request's own
// arguments for claude and gemini, the request's arguments for every other kind.
std::vector<std::string> add_session_id_arg(const Resume& resume,
                                            const CreateSessionParams& params);

// `params` with only `args` replaced by the arguments that continue the conversation. With
// `only_one` false the agent's "most recent conversation of this folder" options ("--last",
// "--continue") are not used, since another session of the same agent works in the same folder.
CreateSessionParams resume_args(const Resume& resume, const CreateSessionParams& params,
                                const Env& login_env, bool only_one);

// ---- Transcripts --------------------------------------------------------------------------------

// Claude's transcript of `session_id`: the first entry E of the projects folder (CLAUDE_CONFIG_DIR
// + "/projects", else HOME + "/.claude/projects") in listing order for which E/<id>.jsonl is a
// regular file (links followed). Nothing without either variable, or for an id that is not a
// plain file name.
std::optional<std::filesystem::path> find_claude_transcript(const Env& login_env,
                                                            const std::string& session_id);

// True when a chat file of `session_id` lies in some <base>/<project>/chats folder, the base being
// GEMINI_CLI_HOME, else HOME, followed by ".gemini/tmp".
bool gemini_transcript_exists(const Env& login_env, const std::string& session_id);

// True when `file_name` is gemini's chat file of a session whose id begins with `id_prefix` (the
// first 8 characters of the id): "session-" ... "-" + prefix + ".json" or ".jsonl".
bool find_transcript(std::string_view file_name, std::string_view id_prefix);

}  // namespace pivrad
