// The last answer of a session's agent, for the app's summary: the text claude wrote since the
// user's last message, read from its own transcript; the session's screen for every other agent
// and whenever the transcript gives nothing.
//
// Blocking (lists and reads files under CLAUDE_CONFIG_DIR or HOME of the login environment); run
// on the blocking pool. Never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

inline constexpr size_t kLastAnswerLimit = 20'000;  // characters (Unicode scalar values)

// `claude_session_id` names the transcript; without one, or when the transcript holds no answer
// since the last user message, the answer is `screen` trimmed, with source "screen".
LastAnswer last_answer(const std::optional<std::string>& claude_session_id,
                       const std::string& screen, const Env& login_env);

// The text blocks of the assistant lines after the last user prompt of a transcript's text,
// joined by an empty line; "" when there are none.
std::string answer_from_transcript(std::string_view transcript);

// `text` cut to its last `limit` characters.
std::string last_characters(std::string text, size_t limit = kLastAnswerLimit);

}  // namespace pivrad
