// Least forms of the services in call_services.h that the window layer's
// host side and the database layer will replace.
// Each is weak, so that the real one, wherever it is linked, takes its
// place.
#include <cstring>

#include "engine/call_services.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "engine/strings.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

namespace {

HITEM yieldContext = 0;

}  // namespace

[[gnu::weak]] HITEM DbSetYieldContext(HITEM item) {
  HITEM previous = yieldContext;
  yieldContext = item;
  return previous;
}

[[gnu::weak]] LONG TevGetMaxDataLength(HWND) { return -1; }

[[gnu::weak]] void DbCloseAll() {}

// Until the print parameters exist there is nothing to reset.
[[gnu::weak]] void TevPrtSetParmDefaults() {}

// Without the designer nothing is selected.
[[gnu::weak]] void FedResetSelection() {}
