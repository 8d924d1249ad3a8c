#include "erpdb/demo_generator.h"

#include <algorithm>

namespace erpdb::demo {
namespace {
// About ten loads a day for each of the four operating branches: the period grows with the
// number of loads, so that one day holds about the same on any size of database.
constexpr std::int64_t kLoadsPerDay = 40;
} // namespace

Generator::Generator(platform::db::Connection &connection, const DemoOptions &options, int today)
    : options_(options), today_(today), random_(options.seed), load_(connection), tables_(load_)
{
    options_.loads = std::max<std::int64_t>(0, options_.loads);
    const std::int64_t days = std::max<std::int64_t>(1, (options_.loads + kLoadsPerDay - 1) / kLoadsPerDay);
    firstDay_ = today_ - int(days) + 1;
}

DemoCounts Generator::run()
{
    createReferenceRows();
    createCitiesAndRegions();
    createCompanies();
    createCarriersAndFleet();
    createDrivers();
    createCustomers();
    createProducts();
    createFarmersAndTraders();

    // Loads spread evenly from the first day to today, in date order, so that vehicles' odometers
    // and document numbers grow with time.
    const std::int64_t total = options_.loads;
    const std::int64_t days = std::int64_t(today_ - firstDay_) + 1;
    const std::int64_t step = std::max<std::int64_t>(1000, total / 100);
    for (std::int64_t i = 0; i < total; ++i) {
        createLoad(firstDay_ + int(i * days / total));
        if (options_.progress && ((i + 1) % step == 0 || i + 1 == total))
            options_.progress(QStringLiteral("romaneios"), i + 1, total);
    }
    load_.finish();
    return counts_;
}

} // namespace erpdb::demo
