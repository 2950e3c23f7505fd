/*
 * Checks that each context() call becomes the message while full_text() joins the chain outermost
 * first with ": ", and that a Result holds either a value or an Error, with a default Status
 * counting as ok.
 */
#include "base/error.hpp"

#include <gtest/gtest.h>

namespace pivrad {
namespace {

TEST(Error, ContextBecomesTheOutermostMessageAndFullTextJoinsTheChain) {
    Error e = Error("root cause").context("middle").context("outer");
    EXPECT_EQ(e.message(), "outer");
    EXPECT_EQ(e.full_text(), "outer: middle: root cause");
}

TEST(Result, HoldsEitherAValueOrAnError) {
    Result<int> good = 3;
    Result<int> bad = Error("nope");
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 3);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message(), "nope");
    Status fine;
    EXPECT_TRUE(fine.ok());
}

}  // namespace
}  // namespace pivrad
