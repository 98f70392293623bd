/*
 * Holds the one table of design routines that the model calls through ItemDesigner(). Each entry
 * starts as a routine that does nothing, so callers need no null test.
 */
#include "model/designer_routines.h"

#include "model/routine_table.h"

namespace {
void SelectNothing(HWND, BOOL) {}
void NoRect(HWND) {}
BOOL NoTabOrder(WORD, const FedTabOrderEntry*, int) { return FALSE; }
void NoMarks(HWND) {}

constexpr ItemDesignerRoutines kLeast{SelectNothing, NoRect, NoTabOrder, NoMarks};
ItemDesignerRoutines installed = kLeast;
void (*previewDiscard)(WORD) = nullptr;
}  // namespace

void ItemInstallDesignerRoutines(const ItemDesignerRoutines* r) {
  // A null record puts the do-nothing routines back, even after a designer was installed.
  const ItemDesignerRoutines& from = r ? *r : kLeast;
  TakeRoutine(installed.selectItem, from.selectItem, kLeast.selectItem);
  TakeRoutine(installed.addToSelectionRect, from.addToSelectionRect, kLeast.addToSelectionRect);
  TakeRoutine(installed.applyTabOrder, from.applyTabOrder, kLeast.applyTabOrder);
  TakeRoutine(installed.updatePageMarks, from.updatePageMarks, kLeast.updatePageMarks);
}

const ItemDesignerRoutines& ItemDesigner() { return installed; }

void ItemSetClassPreviewDiscard(void (*discard)(WORD)) { previewDiscard = discard; }
void ItemDiscardClassPreview(WORD outline) {
  if (previewDiscard) previewDiscard(outline);
}
