#include "invoicing/Invoices.h"

namespace invoicing {

void bindInvoiceKey(db::Query& q, int& at, const InvoiceKey& key)
{
    q.bind(at++, key.company);
    q.bind(at++, key.year);
    q.bind(at++, key.date);
    q.bind(at++, key.series);
    q.bind(at++, key.number);
}

}  // namespace invoicing
