// Master data of the demo: reference rows, cities and regions, the companies, carriers with their
// fleets, drivers, customers, products, and the farmers and traders of the freight bills.
#include "erpdb/demo_catalog.h"
#include "erpdb/demo_generator.h"
#include "erpdb/demo_text.h"

#include <algorithm>

namespace erpdb::demo {

using namespace keys;

// Writes fixed rows without any random draw. The named constants are the keys that createOrders
// and the document methods store later, so a row and its constant must change together.
void Generator::createReferenceRows()
{
    tables_.documentModel.row(kModel01, "01", "Nota Fiscal modelo 1/1A");
    tables_.documentModel.row(kModel55, "55", "Nota Fiscal Eletrônica");
    tables_.documentModel.row(kModel57, "57", "Conhecimento de Transporte Eletrônico");
    tables_.documentModel.row(4, "65", "Nota Fiscal de Consumidor Eletrônica");
    tables_.documentModel.row(5, "08", "Conhecimento de Transporte Rodoviário de Cargas");
    tables_.documentModel.row(6, "67", "Conhecimento de Transporte Eletrônico para Outros Serviços");

    // The last column ties a category to its document model. createOrders keeps to the same split:
    // the manual category gets no electronic invoice, and the other goods categories use model 55.
    tables_.orderCategory.row(kCategorySale, "Venda de Mercadorias", kModel55);
    tables_.orderCategory.row(kCategoryBonus, "Bonificação", kModel55);
    tables_.orderCategory.row(kCategoryExchange, "Troca de Mercadorias", kModel55);
    tables_.orderCategory.row(kCategoryManualInvoice, "Venda com Nota Fiscal Manual", kModel01);
    tables_.orderCategory.row(kCategoryTransportService, "Prestação de Serviço de Transporte", kModel57);

    tables_.taxSituation.row("00", "Tributada integralmente");
    tables_.taxSituation.row("20", "Com redução de base de cálculo");
    tables_.taxSituation.row("40", "Isenta");
    tables_.taxSituation.row("41", "Não tributada");
    tables_.taxSituation.row("90", "Outras");

    tables_.collectionKind.row(1, "AV", "À vista");
    tables_.collectionKind.row(2, "BL", "Boleto bancário");
    tables_.collectionKind.row(3, "DP", "Duplicata");
    tables_.collectionKind.row(4, "CH", "Cheque");
    tables_.collectionKind.row(5, "DC", "Depósito em conta");
    tables_.collectionKind.row(6, nullptr, "Outros");

    // Keys follow the catalogue's order from 1, which is why createVehicle writes its fleet type
    // index plus one. Reordering the catalogue changes the meaning of stored keys.
    int key = 0;
    for (const catalog::FleetType &type : catalog::fleetTypes())
        tables_.fleetType.row(++key, type.description);
    key = 0;
    for (const catalog::CargoNature &nature : catalog::cargoNatures())
        tables_.cargoNature.row(++key, nature.description);

    tables_.config.row(1, 2, 0);
}

// Fills regions_ in catalogue order, so that a region's index is the same in both and its key is
// the index plus one. It must run before the companies, customers and farmers are created, because
// they draw on these cities and postal codes.
void Generator::createCitiesAndRegions()
{
    int regionKey = 0;
    for (const catalog::Region &region : catalog::regions()) {
        regions_.push_back(RegionState{++regionKey, {}, {}, {}});
        tables_.region.row(regionKey, region.name);
    }
    // Sector keys run on across regions: the first region gets 1 to 3, the second 4 to 6.
    // createLoad picks from a region's own list, so a load's sector belongs to its region.
    int sectorKey = 0;
    for (std::size_t r = 0; r < regions_.size(); ++r) {
        for (const char *part : {"Centro", "Setor Norte", "Setor Sul"}) {
            tables_.deliverySector.row(++sectorKey, std::string(catalog::regions()[r].name) + " - " + part,
                                       regions_[r].key);
            regions_[r].sectors.push_back(sectorKey);
        }
    }
    int city = 0;
    for (const catalog::City &place : catalog::cities()) {
        // Keys follow the catalogue: city index i has key i + 1.
        tables_.city.row(city + 1, place.name, place.uf);
        // Holds the city's index, not its key. City numbers passed between the methods are indexes
        // too, and 1 is added just when a key is written.
        regions_[std::size_t(place.region)].cities.push_back(city);
        const std::string centre = std::string(place.cepPrefix) + "000";
        // Entered in the set before any random code is drawn, so that newPostalCode cannot give
        // out the centre's code a second time. createEntity uses this code for its addresses, so
        // they find a row in the postal table.
        postalCodes_.insert(centre);
        tables_.postalCode.row(centre, city + 1, "Centro", "Centro");
        for (int i = 0; i < 3; ++i)
            newPostalCode(city, catalog::streets()[random_.index(catalog::streets().size())],
                          catalog::districts()[random_.index(catalog::districts().size())]);
        ++city;
    }
}

// Draws codes until the set accepts a new one, then writes its row at once, so the set and the
// table stay in step. The city's prefix must still have free codes, or the loop would not end.
std::string Generator::newPostalCode(int city, const std::string &street, const char *district)
{
    const catalog::City &place = catalog::cities()[std::size_t(city)];
    std::string code;
    do
        code = text::postalCode(random_, place.cepPrefix);
    while (!postalCodes_.insert(code).second);
    tables_.postalCode.row(code, city + 1, street, district);
    return code;
}

// Returns the new entity's key for the caller to store in its own row. Street, number and district
// are replaced one by one when null, while the postal code is the one of the city's centre, even
// for a given address.
int Generator::createEntity(const std::string &name, const std::string &tradeName, int city, const std::string &taxId,
                            const std::string &registration, const char *street, const char *number,
                            const char *district)
{
    const catalog::City &place = catalog::cities()[std::size_t(city)];
    // Drawn even when a number is given, so this draw takes its place in the random sequence
    // either way.
    const std::string randomNumber = std::to_string(random_.between(10, 3999));
    tables_.entity.row(++nextEntity_, name, tradeName,
                       street ? street : catalog::streets()[random_.index(catalog::streets().size())],
                       number ? std::string(number) : randomNumber,
                       district ? district : catalog::districts()[random_.index(catalog::districts().size())],
                       place.name, place.uf, std::string(place.cepPrefix) + "000", taxId, registration,
                       text::phone(random_, place.uf));
    return nextEntity_;
}

// Writes an entity and a company row for each catalogue company and sets up the state that the
// loads advance. Companies without a share are stored too, but they get no permission row and,
// later, no fleet or drivers.
void Generator::createCompanies()
{
    const std::int64_t root = random_.between(10000000, 99999999);  // one legal entity, several branches
    int code = 0;
    for (const catalog::Company &info : catalog::companies()) {
        ++code;
        const catalog::City &place = catalog::cities()[std::size_t(info.city)];
        // Companies 1, 2 and 5 are branches of one group; the others have a root of their own.
        const std::int64_t companyRoot = (code == 1 || code == 2 || code == 5) ? root : random_.between(10000000, 99999999);
        // The second argument tells the branches of one root apart: companies 1, 2 and 5 pass 1, 2
        // and 9.
        const std::string cnpj = text::cnpj(companyRoot, code == 5 ? 9 : code);
        const std::string registration = text::stateRegistration(random_);
        const int entity = createEntity(info.legalName, info.tradeName, info.city, cnpj, registration, info.street,
                                        info.number, info.district);
        tables_.company.row(code, info.legalName, info.tradeName, cnpj, registration, info.street, info.number,
                            info.district, place.name, place.uf, std::string(place.cepPrefix) + "000", entity);
        // An own carrier of -1 means no fleet. createCarriersAndFleet fills it in for the
        // operating companies, and createDrivers skips those still at -1.
        CompanyState state{code, entity, info.city, -1, info.share, cnpj, {}, {}};
        // Starting points differ by company: company 3 starts between 30000 and 35000. The counter
        // is raised before use, so the first invoice is one above this value.
        state.invoiceNumber = 10000 * code + random_.between(0, 5000);
        state.billNumber = 1000 + random_.between(0, 500);
        // The catalogue counts a region's company from 0 and codes start at 1, hence the minus
        // one. A company with a share needs at least one region, because createLoad picks from
        // this list.
        for (std::size_t r = 0; r < catalog::regions().size(); ++r)
            if (catalog::regions()[r].company == code - 1)
                state.regions.push_back(int(r));
        companies_.push_back(state);
        if (info.share > 0)
            tables_.permittedCompany.row(kRole, code);  // to every user of the module
    }
}

// Adds one vehicle to the table, to vehicles_ and to the carrier's list. The fleet type is an
// index into the catalogue, and at least one vehicle model must have that type, since the model is
// picked from the matches.
void Generator::createVehicle(CarrierState &carrier, int fleetType, int city)
{
    const catalog::FleetType &type = catalog::fleetTypes()[std::size_t(fleetType)];
    std::vector<int> models;
    for (std::size_t m = 0; m < catalog::vehicleModels().size(); ++m)
        if (catalog::vehicleModels()[m].fleetType == fleetType)
            models.push_back(int(m));
    const catalog::VehicleModel &model = catalog::vehicleModels()[std::size_t(random_.pick(models))];
    // Rounded to whole steps of 50: a draw of 7310 gives 146.2, which becomes 146 and so 7300.
    const double capacity = std::round(random_.real(type.minCapacity, type.maxCapacity) / 50.0) * 50.0;
    const std::string plate = text::plate(random_);
    // Most vehicles are described by make and model; some carry a description of their own.
    const std::string description =
        random_.chance(0.2) ? std::string(model.model) + " Baú Frigorífico" : std::string();
    const int code = ++nextVehicle_;
    tables_.vehicle.row(code, plate, fleetType + 1, capacity, description, model.make, model.model,
                        int(random_.between(2008, 2024)), carrier.key);
    // The index is the size before the push below, so these two lines must keep their order.
    // Indexes stay valid when vehicles_ grows, where pointers would not.
    carrier.vehicles.push_back(int(vehicles_.size()));
    vehicles_.push_back(VehicleState{code, plate, city, 0, random_.between(20000, 450000), capacity});
    ++counts_.vehicles;
}

// Registers the operating companies first and the contracted carriers after them, in one run of
// keys, and gives each its vehicles. It needs the companies to exist and must come before
// createDrivers, which hands out the own vehicles.
void Generator::createCarriersAndFleet()
{
    int key = 0;
    // Each operating company is also registered as a carrier: its own fleet.
    for (CompanyState &company : companies_) {
        if (company.share <= 0)
            continue;
        const catalog::Company &info = catalog::companies()[std::size_t(company.code - 1)];
        const catalog::City &place = catalog::cities()[std::size_t(company.city)];
        // Reuses the company's entity instead of creating a second one, so the company and its
        // carrier share one record.
        tables_.carrier.row(++key, info.legalName, company.entity, 0, 1, 12000.0, info.street, info.number, place.name,
                            place.uf, company.cnpj, text::phone(random_, place.uf));
        company.ownCarrier = int(carriers_.size());
        // The own carrier is marked as not issuing transport documents, in the row as in the
        // state.
        carriers_.push_back(CarrierState{key, company.entity, company.city, true, false, 12000.0, company.cnpj, {}});
        // The repeated 3 is a weight: three draws in eight give that type, one in eight each of
        // the others.
        for (int i = 0; i < 12; ++i)
            createVehicle(carriers_.back(), int(random_.pick({0, 1, 2, 3, 3, 3, 4, 5})), company.city);
    }
    for (const catalog::Carrier &info : catalog::carriers()) {
        const catalog::City &place = catalog::cities()[std::size_t(info.city)];
        const std::string cnpj = text::randomCnpj(random_);
        const int entity = createEntity(info.legalName, info.tradeName, info.city, cnpj, text::stateRegistration(random_));
        tables_.carrier.row(++key, info.legalName, entity, info.issuesTransportDocuments ? 1 : 0,
                            random_.chance(0.5) ? 1 : 0, info.capacity,
                            catalog::streets()[random_.index(catalog::streets().size())],
                            std::to_string(random_.between(10, 3999)), place.name, place.uf, cnpj,
                            text::phone(random_, place.uf));
        // Only contracted carriers enter this list, so createLoad cannot draw another company's
        // own fleet from it.
        contractedCarriers_.push_back(int(carriers_.size()));
        carriers_.push_back(
            CarrierState{key, entity, info.city, false, info.issuesTransportDocuments, info.capacity, cnpj, {}});
        carriers_.back().documentNumber = random_.between(1000, 90000);
        // Finds the first type whose largest capacity reaches the carrier's, which relies on the
        // catalogue listing types from small to large. With limits of 1500, 4000 and 8000, a
        // carrier of 6000 gets index 2. When none reaches it, the last type is used.
        int fleetType = 0;
        while (fleetType + 1 < int(catalog::fleetTypes().size())
               && catalog::fleetTypes()[std::size_t(fleetType)].maxCapacity < info.capacity)
            ++fleetType;
        const int size = int(random_.between(3, 8));
        // Each vehicle has the type found or the one below it, and the lower bound of 0 keeps a
        // carrier of the smallest type within the catalogue.
        for (int i = 0; i < size; ++i)
            createVehicle(carriers_.back(), std::max(0, fleetType - int(random_.index(2))), info.city);
    }
}

// Creates drivers for the companies with a fleet, three more than it has vehicles, so 12 vehicles
// give 15 drivers. They all join the company's pool, from which createLoad draws when a vehicle
// has no regular driver.
void Generator::createDrivers()
{
    for (CompanyState &company : companies_) {
        if (company.ownCarrier < 0)
            continue;
        CarrierState &fleet = carriers_[std::size_t(company.ownCarrier)];
        const char *uf = catalog::cities()[std::size_t(company.city)].uf;
        for (std::size_t v = 0; v < fleet.vehicles.size() + 3; ++v) {
            const std::string name = text::personName(random_);
            const int entity = createEntity(name, std::string(), company.city, text::cpf(random_),
                                            text::identityCard(random_, uf));
            const int code = ++nextEmployee_;
            tables_.employee.row(code, name, text::driverLicence(random_), entity, "Motorista");
            company.drivers.push_back(code);
            // The first drivers are the regular drivers of the fleet's vehicles; a few vehicles
            // have none.
            if (v < fleet.vehicles.size() && random_.chance(0.9)) {
                // The state and the table row are set together, so that loads use the same regular
                // driver as the table shows. A vehicle passed over keeps driver 0.
                VehicleState &vehicle = vehicles_[std::size_t(fleet.vehicles[v])];
                vehicle.driver = code;
                tables_.vehicleDriver.row(vehicle.code, code);
            }
        }
    }
}

// One customer for every 20 loads, held between 150 and 20000: 1000 loads give 150 customers,
// 10000 give 500. It needs the regions and their cities, and must run before any load, since
// orders draw their customers from these lists.
void Generator::createCustomers()
{
    const std::int64_t total = std::clamp<std::int64_t>(options_.loads / 20, 150, 20000);
    const auto kinds = catalog::customerKinds();
    const auto names = catalog::customerNames();
    const auto suffixes = catalog::legalSuffixes();
    for (std::int64_t i = 0; i < total; ++i) {
        // Regions take turns, so customers spread evenly and none is left empty as long as there
        // are no more than 150 regions.
        RegionState &region = regions_[std::size_t(i) % regions_.size()];
        const int city = random_.pick(region.cities);
        const catalog::City &place = catalog::cities()[std::size_t(city)];
        std::string tradeName = std::string(kinds[random_.index(kinds.size())]) + ' ' + names[random_.index(names.size())];
        std::string legalName = tradeName;
        if (random_.chance(0.5))
            legalName += std::string(" ") + catalog::surnames()[random_.index(catalog::surnames().size())];
        legalName += std::string(" ") + suffixes[random_.index(suffixes.size())];
        const std::string cnpj = text::randomCnpj(random_);
        const int entity = createEntity(legalName, tradeName, city, cnpj, text::stateRegistration(random_));
        const int code = ++nextCustomer_;
        tables_.customer.row(code, legalName, tradeName, cnpj, place.name, place.uf, entity, region.key);
        region.customers.push_back(code);
        allCustomers_.push_back(code);
        ++counts_.customers;
    }
}

// Writes the products in catalogue order with keys from 1. createItems stores the catalogue index
// plus one as the product's key, so skipping or sorting rows here would make items point at the
// wrong product.
void Generator::createProducts()
{
    int key = 0;
    for (const catalog::Product &product : catalog::products())
        tables_.product.row(++key, product.material, product.description, product.boxQuantity, product.grossWeight,
                            product.netWeight, product.volume, std::string(1, product.unit), product.price);
}

// One farmer for every 200 loads, held between 60 and 5000: 40000 loads give 200. Farmers are also
// customers and share the customer counter, so this must not restart it. The traders that follow
// are entities alone, without a customer row.
void Generator::createFarmersAndTraders()
{
    const std::int64_t farmers = std::clamp<std::int64_t>(options_.loads / 200, 60, 5000);
    for (std::int64_t i = 0; i < farmers; ++i) {
        const int city = int(random_.index(catalog::cities().size()));
        const catalog::City &place = catalog::cities()[std::size_t(city)];
        const std::string name = text::personName(random_);
        const std::string taxId = text::cpf(random_);
        const int entity = createEntity(name, std::string(), city, taxId, text::identityCard(random_, place.uf));
        const int customer = ++nextCustomer_;
        // The region is left null and the code is not added to a region's list, so createOrders
        // does not pick farmers for goods.
        tables_.customer.row(customer, name, std::string(), taxId, place.name, place.uf, entity, nullptr);
        ++counts_.customers;
        FarmerState farmer{entity, customer, city, {}};
        const int properties = random_.chance(0.3) ? 2 : 1;
        for (int p = 0; p < properties; ++p) {
            const std::string farmName = std::string(random_.pick(catalog::farmKinds())) + ' '
                + catalog::farmNames()[random_.index(catalog::farmNames().size())];
            const std::string road = random_.chance(0.6)
                ? "Rodovia " + std::string(place.uf) + "-" + std::to_string(random_.between(10, 499)) + ", km "
                    + std::to_string(random_.between(2, 180))
                : "Estrada Vicinal " + std::string(place.name) + ", km " + std::to_string(random_.between(2, 60));
            // Most farms have a rural postal code registered for their city; some have a code the
            // postal table does not know.
            const std::string cep = random_.chance(0.94) ? newPostalCode(city, road, "Zona Rural")
                                                         : text::postalCode(random_, "99999");
            const int key = ++nextProperty_;
            tables_.ruralProperty.row(key, entity, farmName, road, "S/N", cep,
                                      text::stateRegistration(random_),
                                      random_.chance(0.15) ? text::randomCnpj(random_) : std::string());
            // A farmer ends up with one or two property keys, never none, since the loop runs at
            // least once.
            farmer.properties.push_back(key);
        }
        farmers_.push_back(farmer);
    }
    static const char *const kTraderKinds[] = {"Agropecuária", "Leilões", "Comercial Pecuária",
                                               "Cooperativa Agropecuária"};
    for (int i = 0; i < 20; ++i) {
        const int city = int(random_.index(catalog::cities().size()));
        const std::string name = std::string(random_.pick(kTraderKinds)) + ' '
            + catalog::farmNames()[random_.index(catalog::farmNames().size())] + " Ltda";
        // The list holds entity keys, not customer codes.
        traders_.push_back(createEntity(name, std::string(), city, text::randomCnpj(random_),
                                        text::stateRegistration(random_)));
    }
}

const char *Generator::cityName(int city) const { return catalog::cities()[std::size_t(city)].name; }

// Takes a city index from 0, as kept in the company and carrier states, not the key stored in the
// city table.
const char *Generator::cityUf(int city) const { return catalog::cities()[std::size_t(city)].uf; }

} // namespace erpdb::demo
