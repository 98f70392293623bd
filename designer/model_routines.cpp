#include "designer/model_routines.h"

#include "designer/designer.h"
#include "model/designer_routines.h"

void FedInstallModelRoutines() {
  ItemDesignerRoutines r{};
  r.selectItem = FedSelectItem;
  r.addToSelectionRect = FedAddToSelectionRect;
  r.applyTabOrder = FedApplyTabOrder;
  r.updatePageMarks = FedUpdatePageMarks;
  ItemInstallDesignerRoutines(&r);
}
