/*
 * Checks the exact text encode_sessions_file produces: two-space indentation, keys in a fixed
 * order, no final newline, and optional members left out when they are unset. Two builders supply
 * the sessions: claude_task sets every optional member and bare_shell sets only the required ones.
 * The tests compare whole files byte for byte, cut one resume object out of a one-session file,
 * and check string escaping and the replacement of invalid UTF-8. The last test parses the output
 * with nlohmann::json to confirm it is valid JSON with the same values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "wire/records.hpp"

namespace pivrad {
namespace {

// Sets every optional member so each key appears in the expected text. The worktree's base is left
// nullopt, so it must be written as null rather than dropped.
SavedSession claude_task() {
    SavedSession s;
    s.id = "0a1b2c3d";
    s.created_at = 1700000000;
    s.params.name = "fix";
    s.params.cwd = "/w";
    s.params.command = "claude";
    s.params.args = {"--model", "x"};
    s.params.env = {{"A", "1"}};
    s.params.cols = 80;
    s.params.rows = 24;
    s.params.companion_of = "ffffffff";
    s.params.worktree = WorktreeRequest{"feat", std::nullopt};
    // A Claude resume with an id, which the expected text writes as kind followed by session_id.
    s.resume = Resume{Resume::Kind::Claude, "conv-1"};
    s.dir = "/w/sub";
    return s;
}

// Sets only id, created_at, cwd and command, leaving everything else at its default. The expected
// output shows what those defaults become: name null, empty args and env, 120 columns by 36 rows,
// and a shell resume. It also shows that dir, companion_of and worktree get no key at all.
SavedSession bare_shell() {
    SavedSession s;
    s.id = "11111111";
    s.created_at = 5;
    s.params.cwd = "/";
    s.params.command = "sh";
    return s;
}

// The expected string stops at the closing brace, so a trailing newline from the encoder would
// fail this comparison.
TEST(SessionsFileEncode, AnEmptyListIsFourLinesWithoutAFinalNewline) {
    EXPECT_EQ(encode_sessions_file(SessionsFile{}),
              "{\n"
              "  \"version\": 1,\n"
              "  \"sessions\": []\n"
              "}");
}

TEST(SessionsFileEncode, EveryMemberIsWrittenInDeclarationOrder) {
    // The full session comes first and the bare one second. The expected text writes each env pair
    // as a two-element array and an unset name as null, while the second session's unset optional
    // members have no keys.
    SessionsFile f{1, {claude_task(), bare_shell()}};
    EXPECT_EQ(encode_sessions_file(f),
              "{\n"
              "  \"version\": 1,\n"
              "  \"sessions\": [\n"
              "    {\n"
              "      \"id\": \"0a1b2c3d\",\n"
              "      \"created_at\": 1700000000,\n"
              "      \"params\": {\n"
              "        \"name\": \"fix\",\n"
              "        \"cwd\": \"/w\",\n"
              "        \"command\": \"claude\",\n"
              "        \"args\": [\n"
              "          \"--model\",\n"
              "          \"x\"\n"
              "        ],\n"
              "        \"env\": [\n"
              "          [\n"
              "            \"A\",\n"
              "            \"1\"\n"
              "          ]\n"
              "        ],\n"
              "        \"cols\": 80,\n"
              "        \"rows\": 24,\n"
              "        \"companion_of\": \"ffffffff\",\n"
              "        \"worktree\": {\n"
              "          \"branch\": \"feat\",\n"
              "          \"base\": null\n"
              "        }\n"
              "      },\n"
              "      \"resume\": {\n"
              "        \"kind\": \"claude\",\n"
              "        \"session_id\": \"conv-1\"\n"
              "      },\n"
              "      \"dir\": \"/w/sub\"\n"
              "    },\n"
              "    {\n"
              "      \"id\": \"11111111\",\n"
              "      \"created_at\": 5,\n"
              "      \"params\": {\n"
              "        \"name\": null,\n"
              "        \"cwd\": \"/\",\n"
              "        \"command\": \"sh\",\n"
              "        \"args\": [],\n"
              "        \"env\": [],\n"
              "        \"cols\": 120,\n"
              "        \"rows\": 36\n"
              "      },\n"
              "      \"resume\": {\n"
              "        \"kind\": \"shell\"\n"
              "      }\n"
              "    }\n"
              "  ]\n"
              "}");
}

// The resume record as it is written inside one session, at its nesting level.
std::string resume_text(Resume r) {
    SavedSession s = bare_shell();
    s.resume = std::move(r);
    // A single session is used so that the "resume" key occurs exactly once in the file.
    std::string file = encode_sessions_file(SessionsFile{1, {s}});
    // The search starts at the key. The expected resume objects never contain a nested object, so
    // the first closing brace after the key ends the object, and the "+ 1" keeps that brace in the
    // result.
    size_t from = file.find("\"resume\": ");
    size_t to = file.find('}', from);
    return file.substr(from, to + 1 - from);
}

TEST(SessionsFileEncode, ResumeWritesTheKindFirstAndTheIdOnlyWhereItBelongs) {
    struct Row {
        const char* name;
        Resume resume;
        const char* expected;
    };
    // The rows show which kinds keep an id. Shell and codex drop any id. Gemini and opencode write
    // it only when present. Claude always writes session_id, as an empty string when there is
    // none.
    const Row rows[] = {
        {"shell",
         {Resume::Kind::Shell, std::nullopt},
         "\"resume\": {\n        \"kind\": \"shell\"\n      }"},
        {"shell drops a stray id",
         {Resume::Kind::Shell, "x"},
         "\"resume\": {\n        \"kind\": \"shell\"\n      }"},
        {"codex",
         {Resume::Kind::Codex, "x"},
         "\"resume\": {\n        \"kind\": \"codex\"\n      }"},
        {"gemini",
         {Resume::Kind::Gemini, "g-1"},
         "\"resume\": {\n        \"kind\": \"gemini\",\n        \"session_id\": \"g-1\"\n      }"},
        {"opencode known",
         {Resume::Kind::OpenCode, "ses_1"},
         "\"resume\": {\n        \"kind\": \"opencode\",\n        \"session_id\": \"ses_1\"\n"
         "      }"},
        {"opencode unknown",
         {Resume::Kind::OpenCode, std::nullopt},
         "\"resume\": {\n        \"kind\": \"opencode\"\n      }"},
        {"claude without an id stays readable",
         {Resume::Kind::Claude, std::nullopt},
         "\"resume\": {\n        \"kind\": \"claude\",\n        \"session_id\": \"\"\n      }"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(resume_text(r.resume), r.expected);
    }
}

TEST(SessionsFileEncode, StringsAreEscapedMinimally) {
    SavedSession s = bare_shell();
    // The name mixes control bytes, a quote, a backslash, a slash, DEL and valid two- and
    // four-byte UTF-8.
    s.params.name = std::string("a\nb\tc\x01\x1f\"\\/\x7f\b\f\r\xC3\xA9\xF0\x9F\x98\x80");
    std::string file = encode_sessions_file(SessionsFile{1, {s}});
    EXPECT_NE(file.find("\"name\": \"a\\nb\\tc\\u0001\\u001f\\\"\\\\/\x7f\\b\\f\\r\xC3\xA9"
                        "\xF0\x9F\x98\x80\",\n"),
              std::string::npos)
        << file;
}

TEST(SessionsFileEncode, InvalidUtf8IsReplacedSoTheFileReadsBack) {
    struct Row {
        const char* name;
        std::string input;
        std::string expected;
    };
    // r is the three-byte sequence the encoder writes in place of invalid input.
    const std::string r = "\xEF\xBF\xBD";
    // An incomplete sequence, cut short either by the end of the text or by an ASCII byte, becomes
    // a single r. An overlong form, a surrogate or a value past the top limit becomes one r per
    // byte. The largest valid four-byte sequence is kept unchanged.
    const Row rows[] = {
        {"lone continuation", "a\x80z", "a" + r + "z"},
        {"truncated at the end", "a\xE2\x82", "a" + r},
        {"truncated before ascii", "\xE2\x82z", r + "z"},
        {"overlong", "\xC0\xAF", r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SavedSession s = bare_shell();
        s.dir = row.input;
        std::string file = encode_sessions_file(SessionsFile{1, {s}});
        // dir is the last key of the session, so no comma follows its value; that is why the
        // search ends with a quote and a newline.
        EXPECT_NE(file.find("\"dir\": \"" + row.expected + "\"\n"), std::string::npos) << file;
        // Besides the exact bytes, the whole file must still be accepted by the JSON parser after
        // the replacement.
        EXPECT_TRUE(nlohmann::json::accept(file));
    }
}

TEST(SessionsFileEncode, TheTextIsJsonWithTheSameContent) {
    SessionsFile f{1, {claude_task(), bare_shell()}};
    nlohmann::json j = nlohmann::json::parse(encode_sessions_file(f));
    EXPECT_EQ(j["sessions"][0]["params"]["env"], nlohmann::json::parse(R"([["A","1"]])"));
    EXPECT_EQ(j["sessions"][0]["resume"]["session_id"], "conv-1");
    // Members unset in bare_shell have no key at all, while name is present and explicitly null.
    EXPECT_FALSE(j["sessions"][1].contains("dir"));
    EXPECT_FALSE(j["sessions"][1]["params"].contains("companion_of"));
    EXPECT_FALSE(j["sessions"][1]["params"].contains("worktree"));
    EXPECT_TRUE(j["sessions"][1]["params"]["name"].is_null());
}

}  // namespace
}  // namespace pivrad
