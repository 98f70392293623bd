/*
 * Allocates the one shared record on the first request; later calls reuse it until it is freed.
 */
#include "model/edit_state.h"

#include "model/memory.h"

EditStateRecord* EditState = nullptr;

BOOL EditStateCreate() {
  if (!EditState) EditState = static_cast<EditStateRecord*>(MemAllocFar(sizeof(EditStateRecord)));
  return EditState != nullptr;
}

void EditStateFree() {
  MemFarFree(EditState);
  EditState = nullptr;
}
