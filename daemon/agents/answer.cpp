/*
 * Finds an agent's last answer: the Claude transcript for the session when one can be read,
 * otherwise the trimmed screen text, and either way it is cut to its last code points.
 * answer_from_transcript sends each JSON line to apply_line. That function appends an assistant's
 * text blocks and clears them on a new user prompt, so only the blocks since the last prompt
 * remain. These are joined with blank lines; an empty result makes last_answer fall back to the
 * screen.
 */
#include "agents/answer.hpp"

#include <vector>

#include "agents/resume.hpp"
#include "base/fd_io.hpp"
#include "base/unicode.hpp"
#include "wire/json.hpp"

namespace pivrad {

namespace {

using json::Value;

std::optional<std::string> read_text_file(const std::string& path) {
    auto text = read_file(path);
    // Text that is not valid UTF-8 counts as unreadable, so last_answer uses the screen instead.
    if (!text || !is_valid_utf8(*text))
        return std::nullopt;
    return std::move(*text);
}

bool is_true(const Value* v) {
    return v != nullptr && v->kind() == Value::Kind::Bool && v->as_bool();
}

bool is_string(const Value* v, std::string_view text) {
    return v != nullptr && v->kind() == Value::Kind::String && v->as_string() == text;
}

const Value* member(const Value* v, std::string_view name) {
    return v == nullptr ? nullptr : v->find(name);
}

// Appends the trimmed, non-blank text blocks of an assistant message's content list.
void add_text_blocks(const Value& content, std::vector<std::string>& blocks) {
    for (const Value& block : content.as_array()) {
        if (!is_string(block.find("type"), "text"))
            continue;
        const Value* text = block.find("text");
        if (text == nullptr || text->kind() != Value::Kind::String)
            continue;
        std::string_view trimmed = trim_white_space(text->as_string());
        if (!trimmed.empty())
            blocks.emplace_back(trimmed);
    }
}

// A user line that only carries tool results continues the agent's turn; any other user line
// is a new prompt and starts the answer afresh.
bool is_tool_result_only(const Value& content) {
    for (const Value& block : content.as_array())
        if (is_string(block.find("type"), "tool_result"))
            return true;
    return false;
}

void apply_line(std::string_view line, std::vector<std::string>& blocks) {
    auto parsed = json::parse(line);
    if (!parsed.ok())
        return;
    const Value& v = *parsed;
    // Sidechain and meta lines are skipped whole: they neither add text nor clear it.
    if (is_true(v.find("isSidechain")) || is_true(v.find("isMeta")))
        return;
    const Value* type = v.find("type");
    const Value* content = member(v.find("message"), "content");
    if (content == nullptr)
        return;
    if (is_string(type, "assistant") && content->kind() == Value::Kind::Array) {
        add_text_blocks(*content, blocks);
    } else if (is_string(type, "user")) {
        // String content is always a new prompt. Array content clears the blocks unless any of its
        // blocks is a tool_result.
        if (content->kind() == Value::Kind::String)
            blocks.clear();
        if (content->kind() == Value::Kind::Array && !is_tool_result_only(*content))
            blocks.clear();
    }
}

std::optional<std::string> transcript_answer(const std::optional<std::string>& id, const Env& env) {
    // With no session id or an empty login environment, no transcript is looked for.
    if (!id || env.empty())
        return std::nullopt;
    auto path = find_claude_transcript(env, *id);
    if (!path)
        return std::nullopt;
    auto text = read_text_file(path->string());
    if (!text)
        return std::nullopt;
    std::string answer = answer_from_transcript(*text);
    if (answer.empty())
        return std::nullopt;
    return answer;
}

}  // namespace

std::string answer_from_transcript(std::string_view transcript) {
    std::vector<std::string> blocks;
    while (!transcript.empty()) {
        size_t nl = transcript.find('\n');
        std::string_view line = transcript.substr(0, nl);
        // With no further line feed, the rest is the last line and the loop ends.
        transcript.remove_prefix(nl == std::string_view::npos ? transcript.size() : nl + 1);
        // Handles CRLF line endings.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        apply_line(line, blocks);
    }
    std::string out;
    for (const std::string& block : blocks) {
        if (!out.empty())
            out += "\n\n";
        out += block;
    }
    return out;
}

std::string last_characters(std::string text, size_t limit) {
    // Walk back from the end over `limit` code points; continuation bytes do not start one.
    size_t count = 0;
    size_t pos = text.size();
    while (pos > 0) {
        size_t start = pos - 1;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte. For "aé" (61 C3 A9) with
        // limit 1: start goes from 2 to 1, count becomes 1 and pos 1; the next step breaks, so the
        // erase leaves "é".
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        if (count == limit)
            break;
        ++count;
        pos = start;
    }
    text.erase(0, pos);
    return text;
}

LastAnswer last_answer(const std::optional<std::string>& claude_session_id,
                       const std::string& screen, const Env& login_env) {
    if (auto answer = transcript_answer(claude_session_id, login_env))
        return LastAnswer{last_characters(std::move(*answer)), "transcript"};
    return LastAnswer{last_characters(std::string(trim_white_space(screen))), "screen"};
}

}  // namespace pivrad
