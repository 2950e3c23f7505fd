// The word search of the changes review: every line of the repository's files (tracked, and
// untracked ones that are not ignored; binary files skipped) that holds one of up to 20 words as
// a whole word, each line given to the first such word, at most 300 lines.
//
// Blocking (git runs through git.hpp): the dispatcher runs it on the blocking pool.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

constexpr std::size_t kMaxGrepWords = 20;
constexpr std::size_t kMaxGrepMatches = 300;
constexpr std::size_t kMaxMatchTextBytes = 200;

// Fails with "Not a git repository." outside a repository; words that are all blank answer an
// empty result without running git.
Result<GrepResult> git_grep(const Env& env, const std::string& dir,
                            const std::vector<std::string>& words);

// Takes words off the front of `words` until one is usable: not empty once White_Space is trimmed
// at both ends and holding no line feed. Answers it trimmed, or nullopt when the list runs out.
std::optional<std::string_view> next_grep_word(std::span<const std::string>& words);

// The first `limit` usable words, in request order; later words are not looked at.
std::vector<std::string_view> grep_words(const std::vector<std::string>& words, std::size_t limit);

// The matches of `git grep -n -z` output for `words` (already picked), at most 300.
GrepResult parse_grep_output(std::string_view output, const std::vector<std::string_view>& words);

// True when `word` occurs in `text` with no word character (Unicode letter or number, or "_")
// directly before or after it.
bool has_whole_word(std::string_view text, std::string_view word);

}  // namespace pivrad
