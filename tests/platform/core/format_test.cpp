/*
 * Checks how numbers, dates and variant values turn into text under Brazilian and US settings, how
 * regional settings are picked from the locale variables, and how the ASCII text helpers treat
 * accents, control characters and quotes. Most tests walk a table whose rows pair an input with
 * the exact text expected, so a new rule is covered by adding a row. Settings come either from a
 * fixed QLocale or, for the regional tests, from environment variables that a scoped helper sets
 * and puts back.
 */
#include "platform/core/format.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using platform::FormatFloat;
using platform::FormatSettings;

namespace {

// Built from a named locale, not from the environment, so the expected texts hold on a machine
// with other regional settings.
FormatSettings brazil() { return FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
FormatSettings usa() { return FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

struct FloatCase {
    const char *mask;
    double value;
    const char *brazil;
    const char *usa;
};

// Rounding goes half away from zero on the decimal value, not on the stored binary one: 1.005 is
// held slightly below itself yet gives 1,01, and -2.5 gives -3. A negative that rounds to zero
// loses its sign, and in a two-section mask it takes the first section: -0.001 gives " 0,00%". A
// comma in the mask turns on grouping wherever it stands, the percent sign is plain text that
// scales nothing, and digits beyond the mask's zeros are kept.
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
        // Names the mask and value in a failure, since both expectations below are shared by the
        // whole table.
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, brazil()).toStdString(), c.brazil);
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, usa()).toStdString(), c.usa);
    }
}

TEST(FormatDateTime, MaskAndItsPieces)
{
    const auto when = platform::DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 5), QTime(7, 8, 9)));
    // The single-digit day and month tell padded from unpadded pieces: dd gives 05 and d gives 5.
    // Minutes are nn, because mm means the month, and quoted text is copied without being read as
    // a mask.
    const struct {
        const char *mask;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/02/2024"}, {"d/m/yy", "5/2/24"}, {"yyyy", "2024"}, {"mm", "02"},
        {"dd/mm/yyyy hh:nn:ss", "05/02/2024 07:08:09"}, {"'dia' dd", "dia 05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::FormatDateTime(QString::fromUtf8(c.mask), when, brazil()).toStdString(), c.expected) << c.mask;
    // The slash in a mask stands for the date separator of the settings, so a dash there turns
    // dd/mm/yyyy into 05-02-2024.
    FormatSettings dashed = usa();
    dashed.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(platform::FormatDateTime(QStringLiteral("dd/mm/yyyy"), when, dashed), QStringLiteral("05-02-2024"));
}

// Sets the locale variables for one scope and puts back what the test run had.
class LocaleEnvironment {
public:
    // Saves each variable before touching it and unsets those that get no value, so a LANG from
    // the test run cannot decide a case.
    explicit LocaleEnvironment(const std::map<const char *, const char *> &values)
    {
        for (const char *name : kNames) {
            // qgetenv returns an empty array both for an unset variable and for an empty one, so
            // the separate check is what keeps the two apart for the restore.
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            const auto value = values.find(name);
            if (value == values.end())
                qunsetenv(name);
            else
                qputenv(name, value->second);
        }
    }
    ~LocaleEnvironment()
    {
        for (const auto &[name, value] : saved_)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    static constexpr const char *kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::map<const char *, std::optional<QByteArray>> saved_;
};

// The decimal separator is made a QString first so that + joins text; Brazilian settings give ",."
// and US ones ".,".
QString separators(const FormatSettings &settings) { return QString(settings.decimalSeparator) + settings.thousandSeparator; }

TEST(RegionalSettings, NamesWithoutARegionMeanBrazilianPortuguese)
{
    // Names without a region, and the unknown xx_YY, fall back to Brazilian separators. An
    // encoding suffix changes nothing: en_US.UTF-8 and en_US both give ".,".
    const struct {
        const char *posixName;
        const char *separators;  // decimal, thousands
    } cases[] = {
        {"", ",."}, {"C", ",."}, {"POSIX", ",."}, {"C.UTF-8", ",."}, {"C.utf8", ",."}, {"xx_YY", ",."},
        {"pt_BR.UTF-8", ",."}, {"pt_BR", ",."}, {"en_US.UTF-8", ".,"}, {"en_US", ".,"}, {"de_DE@euro", ",."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(separators(FormatSettings::fromLocale(platform::regionalLocale(QString::fromLatin1(c.posixName)))),
                  QString::fromLatin1(c.separators))
            << c.posixName;
}

TEST(RegionalSettings, NumbersFollowLcAllThenLcNumericThenLang)
{
    // The first variable that is set and not empty decides, even when it names no region:
    // LC_ALL=C.UTF-8 gives Brazilian separators although LANG is en_US. An empty LC_ALL is passed
    // over, so LC_NUMERIC decides in that row.
    const struct {
        std::map<const char *, const char *> environment;
        const char *separators;
    } cases[] = {
        {{}, ",."},
        {{{"LC_ALL", "C"}}, ",."},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ",."},
        {{{"LC_ALL", ""}, {"LC_NUMERIC", "en_US.UTF-8"}, {"LANG", "pt_BR.UTF-8"}}, ".,"},
        {{{"LC_NUMERIC", "pt_BR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ",."},
        {{{"LANG", "en_US.UTF-8"}}, ".,"},
        {{{"LANG", "POSIX"}}, ",."},
    };
    for (const auto &c : cases) {
        // Must outlive the call to regional() below, which has to see this row's variables; it
        // restores them at the end of each pass.
        const LocaleEnvironment environment(c.environment);
        EXPECT_EQ(separators(FormatSettings::regional()), QString::fromLatin1(c.separators))
            << "LC_ALL=" << qgetenv("LC_ALL").constData() << " LC_NUMERIC=" << qgetenv("LC_NUMERIC").constData()
            << " LANG=" << qgetenv("LANG").constData();
    }
}

TEST(FormatValue, GeneralFormWithTheSettingsSeparator)
{
    using platform::DateTime;
    using platform::Variant;
    // Numbers get no thousands separator, a date without a time part shows no time, and text
    // passes unchanged, so "1.5" keeps its point even under Brazilian settings. Null gives empty
    // text.
    const struct {
        Variant value;
        const char *brazil;
        const char *usa;
    } cases[] = {
        {Variant(1234.5), "1234,5", "1234.5"},
        {Variant(-0.125), "-0,125", "-0.125"},
        {Variant(12000.0), "12000", "12000"},
        {Variant(std::int64_t(4711)), "4711", "4711"},
        {Variant(DateTime::fromDate(2024, 2, 5)), "05/02/2024", "05/02/2024"},
        {Variant(DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 5), QTime(7, 8, 9)))), "05/02/2024 07:08:09", "05/02/2024 07:08:09"},
        {Variant(QStringLiteral("1.5")), "1.5", "1.5"},
        {Variant(), "", ""},
    };
    // Fixes the separator so that both columns can expect slashes; the day comes first under US
    // settings too.
    FormatSettings usaDates = usa();
    usaDates.dateSeparator = QLatin1Char('/');
    for (const auto &c : cases) {
        EXPECT_EQ(platform::FormatValue(c.value, brazil()).toStdString(), c.brazil);
        EXPECT_EQ(platform::FormatValue(c.value, usaDates).toStdString(), c.usa);
    }
}

TEST(Text, AsciiCaseTrimAndQuotes)
{
    // Only the letters A to Z change case: ã and ç stay as they are.
    EXPECT_EQ(platform::UpperCase(QStringLiteral("joão çé")), QStringLiteral("JOãO çé"));
    EXPECT_EQ(platform::LowerCase(QStringLiteral("JOÃO")), QStringLiteral("joÃo"));
    // Control characters are trimmed at the ends like blanks, while the space between a and b
    // stays.
    EXPECT_EQ(platform::Trim(QStringLiteral("\t\n a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(platform::QuotedSqlLiteral(QStringLiteral("d'água")), QStringLiteral("'d''água'"));
}

} // namespace
