// The fixed argument tables of the agents the daemon knows how to resume: which flags take
// values, which flags and subcommands make a run non-interactive. Compared byte for byte.
#pragma once

#include <array>
#include <string_view>

namespace pivrad::resume_tables {

using std::string_view_literals::operator""sv;

// ---- claude ----
inline constexpr std::array kClaudeValueFlags{"--agent"sv,
                                              "--agents"sv,
                                              "--append-system-prompt"sv,
                                              "--autocompact"sv,
                                              "--debug-file"sv,
                                              "--effort"sv,
                                              "--environment"sv,
                                              "--fallback-model"sv,
                                              "--input-format"sv,
                                              "--json-schema"sv,
                                              "--max-budget-usd"sv,
                                              "--model"sv,
                                              "-n"sv,
                                              "--name"sv,
                                              "--output-format"sv,
                                              "--permission-mode"sv,
                                              "--permission-prompts"sv,
                                              "--plugin-dir"sv,
                                              "--plugin-url"sv,
                                              "--remote-control-session-name-prefix"sv,
                                              "--session-id"sv,
                                              "--setting-sources"sv,
                                              "--settings"sv,
                                              "--system-prompt"sv,
                                              "--system-prompt-snapshot"sv};
// Each takes every following argument up to the next flag, so in "--add-dir a b" both a and b stay
// with the flag; a prompt written right after one is taken as its value too.
inline constexpr std::array kClaudeMultiValueFlags{
    "--add-dir"sv, "--allowedTools"sv,    "--allowed-tools"sv,
    "--betas"sv,   "--disallowedTools"sv, "--disallowed-tools"sv,
    "--file"sv,    "--mcp-config"sv,      "--tools"sv};
// These take the next argument only when it is not a flag: "-r abc" takes abc, "-r --model" takes
// nothing. Several of them are also in kClaudeDisqualifying, where only the name counts.
inline constexpr std::array kClaudeOptionalValueFlags{
    "--cloud"sv,          "-d"sv, "--debug"sv,  "--from-pr"sv,  "--prompt-suggestions"sv,
    "--remote-control"sv, "-r"sv, "--resume"sv, "--teleport"sv, "-w"sv,
    "--worktree"sv};
// Any of these names among the split flags, matched on the text before "=", makes a claude command
// not resumable. "--session-id" is the flag that add_session_id_arg itself prepends. "-c" and
// "--continue" take no value here, so an argument after them stays positional.
inline constexpr std::array kClaudeDisqualifying{"-c"sv,
                                                 "-r"sv,
                                                 "-p"sv,
                                                 "--cloud"sv,
                                                 "--print"sv,
                                                 "--resume"sv,
                                                 "--from-pr"sv,
                                                 "--continue"sv,
                                                 "--teleport"sv,
                                                 "--session-id"sv,
                                                 "--fork-session"sv};
// Compared only with the first positional argument, so "claude doctor" is not resumable, while the
// same word later in a prompt does not count.
inline constexpr std::array kClaudeSubcommands{
    "rm"sv,      "mcp"sv,     "auth"sv,    "logs"sv,      "stop"sv,        "purge"sv,
    "agents"sv,  "attach"sv,  "doctor"sv,  "import"sv,    "plugin"sv,      "update"sv,
    "gateway"sv, "install"sv, "respawn"sv, "auto-mode"sv, "setup-token"sv, "ultrareview"sv};

// ---- codex ----
inline constexpr std::array kCodexValueFlags{
    "-c"sv,        "--config"sv,  "--enable"sv,
    "--disable"sv, "--remote"sv,  "--remote-auth-token-env"sv,
    "-m"sv,        "--model"sv,   "--local-provider"sv,
    "-p"sv,        "--profile"sv, "-s"sv,
    "--sandbox"sv, "-C"sv,        "--cd"sv,
    "--add-dir"sv, "-a"sv,        "--ask-for-approval"sv};
// "-i a.png b.png" keeps both files with the flag, so resume_args carries them into the "resume"
// arguments.
inline constexpr std::array kCodexMultiValueFlags{"-i"sv, "--image"sv};
// Codex has no disqualifying flags; only these names, as the first positional argument, make a run
// not resumable. "resume" is among them, so "codex resume" gets no Resume record.
inline constexpr std::array kCodexSubcommands{"mcp"sv,
                                              "app"sv,
                                              "exec"sv,
                                              "fork"sv,
                                              "help"sv,
                                              "login"sv,
                                              "debug"sv,
                                              "apply"sv,
                                              "queue"sv,
                                              "cloud"sv,
                                              "agents"sv,
                                              "review"sv,
                                              "logout"sv,
                                              "plugin"sv,
                                              "update"sv,
                                              "doctor"sv,
                                              "resume"sv,
                                              "delete"sv,
                                              "sandbox"sv,
                                              "archive"sv,
                                              "features"sv,
                                              "unarchive"sv,
                                              "app-server"sv,
                                              "completion"sv,
                                              "exec-server"sv,
                                              "remote-control"sv,
                                              "migrate-rollouts"sv};

// ---- gemini ----
inline constexpr std::array kGeminiValueFlags{"-m"sv,
                                              "--model"sv,
                                              "-p"sv,
                                              "--prompt"sv,
                                              "-i"sv,
                                              "--prompt-interactive"sv,
                                              "--approval-mode"sv,
                                              "-o"sv,
                                              "--output-format"sv,
                                              "-r"sv,
                                              "--resume"sv,
                                              "--session-file"sv,
                                              "--session-id"sv,
                                              "--delete-session"sv};
// Each takes every following argument up to the next flag, and all of them are kept on restart
// because they are flags.
inline constexpr std::array kGeminiMultiValueFlags{
    "--policy"sv, "--admin-policy"sv, "--allowed-mcp-server-names"sv, "--allowed-tools"sv,
    "-e"sv,       "--extensions"sv,   "--include-directories"sv};
// These only decide whether the next argument is consumed; both are also in kGeminiDisqualifying,
// so such a command is never resumable.
inline constexpr std::array kGeminiOptionalValueFlags{"-w"sv, "--worktree"sv};
// Includes -p and --prompt but not -i or --prompt-interactive, which resume_args strips with their
// values on restart instead.
inline constexpr std::array kGeminiDisqualifying{"-r"sv,
                                                 "-p"sv,
                                                 "-l"sv,
                                                 "-w"sv,
                                                 "-v"sv,
                                                 "-h"sv,
                                                 "--acp"sv,
                                                 "--help"sv,
                                                 "--resume"sv,
                                                 "--prompt"sv,
                                                 "--version"sv,
                                                 "--worktree"sv,
                                                 "--session-id"sv,
                                                 "--session-file"sv,
                                                 "--list-sessions"sv,
                                                 "--delete-session"sv,
                                                 "--list-extensions"sv,
                                                 "--experimental-acp"sv};
// Compared only with the first positional argument; both singular and plural forms are listed,
// since matching is exact.
inline constexpr std::array kGeminiSubcommands{
    "mcp"sv, "hook"sv, "hooks"sv, "skill"sv, "skills"sv, "gemma"sv, "extension"sv, "extensions"sv};

// ---- opencode ----
inline constexpr std::array kOpenCodeValueFlags{
    "--log-level"sv, "--port"sv,   "--hostname"sv, "--mdns-domain"sv, "-m"sv, "--model"sv, "-s"sv,
    "--session"sv,   "--prompt"sv, "--agent"sv,    "--replay-limit"sv};
// Arguments taken by "--cors" move from the positional list into the flags, and on restart they
// come before the kept positional arguments.
inline constexpr std::array kOpenCodeMultiValueFlags{"--cors"sv};
// resume_args writes "--session" or "--continue" itself, so a command that already carries either
// form, or "--fork", is not resumable.
inline constexpr std::array kOpenCodeDisqualifying{"-c"sv,        "-s"sv,        "-v"sv,
                                                   "-h"sv,        "--fork"sv,    "--help"sv,
                                                   "--session"sv, "--version"sv, "--continue"sv};
// Includes "session", so the listing command that run_opencode_listing runs would itself be
// classified as not resumable.
inline constexpr std::array kOpenCodeSubcommands{
    "pr"sv,      "db"sv,      "acp"sv,       "mcp"sv,       "run"sv,       "web"sv,
    "auth"sv,    "plug"sv,    "debug"sv,     "agent"sv,     "serve"sv,     "stats"sv,
    "attach"sv,  "models"sv,  "export"sv,    "import"sv,    "github"sv,    "plugin"sv,
    "upgrade"sv, "session"sv, "providers"sv, "uninstall"sv, "completion"sv};

}  // namespace pivrad::resume_tables
