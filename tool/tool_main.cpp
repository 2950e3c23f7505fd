/*
 * Drives the `pivra` tool: parse the command line, connect a DaemonClient to the control socket,
 * then run `list`, `new` or `attach` over JSON calls and print the results. Every failure goes
 * through `fail`, which writes one line to standard error and yields exit status 1.
 */
#include "tool_main.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "attach.hpp"
#include "base/paths.hpp"
#include "daemon_client.hpp"
#include "log/log.hpp"
#include "session_table.hpp"
#include "tool_cli.hpp"

namespace pivra {
namespace {

// Returns 1 so callers can end with `return fail(...)`.
int fail(const pivrad::Error& error) {
    std::cerr << "pivra: " << error.full_text() << '\n';
    return 1;
}

int run_list(DaemonClient& client) {
    pivrad::Result<pivrad::json::Value> listed = client.call("session.list", nullptr);
    if (!listed)
        return fail(listed.error());
    pivrad::Result<std::vector<SessionRow>> rows = session_rows(*listed);
    if (!rows)
        return fail(rows.error());
    std::cout << format_session_table(*rows) << std::flush;
    // Testing the stream after the flush turns a failed write, such as to a closed pipe, into
    // status 1.
    return std::cout ? 0 : 1;
}

int run_new(DaemonClient& client, const ToolArgs& args) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec)
        return fail(
            pivrad::Error::from_errno(ec.value()).context("cannot read the current folder"));
    // An empty "command" stands for the login shell; with `new -- ls -l /tmp` it becomes "ls" and
    // "args" becomes ["-l", "/tmp"].
    nlohmann::json params = {{"cwd", here.string()}, {"command", ""}};
    if (!args.program.empty()) {
        params["command"] = args.program.front();
        params["args"] = std::vector<std::string>(args.program.begin() + 1, args.program.end());
    }
    if (args.name)
        params["name"] = *args.name;
    winsize size{};
    // Size is sent only when standard output is a terminal reporting nonzero sizes, so piped
    // output omits "cols" and "rows".
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        params["cols"] = size.ws_col;
        params["rows"] = size.ws_row;
    }
    pivrad::Result<pivrad::json::Value> created = client.call("session.create", params);
    if (!created)
        return fail(created.error());
    std::optional<std::string> id = text_member(*created, "id");
    if (!id)
        return fail(pivrad::Error("the daemon answered without a session id"));
    std::cout << *id << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace

int tool_main(int argc, char** argv) {
    // With SIGPIPE ignored, writing to a closed pipe fails the stream instead of killing the
    // process, so the status checks after printing see it.
    std::signal(SIGPIPE, SIG_IGN);
    // The start logic logs through the daemon's log, which would write to standard output.
    pivrad::log::discard_until_init();
    ToolParse parsed = parse_tool_command_line(argc, argv, std::cout, std::cerr);
    if (!parsed.args)
        return parsed.exit_status;
    const ToolArgs& args = *parsed.args;
    const std::string socket = args.socket ? *args.socket : pivrad::default_socket_path();
    pivrad::Result<DaemonClient> client = DaemonClient::connect(socket);
    if (!client)
        return fail(client.error());
    switch (args.command) {
        case ToolCommand::List:
            return run_list(*client);
        case ToolCommand::Create:
            return run_new(*client, args);
        case ToolCommand::Attach:
            return run_attach(*client, args.id, std::cerr);
    }
    // Reached only if `command` holds a value outside the three enumerators.
    return 1;
}

}  // namespace pivra
