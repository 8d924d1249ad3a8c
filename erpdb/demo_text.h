#pragma once
// Text the demo data is made of: dates in the engine's storage form, Brazilian tax ids with
// valid check digits, licence plates, phone numbers, postal codes and access keys.
#include "erpdb/demo_random.h"

#include <string>

namespace erpdb::demo::text {

// "YYYY-MM-DD HH:MM:SS" for a day (days since 1899-12-30) and a second of that day.
std::string dateTime(int day, int secondOfDay = 0);

// CNPJ "12.345.678/0001-95" of a company's branch; `root` holds the first eight digits.
std::string cnpj(std::int64_t root, int branch);
std::string randomCnpj(Random &random);
// Only the fourteen digits of a formatted CNPJ.
std::string digitsOf(const std::string &formatted);
std::string cpf(Random &random);
std::string identityCard(Random &random, const char *uf);   // "4.567.890 SSP-GO"
std::string stateRegistration(Random &random);              // "10.456.789-3"
std::string driverLicence(Random &random);                  // eleven digits
std::string plate(Random &random);                          // "ABC-1234" or, newer, "ABC1D23"
std::string phone(Random &random, const char *uf);          // "(62) 3251-4820"
std::string postalCode(Random &random, const char *prefix);  // eight digits
// The 44-digit access key of an electronic document (NF-e model 55, CT-e model 57).
std::string accessKey(const char *uf, int day, const std::string &issuerCnpj, int model, int series,
                      std::int64_t number, Random &random);

// "Maria Conceição Araújo": a first name and one or two surnames.
std::string personName(Random &random);

} // namespace erpdb::demo::text
