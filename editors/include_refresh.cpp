// Refreshing libraries: in batches, on demand and when a library changed.
#include <cstring>

#include "data/lib_store.h"
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "editors/include_services.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/numlib/number.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kCannotOpenInclude = 3528;
constexpr UINT kChecking = 5051;
constexpr UINT kUpdatingClasses = 5053;
constexpr UINT kRemovingOld = 5054;
constexpr UINT kNoResources = 2104;
constexpr UINT kIdle = 5050;

void BeginRepaint() {
  if (IncServices().beginViewUpdate) IncServices().beginViewUpdate();
}
void EndRepaint() {
  if (IncServices().endViewUpdate) IncServices().endViewUpdate(1);
}

// Walks the application's top level for included objects still without a window. The first failure
// ends the walk, so the user sees one message and not one for each remaining object.
void CreateIncludedWindows() {
  if (!IncServices().createDesignWindow) return;
  for (HITEM h = ItemFirstChild(inc::ApplicationItem()); h; h = ItemNextSibling(h)) {
    if (!ItemIsIncluded(h) || ItemWindow(h)) continue;
    if (!IncServices().createDesignWindow(h)) {
      ErrMessageBox(0, kNoResources, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
}

void RefreshOne(HITEM item) {
  inc::Status(kRemovingOld, nullptr);
  // Order matters: the windows go while their items still exist, and the old items go before the
  // merge. Otherwise a selecting merge would find the old copies through HoldsIncluded and keep
  // them in place of the new ones.
  IncCloseIncludedWindows(item);
  IncRemoveIncludedItems(item);
  IncResolveAll(item);
}

// A stored time stamp older than the library's, or none.
bool FileChanged(HITEM library, WORD date, WORD time) {
  // Without a stored stamp the library counts as changed, so one that has never been merged is
  // picked up by the first check.
  if (!ItemHasAttrRecord(library, DK_LONG)) return true;
  BYTE bytes[4] = {};
  ItemGetAttr(library, DK_LONG, bytes, sizeof bytes);
  DWORD stored = tarn::get32(bytes);
  WORD storedDate = HIWORD(stored), storedTime = LOWORD(stored);
  // Time decides only between equal dates. Stored 0x2A21/0x6000 against a file of 0x2A22/0x1000 is
  // a change although the time is lower; a file older than the stamp is not.
  return date != storedDate ? date > storedDate : time > storedTime;
}

bool DbChanged(HITEM library, const BYTE* value, BYTE length) {
  if (!ItemHasAttrRecord(library, DK_STRUCT)) return true;
  BYTE stored[kLibTimestampBytes] = {};
  ItemGetAttr(library, DK_STRUCT, stored, sizeof stored);
  (void)length;
  NUMBER a, b;
  // The stored bytes are read as a NUMBER and compared by value. The copy takes sizeof a.b bytes,
  // so kLibTimestampBytes must not be smaller than that.
  std::memcpy(a.b, stored, sizeof a.b);
  std::memcpy(b.b, value, sizeof b.b);
  return NumCompare(&a, &b) < 0;
}

}  // namespace

// Batches nest. Only the outermost begin clears the flags, so what an inner refresh records is
// still there when the outer batch ends.
void IncBeginBatch() {
  inc::Batch& b = inc::CurrentBatch();
  if (b.depth++ > 0) return;
  b.classChanged = b.createWindows = false;
  inc::LibFlags().clear();
}

void IncEndBatch() {
  inc::Batch& b = inc::CurrentBatch();
  // An end without a begin is ignored, and an inner end just lowers the count. The work below
  // waits for the outermost end.
  if (b.depth == 0 || --b.depth > 0) return;
  if (b.classChanged) inc::Status(kUpdatingClasses, nullptr);
  // Windows are made here once, after all merges of the batch, and not after each library.
  if (b.createWindows) CreateIncludedWindows();
  b.classChanged = b.createWindows = false;
  inc::LibFlags().clear();
  inc::Status(kIdle, nullptr);
}

// With 0 it merges all named libraries, otherwise the one given. Failed merges have already shown
// their own message, so the result is TRUE in any case.
BOOL IncResolveAll(HITEM library) {
  BeginRepaint();
  if (library) {
    IncMergeLibrary(library);
  } else {
    // Listed before merging, because a merge can append nested libraries to the very section being
    // walked.
    std::vector<HITEM> all;
    for (HITEM h = ItemFirstChild(inc::Section(itype::Libraries)); h; h = ItemNextSibling(h))
      if (inc::IsLibraryType(ItemGetType(h)) && !inc::Text(h).empty()) all.push_back(h);
    for (HITEM h : all) IncMergeLibrary(h);
  }
  EndRepaint();
  return TRUE;
}

BOOL IncRefreshItem(HITEM item, BOOL report, BOOL nested) {
  (void)report;
  BeginRepaint();
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  // Must come before RefreshOne: the outermost begin clears the library flags, and the merge is
  // about to set kFlagNested on what it hands on.
  IncBeginBatch();
  RefreshOne(item);
  if (nested) {
    // Copied out first, because refreshing a library changes the flag list this loop walks.
    std::vector<HITEM> added;
    for (const inc::LibFlag& f : inc::LibFlags())
      if (f.flags & inc::kFlagNested) added.push_back(f.library);
    for (HITEM h : added) RefreshOne(h);
  }
  SetCursor(old);
  IncEndBatch();
  EndRepaint();
  return TRUE;
}

void IncRefreshAll() {
  // A line edit still open is ended before the items it may belong to are removed.
  if (IncServices().endLineEdit) IncServices().endLineEdit(FALSE);
  BeginRepaint();
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  IncBeginBatch();
  inc::Status(kRemovingOld, nullptr);
  IncCloseIncludedWindows(0);
  IncRemoveIncludedItems(0);
  IncResolveAll(0);
  SetCursor(old);
  IncEndBatch();
  EndRepaint();
  // Comes last, once the outline is final and the repaint is over, so the shell can judge which
  // views have lost their item.
  if (IncServices().closeLostViews) IncServices().closeLostViews();
}

// Returns whether any library was refreshed. The batch opened here encloses the one in each
// IncRefreshItem, so design windows are created once at the end however many libraries changed.
BOOL IncCheckFilesChanged(BOOL report, BOOL noUpdate) {
  bool refreshed = false;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  IncBeginBatch();
  // Both lists are complete before the first refresh, which may add items to the Libraries
  // section.
  std::vector<HITEM> files, databases;
  for (HITEM h = ItemFirstChild(inc::Section(itype::Libraries)); h; h = ItemNextSibling(h)) {
    WORD type = ItemGetType(h);
    if (type == itype::DBInclude) databases.push_back(h);
    else if (inc::IsLibraryType(type) && !inc::Text(h).empty()) files.push_back(h);
  }
  for (HITEM h : files) {
    std::string text = inc::Text(h);
    inc::Status(kChecking, text.c_str());
    char path[kIncFileNameMax] = "";
    OFSTRUCT of;
    HFILE f = IncFindFileOnPath(text.c_str(), path) ? OpenFile(path, &of, OF_READ | OF_SHARE_DENY_NONE) : HFILE_ERROR;
    if (f == HFILE_ERROR) {
      if (report) ErrMessageBox(0, kCannotOpenInclude, MB_OK | MB_ICONEXCLAMATION, text.c_str());
      // A library that cannot be opened keeps the items it brought in earlier, whether or not the
      // failure is reported.
      continue;
    }
    WORD date = 0, time = 0;
    tarn::GetFileDosDateTime(f, date, time);
    // Closed before the refresh, which opens the same file again and may have to convert it in
    // place.
    _lclose(f);
    if (FileChanged(h, date, time)) {
      IncRefreshItem(h, report, TRUE);
      refreshed = true;
    }
  }
  for (HITEM h : databases) {
    // Without a connection the remaining database libraries are not checked either, which spares
    // the user a failure for each of them.
    if (!IncGetDbConnect(h, nullptr)) break;
    const IncDbConnect& c = IncConnectBlock();
    BYTE value[kLibTimestampBytes] = {};
    BYTE length = 0;
    // A query that fails leaves the library alone, just like one whose stamp is not newer.
    if (DbGetAppTimestamp(c.table, c.name, c.database, c.user, c.password, value, &length, h) &&
        DbChanged(h, value, length)) {
      IncRefreshItem(h, report, TRUE);
      refreshed = true;
    }
  }
  // Clearing both requests keeps IncEndBatch from announcing classes or creating windows. The
  // refreshed items themselves stay in the application.
  if (noUpdate) inc::CurrentBatch().classChanged = inc::CurrentBatch().createWindows = false;
  SetCursor(old);
  IncEndBatch();
  return refreshed;
}
