/*
 * Turns serial days into calendar text and composes document numbers, plates, phone numbers and
 * names from random draws. The helpers in the unnamed namespace yield bare digits and calendar
 * fields, and the public functions add check digits and punctuation. Nothing is kept between calls
 * except the state of the caller's Random, so the number and order of draws in a function decide
 * what later calls produce: one draw more or less changes the data that follows for the same seed.
 */
#include "erpdb/demo_text.h"

#include "erpdb/demo_catalog.h"

#include <cstdio>
#include <cstring>

namespace erpdb::demo::text {
namespace {

struct Civil {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant's algorithm.
Civil civilFromDays(std::int64_t z)
{
    // Moves day zero to 0000-03-01. With years starting in March, the leap day comes last and
    // month lengths follow one formula.
    z += 719468;
    // Division truncates toward zero, so negative values are lowered first to land in the earlier
    // 400-year era of 146097 days.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, which leaves a year of the era from 0 to
    // 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Counts months from March as 0; any five months from there span 153 days.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next civil year. Day
    // 0 gives era 4, yoe 369 and month 1, hence 1970-01-01.
    return {int(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

constexpr int kUnixEpochDay = 25569;  // 1970-01-01 in days since 1899-12-30

std::string digits(Random &random, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += char('0' + random.index(10));
    return out;
}

// Mod-11 check digit with weights cycling from 2 up to `maxWeight`, right to left.
int checkDigit(const std::string &numbers, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    // A remainder of 0 or 1 would give 11 or 10, which is not a single digit, so it becomes 0. For
    // 123456780001 with weights up to 9 the sum is 222, the remainder 2 and the digit 9.
    return rest < 2 ? 0 : 11 - rest;
}

const char *areaCode(const char *uf)
{
    static const struct { const char *uf; const char *code; } kCodes[] = {
        {"GO", "62"}, {"DF", "61"}, {"MG", "34"}, {"SP", "17"}, {"MT", "65"}, {"MS", "67"}, {"TO", "63"},
    };
    for (const auto &entry : kCodes)
        if (std::strcmp(entry.uf, uf) == 0)
            return entry.code;
    // A state missing from the table falls back to the GO code, so the result is never null.
    return "62";
}

const char *stateCode(const char *uf)
{
    static const struct { const char *uf; const char *code; } kCodes[] = {
        {"GO", "52"}, {"DF", "53"}, {"MG", "31"}, {"SP", "35"}, {"MT", "51"}, {"MS", "50"}, {"TO", "17"},
    };
    for (const auto &entry : kCodes)
        if (std::strcmp(entry.uf, uf) == 0)
            return entry.code;
    return "52";
}

} // namespace

std::string dateTime(int day, int secondOfDay)
{
    const Civil date = civilFromDays(std::int64_t(day) - kUnixEpochDay);
    char buffer[32];
    // Second 3725 prints as 01:02:05.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day,
                  secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    return buffer;
}

std::string cnpj(std::int64_t root, int branch)
{
    char base[16];
    // The remainders and zero padding hold a non-negative root and branch to exactly twelve
    // digits, which the fixed substr positions below rely on.
    std::snprintf(base, sizeof base, "%08lld%04d", static_cast<long long>(root % 100000000), branch % 10000);
    std::string numbers = base;
    // The second digit is computed over the first as well, so these two lines cannot be swapped or
    // merged.
    numbers += char('0' + checkDigit(numbers, 9));
    numbers += char('0' + checkDigit(numbers, 9));
    return numbers.substr(0, 2) + '.' + numbers.substr(2, 3) + '.' + numbers.substr(5, 3) + '/' + numbers.substr(8, 4)
        + '-' + numbers.substr(12, 2);
}

std::string randomCnpj(Random &random)
{
    return cnpj(random.between(10000000, 99999999), 1);
}

std::string digitsOf(const std::string &formatted)
{
    std::string out;
    for (char c : formatted)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

std::string cpf(Random &random)
{
    std::string numbers = digits(random, 9);
    // CPF weights run from 2 up to 10 and 11: they never cycle, so the mod-11 helper's cycle
    // length is simply longer than the number.
    numbers += char('0' + checkDigit(numbers, 11));
    numbers += char('0' + checkDigit(numbers, 11));
    return numbers.substr(0, 3) + '.' + numbers.substr(3, 3) + '.' + numbers.substr(6, 3) + '-' + numbers.substr(9, 2);
}

std::string identityCard(Random &random, const char *uf)
{
    const std::string n = digits(random, 7);
    return n.substr(0, 1) + '.' + n.substr(1, 3) + '.' + n.substr(4, 3) + " SSP-" + uf;
}

std::string stateRegistration(Random &random)
{
    const std::string n = digits(random, 9);
    return n.substr(0, 2) + '.' + n.substr(2, 3) + '.' + n.substr(5, 3) + '-' + n.substr(8, 1);
}

std::string driverLicence(Random &random) { return "0" + digits(random, 10); }

std::string plate(Random &random)
{
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += char('A' + random.index(26));
    if (random.chance(0.45)) {  // Mercosul plate
        out += char('0' + random.index(10));
        // This letter is drawn from A to J only.
        out += char('A' + random.index(10));
        out += digits(random, 2);
        return out;
    }
    return out + '-' + digits(random, 4);
}

std::string phone(Random &random, const char *uf)
{
    const std::string n = digits(random, 7);
    return std::string("(") + areaCode(uf) + ") 3" + n.substr(0, 3) + '-' + n.substr(3, 4);
}

std::string postalCode(Random &random, const char *prefix)
{
    return std::string(prefix) + digits(random, 3);
}

std::string accessKey(const char *uf, int day, const std::string &issuerCnpj, int model, int series,
                      std::int64_t number, Random &random)
{
    const Civil date = civilFromDays(std::int64_t(day) - kUnixEpochDay);
    char buffer[64];
    // The fields have fixed widths: 2+2+2+14+2+3+9 and the closing 1 make 35 digits, given a
    // fourteen-digit issuer and a two-digit model.
    std::snprintf(buffer, sizeof buffer, "%s%02d%02d%s%02d%03d%09lld1", stateCode(uf), date.year % 100, date.month,
                  digitsOf(issuerCnpj).c_str(), model, series % 1000, static_cast<long long>(number % 1000000000));
    std::string key = buffer + digits(random, 8);
    // Computed last because it covers all 43 digits before it.
    key += char('0' + checkDigit(key, 9));
    return key;
}

std::string personName(Random &random)
{
    const auto first = random.chance(0.6) ? catalog::maleNames() : catalog::femaleNames();
    std::string name = first[random.index(first.size())];
    name += ' ';
    name += catalog::surnames()[random.index(catalog::surnames().size())];
    if (random.chance(0.7)) {
        name += ' ';
        // Drawn independently, so both surnames can be the same.
        name += catalog::surnames()[random.index(catalog::surnames().size())];
    }
    return name;
}

} // namespace erpdb::demo::text
