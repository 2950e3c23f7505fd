/*
 * Turns argv into ToolArgs by declaring the `pivra` options and subcommands with CLI11, parsing,
 * then reading back which subcommand matched. Help and parse errors are printed by CLI11 to the
 * given streams and end the parse with no args and an exit status.
 */
#include "tool_cli.hpp"

#include <CLI/CLI.hpp>
#include <ostream>

#include "chord.hpp"

namespace pivra {

ToolParse parse_tool_command_line(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err) {
    CLI::App app("Work with the agent sessions of this computer from a shell", "pivra");
    ToolArgs args;
    std::string socket;
    app.add_option("--socket", socket,
                   "Control socket (default: per-user state dir, or $PIVRA_SOCKET)")
        ->type_name("<SOCKET>");
    // Exactly one subcommand is demanded, so a bare `pivra` or two subcommands is a parse error
    // that ends with status 2.
    app.require_subcommand(1);

    CLI::App* list = app.add_subcommand("list", "Print the sessions: id, status, name and folder");
    CLI::App* create = app.add_subcommand(
        "new",
        "Start a session in the current folder and print its id (after --: the command; "
        "the login shell without one)");
    create->add_option("--name", args.name, "Name of the session");
    create->add_option("command", args.program, "The command and its arguments, after --");
    CLI::App* attach = app.add_subcommand(
        "attach", "Show a session in this terminal and type into it; detach with " +
                      std::string(detach_chord_text) + " (the session keeps running)");
    attach->add_option("ID", args.id, "The session's id")->required();
    // Fallthrough lets `--socket` follow the subcommand name, as in `pivra list --socket S`, by
    // handing options the subcommand lacks to the parent.
    for (CLI::App* sub : {list, create, attach})
        sub->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 returns 0 for a help request and nonzero for real errors, which are mapped to 2.
        int status = app.exit(e, out, err);
        return {std::nullopt, status == 0 ? 0 : 2};
    }
    // The count, not the string, decides, so `--socket ""` is kept apart from leaving the option
    // out.
    if (app.get_option("--socket")->count() > 0)
        args.socket = socket;
    // Because exactly one subcommand parsed, the last branch can only be `attach`.
    args.command = list->parsed()     ? ToolCommand::List
                   : create->parsed() ? ToolCommand::Create
                                      : ToolCommand::Attach;
    return {args, 0};
}

}  // namespace pivra
