/*
 * Checks that LineFramer splits a byte stream at each '\n'. It keeps a '\r' before a '\n', empty
 * lines and bytes that are not UTF-8, and holds an unfinished tail as its rest. The lines and the
 * rest are the same however the stream is split across append calls.
 */
#include <gtest/gtest.h>

#include "Connection/LineFramer.hpp"

namespace {

// Feeds every chunk into one framer and collects its lines, reporting the unfinished tail through
// `rest` when it is given.
std::vector<QByteArray> frame(const std::vector<QByteArray>& chunks, QByteArray* rest = nullptr) {
    LineFramer framer;
    std::vector<QByteArray> lines;
    for (const auto& chunk : chunks)
        framer.append(chunk, [&](const QByteArray& line) { lines.push_back(line); });
    if (rest)
        *rest = framer.rest();
    return lines;
}

}  // namespace

TEST(LineFramer, GivesTheSameLinesWhereverTheStreamIsCut) {
    const QByteArray stream("{\"id\":1}\n\n{\"event\":\"e\"}\r\nplain\n\xff\xfe\ntail");
    QByteArray wholeRest;
    const auto whole = frame({stream}, &wholeRest);
    ASSERT_EQ(whole, (std::vector<QByteArray>{"{\"id\":1}", "", "{\"event\":\"e\"}\r", "plain",
                                              "\xff\xfe"}));
    EXPECT_EQ(wholeRest, "tail");
    // Tries every pair of cut points i ≤ j, including cuts that leave an empty first, middle or
    // last chunk.
    for (qsizetype i = 0; i <= stream.size(); ++i) {
        for (qsizetype j = i; j <= stream.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "cut at " << i << " and " << j);
            QByteArray rest;
            EXPECT_EQ(frame({stream.left(i), stream.mid(i, j - i), stream.mid(j)}, &rest), whole);
            EXPECT_EQ(rest, wholeRest);
        }
    }
}
