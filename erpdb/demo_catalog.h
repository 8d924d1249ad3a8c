#pragma once
// The fixed vocabulary of the demo data: a meat distributor of the Brazilian Centre-West with its
// branches, sales regions and cities, contracted carriers, vehicle models, meat products, and the
// words that people's, customers' and farms' names are made of.
#include <span>

namespace erpdb::demo::catalog {

struct City {
    const char *name;
    const char *uf;
    const char *cepPrefix;  // five digits; the postal codes of the city start with them
    int region;             // index into regions()
};

struct Region {
    const char *name;
    int company;  // index into companies()
};

struct Company {
    const char *legalName;
    const char *tradeName;
    int city;  // index into cities()
    const char *street;
    const char *number;
    const char *district;
    double share;  // share of the loads; 0 for a company without operations
};

struct Carrier {
    const char *legalName;
    const char *tradeName;
    int city;
    double capacity;  // kg, the carrier's usual vehicle
    bool issuesTransportDocuments;
};

struct FleetType {
    const char *description;
    double minCapacity;
    double maxCapacity;
};

struct VehicleModel {
    const char *make;
    const char *model;
    int fleetType;  // index into fleetTypes()
};

struct Product {
    const char *description;
    char unit;             // 'P' sold by weight (kg), 'U' by unit
    int boxQuantity;       // units per box; 1 for the unit product itself
    int material;          // products of the same material share it
    double netWeight;      // kg per unit
    double grossWeight;    // kg per unit
    double volume;         // m3 per unit
    double price;          // R$ per kg or per unit
};

struct CargoNature {
    const char *description;
    const char *packing;  // the freight bill's kind of volumes
    bool livestock;
};

std::span<const Company> companies();
std::span<const Region> regions();
std::span<const City> cities();
std::span<const Carrier> carriers();
std::span<const FleetType> fleetTypes();
std::span<const VehicleModel> vehicleModels();
std::span<const Product> products();
std::span<const CargoNature> cargoNatures();

std::span<const char *const> maleNames();
std::span<const char *const> femaleNames();
std::span<const char *const> surnames();
std::span<const char *const> streets();
std::span<const char *const> districts();
std::span<const char *const> customerKinds();
std::span<const char *const> customerNames();
std::span<const char *const> legalSuffixes();
std::span<const char *const> farmKinds();
std::span<const char *const> farmNames();
std::span<const char *const> billRemarks();

} // namespace erpdb::demo::catalog
