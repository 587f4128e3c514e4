#pragma once
// The stock objects of GetStockObject; also the defaults of a new context.
#include "hostbind/gdi/gdi_records.h"

namespace vorlane::gdi {

// The stock object of that number, or nullptr for numbers without one.
Object* stock_object(int which);

}  // namespace vorlane::gdi
