// The word search of the changes review: every line of the repository's files (tracked, and
// untracked ones that are not ignored; binary files skipped) that holds one of up to 20 words as
// a whole word, each line given to the first such word, at most 300 lines.
//
// Blocking (git runs through git.hpp): the dispatcher runs it on the blocking pool.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "env.hpp"
#include "error.hpp"
#include "records.hpp"

namespace pivrad {

constexpr std::size_t kMaxGrepWords = 20;
constexpr std::size_t kMaxGrepMatches = 300;
constexpr std::size_t kMaxMatchTextBytes = 200;

// Fails with "Not a git repository." outside a repository; words that are all blank answer an
// empty result without running git.
Result<GrepResult> git_grep(const Env& env, const std::string& dir,
                            const std::vector<std::string>& words);

// The matches of `git grep -n -z` output for `words` (already picked), at most 300.
GrepResult parse_grep_output(std::string_view output, const std::vector<std::string_view>& words);

// True when `word` occurs in `text` with no word character (Unicode letter or number, or "_")
// directly before or after it.
bool has_whole_word(std::string_view text, std::string_view word);

}  // namespace pivrad
