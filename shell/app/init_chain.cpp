#include "shell/app/init_chain.h"

#include <cstring>

#include "compiler/compiler.h"
#include "data/data_access.h"
#include "model/app_record.h"
#include "engine/engine.h"
#include "model/edit_state.h"
#include "model/memory.h"
#include "platform/user/user.h"
#include "platform/kernel/bytes.h"
#include "shell/print/print_settings.h"
#include "shell/app/startup_state.h"
#include "shell/app/toolbar_config.h"
#include "shell/find/dialog_state.h"

namespace {

BOOL DragCursorLink() { return OedToolBarLoadDragCursor(maiInstance); }
// The cursor is kept inside the tool bar's block, so link 5 must be allocated before link 6, and
// link 6 is absent once that block is freed.
BOOL DragCursorPresent() { return OedToolBarConfig && tarn::get16(OedToolBarConfig + tbcDragCursor); }
void NoFree() {}

struct Link {
  const char* name;
  BOOL (*alloc)();
  BOOL (*present)();
  void (*free)();
};

// Allocation order. The frees run in the clean-up's own order below.
const Link kLinks[kMaiChainLinks] = {
    {"application record", RunAllocAppRecord, [] { return BOOL(RunAppRecord != nullptr); }, RunFreeAppRecord},
    {"print settings", OedPrintSettingsInit, [] { return BOOL(OedPrintSettings != nullptr); },
     OedPrintSettingsFree},
    {"SQL cursor table", DbAllocCursorBlock, [] { return BOOL(DbCursorBlock != nullptr); }, DbFreeCursorBlock},
    {"outline edit state", EditStateCreate, [] { return BOOL(EditState != nullptr); }, EditStateFree},
    {"tool bar configuration", OedToolBarInitDefaults, [] { return BOOL(OedToolBarConfig != nullptr); },
     OedToolBarFreeConfig},
    // A resource: kept in the tool bar's block, never freed on its own.
    {"drag cursor", DragCursorLink, DragCursorPresent, NoFree},
    {"compiler state", CmpInitTables, [] { return BOOL(CompilerState != nullptr); }, CmpFreeState},
    {"opcode table", RunInitOpcodeTable, [] { return BOOL(OpcodeTable != nullptr); }, RunFreeOpcodeTable},
    {"editor dialog state", EdcDialogStateAlloc, [] { return BOOL(EdcDialogState != nullptr); },
     EdcDialogStateFree},
};

// The clean-up's order, by link number.
const int kFreeOrder[] = {1, 2, 3, 4, 5, 7, 9, 8};

// Links count from 1, so 0 matches none.
int g_failAt = 0;
void (*g_observer)(int, MaiChainEvent) = nullptr;

void Notify(int link, MaiChainEvent e) {
  if (g_observer) g_observer(link, e);
}

}  // namespace

const char* MaiChainLinkName(int link) {
  return link >= 1 && link <= kMaiChainLinks ? kLinks[link - 1].name : "";
}
// The range test must come first: link 0 would otherwise read before the table.
BOOL MaiChainLinkPresent(int link) { return link >= 1 && link <= kMaiChainLinks && kLinks[link - 1].present(); }

void MaiChainFailAt(int link) { g_failAt = link; }
void MaiChainSetObserver(void (*observer)(int, MaiChainEvent)) { g_observer = observer; }

BOOL MaiInitChain() {
  for (int i = 1; i <= kMaiChainLinks; ++i) {
    // The forced failure is tested first, so that link's alloc is not called. A failure at link 4
    // reports Failed for 4, then frees links 1, 2 and 3.
    if (i == g_failAt || !kLinks[i - 1].alloc()) {
      Notify(i, MaiChainEvent::Failed);
      MaiFreeChain();
      return FALSE;
    }
    Notify(i, MaiChainEvent::Allocated);
  }
  return TRUE;
}

void MaiFreeChain() {
  for (int link : kFreeOrder) {
    const Link& l = kLinks[link - 1];
    // Relies on each free function clearing its pointer. A failed start runs this clean-up twice,
    // through ExitInstance and then InitInstance.
    if (!l.present()) continue;
    l.free();
    Notify(link, MaiChainEvent::Freed);
  }
}

