// The loads of the demo: one load is a vehicle leaving a branch for a sales region with the
// orders of several customers; dispatched orders are invoiced, and contracted carriers charge
// their freight through transport documents (CT-e) covering one or several of the invoices.
#include "erpdb/demo_catalog.h"
#include "erpdb/demo_generator.h"
#include "erpdb/demo_text.h"

#include <algorithm>
#include <optional>

namespace erpdb::demo {

using namespace keys;

// Walks the companies, taking each share off a draw until the remainder turns negative. With
// shares 0.5, 0.3 and 0.2, a draw of 0.6 leaves 0.1, then -0.2, so index 1 is returned. The result
// is an index into companies_, not a company code. If the shares add up to less than the draw,
// index 0 is returned, so the first company needs a share, and with it a fleet and drivers.
int Generator::pickCompany()
{
    double point = random_.real();
    for (std::size_t c = 0; c < companies_.size(); ++c) {
        point -= companies_[c].share;
        if (point < 0 && companies_[c].share > 0)
            return int(c);
    }
    return 0;
}

// Settles the vehicle and target weight first, then the orders, then the freight, and writes the
// load's row after its orders. The random draws form one sequence for the whole run, so adding,
// removing or moving a draw here changes the rows that follow for the same seed.
void Generator::createLoad(int day)
{
    CompanyState &company = companies_[std::size_t(pickCompany())];
    const RegionState &region = regions_[std::size_t(random_.pick(company.regions))];
    const bool own = random_.chance(0.55);
    CarrierState &carrier =
        own ? carriers_[std::size_t(company.ownCarrier)] : carriers_[std::size_t(random_.pick(contractedCarriers_))];
    // The key is taken before createOrders runs, because the order and invoice rows carry it
    // before the load's own row is written.
    const int load = ++nextLoad_;
    // Drawn in minutes and scaled to seconds of the day, so a load leaves on a whole minute
    // between 04:00 and 19:59.
    const int second = int(random_.between(4 * 60, 19 * 60 + 59)) * 60;

    // Transport type: own fleet or contracted; a few loads carry another code (the customer
    // collects) or none.
    const double kind = random_.real();
    // The two rare cases change just this column. The carrier, the driver and the freight still
    // follow `own`.
    const char *transportType = kind < 0.01 ? nullptr : kind < 0.02 ? "RC" : own ? "PR" : "TE";

    // The vehicle: one of the carrier's, or now and then a hired one missing from the register.
    VehicleState *vehicle = nullptr;
    std::int64_t vehicleCode;
    std::string plate;
    if (random_.chance(own ? 0.95 : 0.85)) {
        vehicle = &vehicles_[std::size_t(random_.pick(carrier.vehicles))];
        vehicleCode = vehicle->code;
        plate = vehicle->plate;
    } else {
        // Codes above 90000 keep a hired vehicle clear of the codes counted up in nextVehicle_.
        // The pointer stays null, which the odometer, driver and capacity steps below test for.
        vehicleCode = 90000 + random_.between(1, 400);
        plate = text::plate(random_);
    }
    const int route = int(random_.between(30, 650));
    // A fleet vehicle starts where its last load ended: at 20000 km, a route of 300 gives 20000 to
    // 20300, and its next load starts at 20300. A hired vehicle has no state here, so its start is
    // drawn.
    std::optional<std::int64_t> kmStart = vehicle ? vehicle->odometer : random_.between(50000, 400000);
    std::optional<std::int64_t> kmEnd = *kmStart + route;
    if (vehicle)
        vehicle->odometer += route;
    // Both readings go missing together, but the odometer has already moved on, so the vehicle's
    // next load shows a gap instead of an overlap.
    if (random_.chance(0.02))
        kmStart = kmEnd = std::nullopt;
    // Stays empty for contracted loads. An own load takes the vehicle's regular driver, or one
    // from the company's pool when the vehicle is hired or has none.
    std::optional<int> driver;
    if (own)
        driver = vehicle && vehicle->driver ? vehicle->driver : random_.pick(company.drivers);

    // Loads leave well filled: the orders add up to about half to all of the vehicle's capacity.
    const double targetWeight = (vehicle ? vehicle->capacity : carrier.capacity) * random_.real(0.45, 0.98);
    // Summed up by createOrders and createItems, so it must start at zero. A contracted freight
    // needs it and the number of invoices, which is why the orders come first. For example, 4000
    // kg at 0.25 with 6 invoices gives 1000 + 210 = 1210, while a load without orders falls to the
    // minimum of 350.
    double grossWeight = 0;
    const std::vector<InvoiceRef> invoices =
        createOrders(company, region, load, day, second, targetWeight, grossWeight);

    // Freight: an own vehicle costs by the kilometre, a contracted one charges by weight and drops.
    std::optional<double> freight = own
        ? cents(route * random_.real(3.2, 5.5))
        : cents(std::max(350.0, grossWeight * random_.real(0.18, 0.32) + 35.0 * double(invoices.size())));
    // About 4% of loads get a freight of zero and 2% none. Neither passes the test for a positive
    // freight below, so no transport documents follow.
    const double missing = random_.real();
    if (missing < 0.04)
        freight = 0.0;
    else if (missing < 0.06)
        freight = std::nullopt;

    // The keys are blanked in copies, for the load's row alone. Transport documents still use the
    // real carrier, and the plate is written even when the vehicle key is missing.
    std::optional<int> carrierKey = carrier.key;
    std::optional<std::int64_t> vehicleKey = vehicleCode;
    if (random_.chance(0.004))
        carrierKey = std::nullopt;
    if (random_.chance(0.004))
        vehicleKey = std::nullopt;
    tables_.load.row(load, company.code, text::dateTime(day, second), carrierKey, transportType, vehicleKey, plate,
                     driver, region.key, random_.pick(region.sectors), kmStart, kmEnd, freight);
    ++counts_.loads;

    const bool documentsIssued = day < today_ ? random_.chance(0.92) : random_.chance(0.5);
    // The test for a positive freight also guards the dereference, since a missing freight counts
    // as 0.
    if (!own && carrier.issuesTransportDocuments && !invoices.empty() && freight.value_or(0) > 0 && documentsIssued)
        createTransportDocuments(company, carrier, invoices, *freight, day, second);
    if (!invoices.empty() && random_.chance(0.01))
        createReturnDocument(company, invoices, day);
    if (random_.chance(0.08))
        createFreightBill(company, day);
}

// Returns the invoices of the dispatched orders and adds the weight of the items to grossWeight.
// The result is empty when the load has no orders or none of them reached status F, so callers
// must check before picking from it. Orders that were not invoiced still add to the weight.
std::vector<Generator::InvoiceRef> Generator::createOrders(CompanyState &company, const RegionState &region, int load,
                                                           int day, int second, double targetWeight,
                                                           double &grossWeight)
{
    std::vector<InvoiceRef> invoices;
    if (random_.chance(0.005))
        return invoices;  // its orders were moved to another load
    const bool dispatched = day < today_ || random_.chance(0.6);
    // Two draws of 0 to 4 on top of 2 give 2 to 10 orders, with 6 the likeliest. A target of 9000
    // kg over 6 orders then makes 9000 / 18 = 500 kg an item.
    const int count = 2 + int(random_.index(5)) + int(random_.index(5));
    const double itemWeight = targetWeight / (count * 3.0);  // about three items an order
    for (int position = 1; position <= count; ++position) {
        const int customer = random_.pick(region.customers);
        const int order = ++nextOrder_;
        const double kind = random_.real();
        const int category = kind < 0.04 ? kCategoryBonus
            : kind < 0.08               ? kCategoryExchange
            : kind < 0.09               ? kCategoryManualInvoice
                                        : kCategorySale;
        // Cancellation is drawn for each order, while dispatch was decided once for the load.
        // Orders with C or A keep their items but get no invoice.
        const char *status = random_.chance(0.03) ? "C" : dispatched ? "F" : "A";
        double value = 0;
        createItems(order, dispatched, itemWeight, value, grossWeight);
        const std::optional<int> loadingOrder = random_.chance(0.03) ? std::nullopt : std::optional<int>(position);
        tables_.order.row(order, company.code, customer, load, category, status,
                          text::dateTime(day - int(random_.between(1, 4))),
                          text::dateTime(day + int(random_.between(0, 2))), loadingOrder);
        ++counts_.orders;
        if (*status != 'F')
            continue;

        const int invoice = ++nextInvoice_;
        // The number counts within the company, while the key above counts across companies.
        const std::int64_t number = ++company.invoiceNumber;
        const double state = random_.real();
        const char *invoiceStatus = state < 0.03 ? "C" : state < 0.07 ? nullptr : "A";
        std::optional<int> electronic;
        // A manual invoice has no electronic row, so `electronic` stays empty and the company's
        // latest electronic invoice is left as it was.
        if (category != kCategoryManualInvoice) {
            electronic = ++nextElectronicInvoice_;
            const int authorityStatus = invoiceStatus && *invoiceStatus == 'C' ? 101 : 100;
            tables_.electronicInvoice.row(*electronic, kModel55, authorityStatus, random_.chance(0.01) ? 1 : 0,
                                          text::accessKey(cityUf(company.city), day, company.cnpj, 55, 1, number,
                                                          random_));
        }
        // Read before lastElectronicInvoice is updated further down; otherwise an exchange would
        // refer to itself. Zero means that the company has none yet, and the reference stays
        // empty.
        std::optional<int> reference;
        if (category == kCategoryExchange && company.lastElectronicInvoice)
            reference = company.lastElectronicInvoice;
        // Now and then the invoice's total is not there yet and the order's value stands in.
        const std::optional<double> total = random_.chance(0.01) ? std::nullopt : std::optional<double>(cents(value));
        const std::string when = text::dateTime(day, second);
        tables_.invoice.row(invoice, company.code, category == kCategoryManualInvoice ? "NF" : "NFE", "1", number, when,
                            when, customer, order, load, category, invoiceStatus, total, cents(value), electronic,
                            reference);
        ++counts_.invoices;
        // Cancelled invoices are kept as well, so transport documents and returns can link to
        // them. The value is there even when the total column was left empty.
        invoices.push_back(InvoiceRef{invoice, value});
        company.lastInvoice = invoice;
        company.lastInvoiceNumber = number;
        if (electronic)
            company.lastElectronicInvoice = *electronic;
    }
    return invoices;
}

// Adds to value and grossWeight without resetting them: the caller clears the value for each order
// and lets the weight run over the whole load. Each item goes from the ordered quantity to the
// quantity to invoice, then to the scale reading and the amount billed.
void Generator::createItems(int order, bool dispatched, double itemWeight, double &value, double &grossWeight)
{
    const auto products = catalog::products();
    const int count = 1 + int(random_.index(3)) + int(random_.index(3));
    std::vector<std::size_t> chosen;
    // Draws again on a repeated product, so an order lists a product once. The count reaches 5, so
    // the catalogue must hold at least that many products or the loop cannot end.
    while (int(chosen.size()) < count) {
        const std::size_t product = random_.index(products.size());
        if (std::find(chosen.begin(), chosen.end(), product) == chosen.end())
            chosen.push_back(product);
    }
    for (const std::size_t index : chosen) {
        const catalog::Product &product = products[index];
        const bool byWeight = product.unit == 'P';
        const double kilos = itemWeight * random_.real(0.4, 1.6);
        // Quantities: kilograms for cuts, units otherwise; a box product's units come as whole
        // boxes and sometimes loose units, and its price is per unit.
        double quantity;
        double unitPrice = product.price;
        if (byWeight) {
            quantity = grams(std::max(5.0, kilos));
        } else if (product.boxQuantity == 1) {
            quantity = std::max(1.0, std::round(kilos / product.grossWeight));
        } else {
            // With boxes of 12 at 10 kg, 47 kg rounds to 5 boxes or 60 units, and up to 11 loose
            // units may be added.
            quantity = std::max(1.0, std::round(kilos / product.grossWeight)) * product.boxQuantity
                + double(random_.chance(0.4) ? random_.between(1, product.boxQuantity - 1) : 0);
            unitPrice = product.price / product.boxQuantity;
        }
        // About 5% of items are cut to nothing and 9% in part. Units are rounded down, so a single
        // unit cut in part also ends at 0.
        double toInvoice = quantity;
        const double cut = random_.real();
        if (cut < 0.05)
            toInvoice = 0;
        else if (cut < 0.14)
            toInvoice = byWeight ? grams(quantity * random_.real(0.7, 0.95)) : std::floor(quantity * random_.real(0.5, 0.95));
        const bool shipped = dispatched ? random_.chance(0.98) : random_.chance(0.1);
        // Empty means no reading, which differs from a reading of 0.0, as a cut that was not
        // shipped gets.
        std::optional<double> weighed;
        const double scale = random_.real();
        if (scale >= 0.03) {
            if (byWeight)
                weighed = shipped ? grams(toInvoice * random_.real(0.97, 1.03)) : 0.0;
            else
                weighed = shipped && scale < 0.15 ? grams(toInvoice * product.netWeight * random_.real(0.98, 1.02)) : 0.0;
        }
        const double price = cents(unitPrice * random_.real(0.94, 1.06));
        // Cuts are billed by the scale when it shows more than zero, otherwise by the quantity to
        // invoice: 20 kg weighed as 20.4 at 30.00 gives 612.00.
        const double billed = byWeight && weighed.value_or(0) > 0 ? *weighed : toInvoice;
        value += cents(billed * price);
        // Gross weight is kept per box, so units are divided by the box size: 60 units in boxes of
        // 12 at 10 kg weigh 50 kg.
        grossWeight += byWeight ? billed : toInvoice * product.grossWeight / product.boxQuantity;
        tables_.item.row(++nextItem_, order, int(index) + 1, quantity, toInvoice, weighed, byWeight ? "P" : "U",
                         random_.chance(0.3) ? "L" : "N", shipped ? 1 : 0, price);
        ++counts_.items;
    }
}

// Cuts the invoices into one to three runs of neighbours, so that each invoice falls in one group,
// and shares the freight by the number of invoices. Seven invoices in three groups give 2, 2 and
// 3: 7 / 3 and then 5 / 2 round down, and the last group takes the rest.
void Generator::createTransportDocuments(const CompanyState &company, CarrierState &carrier,
                                         const std::vector<InvoiceRef> &invoices, double freight, int day, int second)
{
    const double split = random_.real();
    const std::size_t groups = std::min<std::size_t>(split < 0.65 ? 1 : split < 0.9 ? 2 : 3, invoices.size());
    std::size_t first = 0;
    for (std::size_t group = 0; group < groups; ++group) {
        const std::size_t end =
            group + 1 == groups ? invoices.size() : first + std::max<std::size_t>(1, (invoices.size() - first) / (groups - group));
        // The random factor is drawn per group, so the documents add up to roughly the load's
        // freight, not exactly.
        const double value = cents(freight * double(end - first) / double(invoices.size()) * random_.real(0.92, 1.08));
        if (random_.chance(0.04)) {
            // Cancelled, then issued again.
            createTransportDocument(company, carrier, "C", value, invoices, first, end, day, second);
            createTransportDocument(company, carrier, "A", value, invoices, first, end, day, second);
        } else {
            createTransportDocument(company, carrier, random_.chance(0.06) ? nullptr : "A", value, invoices, first, end,
                                    day, second);
        }
        first = end;
    }
}

// Covers invoices from first up to but not including end. The range must not be empty, as the
// extra links below use its first invoice. The number and access key come from the carrier as
// issuer, while the row's key comes from the counter shared with return documents.
void Generator::createTransportDocument(const CompanyState &company, CarrierState &carrier, const char *status,
                                        double value, const std::vector<InvoiceRef> &invoices, std::size_t first,
                                        std::size_t end, int day, int second)
{
    const int key = ++nextIncoming_;
    const std::int64_t number = ++carrier.documentNumber;
    tables_.incomingDocument.row(key, company.code, kModel57, "CTE", "1", number, text::dateTime(day, second),
                                 text::dateTime(day + int(random_.between(1, 4))), value, status, carrier.entity,
                                 text::accessKey(cityUf(carrier.city), day, carrier.cnpj, 57, 1, number, random_));
    for (std::size_t i = first; i < end; ++i)
        tables_.documentLink.row(key, invoices[i].key, "N", nullptr);
    // Links the freight must not count: a complement and a producer's invoice reference.
    if (random_.chance(0.03))
        tables_.documentLink.row(key, invoices[first].key, "C", nullptr);
    // The loop has already linked this invoice with the same letter, so the last column is what
    // tells this row apart.
    if (random_.chance(0.02))
        tables_.documentLink.row(key, invoices[first].key, "N", random_.between(1000, 99999));
    ++counts_.transportDocuments;
}

// A customer's return of goods: an incoming invoice (model 55) linked to the load's invoice.
void Generator::createReturnDocument(const CompanyState &company, const std::vector<InvoiceRef> &invoices, int day)
{
    const InvoiceRef &invoice = random_.pick(invoices);
    const int key = ++nextIncoming_;
    // The issuer is a customer with a random CNPJ, so no counter of this class applies and the
    // number is drawn.
    const std::int64_t number = random_.between(1, 999999);
    tables_.incomingDocument.row(key, company.code, kModel55, "NFE", "1", number, text::dateTime(day + 1),
                                 text::dateTime(day + 2), cents(invoice.value * random_.real(0.05, 0.3)), "A", nullptr,
                                 text::accessKey(cityUf(company.city), day + 1, text::randomCnpj(random_), 55, 1,
                                                 number, random_));
    tables_.documentLink.row(key, invoice.key, "D", nullptr);
}

} // namespace erpdb::demo
