/*
 * Tests for the low-level Wire helpers that record decoding builds on: field names to snake_case
 * keys and back, strict base64 both ways, a parser-free reader for output-event lines,
 * one-value-per-line JSON parsing and compact serialization. Most tests are tables of rows run
 * under SCOPED_TRACE, so a failure names its row and a new case is one more row. The tests share
 * no state. The round-trip test draws random bytes from the global generator, so its inputs vary
 * between runs while its all-byte check stays fixed.
 */
#include "Connection/Wire.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRandomGenerator>

#include <string>

// snakeCaseKey lowers each capital and puts an underscore before it, so exitCode becomes
// exit_code. A name with no capitals, such as id, comes back as it is.
TEST(WireKeys, FieldNamesBecomeSnakeCaseKeys) {
    const struct {
        const char* field;
        const char* key;
    } rows[] = {
        {"createdAt", "created_at"},     {"exitCode", "exit_code"},
        {"companionOf", "companion_of"}, {"sessionType", "session_type"},
        {"oldPath", "old_path"},         {"id", "id"},
        {"gitBranch", "git_branch"},     {"statusSince", "status_since"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(Wire::snakeCaseKey(QString::fromLatin1(row.field)).toStdString(), row.key);
    }
}

// fieldNameFromKey is the reverse mapping. It drops an inner underscore and raises the next
// letter, treats a doubled underscore as one, and lowers an all-capital key first, so GIT_BRANCH
// gives gitBranch. Underscores at either end are kept, so _git_branch gives _gitBranch, not
// gitBranch. A key with no inner underscore, like Cols, is untouched.
TEST(WireKeys, KeysConvertBackToFieldNamesAsTheDecoderMatchesThem) {
    const struct {
        const char* name;
        const char* key;
        const char* field;
    } rows[] = {
        {"snake case", "git_branch", "gitBranch"},
        {"camel case stays", "gitBranch", "gitBranch"},
        {"upper-case words", "GIT_BRANCH", "gitBranch"},
        {"doubled underscore", "git__branch", "gitBranch"},
        {"leading underscore kept", "_git_branch", "_gitBranch"},
        {"trailing underscore kept", "git_branch_", "gitBranch_"},
        {"single word with trailing underscore", "cols_", "cols_"},
        {"only underscores", "__", "__"},
        {"capitalised single word stays", "Cols", "Cols"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Wire::fieldNameFromKey(QString::fromLatin1(row.key)).toStdString(), row.field);
    }
}

// Only padded standard base64 passes. The length must be a multiple of four, and there may be one
// or two '=' only at the end. Blanks, line breaks and the URL-safe letters are refused. Bits a
// final character carries past the last whole byte must be zero, which rejects Zh== beside the
// valid Zg==. Every failure gives the one message 'invalid base64'.
TEST(WireBase64, DecodesOnlyStrictStandardBase64) {
    const struct {
        const char* name;
        const char* input;
        const char* expected;  // nullptr: invalid
    } rows[] = {
        {"empty", "", ""},
        {"one byte", "Zg==", "f"},
        {"two bytes", "Zm8=", "fo"},
        {"three bytes", "Zm9v", "foo"},
        {"both extra characters", "+/8=", "\xfb\xff"},
        {"missing padding", "Zg", nullptr},
        {"short padding", "Zg=", nullptr},
        {"three padding characters", "Z===", nullptr},
        {"padding in the middle", "Zg==Zg==", nullptr},
        {"line break", "Zm9v\n", nullptr},
        {"blank inside", "Zm 9v", nullptr},
        {"url-safe alphabet", "-_8=", nullptr},
        {"bits beyond the last byte", "Zh==", nullptr},
        {"bits beyond the second byte", "Zm9=", nullptr},
        {"non-ASCII", "Zm9\u00e9", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Text and raw bytes (output lines are decoded where they lie) follow the same rules.
        for (auto decoded : {Wire::decodeBase64(QString::fromUtf8(row.input)),
                             Wire::decodeBase64(QByteArrayView(row.input))}) {
            if (row.expected == nullptr) {
                ASSERT_FALSE(decoded.ok());
                EXPECT_EQ(decoded.error().message().toStdString(), "invalid base64");
            } else {
                ASSERT_TRUE(decoded.ok());
                EXPECT_EQ(decoded->toStdString(), row.expected);
            }
        }
    }
}

// The buffer grows by one random byte after each check, so lengths 0 to 39 are covered. The first
// pass tests the empty buffer, and every remainder modulo three, hence every padding form, comes
// up many times.
TEST(WireBase64, RoundTripsEveryByteAtEveryLength) {
    QByteArray bytes;
    for (int length = 0; length < 40; ++length) {
        const QString encoded = Wire::encodeBase64(bytes);
        auto decoded = Wire::decodeBase64(encoded);
        ASSERT_TRUE(decoded.ok()) << encoded.toStdString();
        EXPECT_EQ(*decoded, bytes);
        bytes.append(char(QRandomGenerator::global()->bounded(256)));
    }
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all.append(char(i));
    }
    EXPECT_EQ(*Wire::decodeBase64(Wire::encodeBase64(all)), all);
}

// The daemon's form of an output event is read without a parser; whatever it reads must be what
// the parser reads, and every other line must be left to the parser.
TEST(WireOutputLine, ReadsOnlyTheDaemonsFormAndAgreesWithTheParser) {
    // readOutputLine takes only the exact shape: event, then params holding data before id. After
    // the closing brace it allows only blanks and a carriage return. Another order, an extra
    // member, leading blanks, trailing text, a cut line or another event makes it decline.
    const struct {
        const char* name;
        std::string line;
        bool read;
    } rows[] = {
        {"the daemon's form", R"({"event":"session.output","params":{"data":"aGk=","id":"7c85"}})",
         true},
        {"empty output and id", R"({"event":"session.output","params":{"data":"","id":""}})", true},
        {"a carriage return and blanks after it",
         "{\"event\":\"session.output\",\"params\":{\"data\":\"aGk=\",\"id\":\"1\"}} \r", true},
        {"other member order", R"({"event":"session.output","params":{"id":"1","data":"aGk="}})",
         false},
        {"an escaped slash in the data",
         R"({"event":"session.output","params":{"data":"a\/k=","id":"1"}})", false},
        {"an escaped quote in the id",
         R"({"event":"session.output","params":{"data":"aGk=","id":"a\"b"}})", false},
        {"a non-ASCII id",
         "{\"event\":\"session.output\",\"params\":{\"data\":\"\",\"id\":\"\xc3\xa9\"}}", false},
        {"a control character in the id",
         "{\"event\":\"session.output\",\"params\":{\"data\":\"\",\"id\":\"a\tb\"}}", false},
        {"more after the object", R"({"event":"session.output","params":{"data":"","id":"1"}}x)",
         false},
        {"another member", R"({"event":"session.output","params":{"data":"","id":"1","x":1}})",
         false},
        {"blank before", R"( {"event":"session.output","params":{"data":"","id":"1"}})", false},
        {"cut short", R"({"event":"session.output","params":{"data":"aGk=")", false},
        {"another event", R"({"event":"session.updated","params":{"data":"","id":"1"}})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = Wire::readOutputLine(QByteArrayView(row.line));
        ASSERT_EQ(read.has_value(), row.read);
        if (!read)
            continue;
        // Each accepted line is also parsed, and the parser's strings must equal the reader's byte
        // for byte.
        const auto json = Wire::parse(QByteArrayView(row.line));
        ASSERT_TRUE(json.ok());
        EXPECT_EQ(read->data.toByteArray().toStdString(),
                  (*json)["params"]["data"].get<std::string>());
        EXPECT_EQ(read->id.toByteArray().toStdString(), (*json)["params"]["id"].get<std::string>());
    }
    // Data with a control character (a parser refuses it) or a byte beyond ASCII is taken raw,
    // and base64 refuses it as well.
    for (const char* data : {"aG\tk=", "aG\xc3\xa9k="}) {
        const std::string line = std::string(R"({"event":"session.output","params":{"data":")") +
                                 data + R"(","id":"1"}})";
        const auto read = Wire::readOutputLine(QByteArrayView(line));
        ASSERT_TRUE(read);
        EXPECT_FALSE(Wire::decodeBase64(read->data).ok());
    }
}

// parse accepts exactly one JSON value, object or array, and tolerates a carriage return left from
// a CRLF ending. Empty input, bare words, a cut value, a second value and an invalid UTF-8 byte
// inside a string all fail.
TEST(WireParse, ReadsOneJsonValuePerLine) {
    const struct {
        const char* name;
        std::string line;
        bool ok;
    } rows[] = {
        {"object", R"({"id":1})", true},
        {"carriage return before the newline", "{\"id\":1}\r", true},
        {"array", "[1,2]", true},
        {"empty line", "", false},
        {"plain text", "hello", false},
        {"cut object", R"({"id":)", false},
        {"two values", "{} {}", false},
        {"invalid UTF-8 in a string", "{\"a\":\"\xff\"}", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto parsed = Wire::parse(QByteArrayView(row.line.data(), qsizetype(row.line.size())));
        EXPECT_EQ(parsed.ok(), row.ok);
    }
}

TEST(WireParse, KeepsIntegersAndFractionsApart) {
    auto whole = Wire::parse("18446744073709551615");
    auto fraction = Wire::parse("1.0");
    ASSERT_TRUE(whole.ok());
    ASSERT_TRUE(fraction.ok());
    EXPECT_TRUE(whole->is_number_unsigned());
    EXPECT_EQ(whole->get<quint64>(), 18446744073709551615ULL);
    EXPECT_TRUE(fraction->is_number_float());
}

// The output has no spaces or raw newlines, the newline inside the string is escaped, and keys
// come out sorted (n before text), so each message fills exactly one line.
TEST(WireSerialize, WritesCompactJsonOnOneLine) {
    const nlohmann::json value = {{"text", "a\nb"}, {"n", 1}};
    const QByteArray line = Wire::serialize(value);
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains(' '));
    EXPECT_EQ(line.toStdString(), R"({"n":1,"text":"a\nb"})");
}
