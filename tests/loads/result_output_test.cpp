// The command line's printers: one plain form for every value, CSV quoting and JSON escaping.
#include "cli/result_output.h"
#include "platform/db/engine.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using platform::Variant;

// The texts are compared as exact UTF-8 bytes, so every digit counts. Large and tiny numbers are
// written out without an exponent, negative zero loses its sign, a null gives an empty text, and a
// date without a time prints no clock part.
TEST(ResultOutputTest, PlainTextOfValues)
{
    struct Case {
        Variant value;
        const char *text;
    };
    const Case cases[] = {
        {Variant(), ""},
        {Variant(std::int64_t(-42)), "-42"},
        {Variant(2.5), "2.5"},
        {Variant(0.2532 * 100), "25.32"},          // 25.319999999999997 in binary
        {Variant(1058.63 - 1057.96), "0.67"},      // 0.670000000000073 in binary
        {Variant(671303.87), "671303.87"},
        {Variant(2.0 / 12 * 6), "1"},
        {Variant(1e20), "100000000000000000000"},
        {Variant(155769914.1139959991), "155769914.113996"},  // no binary tail from the fixed decimals
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1e-7), "0.0000001"},
        {Variant(-0.0), "0"},
        {Variant(*DateTime::fromIso("2024-02-10")), "2024-02-10"},
        {Variant(*DateTime::fromIso("2024-02-10 17:45:03")), "2024-02-10 17:45:03"},
        {Variant("Próprio"), "Próprio"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cli::plainText(c.value).toStdString(), c.text);
}

// The second row covers the edge cases: nulls in the first and last columns and a text with a
// leading space.
TEST(ResultOutputTest, CsvJsonAndTabSeparatedOfOneResult)
{
    platform::db::ResultSet result;
    result.columns = {"N", "T", "D"};
    result.rows = {{Variant(1.5), Variant("a \"b\", c\nd\te\\"), Variant(*DateTime::fromIso("2024-02-10"))},
                   {Variant(), Variant(" x"), Variant()}};
    const auto written = [&](cli::OutputFormat format) {
        QString text;
        QTextStream out(&text);
        cli::writeRows(cli::RowView(result), format, out);
        out.flush();
        return text.toStdString();
    };
    // A null leaves the field empty, while the leading space alone is enough to get " x" quoted.
    // Inside quotes the line break and the tab stay raw, and only the quote is doubled.
    EXPECT_EQ(written(cli::OutputFormat::Csv), "N,T,D\n1.5,\"a \"\"b\"\", c\nd\te\\\",2024-02-10\n,\" x\",\n");
    EXPECT_EQ(written(cli::OutputFormat::Json),
              "[\n  {\"N\": 1.5, \"T\": \"a \\\"b\\\", c\\nd\\te\\\\\", \"D\": \"2024-02-10\"},\n"
              "  {\"N\": null, \"T\": \" x\", \"D\": null}\n]\n");
    // Line breaks, tabs and backslashes are escaped, so one row stays one line and a tab can only
    // be a separator. Quotes pass unchanged.
    EXPECT_EQ(written(cli::OutputFormat::TabSeparated), "N\tT\tD\n1.5\ta \"b\", c\\nd\\te\\\\\t2024-02-10\n\t x\t\n");
    // Widths count the escaped text: the first T value takes 16 characters. Numbers align right,
    // and the second row ends at its x without trailing blanks.
    EXPECT_EQ(written(cli::OutputFormat::Table),
              "  N  T                 D\n"
              "---  ----------------  ----------\n"
              "1.5  a \"b\", c\\nd\\te\\\\  2024-02-10\n"
              "      x\n"
              "(2 rows)\n");
}

TEST(ResultOutputTest, UnknownFormatIsAUsageError)
{
    EXPECT_EQ(cli::parseOutputFormat("json"), cli::OutputFormat::Json);
    EXPECT_ANY_THROW(cli::parseOutputFormat("xml"));
}

} // namespace
