#pragma once
// One prepared insert per table the demo generator fills; the column lists fix the order in which
// the generator passes each row's values.
#include "erpdb/bulk_insert.h"

namespace erpdb::demo {

struct Tables {
    explicit Tables(BulkLoad &load);

    // Reference rows
    BulkInsert documentModel;
    BulkInsert taxSituation;
    BulkInsert orderCategory;
    BulkInsert fleetType;
    BulkInsert collectionKind;
    BulkInsert cargoNature;
    BulkInsert config;
    BulkInsert permittedCompany;
    // Master data
    BulkInsert city;
    BulkInsert postalCode;
    BulkInsert region;
    BulkInsert deliverySector;
    BulkInsert entity;
    BulkInsert company;
    BulkInsert carrier;
    BulkInsert vehicle;
    BulkInsert vehicleDriver;
    BulkInsert employee;
    BulkInsert customer;
    BulkInsert product;
    BulkInsert ruralProperty;
    // Movement
    BulkInsert load;
    BulkInsert order;
    BulkInsert item;
    BulkInsert invoice;
    BulkInsert electronicInvoice;
    BulkInsert incomingDocument;
    BulkInsert documentLink;
    BulkInsert freightBill;
    BulkInsert receivable;
    BulkInsert receivableLink;
};

} // namespace erpdb::demo
