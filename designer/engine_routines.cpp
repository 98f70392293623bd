#include "designer/engine_routines.h"

#include "designer/designer.h"
#include "designer/tab_order.h"
#include "engine/upper_routines.h"

void FedInstallEngineRoutines() {
  RunDesignerRoutines r{};
  r.resetSelection = FedResetSelection;
  r.selectItem = FedSelectItem;
  r.tabOrderQueryClose = FedTabOrderQueryClose;
  RunInstallDesignerRoutines(&r);
}
