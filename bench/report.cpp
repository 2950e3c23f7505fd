/*
 * Formats figures and renders the results table as Markdown, and computes the median and
 * nearest-rank percentile of samples. Report::markdown turns each row into one table line through
 * format_cell, ratio and verdict, then appends the notes as a list. format_number sets the
 * precision that every figure, ratio and joined list shares.
 */
#include "report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pivra_bench {

// Uses fewer decimals as the magnitude grows, judged on the absolute value so negatives match:
// 2500 prints "2500", 150 prints "150.0", 3.5 prints "3.50" and 0.25 prints "0.250".
std::string format_number(double v) {
    char buf[64];
    double a = std::fabs(v);
    if (a >= 1000)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (a >= 100)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else if (a >= 1)
        std::snprintf(buf, sizeof buf, "%.2f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// An empty list gives an empty string, and the separator is added only once out holds text, so {1,
// 0.5} gives "1.00, 0.500".
std::string join(const std::vector<double>& values) {
    std::string out;
    for (double v : values)
        out += (out.empty() ? "" : ", ") + format_number(v);
    return out;
}

namespace {

// A figure wins over the text, and the text has its newlines and pipes turned into spaces because
// either would break the Markdown table line.
std::string format_cell(const Cell& c) {
    if (c.value)
        return format_number(*c.value);
    std::string text = c.text;  // one table line per row
    for (char& ch : text)
        if (ch == '\n' || ch == '|')
            ch = ' ';
    return text;
}

// Empty when either side has no figure or the divisor is zero, so no infinity or NaN reaches the
// table; 3 over 2 gives "1.50×".
std::string ratio(const Cell& a, const Cell& b) {
    if (!a.value || !b.value || *b.value == 0)
        return "";
    return format_number(*a.value / *b.value) + "×";
}

// No goal leaves the cell empty, a goal without a judgement says "not judged", and otherwise the
// cell shows yes or a bold no.
std::string verdict(const Row& r) {
    if (r.goal.empty())
        return "";
    if (!r.met)
        return "not judged";
    return *r.met ? "yes" : "**no**";
}

}  // namespace

std::string Report::markdown() const {
    std::string out =
        "| Measure | Unit | pivrad | tmux | bare pty | pivrad ÷ tmux | pivrad ÷ bare | Goal | Met "
        "|\n"
        "|---|---|--:|--:|--:|--:|--:|---|---|\n";
    for (const Row& r : rows_) {
        out += "| " + r.measure + " | " + r.unit + " | " + format_cell(r.pivrad) + " | " +
               format_cell(r.tmux) + " | " + format_cell(r.bare) + " | " + ratio(r.pivrad, r.tmux) +
               " | " + ratio(r.pivrad, r.bare) + " | " + r.goal + " | " + verdict(r) + " |\n";
    }
    if (!notes_.empty()) {
        out += "\n";
        for (const std::string& n : notes_)
            out += "- " + n + "\n";
    }
    return out;
}

// An even count averages the two middle samples, so {4, 1, 3, 2} gives 2.5; an empty list gives
// NaN.
double median(std::vector<double> samples) {
    if (samples.empty())
        return NAN;
    std::sort(samples.begin(), samples.end());
    std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return NAN;
    std::sort(samples.begin(), samples.end());
    // Nearest rank: the smallest sample with at least p % of the samples at or below it.
    auto rank =
        static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
    // With 10 samples, p = 95 gives rank ceil(9.5) = 10, the largest sample; the clamp maps p = 0
    // (rank 0) to the smallest and keeps any p above 100 inside the vector.
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// The row keeps its measure and unit, so it still reads as the same measure, but it has no goal,
// so verdict leaves its Met cell empty.
Row failed_row(std::string measure, std::string unit, const std::string& why) {
    Row r{std::move(measure), std::move(unit)};
    r.pivrad = r.tmux = r.bare = Cell::none("failed: " + why);
    return r;
}

}  // namespace pivra_bench
