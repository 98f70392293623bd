// What the model asks of the design tools: the form designer's selection,
// tab order and page marks, and the class editor's preview. The designer
// and the class editor install these routines at start-up; until they do
// nothing is selected or redrawn, no tab order is written and no preview
// is kept.
#pragma once

#include "model/item.h"

// One object of a tab order: its window, its new ordinal and its item.
struct FedTabOrderEntry {
  WORD window;
  WORD ordinal;
  WORD zero;
  HITEM item;
};

struct ItemDesignerRoutines {
  void (*selectItem)(HWND window, BOOL on);          // FedSelectItem
  void (*addToSelectionRect)(HWND window);           // FedAddToSelectionRect
  // Moves the items of the changed entries into their new order (FedApplyTabOrder).
  BOOL (*applyTabOrder)(WORD outline, const FedTabOrderEntry* entries, int count);
  void (*updatePageMarks)(HWND window);              // FedUpdatePageMarks
};

// Installs the designer's routines; null entries (or a null record) keep
// the least answers.
void ItemInstallDesignerRoutines(const ItemDesignerRoutines* routines);
const ItemDesignerRoutines& ItemDesigner();

// The class editor's preview of an outline is dropped before the outline
// is written as a program (OedClassPreviewDiscard); null: none is kept.
void ItemSetClassPreviewDiscard(void (*discard)(WORD outline));
void ItemDiscardClassPreview(WORD outline);
