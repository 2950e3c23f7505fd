#include "App/CommandLine.hpp"

namespace CommandLine {

std::optional<int> answer(const std::vector<std::string>& arguments, std::ostream& out) {
    for (const std::string& argument : arguments) {
        // After "--" everything is a link or a file, never an option.
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            out << "Usage: Pivra [pivra:link ...]\n"
                   "Runs command-line coding agents in terminal sessions that keep working when "
                   "the\n"
                   "window closes, on this computer and on servers over SSH.\n"
                   "\n"
                   "A pivra: link opens in the running app, or starts it.\n"
                   "\n"
                   "Options:\n"
                   "  -h, --help     Show this help and exit.\n"
                   "  -v, --version  Show the version and exit.\n";
            return 0;
        }
        if (argument == "--version" || argument == "-v") {
            // As the daemon says its version: the release and the build number.
            out << "Pivra " << PIVRA_APP_VERSION << '+' << PIVRA_APP_BUILD << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace CommandLine
