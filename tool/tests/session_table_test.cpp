// The table that `pivra list` prints.
#include "session_table.hpp"

#include <gtest/gtest.h>

namespace pivra::testing {
namespace {

// Widths count characters, not bytes: "Grüße" is 5 characters, padded with 10 spaces to match the
// 13 of the second name plus the 2-space gap. ESC, U+0085 and BEL each print as a single '?', an
// empty list gives only the header, and JSON that is not an array yields no rows.
TEST(SessionTable, PadsColumnsByCharactersAndShowsControlCharactersAsQuestionMarks) {
    auto list = pivrad::json::parse(
        R"([{"id":"0a1b2c3d","status":"working","name":"Grüße","cwd":"/src/a"},)"
        R"({"id":"99887766","status":"idle","name":"evil\u001b[2Jname\u0085","cwd":"/tmp/\u0007x"}])");
    ASSERT_TRUE(list);
    auto rows = session_rows(*list);
    ASSERT_TRUE(rows);
    EXPECT_EQ(format_session_table(*rows),
              "ID        STATUS   NAME           FOLDER\n"
              "0a1b2c3d  working  Grüße          /src/a\n"
              "99887766  idle     evil?[2Jname?  /tmp/?x\n");
    EXPECT_EQ(format_session_table({}), "ID  STATUS  NAME  FOLDER\n");
    auto not_a_list = pivrad::json::parse(R"({"id":"x"})");
    ASSERT_TRUE(not_a_list);
    EXPECT_FALSE(session_rows(*not_a_list));
}

}  // namespace
}  // namespace pivra::testing
