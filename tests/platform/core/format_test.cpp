#include "platform/core/format.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

using platform::FormatFloat;
using platform::FormatSettings;

namespace {

FormatSettings brazil() { return FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
FormatSettings usa() { return FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

struct FloatCase {
    const char *mask;
    double value;
    const char *brazil;
    const char *usa;
};

const FloatCase kFloatCases[] = {
    {"#,###,###,##0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
    {"#,###,###,##0.00", -1234.5, "-1.234,50", "-1,234.50"},
    {"#,###,###,##0.00", 0, "0,00", "0.00"},
    {"#,###,###,##0.00", 2.345, "2,35", "2.35"},
    {"#,###,###,##0.00", -2.345, "-2,35", "-2.35"},
    {"#,###,###,##0.00", -0.001, "0,00", "0.00"},
    {"#,###,###,##0.00", 123456789012.5, "123.456.789.012,50", "123,456,789,012.50"},
    {"###,###,##0.00", 999.995, "1.000,00", "1,000.00"},
    {"###,###,##0.00", 0.5, "0,50", "0.50"},
    {"#,###,###,##0.000", 0.0005, "0,001", "0.001"},
    {"#,###,###,##0.000", -1234.5678, "-1.234,568", "-1,234.568"},
    {"###,###,##0.000", 500, "500,000", "500.000"},
    {"##,###,##0.00", 12345678.9, "12.345.678,90", "12,345,678.90"},
    {"000000", 42, "000042", "000042"},
    {"000000", 1234567, "1234567", "1234567"},
    {"000000", -42, "-000042", "-000042"},
    {"000000", 41.5, "000042", "000042"},
    {"0.00", 1.005, "1,01", "1.01"},
    {"0.00", -0.004, "0,00", "0.00"},
    {"0.00", 1234.5, "1234,50", "1234.50"},
    {"0.0", 12.25, "12,3", "12.3"},
    {"0.0", -12.25, "-12,3", "-12.3"},
    {"0", 2.5, "3", "3"},
    {"0", -2.5, "-3", "-3"},
    {"0", 0.4, "0", "0"},
    {"Total:,0", 1234, "Total:1.234", "Total:1,234"},
    {"Total:,0", 0, "Total:0", "Total:0"},
    {" ,0.00%;- ,0.00%", 12.345, " 12,35%", " 12.35%"},
    {" ,0.00%;- ,0.00%", -1234.5, "- 1.234,50%", "- 1,234.50%"},
    {" ,0.00%;- ,0.00%", 0, " 0,00%", " 0.00%"},
    {" ,0.00%;- ,0.00%", -0.001, " 0,00%", " 0.00%"},
    {"#.##", 0.5, ",5", ".5"},
    {"'R$ '#,##0.00", 10, "R$ 10,00", "R$ 10.00"},
};

TEST(FormatFloat, MasksUnderBothLocales)
{
    for (const FloatCase &c : kFloatCases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, brazil()).toStdString(), c.brazil);
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, usa()).toStdString(), c.usa);
    }
}

TEST(FormatDateTime, MaskAndItsPieces)
{
    const auto when = platform::DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 5), QTime(7, 8, 9)));
    const struct {
        const char *mask;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/02/2024"}, {"d/m/yy", "5/2/24"}, {"yyyy", "2024"}, {"mm", "02"},
        {"dd/mm/yyyy hh:nn:ss", "05/02/2024 07:08:09"}, {"'dia' dd", "dia 05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::FormatDateTime(QString::fromUtf8(c.mask), when, brazil()).toStdString(), c.expected) << c.mask;
    FormatSettings dashed = usa();
    dashed.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(platform::FormatDateTime(QStringLiteral("dd/mm/yyyy"), when, dashed), QStringLiteral("05-02-2024"));
}

TEST(Text, AsciiCaseTrimAndQuotes)
{
    EXPECT_EQ(platform::UpperCase(QStringLiteral("joão çé")), QStringLiteral("JOãO çé"));
    EXPECT_EQ(platform::LowerCase(QStringLiteral("JOÃO")), QStringLiteral("joÃo"));
    EXPECT_EQ(platform::Trim(QStringLiteral("\t\n a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(platform::QuotedSqlLiteral(QStringLiteral("d'água")), QStringLiteral("'d''água'"));
}

} // namespace
