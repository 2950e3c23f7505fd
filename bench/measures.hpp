// The measurements, each run side by side for the daemon, tmux and (where it has a meaning) the
// bare pseudo-terminal, adding its rows to the report. A measurement that cannot run adds rows
// that say why and lets the others go on.
#pragma once

#include <string>

#include "report.hpp"

namespace pivra_bench {

void measure_throughput(const Config& config, Report& report);
void measure_echo(const Config& config, Report& report);
void measure_memory_and_idle(const Config& config, Report& report);
void measure_attach(const Config& config, Report& report);
void measure_start(const Config& config, Report& report);
void measure_large_requests(const Config& config, Report& report);

// The fixed input of the output measurements: `config.input_bytes` pseudo-random bytes, the same
// in every run, made once and kept in `config.data_dir`. Answers its path.
std::string fixed_input_file(const Config& config);

// The two halves of one start measurement that hyperfine times (see start.cpp).
int start_probe(const std::string& pivrad, const std::string& root);
int start_reset(const std::string& root, int saved_sessions);

}  // namespace pivra_bench
