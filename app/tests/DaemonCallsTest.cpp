// Typed calls: how a reply line becomes a result record or an error.
#include <gtest/gtest.h>

#include "Connection/DaemonCalls.hpp"

// Each row holds one reply line. When an error is expected, the row also holds the code and text
// that replyResult must report as an Rpc error. A missing or null result becomes error -1 "empty
// response", while an empty object or array counts as a result. An error member beats a result,
// and a null error is no error.
TEST(DaemonCalls, ReadsTheResultOrTheErrorOfAReply) {
    struct Row {
        const char* name;
        QByteArray line;
        std::optional<qint64> code;  // none: a result is expected
        QString message;
    };
    const Row rows[] = {
        {"an empty object is a result", R"({"id":1,"result":{}})", std::nullopt, ""},
        {"a missing result", R"({"id":1})", -1, "empty response"},
        {"a null result", R"({"id":1,"result":null})", -1, "empty response"},
        {"an error wins over a result",
         R"({"id":1,"result":{},"error":{"code":404,"message":"no session x"}})", 404,
         "no session x"},
        {"a null error is no error", R"({"id":1,"result":[],"error":null})", std::nullopt, ""},
        {"a carriage return before the newline", "{\"id\":1,\"result\":{}}\r", std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = replyResult(row.line);
        // Rows without a code expect a result, and if the result fails, its error description is
        // printed.
        if (!row.code) {
            EXPECT_TRUE(result.ok()) << result.error().description().toStdString();
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), LinkError::Kind::Rpc);
        EXPECT_EQ(result.error().code(), *row.code);
        EXPECT_EQ(result.error().description(), row.message);
    }
}

// These lines all fail as Decode errors, not Rpc ones: an error whose code is text, an error
// without a message, a JSON array and a line that is not JSON at all.
TEST(DaemonCalls, AnErrorMemberOfTheWrongShapeIsADecodingError) {
    for (const QByteArray& line :
         {QByteArray(R"({"id":1,"error":{"code":"x","message":"m"}})"),
          QByteArray(R"({"id":1,"error":{"code":1}})"), QByteArray("[1]"), QByteArray("nope")}) {
        SCOPED_TRACE(line.toStdString());
        const auto result = replyResult(line);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), LinkError::Kind::Decode);
    }
}
