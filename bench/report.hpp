// The results table: one row per figure, the daemon beside tmux and the bare pseudo-terminal of
// the same run, the ratios, the goal and whether it is met; printed as Markdown.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pivra_bench {

// A figure, or a text where there is none ("n/a", "pending: ...", "failed: ...").
struct Cell {
    std::optional<double> value;
    std::string text;

    static Cell of(double v) { return Cell{v, ""}; }
    static Cell none(std::string why) { return Cell{std::nullopt, std::move(why)}; }
};

struct Row {
    Row(std::string measure_, std::string unit_, Cell pivrad_ = Cell::none("n/a"),
        Cell tmux_ = Cell::none("n/a"), Cell bare_ = Cell::none("n/a"))
        : measure(std::move(measure_)),
          unit(std::move(unit_)),
          pivrad(std::move(pivrad_)),
          tmux(std::move(tmux_)),
          bare(std::move(bare_)) {}

    std::string measure;
    std::string unit;
    Cell pivrad;
    Cell tmux;
    Cell bare;
    std::string goal;         // empty: no goal for this row
    std::optional<bool> met;  // unset: not judged (no goal, or no figure)
};

// Everything a measurement needs to know about the run.
struct Config {
    std::string pivrad;
    std::string fullscreen;
    std::string self;                       // this driver, for hyperfine's commands
    std::string data_dir;                   // the fixed input file is kept here between runs
    int runs = 3;                           // throughput rounds (each backend once per round)
    uint64_t input_bytes = 150'000'000;     // base64 makes 200 MB of 76-column lines of it
    uint64_t non_latin_bytes = 50'000'000;  // the non-Latin flood of the throughput measure
    int echo_trips = 2000;
    int idle_seconds = 30;
    int attach_trips = 200;
    int start_runs = 20;
};

class Report {
  public:
    void add(Row row) { rows_.push_back(std::move(row)); }
    void note(std::string text) { notes_.push_back(std::move(text)); }
    // The table and the notes, as Markdown.
    std::string markdown() const;
    const std::vector<Row>& rows() const { return rows_; }

  private:
    std::vector<Row> rows_;
    std::vector<std::string> notes_;
};

// Statistics of samples (copied; the caller's order is kept).
double median(std::vector<double> samples);
double percentile(std::vector<double> samples, double p);  // p in [0, 100], nearest rank

// A figure as the table shows it, and a list of them separated by commas.
std::string format_number(double v);
std::string join(const std::vector<double>& values);

// "failed: <why>" cells for every backend of a row whose measurement stopped.
Row failed_row(std::string measure, std::string unit, const std::string& why);

}  // namespace pivra_bench
