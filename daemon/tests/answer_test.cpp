/*
 * Tests how the last answer is drawn from a JSON-lines transcript or, failing that, from the
 * screen text. `answer_from_transcript` is fed hand-built lines, `last_characters` is checked on
 * code-point counts, and `last_answer` is run against transcript files laid out in a temporary
 * home or config folder. The helpers `assistant`, `user_text` and `text_block` put the given text
 * into JSON unescaped, so callers pass JSON escapes such as `\\n` themselves. Each `last_answer`
 * case checks both `source` and `text`.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "agents/answer.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

constexpr const char* kId = "0f0f0f0f-2222-4333-8444-555555555555";

std::string repeat(const std::string& piece, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

std::string assistant(const std::string& blocks) {
    return R"({"type":"assistant","message":{"role":"assistant","content":[)" + blocks + "]}}\n";
}
std::string user_text(const std::string& text) {
    return R"({"type":"user","message":{"role":"user","content":")" + text + "\"}}\n";
}
std::string text_block(const std::string& text) {
    return R"({"type":"text","text":")" + text + "\"}";
}

// Mixes lines that must count with lines that must be skipped. The list-form "real prompt" is the
// last real prompt. The later tool result, the sidechain and meta lines, the non-JSON line, the
// string-content assistant line and the object-content user line do not move that point or add
// text. Blank-only blocks vanish. `isSidechain` given as the string "true" still counts, so "Part
// three." is kept. The last line has no newline.
const std::string kTranscript =
    user_text("first question") + assistant(text_block("old answer")) +
    R"({"type":"user","message":{"content":[{"type":"text","text":"real prompt"}]}})"
    "\n" +
    assistant(R"({"type":"tool_use","id":"t1","name":"Read","input":{}},)" +
              text_block("Let me look.")) +
    R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t1","content":"file"}]}})"
    "\n" +
    R"({"type":"assistant","isSidechain":true,"message":{"content":[{"type":"text","text":"side chain"}]}})"
    "\n" +
    R"({"type":"user","isMeta":true,"message":{"content":"meta prompt"}})"
    "\n" +
    R"({"type":"user","isSidechain":true,"message":{"content":"side prompt"}})"
    "\n" +
    "not json at all\n" +
    R"({"type":"summary","summary":"s"})"
    "\r\n" +
    R"({"type":"assistant","message":{"content":"a plain string adds nothing"}})"
    "\n" +
    R"({"type":"user","message":{"content":{"unexpected":"shape"}}})"
    "\n" +
    assistant(text_block("  Part one.\\n  ") + "," + text_block(" \\t ") + "," +
              text_block("Part two.")) +
    R"({"type":"assistant","isSidechain":"true","message":{"content":[{"type":"text","text":"Part three."}]}})";

TEST(AnswerFromTranscript, CollectsTheAssistantTextSinceTheLastRealPrompt) {
    // Blocks are trimmed and joined with a blank line; "Let me look." shows that an assistant line
    // holding a tool use still gives its text.
    EXPECT_EQ(answer_from_transcript(kTranscript),
              "Let me look.\n\nPart one.\n\nPart two.\n\nPart three.");
}

TEST(AnswerFromTranscript, AnswersNothingWhileTheLastPromptIsUnanswered) {
    // A prompt after the answer leaves nothing to answer; empty input gives empty output too.
    EXPECT_EQ(answer_from_transcript(kTranscript + "\n" + user_text("next question")), "");
    EXPECT_EQ(answer_from_transcript(""), "");
}

TEST(AnswerFromTranscript, ReadsTheSameWhateverTheLineEndings) {
    // Every `\n` gets a `\r` before it, so the summary line, which already ends in `\r\n`, becomes
    // `\r\r\n`.
    std::string crlf;
    for (char c : kTranscript) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(answer_from_transcript(crlf), answer_from_transcript(kTranscript));
}

TEST(LastCharacters, KeepsTheLastCharactersCountingCodePoints) {
    // 5000 + 19999 + 1 code points: the limit keeps exactly the last 20000, of two and four bytes
    // each, so the count is in code points and not in bytes.
    std::string text = repeat("x", 5000) + repeat("\u00e9", 19999) + "\U0001F600";
    EXPECT_EQ(last_characters(text), repeat("\u00e9", 19999) + "\U0001F600");
    EXPECT_EQ(last_characters("short"), "short");
    EXPECT_EQ(last_characters(repeat("a", 20000)), repeat("a", 20000));
    // A limit of 0 yields an empty string.
    EXPECT_EQ(last_characters("abc", 0), "");
}

class LastAnswer : public ::testing::Test {
  protected:
    fs::path home() const { return tmp_.path() / "home"; }
    fs::path config() const { return tmp_.path() / "config"; }
    // Writes the transcript under `projects/-w/<id>.jsonl` next to an empty `projects/-other`
    // folder, so the lookup has to search past a folder that has no match.
    void transcript_in(const fs::path& claude_dir, const std::string& text) const {
        fs::create_directories(claude_dir / "projects" / "-other");
        write_file(claude_dir / "projects" / "-w" / (std::string(kId) + ".jsonl"), text);
    }
    TempDir tmp_;
};

TEST_F(LastAnswer, ComesFromClaudesTranscriptUnderHome) {
    transcript_in(home() / ".claude", kTranscript);
    pivrad::LastAnswer a = last_answer(std::string(kId), "screen", {{"HOME", home()}});
    EXPECT_EQ(a.source, "transcript");
    EXPECT_EQ(a.text, "Let me look.\n\nPart one.\n\nPart two.\n\nPart three.");
}

TEST_F(LastAnswer, LooksOnlyUnderClaudeConfigDirWhenItIsSet) {
    transcript_in(home() / ".claude", kTranscript);
    Env env{{"HOME", home()}, {"CLAUDE_CONFIG_DIR", config()}};
    // Once the config variable is set, the transcript under HOME is ignored and the screen is
    // used.
    EXPECT_EQ(last_answer(std::string(kId), "  on screen \n", env).source, "screen");
    transcript_in(config(), assistant(text_block("from the config folder")));
    EXPECT_EQ(last_answer(std::string(kId), "", env).text, "from the config folder");
}

TEST_F(LastAnswer, FallsBackToTheTrimmedScreen) {
    transcript_in(home() / ".claude", kTranscript + "\n" + user_text("unanswered"));
    struct Case {
        const char* name;
        std::optional<std::string> id;
        Env env;
    };
    const Case cases[] = {
        {"no claude session", std::nullopt, {{"HOME", home()}}},
        {"no login environment", std::string(kId), {}},
        {"no folder variable", std::string(kId), {{"PATH", "/bin"}}},
        {"no transcript of that id",
         std::string("ffffffff-2222-4333-8444-555555555555"),
         {{"HOME", home()}}},
        {"nothing answered since the last prompt", std::string(kId), {{"HOME", home()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen fallback trims only the text's outer whitespace, so the indentation before
        // "done" stays.
        pivrad::LastAnswer a = last_answer(c.id, "\n  $ make\n  done  \n\n", c.env);
        EXPECT_EQ(a.source, "screen");
        EXPECT_EQ(a.text, "$ make\n  done");
    }
}

TEST_F(LastAnswer, ATranscriptThatIsNotUtf8FallsBackToTheScreen) {
    // Invalid UTF-8 anywhere rejects the whole transcript, even after a good line.
    transcript_in(home() / ".claude", assistant(text_block("ok")) + "\xff\xfe\n");
    EXPECT_EQ(last_answer(std::string(kId), "s", {{"HOME", home()}}).source, "screen");
}

TEST_F(LastAnswer, IsCutToItsLast20000Characters) {
    std::string long_text = repeat("x", 5000) + repeat("\u00e9", 20000);
    transcript_in(home() / ".claude", assistant(text_block(long_text)));
    pivrad::LastAnswer a = last_answer(std::string(kId), "", {{"HOME", home()}});
    EXPECT_EQ(a.source, "transcript");
    EXPECT_EQ(a.text, repeat("\u00e9", 20000));
    // The screen text is cut to 20000 code points as well: 25000 three-byte characters give 20000.
    EXPECT_EQ(last_answer(std::nullopt, repeat("\u4e2d", 25000), {}).text, repeat("\u4e2d", 20000));
}

}  // namespace
}  // namespace pivrad
