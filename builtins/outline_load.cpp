// Loading an application file into an outline of its own, probing a file,
// and freeing a loaded outline again.
#include "builtins/outline_access.h"
#include "builtins/outline_builtins.h"
#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/files/app_convert.h"
#include "model/files/app_info.h"
#include "model/files/app_load.h"
#include "model/files/text_form.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"

namespace {

// The application item under the outline's root.
HITEM ApplicationItem() {
  // The root comes from the header of the current outline, so callers go through LibInOutline
  // first. An outline without a root item answers 0.
  HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
  return root ? ItemFirstChild(root) : 0;
}

bool IsContents(WORD type) {
  return type == itype::FormContents || type == itype::TableContents || type == itype::MDIContents;
}

LONG ReadFile(LPCSTR fileName, bool binary) {
  AppFileRecord record;
  record.hFile = OpenFile(fileName, &record.of, OF_READ);
  if (record.hFile == HFILE_ERROR) return 0;
  LONG index = 0;
  if (binary) {
    // The binary form takes two steps, and the items are read only when the opening step answers
    // 1. Otherwise index stays 0 and the failure path below is taken.
    if (AppFileOpen(0, &record, nullptr, FALSE) == 1) index = AppFileRead(0, &record, TRUE, FALSE);
  } else {
    index = AppFileReadText(0, &record, FALSE);
  }
  if (index <= 0) {
    // The handle in the record is looked at again instead of being assumed open: HFILE_ERROR there
    // means nothing is left to close.
    if (record.hFile != HFILE_ERROR) _lclose(record.hFile);
    return 0;
  }
  return index;
}

}  // namespace

void LibClearItemWindows(HITEM item) {
  if (!item || !ItemPtr(item)) return;
  ItemSetWindow(item, 0);
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    // Only contents sections are entered, and only their window items followed. For a form holding
    // a table window, the path is form, its contents, the table window, then that window's own
    // contents.
    if (!IsContents(ItemGetType(c))) continue;
    for (HITEM w = ItemFirstChild(c); w; w = ItemNextSibling(w))
      if (ItemIsWindowItem(w)) LibClearItemWindows(w);
  }
}

BOOL TevOutlineInfo(LPCSTR fileName, LONG* recognised, LONG* headerFound, LONG* runOnly, LONG* textPreamble,
                    LONG* currentVersion, LONG* version) {
  AppFileInfo info{};
  if (!fileName || !*fileName || !AppFileGetInfo(fileName, &info)) return FALSE;
  // The two arrays pair up by position and must keep the same order: info.binary goes out as
  // headerFound and info.embedded as textPreamble.
  LONG values[6] = {info.recognised != 0, info.binary != 0, info.runOnly != 0, info.embedded != 0, info.current != 0,
                    info.version};
  LONG* outs[6] = {recognised, headerFound, runOnly, textPreamble, currentVersion, version};
  for (int k = 0; k < 6; ++k)
    if (outs[k]) *outs[k] = values[k];
  return TRUE;
}

LONG TevOutlineLoad(LPCSTR fileName) {
  AppFileInfo info{};
  if (!fileName || !*fileName || !AppFileGetInfo(fileName, &info) || !info.recognised) return 0;
  // Reading a file disturbs the current outline, the nesting state and the convert flag. All three
  // are put back before index is examined, so a failed load restores them too.
  WORD saved = OutlCurrentIndex();
  OutlStateNest(TRUE);
  WORD oldConvert = OutlSetAutoConvertFlag(1);
  LONG index = ReadFile(fileName, info.binary != 0);
  OutlRestoreCurrent(saved);
  OutlSetAutoConvertFlag(oldConvert);
  OutlStateNest(FALSE);
  if (index <= 0) return 0;
  // Handles stored with the file name windows of another session.
  LibInOutline(index, [] {
    for (HITEM h = ItemFirstChild(ApplicationItem()); h; h = ItemNextSibling(h))
      if (ItemIsWindowItem(h)) LibClearItemWindows(h);
    return 0;
  });
  return index;
}

BOOL TevOutlineUnload(LONG outline) {
  if (outline <= 0 || outline > 0xFFFF) return FALSE;
  WORD index = static_cast<WORD>(outline);
  if (!OutlIsOpen(index)) return FALSE;
  // The application's own outline and the one being edited are not a
  // tool's to free.
  if (index == OutlApplicationIndex() || index == OutlCurrentIndex()) return FALSE;
  const BYTE* table = OutlTable();
  if (!table || !(table[index + ohdr::teFlags] & 1)) return FALSE;
  // The windows go first, because their handles are read from the items, which are gone after
  // OutlFree. IsWindow passes over handles whose window has already been closed.
  LibInOutline(outline, [] {
    for (HITEM h = ItemFirstChild(ApplicationItem()); h; h = ItemNextSibling(h)) {
      HWND w = ItemWindow(h);
      if (w && IsWindow(w)) DestroyWindow(w);
    }
    return 0;
  });
  OutlFree(OutlHeaderHandle(index));
  return TRUE;
}
