// Paths typed into a shell come out as one word each.
#include <gtest/gtest.h>

#include "Model/Hosts/ShellEscape.hpp"

// Each shell special character gets its own backslash, while letters from other scripts and the
// narrow no-break space stay bare. A tab, a line feed or a zero-width space instead makes the
// whole path single-quoted, with a quote inside written as '\''.
TEST(ShellEscape, QuotesEachSpecialCharacterOrTheWholePathWithControls) {
    struct Case {
        const char* name;
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("/a/b-c_d.e+f%g@h:i"), QStringLiteral("/a/b-c_d.e+f%g@h:i")},
        {"space and dollar", QStringLiteral("/t/a b.txt"), QStringLiteral("/t/a\\ b.txt")},
        {"dollar", QStringLiteral("/t/c$d"), QStringLiteral("/t/c\\$d")},
        {"every special", QStringLiteral(" !\"#$&'()*,;<=>?[\\]^`{|}~"),
         QStringLiteral(
             "\\ \\!\\\"\\#\\$\\&\\'\\(\\)\\*\\,\\;\\<\\=\\>\\?\\[\\\\\\]\\^\\`\\{\\|\\}\\~")},
        {"other scripts and spaces", QStringLiteral("/t/ä中\u202fx"),
         QStringLiteral("/t/ä中\u202fx")},
        {"tab", QStringLiteral("/t/a\tb"), QStringLiteral("'/t/a\tb'")},
        {"tab and quote", QStringLiteral("/t/it's\t"), QStringLiteral("'/t/it'\\''s\t'")},
        {"zero-width space", QStringLiteral("/t/a\u200bb"), QStringLiteral("'/t/a\u200bb'")},
        {"line feed", QStringLiteral("/t/a\nb"), QStringLiteral("'/t/a\nb'")},
    };
    // SCOPED_TRACE names the case in any failure, and EXPECT keeps checking the remaining cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellEscape::path(c.path), c.expected);
    }
}
