// The terminal model's fuzz driver: random bytes, escape sequences and sizes, run under the
// address and undefined-behaviour sanitizers, with libvterm's blocks guarded (guarded_vterm_alloc).
//
// Each input is a fresh model of a random size (0 to 3 rows or columns among them) and a few
// random steps: output of random pieces and random bytes, resizes, a clear, and the readers
// (snapshot, which is fed to a second model, screen text, cells, cursor, pen, replies). Inputs are
// numbered; input k of seed s is always the same, so a fault is reproduced by running that input
// alone (the report says how). g++ 12 has no libFuzzer: this is a seeded random driver, bounded by
// a number of inputs or a time.
//
//   pivrad_terminal_fuzz [--seed S] [--first K] [--inputs N] [--seconds T] [--verbose]
//   pivrad_terminal_fuzz --replay FILE    (one input as --verbose prints it)
#include <sanitizer/common_interface_defs.h>

#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "terminal.hpp"
#include "terminal_fuzz_report.hpp"
#include "terminal_random_pieces.hpp"

namespace pivrad {
namespace {

using Random = std::mt19937_64;

// Pieces the model's ordinary random tests leave out on purpose (their screens cannot be
// compared), and pieces aimed at libvterm's edges: wide and combining characters, margins, huge
// counts and positions, double-width lines, charsets, queries and strings.
const std::vector<std::string>& fuzz_pieces() {
    static const std::vector<std::string> all = {
        "\xe4\xb8\xad",                                  // a wide character
        "\xf0\x9f\x98\x80",                              // an emoji
        "\xef\xbc\xa1",                                  // a fullwidth letter
        "e\xcc\x81",                                     // a combining acute accent after its base
        "\xcc\x81",                                      // the same accent alone
        "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb",  // a joined emoji
        "\xe2\x9d\xa4\xef\xb8\x8f",                      // a variation selector
        "\xe4\xb8",                                      // a cut wide character
        "\x1b[?69h",
        "\x1b[?69l",
        "\x1b[2;3s",
        "\x1b[s",
        "\x1b[u",
        "\x1b#8",
        "\x1b#3",
        "\x1b#4",
        "\x1b#5",
        "\x1b#6",
        "\x1b"
        "H",
        "\x1b[g",
        "\x1b[3g",
        "\x1b[I",
        "\x1b[Z",
        "\x1b[9999I",
        "\x1b[9999Z",
        "\x1b(0",
        "\x1b(B",
        "\x1b)0",
        "\x0e",
        "\x0f",
        "\x1bn",
        "\x1bo",
        "\x1bN",
        "\x1bO",
        "\x1b[6n",
        "\x1b[?6n",
        "\x1b[c",
        "\x1b[>c",
        "\x1b[5n",
        "\x1b[?25$p",
        "\x1b[4$p",
        "\x1bP$qm\x1b\\",
        "\x1bP$qr\x1b\\",
        "\x1bP$q q\x1b\\",
        "\x1b[14t",
        "\x1b[18t",
        "\x1b]52;c;aGVsbG8=\x07",
        "\x1b]8;;http://x\x1b\\",
        "\x1b]",
        "\x1bP",
        "\x1b_x\x1b\\",
        "\x1b[?1049h",
        "\x1b[?47h",
        "\x1b[?47l",
        "\x1b[?1047h",
        "\x1b[?1048h",
        "\x1b[?1048l",
        "\x1b[?3h",
        "\x1b[?3l",
        "\x1b[?5h",
        "\x1b[?6h",
        "\x1b[?6l",
        "\x1b[?7l",
        "\x1b[?12h",
        "\x1b[?1015h",
        "\x1b[?1005h",
        "\x1b[?1003h",
        "\x1b[?1004h",
        "\x1b[4h",
        "\x1b[20h",
        "\x1b[!p",
        "\x1b[ q",
        "\x1b[2 q",
        "\x1b[65535S",
        "\x1b[65535T",
        "\x1b[65535L",
        "\x1b[65535M",
        "\x1b[65535@",
        "\x1b[65535P",
        "\x1b[65535X",
        "\x1b[65535b",
        "\x1b[9999;9999H",
        "\x1b[9999C",
        "\x1b[9999B",
        "\x1b[9999d",
        "\x1b[9999G",
        "\x1b[0;0H",
        "\x1b[J",
        "\x1b[?J",
        "\x1b[?K",
        "\x1b[3J",
        "\x1b[2b",
        "\x1b[b",
        "\x1b[38:2::1:2:3m",
        "\x1b[58;5;3m",
        "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m",
        "\x1b[1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20m",
        "\x84",
        "\x85",
        "\x88",
        "\x8d",
        "\x90",
        "\x9b",
        "\x9c",
        "\x9d",
        "\xc2\x9b"
        "2J",
        "\x7f",
        "\x07",
        "\x0b",
        "\x0c",
        "\x00",
        "\x18",
        "\x1a",
        "\x1b\x1b",
    };
    return all;
}

const char kFinals[] = "@ABCDEFGHIJKLMPSTXZ`abcdefghlmnqrstuxz{}~";

// A control sequence with random parameters: a known final byte, up to 20 numbers, sometimes a
// private marker or an intermediate.
std::string random_csi(Random& random, int rows, int cols) {
    std::string s = "\x1b[";
    if (random() % 4 == 0)
        s += "?>=<"[random() % 4];
    const int count = static_cast<int>(random() % 21);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            s += random() % 8 == 0 ? ':' : ';';
        switch (random() % 5) {
            case 0:
                break;  // a missing parameter
            case 1:
                s += std::to_string(random() % 4);
                break;
            case 2:
                s += std::to_string(random() % (rows + cols + 8));
                break;
            case 3:
                s += std::to_string(random() % 70000);
                break;
            default:
                s += std::to_string(random() % 10);
                break;
        }
    }
    if (random() % 6 == 0)
        s += " !\"$'*"[random() % 6];
    s += kFinals[random() % (sizeof kFinals - 1)];
    return s;
}

// A scroll region (and sometimes left and right margins) anywhere around the screen.
std::string random_margins(Random& random, int rows, int cols) {
    auto near = [&](int size) {
        return std::to_string(random() % static_cast<unsigned>(size + 6));
    };
    if (random() % 3 == 0)
        return "\x1b[?69h\x1b[" + near(cols) + ";" + near(cols) + "s";
    return "\x1b[" + near(rows) + ";" + near(rows) + "r";
}

std::string random_bytes(Random& random) {
    std::string s(random() % 24 + 1, '\0');
    for (char& c : s)
        c = static_cast<char>(random() % 256);
    return s;
}

// Whole plain lines, which the model may take in as one batch.
std::string random_lines(Random& random, int cols) {
    std::string s;
    const int lines = static_cast<int>(random() % 6) + 2;
    for (int i = 0; i < lines; ++i) {
        s += std::string(random() % static_cast<unsigned>(cols + 2),
                         static_cast<char>('a' + i % 26));
        s += "\r\n";
    }
    return s;
}

std::string random_output(Random& random, int rows, int cols) {
    const auto& plain = testing::random_pieces();
    const auto& edges = fuzz_pieces();
    std::string out;
    const int pieces = static_cast<int>(random() % 24) + 1;
    for (int i = 0; i < pieces; ++i) {
        switch (random() % 10) {
            case 0:
            case 1:
            case 2:
                out += plain[random() % plain.size()];
                break;
            case 3:
            case 4:
            case 5:
                out += edges[random() % edges.size()];
                break;
            case 6:
                out += random_csi(random, rows, cols);
                break;
            case 7:
                out += random_margins(random, rows, cols);
                break;
            case 8:
                out += random_bytes(random);
                break;
            default:
                out += random_lines(random, cols);
                break;
        }
    }
    return out;
}

// Mostly small sizes, where libvterm's edges are; now and then a large one, rarely the largest
// (large screens cost most of the time).
uint16_t random_size(Random& random, int usual) {
    switch (random() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
            return static_cast<uint16_t>(random() % 4);  // 0 to 3
        case 4:
        case 5:
            return static_cast<uint16_t>(random() % 8);
        case 6:
            return static_cast<uint16_t>(random() % 200 == 0 ? random() % 1200 : random() % 120);
        default:
            return static_cast<uint16_t>(random() % static_cast<unsigned>(usual) + 1);
    }
}

struct Step {
    enum class Kind { Output, Resize, Clear, Read } kind;
    std::string bytes;
    uint16_t rows = 0, cols = 0;
    uint32_t seed = 0;  // Read: where the cells are read
};

struct Input {
    uint16_t rows, cols;
    std::vector<Step> steps;
};

Input make_input(uint64_t seed, uint64_t index) {
    Random random(seed * 0x9e3779b97f4a7c15ULL + index);
    Input input{random_size(random, 12), random_size(random, 40), {}};
    int rows = input.rows, cols = input.cols;
    const int steps = static_cast<int>(random() % 10) + 1;
    for (int i = 0; i < steps; ++i) {
        Step step{Step::Kind::Output, {}, 0, 0};
        switch (random() % 10) {
            case 0:
            case 1:
                step.kind = Step::Kind::Resize;
                step.rows = random_size(random, 12);
                step.cols = random_size(random, 40);
                rows = step.rows;
                cols = step.cols;
                break;
            case 2:
                step.kind = random() % 3 == 0 ? Step::Kind::Clear : Step::Kind::Read;
                step.seed = static_cast<uint32_t>(random());
                break;
            default:
                step.bytes = random_output(random, rows, cols);
                break;
        }
        input.steps.push_back(std::move(step));
    }
    return input;
}

// An input as text, one step a line, which `--replay` reads back: "model R C", "resize R C",
// "clear", "read" and "output <bytes as hexadecimal>".
void print_input(const Input& input, std::FILE* to) {
    std::fprintf(to, "model %u %u\n", input.rows, input.cols);
    for (const Step& step : input.steps) {
        switch (step.kind) {
            case Step::Kind::Resize:
                std::fprintf(to, "resize %u %u\n", step.rows, step.cols);
                break;
            case Step::Kind::Clear:
                std::fprintf(to, "clear\n");
                break;
            case Step::Kind::Read:
                std::fprintf(to, "read %u\n", step.seed);
                break;
            case Step::Kind::Output:
                std::fprintf(to, "output ");
                for (unsigned char c : step.bytes)
                    std::fprintf(to, "%02x", c);
                std::fprintf(to, "\n");
                break;
        }
    }
}

bool read_input(std::FILE* from, Input& input) {
    char word[16];
    unsigned rows = 0, cols = 0;
    if (std::fscanf(from, "%15s %u %u", word, &rows, &cols) != 3 || std::strcmp(word, "model") != 0)
        return false;
    input = Input{static_cast<uint16_t>(rows), static_cast<uint16_t>(cols), {}};
    while (std::fscanf(from, "%15s", word) == 1) {
        Step step{Step::Kind::Output, {}, 0, 0};
        if (std::strcmp(word, "resize") == 0) {
            if (std::fscanf(from, "%u %u", &rows, &cols) != 2)
                return false;
            step = Step{
                Step::Kind::Resize, {}, static_cast<uint16_t>(rows), static_cast<uint16_t>(cols)};
        } else if (std::strcmp(word, "clear") == 0) {
            step.kind = Step::Kind::Clear;
        } else if (std::strcmp(word, "read") == 0) {
            step.kind = Step::Kind::Read;
            if (std::fscanf(from, "%u", &step.seed) != 1)
                return false;
        } else if (std::strcmp(word, "output") == 0) {
            unsigned byte = 0;
            int c = std::fgetc(from);
            while (c == ' ')
                c = std::fgetc(from);
            std::ungetc(c, from);
            while (std::fscanf(from, "%2x", &byte) == 1)
                step.bytes += static_cast<char>(byte);
        } else {
            break;  // the report that follows an input
        }
        input.steps.push_back(std::move(step));
    }
    return true;
}

// Everything a reader of the model can ask for; the snapshot also goes through a second model.
void read_everything(Terminal& t, uint32_t seed) {
    Random random(seed);
    const std::string snapshot = t.snapshot();
    Terminal copy(t.rows(), t.cols());
    copy.feed(snapshot);
    (void)copy.screen_text();
    (void)t.screen_text();
    (void)t.take_replies();
    (void)t.pen();
    (void)t.input_modes();
    (void)t.alternate_screen();
    for (int i = 0; i < 8; ++i) {
        const auto row = static_cast<uint16_t>(random() % (t.rows() + 2u));
        const auto col = static_cast<uint16_t>(random() % (t.cols() + 2u));
        (void)t.cell(row, col);
        (void)t.row_wraps(row);
    }
}

void check_cursor(const Terminal& t) {
    const CursorState cursor = t.cursor();
    if (cursor.row >= t.rows() || cursor.col >= t.cols()) {
        char m[96];
        std::snprintf(m, sizeof m, "the cursor is outside the screen (%u,%u of %u x %u)",
                      cursor.row, cursor.col, t.rows(), t.cols());
        fuzz_failure(m);
    }
}

uint64_t run_input(const Input& input) {
    Terminal t(input.rows, input.cols);
    uint64_t bytes = 0;
    for (const Step& step : input.steps) {
        switch (step.kind) {
            case Step::Kind::Output:
                t.feed(step.bytes);
                bytes += step.bytes.size();
                break;
            case Step::Kind::Resize:
                t.resize(step.rows, step.cols);
                break;
            case Step::Kind::Clear:
                t.clear();
                break;
            case Step::Kind::Read:
                read_everything(t, step.seed);
                break;
        }
        check_cursor(t);
    }
    read_everything(t, 0);
    return bytes;
}

struct Options {
    uint64_t seed = 1;
    uint64_t first = 0;
    uint64_t inputs = 0;  // 0: no limit
    double seconds = 0;   // 0: no limit
    bool verbose = false;
    const char* replay = nullptr;  // a file that `--verbose` wrote: runs that one input
};

// What a failure report names; set before each input runs.
uint64_t g_seed = 0;
uint64_t g_index = 0;

void report_input() {
    std::fprintf(stderr,
                 "terminal fuzz: the fault came with input %" PRIu64 " of seed %" PRIu64
                 "; run it alone with: --seed %" PRIu64 " --first %" PRIu64
                 " --inputs 1 --verbose\n",
                 g_index, g_seed, g_seed, g_index);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--verbose") {
            o.verbose = true;
        } else if (has_value && arg == "--seed") {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (has_value && arg == "--first") {
            o.first = std::strtoull(argv[++i], nullptr, 10);
        } else if (has_value && arg == "--inputs") {
            o.inputs = std::strtoull(argv[++i], nullptr, 10);
        } else if (has_value && arg == "--replay") {
            o.replay = argv[++i];
        } else if (has_value && arg == "--seconds") {
            o.seconds = std::strtod(argv[++i], nullptr);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--seed S] [--first K] [--inputs N] [--seconds T] "
                         "[--verbose] [--replay FILE]\n",
                         argv[0]);
            return false;
        }
    }
    return true;
}

}  // namespace

// An input that takes this much processor time has hung the model (libvterm has loops that need
// not end). Processor time, not the clock: a busy machine may leave the run waiting for long.
constexpr long kInputTimeLimitSeconds = 30;

void on_alarm(int) {
    fuzz_failure("an input took more than 30 seconds of processor time");
}

void limit_input_time() {
    itimerval limit{};
    limit.it_value.tv_sec = kInputTimeLimitSeconds;
    ::setitimer(ITIMER_VIRTUAL, &limit, nullptr);
}

void fuzz_failure(const char* what) {
    std::fprintf(stderr, "terminal fuzz: %s\n", what);
    report_input();
    std::abort();
}

}  // namespace pivrad

int main(int argc, char** argv) {
    using namespace pivrad;
    Options options;
    if (!parse(argc, argv, options))
        return 2;
    if (options.inputs == 0 && options.seconds == 0)
        options.seconds = 20;
    __sanitizer_set_death_callback(&report_input);
    std::signal(SIGVTALRM, &on_alarm);
    if (options.replay != nullptr) {
        Input input;
        std::FILE* file = std::fopen(options.replay, "r");
        if (file == nullptr || !read_input(file, input)) {
            std::fprintf(stderr, "cannot read an input from %s\n", options.replay);
            return 2;
        }
        std::fclose(file);
        limit_input_time();
        run_input(input);
        std::printf("terminal fuzz: the input of %s ran without a fault\n", options.replay);
        return 0;
    }
    g_seed = options.seed;
    const auto started = std::chrono::steady_clock::now();
    uint64_t done = 0, steps = 0, bytes = 0;
    for (uint64_t index = options.first;; ++index) {
        if (options.inputs != 0 && done == options.inputs)
            break;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        if (options.seconds != 0 && elapsed.count() >= options.seconds)
            break;
        g_index = index;
        limit_input_time();
        const Input input = make_input(options.seed, index);
        if (options.verbose)
            print_input(input, stderr);
        bytes += run_input(input);
        steps += input.steps.size();
        ++done;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    std::printf("terminal fuzz: %" PRIu64 " inputs (%" PRIu64 " steps, %" PRIu64
                " output bytes) of seed %" PRIu64 " from input %" PRIu64 " in %.1f s, no fault\n",
                done, steps, bytes, options.seed, options.first, elapsed.count());
    return 0;
}
