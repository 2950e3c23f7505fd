/*
 * Finds whole-word matches for the changes review. git_grep picks the words, finds the repository
 * top, runs git grep there with one -e per word, and hands the output to parse_grep_output. The
 * parser splits each -z record into name, line number and text, then repeats the word test with
 * has_whole_word, whose rule (Unicode letters and numbers plus underscore) decides which word a
 * line is credited to. Matches stop at kMaxGrepMatches, and truncated is set only when yet another
 * matching line follows.
 */
#include "grep.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>

#include "collect.hpp"
#include "git.hpp"
#include "unicode.hpp"

namespace pivrad {

namespace {

bool is_word_char(UChar32 c) {
    if (c == '_')
        return true;
    // Negative values mean there is no neighbour: the edge of the text, or an ill-formed sequence
    // as reported by ICU's U8 macros. Neither counts as a word character.
    if (c < 0)
        return false;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
        return true;
    auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// `text` cut to at most `limit` bytes at a character boundary.
std::string_view cut_at_boundary(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Steps back over continuation bytes (10xxxxxx) so the cut lands before a lead byte; e.g. with
    // limit 200 and a two-byte character at bytes 199 and 200, text[200] is a continuation byte
    // and the cut is at 199.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

bool has_whole_word(std::string_view text, std::string_view word) {
    if (word.empty())
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // Every occurrence is tried, restarting one byte later, so a hit inside a longer word does not
    // hide a later whole-word one; e.g. "cat" in "cats cat" fails at 0 and succeeds at 5.
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        UChar32 before = -1, after = -1;
        if (at > 0) {
            int32_t i = static_cast<int32_t>(at);
            // Decodes the character that ends just before the match, walking back from the match
            // start.
            U8_PREV(bytes, 0, i, before);
        }
        if (at + word.size() < text.size()) {
            int32_t i = static_cast<int32_t>(at + word.size());
            // Decodes the character that starts right after the match.
            U8_NEXT(bytes, i, length, after);
        }
        if (!is_word_char(before) && !is_word_char(after))
            return true;
    }
    return false;
}

GrepResult parse_grep_output(std::string_view output, const std::vector<std::string_view>& words) {
    GrepResult result;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t nl = output.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? output.size() : nl;
        std::string_view line = output.substr(start, end - start);
        // start moves past the newline before any check below, so each `continue` still advances;
        // a last line without a newline ends at output.size().
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // -z: the name as it is (no quotes, any byte but NUL), then the line number, each
        // followed by a NUL.
        std::size_t first = line.find('\0');
        if (first == std::string_view::npos)
            continue;
        std::size_t second = line.find('\0', first + 1);
        if (second == std::string_view::npos)
            continue;
        // Records without two NULs, or with a line number that does not parse, are skipped rather
        // than failing the search.
        auto number = parse_u32(line.substr(first + 1, second - first - 1));
        if (!number)
            continue;
        std::string_view text = line.substr(second + 1);
        const std::string_view* word = nullptr;
        // The first of `words`, in the given order, that passes the Unicode word test names the
        // match; lines where none passes are dropped.
        for (const auto& w : words) {
            if (has_whole_word(text, w)) {
                word = &w;
                break;
            }
        }
        if (word == nullptr)
            continue;
        // Checked only once a line has matched, so truncated means at least one more matching line
        // existed beyond the kept ones.
        if (result.matches.size() == kMaxGrepMatches) {
            result.truncated = true;
            break;
        }
        // The file name keeps its bytes up to the first NUL; the text is trimmed and then cut to
        // kMaxMatchTextBytes on a character boundary.
        result.matches.push_back(
            Match{std::string(*word), std::string(line.substr(0, first)), *number,
                  std::string(cut_at_boundary(trim_white_space(text), kMaxMatchTextBytes))});
    }
    return result;
}

Result<GrepResult> git_grep(const Env& env, const std::string& dir,
                            const std::vector<std::string>& request_words) {
    std::vector<std::string_view> words = collect_grep_words(request_words, kMaxGrepWords);
    if (words.empty())
        return GrepResult{};
    // A failed rev-parse is reported as not a repository; git grep then runs from the top with
    // --full-name, so names are relative to the top whatever `dir` was.
    auto top = run_git_trimmed(env, dir, {"rev-parse", "--show-toplevel"});
    if (!top)
        return Error("Not a git repository.");
    // -F takes each word literally, -I skips binary files, --untracked adds untracked files that
    // are not ignored, and -z gives the NUL-separated name and number that the parser expects.
    std::vector<std::string> args{"grep", "-n",         "-z",          "-w",         "-F",
                                  "-I",   "--no-color", "--untracked", "--full-name"};
    for (std::string_view w : words) {
        args.emplace_back("-e");
        args.emplace_back(w);
    }
    auto ran = git_command(env, *top, args);
    if (!ran)
        return std::move(ran).error();
    return parse_grep_output(utf8_lossy(ran->out), words);
}

}  // namespace pivrad
