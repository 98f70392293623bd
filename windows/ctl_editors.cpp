/*
 * Moves an item's control data between the outline and global memory and runs the design-time
 * editor on it. A caller fetches the block with CtlGetControlData, hands it to CtlCallEditor and,
 * when the result bits ask for it, stores the outcome with CtlSetControlData. The caller owns the
 * block: nothing here frees it after a successful fetch.
 */
#include "windows/ctl_editors.h"

#include <cstring>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/outline.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "windows/ctl_libraries.h"

BOOL CtlGetControlData(WORD outline, HITEM item, CtlDataBlock* out, BOOL allocate) {
  if (!out) return FALSE;
  out->size = 0;
  out->data = 0;
  return OutlCall(outline, [&](HITEM i) -> BOOL {
    WORD len = 0;
    const BYTE* p = ItemFindAttr(i, DK_CCDATA, &len);
    // Having no data counts as success, so a caller tests the size, not the result, to see whether
    // there is any.
    if (!p || !len) return TRUE;
    out->size = len;
    if (!allocate) return TRUE;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, len);
    void* to = block ? GlobalLock(block) : nullptr;
    if (!to) {
      if (block) GlobalFree(block);
      out->size = 0;
      return FALSE;
    }
    std::memcpy(to, p, len);
    GlobalUnlock(block);
    out->data = block;
    return TRUE;
  }, item);
}

BOOL CtlSetControlData(DWORD size, const void* data, HITEM item, WORD outline) {
  return CtlStoreCustomData(size, data, item, outline);
}

int CtlCallEditor(FARPROC editor, HWND owner, CtlDataBlock* block, HWND window, LPCSTR itemText, DWORD* style) {
  if (!editor || !block || !style) return 0;
  if (editor == tarn::AsFarProc(VBXPROPERTYEDITOR)) {
    int result = VBXPROPERTYEDITOR(owner, window, itemText ? itemText : "", block);
    // Negative results become 0, so that they are not read as result bits: -1 would have every bit
    // set.
    return result < 0 ? 0 : result;
  }
  // The editor sees a copy, so that it may free or replace the block.
  std::vector<BYTE> data;
  if (const BYTE* p = block->data ? static_cast<const BYTE*>(GlobalLock(block->data)) : nullptr) {
    // The smaller size counts: a stated 10 in a 16-byte block copies 10 bytes, a stated 20 copies
    // 16.
    DWORD n = block->size < GlobalSize(block->data) ? block->size : static_cast<DWORD>(GlobalSize(block->data));
    data.assign(p, p + n);
    GlobalUnlock(block->data);
  }
  return tarn::FromFarProc<CTLEDITORPROC>(editor)(owner, block, window, data.empty() ? nullptr : data.data(), style);
}
