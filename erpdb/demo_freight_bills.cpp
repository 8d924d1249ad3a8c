// Road freight bills (CTRC) the companies issue when their trucks carry cattle from the farms to
// the slaughterhouse, or goods and by-products to customers: parties that are entities or rural
// properties, typed addresses, the freight's composition, and the freight invoice with its
// receivables.
#include "erpdb/demo_catalog.h"
#include "erpdb/demo_generator.h"
#include "erpdb/demo_text.h"

#include <cstring>
#include <optional>

namespace erpdb::demo {

using namespace keys;

namespace {
using OptionalInt = std::optional<int>;
using OptionalText = std::optional<std::string>;
} // namespace

// Draws one bill for the company on the given day and writes it as a single row, with the freight
// invoice and its receivables written first. The defaults describe a goods bill, and the livestock
// branch replaces them. The farmer, trader, customer and carrier lists must be filled beforehand,
// since a farmer, a trader and a customer are drawn whatever the cargo turns out to be.
void Generator::createFreightBill(CompanyState &company, int day)
{
    const auto natures = catalog::cargoNatures();
    const double pick = random_.real();
    // Cattle for slaughter get 60% of the bills, cattle for fattening 12% and pigs 10%. The other
    // 18% is split evenly over rows 3 and up, 6% each with the present six. A pick of 0.75, for
    // example, gives nature 2.
    const int nature = pick < 0.6 ? 0 : pick < 0.72 ? 1 : pick < 0.82 ? 2 : int(3 + random_.index(natures.size() - 3));
    const catalog::CargoNature &cargo = natures[std::size_t(nature)];

    // Parties. Cattle come from a farm, usually to the company's own plant; goods leave the
    // company for a trader.
    const FarmerState &farmer = random_.pick(farmers_);
    int sender = company.entity;
    OptionalInt senderIsProperty;
    OptionalInt senderProperty;
    int collectionCity = company.city;
    int recipient = random_.pick(traders_);
    OptionalInt recipientIsProperty;
    OptionalInt recipientProperty;
    int deliveryCity = int(random_.index(catalog::cities().size()));
    // On a goods bill the payer is drawn independently of the recipient, so the two may differ. On
    // a livestock bill the farmer's own customer record pays.
    int payer = random_.pick(allCustomers_);
    if (cargo.livestock) {
        sender = farmer.entity;
        senderProperty = random_.pick(farmer.properties);
        const double flag = random_.real();
        // The flag is 1 in 70% of cases, 0 in 20% and null in 10%, while the property is filled in
        // regardless. Readers must therefore expect a property next to a flag of 0 or null.
        senderIsProperty = flag < 0.7 ? OptionalInt(1) : flag < 0.9 ? OptionalInt(0) : std::nullopt;
        collectionCity = farmer.city;
        payer = farmer.customer;
        // Each delivery city is set together with its recipient, because the tax and the operation
        // code further down depend on the two cities.
        if (random_.chance(0.75)) {
            recipient = company.entity;
            deliveryCity = company.city;
        } else {  // cattle sold on to another farm for fattening
            const FarmerState &buyer = random_.pick(farmers_);
            recipient = buyer.entity;
            recipientProperty = random_.pick(buyer.properties);
            const double other = random_.real();
            recipientIsProperty = other < 0.6 ? OptionalInt(1) : other < 0.65 ? OptionalInt(2) : OptionalInt(0);
            deliveryCity = buyer.city;
        }
    }

    // Delivery address typed on the bill (whole or only the city), and a consignee.
    OptionalText deliveryAddress, deliveryCityName, deliveryUf;
    const double typed = random_.real();
    // One draw decides both levels: below 0.12 the full address is typed, from 0.12 to 0.16 the
    // city name alone, and otherwise nothing. The typed city is a separate draw and leaves
    // deliveryCity unchanged, so it has no effect on the tax.
    if (typed < 0.16) {
        const int city = int(random_.index(catalog::cities().size()));
        deliveryCityName = cityName(city);
        if (typed < 0.12) {
            deliveryAddress = std::string(catalog::streets()[random_.index(catalog::streets().size())]) + ", "
                + std::to_string(random_.between(10, 3999));
            deliveryUf = cityUf(city);
        }
    }
    OptionalInt consignee;
    OptionalText consigneeAddress, consigneeCity, consigneeUf;
    if (random_.chance(0.15)) {
        consignee = random_.pick(traders_);
        // Four in five consignees get an address, which makes 12% of all bills.
        if (random_.chance(0.8)) {
            const int city = int(random_.index(catalog::cities().size()));
            consigneeAddress = std::string(catalog::streets()[random_.index(catalog::streets().size())]) + ", "
                + std::to_string(random_.between(10, 3999));
            consigneeCity = cityName(city);
            consigneeUf = cityUf(city);
        }
    }

    // Cargo and freight.
    int volumes;
    double weight;
    double cargoValue;
    // Pigs are also livestock, so this test has to come before the general one, or they would get
    // cattle weights. For example, 100 head at 110 kg weigh 11000 kg and at 7.00 per kg are worth
    // 77000.
    if (nature == 2) {
        volumes = int(random_.between(60, 120));
        weight = volumes * random_.real(95, 125);
        cargoValue = weight * random_.real(6.5, 8.0);
    } else if (cargo.livestock) {
        volumes = int(random_.between(12, 40));
        weight = volumes * random_.real(420, 560);
        cargoValue = weight * random_.real(9.5, 11.5);
    } else {
        volumes = int(random_.between(20, 400));
        weight = volumes * random_.real(18, 25);
        // Goods are valued per volume, unlike animals, which are valued per kilogram.
        cargoValue = volumes * random_.real(250, 600);
    }
    // Rounded before the subtotal is computed, so that the freight is based on the same weight the
    // row stores.
    weight = grams(weight);
    const std::optional<double> volume = random_.chance(0.15) ? std::optional<double>(grams(random_.real(20, 90))) : std::nullopt;
    const double subtotal = cents(weight * random_.real(0.06, 0.14));
    const double fee = random_.chance(0.5) ? cents(random_.real(1, 12)) : 0.0;
    const double expenses = random_.chance(0.3) ? cents(random_.real(10, 80)) : 0.0;
    const double toll = random_.chance(0.6) ? cents(random_.real(15, 160)) : 0.0;
    const double other = random_.chance(0.2) ? cents(random_.real(5, 40)) : 0.0;
    // Adds parts that are already rounded, so the stored components add up to the stored total.
    const double total = cents(subtotal + fee + expenses + toll + other);
    // Compares the text of the state codes. Neighbouring cities can differ: Barra do Garças (MT)
    // to Aragarças (GO) counts as interstate.
    const bool interstate = std::strcmp(cityUf(collectionCity), cityUf(deliveryCity)) != 0;
    const double tax = random_.real();
    const char *taxSituation = tax < 0.6 ? "00" : tax < 0.85 ? "40" : "90";
    const double rate = *taxSituation == '4' ? 0.0 : interstate ? 12.0 : 7.0;
    // Situation "40" has neither base nor rate, "90" taxes 80% of the total and "00" all of it. An
    // interstate total of 1000.00 under "90" gives a base of 800.00 and, at 12%, a tax of 96.00.
    const double base = *taxSituation == '4' ? 0.0 : *taxSituation == '9' ? cents(total * 0.8) : total;
    double operation = interstate ? 6353 : 5353;
    // About 3% of the codes get a decimal digit, such as 5353.4, so the value has to stay a
    // floating-point number.
    if (random_.chance(0.03))
        operation += 0.1 * double(random_.between(1, 9));

    const double payment = random_.real();
    const OptionalInt payerKind = payment < 0.5 ? OptionalInt(0) : payment < 0.85 ? OptionalInt(1)
                                : payment < 0.95 ? OptionalInt(3)                    : std::nullopt;
    // Past bills are "I" in 68% of cases, "P" in about 25% and "C" in about 7%. Bills dated today
    // or later are "P" or "I", never "C".
    const char *status = day < today_ ? (random_.chance(0.68) ? "I" : random_.chance(0.78) ? "P" : "C")
                                      : (random_.chance(0.85) ? "P" : "I");
    const OptionalText remarks = random_.chance(0.65)
        ? OptionalText(catalog::billRemarks()[random_.index(catalog::billRemarks().size())])
        : std::nullopt;

    // The transported invoice: the company's own for goods, the producer's number for cattle.
    OptionalInt transportedInvoice;
    std::optional<std::int64_t> transportedNumber;
    // A company without an invoice so far leaves both fields null. When there is one, its number
    // accompanies the key in just 30% of cases, so the key is the dependable link.
    if (!cargo.livestock && company.lastInvoice) {
        transportedInvoice = company.lastInvoice;
        if (random_.chance(0.3))
            transportedNumber = company.lastInvoiceNumber;
    } else if (cargo.livestock && random_.chance(0.6)) {
        transportedNumber = random_.between(1000, 999999);
    }

    // Vehicle and driver: mostly the company's own truck.
    const bool ownTruck = random_.chance(0.75);
    const CarrierState &carrier =
        ownTruck ? carriers_[std::size_t(company.ownCarrier)] : carriers_[std::size_t(random_.pick(contractedCarriers_))];
    const VehicleState &vehicle = vehicles_[std::size_t(random_.pick(carrier.vehicles))];
    // A company truck uses its assigned driver or, when that is zero, one drawn from the company's
    // drivers. A contracted carrier's truck leaves the driver null.
    const OptionalInt driver = ownTruck ? OptionalInt(vehicle.driver ? vehicle.driver : random_.pick(company.drivers))
                                        : std::nullopt;
    const OptionalText trailer = random_.chance(0.4) ? OptionalText(text::plate(random_)) : std::nullopt;

    // Created before the bill because the bill's row stores the invoice key. Bills with status "C"
    // get no invoice; three in four of the others do.
    const OptionalInt freightInvoice = *status != 'C' && random_.chance(0.75)
        ? OptionalInt(createFreightInvoice(company, payer, total, day))
        : std::nullopt;

    // Catalog positions start at zero and stored keys at one, hence the + 1 on the cities and the
    // nature. Values must follow the table's column order.
    tables_.freightBill.row(
        ++nextBill_, company.code, ++company.billNumber, operation, text::dateTime(day), status, sender, recipient,
        consignee, senderIsProperty, senderProperty, recipientIsProperty, recipientProperty, deliveryAddress,
        deliveryCityName, deliveryUf, consigneeAddress, consigneeCity, consigneeUf, collectionCity + 1,
        deliveryCity + 1, vehicle.city + 1, payerKind, nature + 1, volumes, cargo.packing, weight, cents(cargoValue),
        volume, weight, subtotal, fee, expenses, toll, other, total, base, rate, cents(base * rate / 100.0),
        taxSituation, remarks, transportedInvoice, transportedNumber, freightInvoice, carrier.key, driver,
        vehicle.code, vehicle.plate, trailer);
    ++counts_.freightBills;
}

// The invoice issued for the freight service, and its receivables.
int Generator::createFreightInvoice(CompanyState &company, int customer, double value, int day)
{
    // The key runs across all companies, while the number continues the company's own sequence.
    const int invoice = ++nextInvoice_;
    const std::int64_t number = ++company.invoiceNumber;
    // Draws a minute between 8:00 and 17:00 and converts it to seconds.
    const std::string when = text::dateTime(day, int(random_.between(8 * 60, 17 * 60)) * 60);
    tables_.invoice.row(invoice, company.code, "NFS", "U", number, when, when, customer, nullptr, nullptr,
                        kCategoryTransportService, "A", value, value, nullptr, nullptr);
    ++counts_.invoices;
    if (random_.chance(0.8))  // the rest have no receivable: paid on the spot
        createReceivables(company, invoice, number, customer, value, day);
    return invoice;
}

// Splits the value into one to three installments and writes a receivable and its invoice link for
// each. The amounts add up to the value, given that it is already rounded to cents.
void Generator::createReceivables(const CompanyState &company, int invoice, std::int64_t invoiceNumber, int customer,
                                  double value, int day)
{
    // Collection kinds: 1 AV, 2 BL, 3 DP, 4 CH, 5 DC, 6 without a type.
    const double pick = random_.real();
    int kind = pick < 0.35 ? 1 : pick < 0.65 ? 2 : pick < 0.85 ? 3 : pick < 0.92 ? 4 : pick < 0.95 ? 5 : 6;
    const int installments = kind == 1 ? 1 : int(random_.between(1, 3));
    const bool mixedKinds = random_.chance(0.03);
    double rest = value;
    for (int i = 1; i <= installments; ++i) {
        // The last installment takes what is left, absorbing the rounding: 100.00 in three gives
        // 33.33, 33.33 and 33.34.
        const double amount = i == installments ? cents(rest) : cents(value / installments);
        rest -= amount;
        // In 3% of calls, installments after the first draw a new kind, evenly over the six. With
        // a single installment this changes nothing.
        if (mixedKinds && i > 1)
            kind = int(random_.between(1, 6));
        const int key = ++nextReceivable_;
        // Kind 1 falls due on the issue day, the others 30 days apart: day + 30, + 60, + 90. A
        // receivable due today still gets "A"; "L" needs an earlier date.
        const int due = day + 30 * (kind == 1 ? 0 : i);
        tables_.receivable.row(key, kind, company.code, customer,
                               std::to_string(invoiceNumber) + '/' + std::to_string(i), text::dateTime(day),
                               text::dateTime(due), amount, due < today_ ? "L" : "A");
        // Written after the receivable because it refers to that row's key.
        tables_.receivableLink.row(key, invoice);
    }
}

} // namespace erpdb::demo
