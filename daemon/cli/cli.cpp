/*
 * Builds the CLI11 definition of the `pivrad` command line, parses `argv` with it and turns the
 * outcome into a `ParseOutcome`. A `Definition` owns the top-level app, one subcommand per entry
 * of `subcommands`, a `help` subcommand and one `--socket` slot per level. Parsing fills those
 * slots, and `result` then picks the parsed subcommand. Help, version and errors are printed here
 * through one `Formatter`, so help and error messages share the same usage line; a command-line
 * error always answers status 2.
 */
#include "cli/cli.hpp"

#include <CLI/CLI.hpp>
#include <array>
#include <iterator>
#include <ostream>

namespace pivrad {
namespace {

constexpr const char* about = "Background runtime for coding agents";
constexpr const char* socket_help =
    "Control socket (default: per-user state dir, or $PIVRA_SOCKET)";

struct Subcommand {
    const char* name;
    const char* help;
    Command command;
};

// The order of this table sets the numbering elsewhere: entry i is `apps_[i]` and owns socket slot
// i + 1.
constexpr Subcommand subcommands[] = {
    {"serve", "Run the daemon in the foreground (this is what the login service runs)",
     Command::Serve},
    {"bridge",
     "Relay stdin/stdout to the daemon, starting it if needed. Used over SSH: `ssh host pivrad "
     "bridge`",
     Command::Bridge},
    {"doctor", "Run the diagnostics locally and print them as JSON", Command::Doctor},
};

std::string program_name(int argc, const char* const* argv) {
    // Falls back to "pivrad" when `argv[0]` is missing or empty, or when its file name is empty:
    // "/usr/bin/pivrad" gives "pivrad", "/usr/bin/" gives "" and then "pivrad".
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0')
        return "pivrad";
    std::string path = argv[0];
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? "pivrad" : name;
}

// `name` is the program name, followed by the subcommand's name for a subcommand.
std::string usage(const CLI::App& app, const std::string& name) {
    // Only the top-level app has no parent; `help` takes topics, while every other subcommand
    // takes only options.
    if (app.get_parent() == nullptr)
        return name + " [OPTIONS] <COMMAND>";
    if (app.get_name() == "help")
        return name + " [COMMAND]...";
    return name + " [OPTIONS]";
}

// One usage line for help and for error messages alike.
class Formatter final : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return "Usage: " + usage(*app, name) + "\n";
    }
};

// The definition, with the option values it fills. `--socket` is declared on every level so that
// it may follow the subcommand; the subcommand's value wins when both are given.
class Definition {
  public:
    explicit Definition(const std::string& name) : app_(about, name) {
        app_.formatter(std::make_shared<Formatter>());
        app_.set_version_flag("-V,--version", std::string("pivrad ") + PIVRAD_VERSION,
                              "Print version");
        // At most one subcommand, and none is also accepted by the parser, so a missing subcommand
        // is reported by `parse_command_line` with the same usage text as other errors.
        app_.require_subcommand(0, 1);
        add_socket(app_, 0);
        for (size_t i = 0; i < std::size(subcommands); ++i) {
            CLI::App* app = app_.add_subcommand(subcommands[i].name, subcommands[i].help);
            add_socket(*app, i + 1);
            apps_.push_back(app);
        }
        help_ = app_.add_subcommand("help",
                                    "Print this message or the help of the given subcommand(s)");
        help_->add_option("COMMAND", help_topics_, "Print help for the subcommand(s)")
            ->type_name("");
    }

    CLI::App& app() { return app_; }
    CLI::App* help() { return help_; }
    const std::vector<std::string>& help_topics() const { return help_topics_; }

    // Answers the first parsed subcommand in table order. `help` is not in `apps_`, so a lone
    // `help` yields nothing here.
    std::optional<Cli> result() const {
        for (size_t i = 0; i < apps_.size(); ++i) {
            if (apps_[i]->parsed())
                return Cli{socket_value(i), subcommands[i].command};
        }
        return std::nullopt;
    }

    CLI::App* find(const std::string& name) {
        for (CLI::App* app : apps_) {
            if (app->get_name() == name)
                return app;
        }
        return name == "help" ? help_ : nullptr;
    }

  private:
    // Slot 0 is the top level, slot i + 1 the i-th subcommand.
    void add_socket(CLI::App& app, size_t slot) {
        socket_options_[slot] =
            app.add_option("--socket", sockets_[slot], socket_help)->type_name("<SOCKET>");
    }

    // `pivrad --socket a serve --socket b` gives "b", and `pivrad --socket a serve` gives "a".
    // `count()` is checked, not the string, so an explicit empty value still counts as given.
    std::optional<std::string> socket_value(size_t sub) const {
        if (socket_options_[sub + 1]->count() > 0)
            return sockets_[sub + 1];
        if (socket_options_[0]->count() > 0)
            return sockets_[0];
        return std::nullopt;
    }

    CLI::App app_;
    CLI::App* help_ = nullptr;
    std::vector<CLI::App*> apps_;
    // The top level plus each subcommand: 4 slots for the three subcommands.
    static constexpr size_t slots = std::size(subcommands) + 1;
    std::array<std::string, slots> sockets_;
    std::array<CLI::Option*, slots> socket_options_{};
    std::vector<std::string> help_topics_;
};

int command_line_error(CLI::App& top, const std::string& message, std::ostream& err) {
    // Arguments left over at the top level belong to its usage even when a subcommand followed.
    auto parsed = top.remaining(false).empty() ? top.get_subcommands() : std::vector<CLI::App*>{};
    // When a subcommand parsed and nothing is left at the top level, the usage shown is the
    // subcommand's, named "<program> <subcommand>".
    const CLI::App& app = parsed.empty() ? top : *parsed.front();
    std::string name = parsed.empty() ? top.get_name() : top.get_name() + " " + app.get_name();
    err << "error: " << message << "\n\nUsage: " << usage(app, name)
        << "\n\nFor more information, try '--help'.\n";
    return 2;
}

// `help` alone prints the top-level help; `help serve` the help of `serve`.
int print_help(Definition& def, std::ostream& out, std::ostream& err) {
    CLI::App* target = &def.app();
    for (const std::string& topic : def.help_topics()) {
        // Only the first topic is looked up, since `target` leaves the top app after it. `help
        // serve bridge` therefore fails naming 'bridge'.
        CLI::App* found = target == &def.app() ? def.find(topic) : nullptr;
        if (found == nullptr) {
            return command_line_error(def.app(), "unrecognized subcommand '" + topic + "'", err);
        }
        target = found;
    }
    if (target == &def.app()) {
        out << def.app().get_formatter()->make_help(&def.app(), def.app().get_name(),
                                                    CLI::AppFormatMode::Normal);
    } else {
        out << target->help(def.app().get_name());
    }
    return 0;
}

}  // namespace

ParseOutcome parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err) {
    Definition def(program_name(argc, argv));
    try {
        def.app().parse(argc, argv);
    } catch (const CLI::Success& e) {  // help and version
        // `exit` prints the help or version text to `out` and answers its exit code, 0 for these.
        return {std::nullopt, def.app().exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, command_line_error(def.app(), e.what(), err)};
    }
    // Checked before `result()` because `help` is not among `apps_`; otherwise it would fall
    // through to the missing-subcommand error.
    if (def.help()->parsed())
        return {std::nullopt, print_help(def, out, err)};
    if (auto cli = def.result())
        return {std::move(cli), 0};
    return {std::nullopt, command_line_error(
                              def.app(), "a subcommand is required but one was not provided", err)};
}

}  // namespace pivrad
