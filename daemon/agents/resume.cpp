/*
 * Decides whether a session's command can resume its conversation, and rewrites its arguments when
 * it is started again. resume_for_command picks the program's rules, splits the arguments with its
 * table and rejects subcommands and disqualifying flags; claude and gemini get a fresh id here,
 * which add_session_id_arg puts in front at the first launch. On restart resume_args splits the
 * saved arguments again and keeps only the flags, plus the positional arguments for opencode. For
 * claude and gemini it chooses "--resume" or "--session-id" by looking for the agent's transcript
 * on disk.
 */
#include "agents/resume.hpp"

#include <algorithm>
#include <array>

#include "agents/resume_tables.hpp"
#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "base/unicode.hpp"

namespace pivrad {

namespace fs = std::filesystem;

namespace {

using Names = std::span<const std::string_view>;

bool contains(Names names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A lone "-" counts as positional.
bool is_flag(std::string_view arg) {
    return arg.size() > 1 && arg.front() == '-';
}

// For example, "--model=x" gives "--model"; an entry without "=" is returned whole.
std::string_view flag_name(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

// Only the last path component is compared, so "/opt/bin/claude" and "claude" get the same rules;
// a name ending in "/" gives an empty name and no rules.
std::string program_name(const std::string& command) {
    auto slash = command.rfind('/');
    return slash == std::string::npos ? command : command.substr(slash + 1);
}

// The rules of one agent: how its arguments split, what makes a run non-interactive.
struct AgentRules {
    Resume::Kind kind;
    const AgentArgTable& table;
    Names disqualifying;
    Names subcommands;
};

// Exact, case-sensitive comparison; any other program name makes the session not resumable. Codex
// gets an empty disqualifying list.
std::optional<AgentRules> rules_for(std::string_view program) {
    using namespace resume_tables;
    if (program == "claude")
        return AgentRules{Resume::Kind::Claude, claude_arg_table(), kClaudeDisqualifying,
                          kClaudeSubcommands};
    if (program == "codex")
        return AgentRules{Resume::Kind::Codex, codex_arg_table(), {}, kCodexSubcommands};
    if (program == "gemini")
        return AgentRules{Resume::Kind::Gemini, gemini_arg_table(), kGeminiDisqualifying,
                          kGeminiSubcommands};
    if (program == "opencode")
        return AgentRules{Resume::Kind::OpenCode, opencode_arg_table(), kOpenCodeDisqualifying,
                          kOpenCodeSubcommands};
    return std::nullopt;
}

// Shell falls through to opencode's table, but resume_args returns before asking for a table for
// Shell.
const AgentArgTable& table_for(Resume::Kind kind) {
    switch (kind) {
        case Resume::Kind::Claude:
            return claude_arg_table();
        case Resume::Kind::Codex:
            return codex_arg_table();
        case Resume::Kind::Gemini:
            return gemini_arg_table();
        case Resume::Kind::OpenCode:
        case Resume::Kind::Shell:
            break;
    }
    return opencode_arg_table();
}

std::optional<std::string> env_value(const Env& env, const std::string& name) {
    auto it = env.find(name);
    if (it == env.end())
        return std::nullopt;
    return it->second;
}

bool names_regular_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The entries of `folder` in listing order; entries that cannot be read end nothing but
// themselves, a folder that cannot be listed gives none.
template <class F>
bool any_entry(const fs::path& folder, F&& accept) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return false;
    // accept runs once per entry until it returns true; an error while advancing ends the walk
    // with false.
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        if (accept(*it))
            return true;
    }
    return false;
}

// "--resume" when the agent wrote a transcript of this conversation, else "--session-id".
std::string transcript_flag(bool exists) {
    return exists ? "--resume" : "--session-id";
}

void append(std::vector<std::string>& out, const std::vector<std::string>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

// Example with claude's table: "--model opus fix --add-dir a b -p" gives flags [--model, opus,
// --add-dir, a, b, -p] and positional [fix].
SplitArgs split_agent_args(const std::vector<std::string>& args, const AgentArgTable& table) {
    SplitArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The "--" itself is kept in neither list.
            out.positional.insert(out.positional.end(), args.begin() + static_cast<long>(i) + 1,
                                  args.end());
            break;
        }
        if (!is_flag(arg)) {
            out.positional.push_back(arg);
            continue;
        }
        out.flags.push_back(arg);
        // A flag written as "--model=x" carries its own value, so no following argument is taken.
        if (arg.find('=') != std::string::npos)
            continue;
        if (contains(table.value_flags, arg)) {
            // A value flag at the very end of the line takes nothing.
            if (i + 1 < args.size())
                out.flags.push_back(args[++i]);
        } else if (contains(table.multi_value_flags, arg)) {
            while (i + 1 < args.size() && !is_flag(args[i + 1]))
                out.flags.push_back(args[++i]);
        } else if (contains(table.optional_value_flags, arg)) {
            if (i + 1 < args.size() && !is_flag(args[i + 1]))
                out.flags.push_back(args[++i]);
        }
    }
    return out;
}

// Relies on a value following its flag, as split_agent_args leaves it. For example, [-i, hello,
// --model, m] with names {-i} gives [--model, m], while "-i=hello" is removed alone.
std::vector<std::string> remove_flags(const std::vector<std::string>& flags, Names names,
                                      Names value_flags) {
    std::vector<std::string> out;
    for (size_t i = 0; i < flags.size(); ++i) {
        std::string_view name = flag_name(flags[i]);
        if (!contains(names, name)) {
            out.push_back(flags[i]);
            continue;
        }
        bool own_value = flags[i].find('=') != std::string::npos;
        if (!own_value && contains(value_flags, name))
            ++i;
    }
    return out;
}

std::optional<Resume> resume_for_command(const CreateSessionParams& params) {
    if (params.command.empty())
        return Resume{Resume::Kind::Shell, std::nullopt};
    auto rules = rules_for(program_name(params.command));
    if (!rules)
        return std::nullopt;
    SplitArgs split = split_agent_args(params.args, rules->table);
    // Only the first positional argument is compared, so "claude mcp list" is a subcommand run but
    // "claude fix mcp" is not.
    bool subcommand =
        !split.positional.empty() && contains(rules->subcommands, split.positional.front());
    // Codex is decided by its subcommand alone and gets no id; on restart resume_args resumes it
    // through "resume".
    if (rules->kind == Resume::Kind::Codex) {
        if (subcommand)
            return std::nullopt;
        return Resume{Resume::Kind::Codex, std::nullopt};
    }
    // A matching flag, including one written as "name=value", makes the command not resumable.
    for (const std::string& entry : split.flags)
        if (contains(rules->disqualifying, flag_name(entry)))
            return std::nullopt;
    if (subcommand)
        return std::nullopt;
    // opencode gets no id at launch; discover_opencode_session may find one later.
    if (rules->kind == Resume::Kind::OpenCode)
        return Resume{Resume::Kind::OpenCode, std::nullopt};
    return Resume{rules->kind, new_uuid()};
}

std::vector<std::string> add_session_id_arg(const Resume& resume,
                                            const CreateSessionParams& params) {
    bool chosen_id = resume.kind == Resume::Kind::Claude || resume.kind == Resume::Kind::Gemini;
    if (!chosen_id || !resume.session_id)
        return params.args;
    std::vector<std::string> args{"--session-id", *resume.session_id};
    append(args, params.args);
    return args;
}

CreateSessionParams resume_args(const Resume& resume, const CreateSessionParams& params,
                                const Env& login_env, bool only_one) {
    CreateSessionParams out = params;
    if (resume.kind == Resume::Kind::Shell)
        return out;
    const AgentArgTable& table = table_for(resume.kind);
    SplitArgs split = split_agent_args(params.args, table);
    std::vector<std::string> args;
    // An empty id when the record holds none.
    const std::string id = resume.session_id.value_or("");
    switch (resume.kind) {
        case Resume::Kind::Claude:
            args = {transcript_flag(find_claude_transcript(login_env, id).has_value()), id};
            append(args, split.flags);
            break;
        case Resume::Kind::Codex:
            args = {"resume"};
            // "--last" only when no other codex session shares the folder; otherwise resume runs
            // without it.
            if (only_one)
                args.emplace_back("--last");
            append(args, split.flags);
            break;
        case Resume::Kind::Gemini: {
            // Removed together with their values, so the restarted run carries no initial prompt
            // given through these flags.
            static constexpr std::array<std::string_view, 2> kInteractive{"-i",
                                                                          "--prompt-interactive"};
            args = {transcript_flag(gemini_transcript_exists(login_env, id)), id};
            append(args, remove_flags(split.flags, kInteractive, table.value_flags));
            break;
        }
        case Resume::Kind::OpenCode: {
            static constexpr std::array<std::string_view, 1> kPrompt{"--prompt"};
            // A known id names the conversation; without one, "--continue" is used only when this
            // is the sole opencode session of the folder, and otherwise no conversation flag is
            // added.
            if (resume.session_id) {
                args = {"--session", *resume.session_id};
            } else if (only_one) {
                args = {"--continue"};
            }
            append(args, remove_flags(split.flags, kPrompt, table.value_flags));
            // Positional arguments survive the restart only for opencode, after all its flags.
            append(args, split.positional);
            break;
        }
        case Resume::Kind::Shell:
            break;
    }
    out.args = std::move(args);
    return out;
}

std::optional<fs::path> find_claude_transcript(const Env& login_env,
                                               const std::string& session_id) {
    // The id becomes a file name below each project folder, so anything but a plain file name
    // yields nothing.
    if (!is_plain_file_name(session_id))
        return std::nullopt;
    fs::path projects;
    // CLAUDE_CONFIG_DIR wins over HOME when both are set.
    if (auto dir = env_value(login_env, "CLAUDE_CONFIG_DIR")) {
        projects = fs::path(*dir) / "projects";
    } else if (auto home = env_value(login_env, "HOME")) {
        projects = fs::path(*home) / ".claude" / "projects";
    } else {
        return std::nullopt;
    }
    std::optional<fs::path> found;
    // The first project folder in listing order that holds <id>.jsonl wins; found carries the
    // result, so the walk's return value is ignored.
    any_entry(projects, [&](const fs::directory_entry& entry) {
        fs::path candidate = entry.path() / (session_id + ".jsonl");
        if (!names_regular_file(candidate))
            return false;
        found = std::move(candidate);
        return true;
    });
    return found;
}

bool gemini_transcript_exists(const Env& login_env, const std::string& session_id) {
    auto base = env_value(login_env, "GEMINI_CLI_HOME");
    if (!base)
        base = env_value(login_env, "HOME");
    if (!base)
        return false;
    // Only the first 8 characters are matched, so two ids sharing them cannot be told apart; a
    // shorter id is used whole.
    std::string_view prefix = std::string_view(session_id).substr(0, 8);
    return any_entry(fs::path(*base) / ".gemini" / "tmp", [&](const fs::directory_entry& project) {
        return any_entry(project.path() / "chats", [&](const fs::directory_entry& chat) {
            return find_transcript(chat.path().filename().string(), prefix);
        });
    });
}

// Example: "session-x-1a2b3c4d.jsonl" with prefix "1a2b3c4d" is true. Names that are not valid
// UTF-8 are converted with utf8_lossy before they are compared.
bool find_transcript(std::string_view file_name, std::string_view id_prefix) {
    std::string name = utf8_lossy(file_name);
    std::string_view n = name;
    if (n.size() < 8 || !n.starts_with("session-"))
        return false;
    std::string tail = "-" + std::string(id_prefix);
    return n.ends_with(tail + ".json") || n.ends_with(tail + ".jsonl");
}

}  // namespace pivrad
