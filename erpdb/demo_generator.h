#pragma once
// The demo data generator: master data first (companies, regions, customers, carriers, fleet,
// drivers, products, farmers), then the loads day by day up to today, each with its orders,
// items, invoices and transport documents, and now and then a freight bill. Everything follows
// from the seed and the day SYSDATE gives: the same seed on the same day gives the same rows.
#include "erpdb/demo_random.h"
#include "erpdb/demo_tables.h"
#include "erpdb/erpdb.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace erpdb::demo {

// Keys of reference rows that the movement refers to.
namespace keys {
inline constexpr int kModel01 = 1;
inline constexpr int kModel55 = 2;
inline constexpr int kModel57 = 3;
inline constexpr int kCategorySale = 1;
inline constexpr int kCategoryBonus = 2;
inline constexpr int kCategoryExchange = 3;
inline constexpr int kCategoryManualInvoice = 4;
inline constexpr int kCategoryTransportService = 5;
} // namespace keys

class Generator {
public:
    // `today` in days since 1899-12-30 (whole day).
    Generator(platform::db::Connection &connection, const DemoOptions &options, int today);
    // Writes every row; they are all in the tables when it returns.
    DemoCounts run();

private:
    struct CompanyState {
        int code;
        int entity;
        int city;
        int ownCarrier;  // index into carriers_
        double share;
        std::string cnpj;
        std::vector<int> regions;  // indexes into regions_
        std::vector<int> drivers;  // employee codes
        std::int64_t invoiceNumber = 0;
        std::int64_t billNumber = 0;
        int lastInvoice = 0;  // key of the latest goods invoice, for freight bills of goods
        std::int64_t lastInvoiceNumber = 0;
        int lastElectronicInvoice = 0;
    };
    struct CarrierState {
        int key;
        int entity;
        int city;
        bool own;
        bool issuesTransportDocuments;
        double capacity;
        std::string cnpj;
        std::vector<int> vehicles;  // indexes into vehicles_
        std::int64_t documentNumber = 0;
    };
    struct VehicleState {
        int code;
        std::string plate;
        int city;
        int driver;  // 0 when none
        std::int64_t odometer;
        double capacity;
    };
    struct RegionState {
        int key;
        std::vector<int> cities;
        std::vector<int> sectors;
        std::vector<int> customers;
    };
    struct FarmerState {
        int entity;
        int customer;
        int city;
        std::vector<int> properties;
    };
    struct InvoiceRef {
        int key;
        double value;
    };

    // Master data (demo_master_data.cpp)
    void createReferenceRows();
    void createCitiesAndRegions();
    void createCompanies();
    void createCarriersAndFleet();
    void createVehicle(CarrierState &carrier, int fleetType, int city);
    void createDrivers();
    void createCustomers();
    void createProducts();
    void createFarmersAndTraders();
    // An entity at a random address of the city unless `street` is given.
    int createEntity(const std::string &name, const std::string &tradeName, int city, const std::string &taxId,
                     const std::string &registration, const char *street = nullptr, const char *number = nullptr,
                     const char *district = nullptr);
    // A postal code of the city's prefix that no other row has, registered with the city.
    std::string newPostalCode(int city, const std::string &street, const char *district);

    // Loads (demo_loads.cpp)
    void createLoad(int day);
    int pickCompany();
    // Orders of a load that together weigh about `targetWeight` kg.
    std::vector<InvoiceRef> createOrders(CompanyState &company, const RegionState &region, int load, int day,
                                         int second, double targetWeight, double &grossWeight);
    void createItems(int order, bool dispatched, double itemWeight, double &value, double &grossWeight);
    void createTransportDocuments(const CompanyState &company, CarrierState &carrier,
                                  const std::vector<InvoiceRef> &invoices, double freight, int day, int second);
    void createTransportDocument(const CompanyState &company, CarrierState &carrier, const char *status,
                                 double value, const std::vector<InvoiceRef> &invoices, std::size_t first,
                                 std::size_t end, int day, int second);
    void createReturnDocument(const CompanyState &company, const std::vector<InvoiceRef> &invoices, int day);

    // Freight bills (demo_freight_bills.cpp)
    void createFreightBill(CompanyState &company, int day);
    int createFreightInvoice(CompanyState &company, int customer, double value, int day);
    void createReceivables(const CompanyState &company, int invoice, std::int64_t invoiceNumber, int customer,
                           double value, int day);

    const char *cityName(int city) const;
    const char *cityUf(int city) const;

    DemoOptions options_;
    int today_;
    int firstDay_;
    Random random_;
    BulkLoad load_;
    Tables tables_;
    DemoCounts counts_;

    std::vector<CompanyState> companies_;
    std::vector<CarrierState> carriers_;
    std::vector<VehicleState> vehicles_;
    std::vector<RegionState> regions_;
    std::vector<FarmerState> farmers_;
    std::vector<int> contractedCarriers_;  // indexes into carriers_
    std::vector<int> traders_;             // entities of cattle traders and cooperatives
    std::vector<int> allCustomers_;  // customer codes
    std::unordered_set<std::string> postalCodes_;

    int nextEntity_ = 0;
    int nextCustomer_ = 0;
    int nextEmployee_ = 0;
    int nextVehicle_ = 0;
    int nextProperty_ = 0;
    int nextLoad_ = 0;
    int nextOrder_ = 0;
    std::int64_t nextItem_ = 0;
    int nextInvoice_ = 0;
    int nextElectronicInvoice_ = 0;
    int nextIncoming_ = 0;
    int nextBill_ = 0;
    int nextReceivable_ = 0;
};

} // namespace erpdb::demo
