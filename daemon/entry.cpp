#include "entry.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "bridge.hpp"
#include "child_run.hpp"
#include "cli.hpp"
#include "doctor.hpp"
#include "log.hpp"
#include "paths.hpp"
#include "runtime.hpp"
#include "server.hpp"

namespace pivrad {
namespace {

// A write to a closed socket or pipe must fail with EPIPE rather than end the process, and a
// closed standard descriptor must not be handed out again to the first socket or file we open.
void prepare_process() {
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

int finish(const Status& status) {
    if (status.ok())
        return 0;
    report_error(status.error(), std::cerr);
    return 1;
}

int run_serve_command(Runtime& runtime, const std::string& socket) {
    if (auto logging = init_logging(true); !logging)
        return finish(logging);
    log::debug("pivrad", "using control socket", {{"socket", socket}});
    // About a thousand idle clients would otherwise lock out every new one.
    if (Status raised = raise_descriptor_limit(); !raised)
        log::warn("pivrad", "could not raise the open-file limit: " + raised.error().full_text());
    Status status = runtime.run([&socket] { return run_serve(socket); });
    if (!status)
        log::error("pivrad", "pivrad failed: " + status.error().full_text());
    runtime.shutdown();
    return finish(status);
}

// The bridge must not wait for its blocking read of standard input, which may never return: it
// ends the process without shutting the runtime down.
[[noreturn]] void run_bridge_command(Runtime& runtime, const std::string& socket) {
    int code = 1;
    if (auto logging = init_logging(false); !logging) {
        code = finish(logging);
    } else {
        log::debug("pivrad", "using control socket", {{"socket", socket}});
        code = finish(runtime.run([&socket] { return run_bridge(socket); }));
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(code);
}

int run_doctor_command(Runtime& runtime, const std::string& socket) {
    Status status = runtime.run([&socket] { return run_doctor(socket); });
    runtime.shutdown();
    return finish(status);
}

}  // namespace

void report_error(const Error& error, std::ostream& err) {
    const auto& chain = error.chain();
    err << "Error: " << chain.front() << '\n';
    if (chain.size() == 2) {
        err << "\nCaused by:\n    " << chain[1] << '\n';
    } else if (chain.size() > 2) {
        err << "\nCaused by:\n";
        for (size_t i = 1; i < chain.size(); ++i)
            err << "    " << i - 1 << ": " << chain[i] << '\n';
    }
    err.flush();
}

int pivrad_main(int argc, char** argv) {
    prepare_process();
    log::discard_until_init();
    ParseOutcome parsed = parse_command_line(argc, argv, std::cout, std::cerr);
    if (!parsed.cli)
        return parsed.exit_status;
    const std::string socket = parsed.cli->socket ? *parsed.cli->socket : default_socket_path();

    auto runtime = Runtime::create();
    if (!runtime)
        return finish(std::move(runtime).error());
    switch (parsed.cli->command) {
        case Command::serve:
            return run_serve_command(**runtime, socket);
        case Command::bridge:
            run_bridge_command(**runtime, socket);
        case Command::doctor:
            return run_doctor_command(**runtime, socket);
    }
    return 1;
}

}  // namespace pivrad
