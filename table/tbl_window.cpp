// The table window procedure, the instance's set-up and tear-down, class
// registration and the switching of views.
#include <algorithm>
#include <cstring>
#include <new>

#include "model/mem_heap.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/mdi.h"
#include "table/table_window.h"
#include "table/tbl_internal.h"

namespace {

// Upper limit for a column's maxLength: 32512, which still fits a signed 16-bit value.
constexpr WORD kMaxText = 0x7F00;

// The view routines that the views' registration hands over.
TblViewSetupProc listSetup = nullptr, formSetup = nullptr;
TblViewReleaseProc listRelease = nullptr, formRelease = nullptr;

// out needs 11 bytes: at most 10 characters and the ending zero. "Abcdefghijkl" gives
// "Abcdefghij".
void CopyPrefix(char* out, LPCSTR name) {
  std::memcpy(out, name, std::min<size_t>(std::strlen(name), 10));
  out[10] = 0;
}

}  // namespace

// An entry records the serial current when it was filled, so raising tblInstanceSerial makes every
// older entry out of date without touching the array.
TblCachedInstance tblCachedInstances[TBL_CachedInstances];
DWORD tblInstanceSerial = 1;

void TblForgetInstances() { ++tblInstanceSerial; }

// Follows the far address kept at offset 0 of the window's extra bytes. A dead window or a stored
// 0 gives null, and only a found instance enters the cache.
TblInstance* TblFindInstance(HWND table) {
  if (!IsWindow(table)) return nullptr;
  FARADDR at = static_cast<FARADDR>(GetWindowLong(table, 0));
  auto* inst = at ? static_cast<TblInstance*>(FarResolve(at, sizeof(TblInstance))) : nullptr;
  if (inst) TblCacheSlot(table) = TblCachedInstance{table, tblInstanceSerial, inst};
  return inst;
}

// The serial is raised before the address changes, so no cached pointer outlives it. A block of 0
// stores 0, which TblFindInstance reads as no instance.
void TblStoreInstance(HWND table, WORD heap, HLOCAL block) {
  TblForgetInstances();
  SetWindowLong(table, 0, block ? static_cast<LONG>(MAKEFARADDR(heap, block)) : 0);
}

// The cast to short keeps the sign: a stored id of 0xFFFF comes back as -1, the same answer as for
// a table without a parent.
int TblControlId(HWND table) { return GetParent(table) ? static_cast<short>(GetWindowWord(table, GWW_ID)) : -1; }

// Offers a message first to the instance's hook, then to the current view, then to TblDispatch.
// Either of the first two ends the search by returning nonzero with its result in answer. Both may
// run code that changes or removes the instance, so the pointer is fetched again after each.
LRESULT TABLEWNDPROC(HWND table, UINT msg, WPARAM wp, LPARAM lp) {
  // Window handles are reused, so a cached entry must not pass from a destroyed window to a new
  // one with the same handle.
  if (msg == WM_NCCREATE || msg == WM_NCDESTROY) TblForgetInstances();
  if (msg == WM_NCCREATE) {
    SetClassLong(table, 0, static_cast<LONG>(kTblTagTable));
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
    const TblCreateRecord* record = nullptr;
    DWORD style = static_cast<DWORD>(GetWindowLong(table, GWL_STYLE));
    if (!(style & 0x4000)) {
      // For an MDI child, lpCreateParams points to the MDICREATESTRUCT, and the caller's record
      // travels in its lParam. With neither source the record stays null and TblCreateInstance
      // uses its defaults.
      if (style & 0x0001) {
        auto* mdi = static_cast<MDICREATESTRUCT*>(cs->lpCreateParams);
        record = mdi ? reinterpret_cast<const TblCreateRecord*>(mdi->lParam) : nullptr;
      } else {
        record = static_cast<const TblCreateRecord*>(cs->lpCreateParams);
      }
    }
    // A failed creation can leave a half-built instance, which TblDestroyInstance takes down.
    // Answering 0 to WM_NCCREATE makes the window's creation fail.
    if (!TblCreateInstance(table, cs->hInstance, record)) {
      TblDestroyInstance(table);
      return 0;
    }
    SetWindowLong(table, GWL_STYLE, static_cast<LONG>(style | WS_CLIPCHILDREN));
  }
  TblInstance* inst = TblGetInstance(table);
  // Messages can arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, or after tear-down; they get
  // default handling.
  if (!inst) return TblDefaultProc(table, nullptr, msg, wp, lp);
  bool live = inst->live();
  auto pre = inst->hook<TblPreHook>(live ? TBL_HookPreLive : TBL_HookPreNotLive);
  if (pre) {
    LRESULT answer = 0;
    if (pre(&answer, table, msg, wp, lp)) return answer;
    if (!IsWindow(table)) return 0;
    inst = TblGetInstance(table);
    if (!inst) return TblDefaultProc(table, nullptr, msg, wp, lp);
  }
  if (auto view = inst->method<TblViewWndProc>(TVM_WndProc)) {
    LRESULT answer = 0;
    if (view(&answer, table, msg, wp, lp)) return answer;
    inst = TblGetInstance(table);
    if (!inst) return TblDefaultProc(table, nullptr, msg, wp, lp);
  }
  return TblDispatch(table, inst, msg, wp, lp);
}

// inst may be null. A default procedure hooked into the instance goes first; otherwise the style
// bit also tested at creation picks the MDI child default.
LRESULT TblDefaultProc(HWND table, TblInstance* inst, UINT msg, WPARAM wp, LPARAM lp) {
  if (inst) {
    if (auto proc = TblProcCast<WNDPROC>(inst->hooks[TBL_HookDefProc].get())) return proc(table, msg, wp, lp);
  }
  if (GetWindowLong(table, GWL_STYLE) & 0x0001) return DefMDIChildProc(table, msg, wp, lp);
  return DefWindowProc(table, msg, wp, lp);
}

// On FALSE after the block is stored, whatever was built stays attached to the window for the
// caller to remove with TblDestroyInstance. The two earlier failures clean up here and leave the
// window with no instance.
BOOL TblCreateInstance(HWND table, HINSTANCE instance, const TblCreateRecord* record) {
  TblStoreInstance(table, 0, 0);
  TblCreateRecord defaults{};
  defaults.viewKind = TBL_ViewColumns;
  if (!record) record = &defaults;
  WORD n = record->columnCount;
  WORD heap = MemHeapCreate(16, 128);
  if (!heap) {
    TblNotifyOwner(table, TBN_NoMemory, -1);
    return FALSE;
  }
  // The instance and its column records share one block, with one record more than there are
  // columns: 3 columns take 4 records. The records depend on the zero fill, as the placement new
  // below builds only the TblInstance.
  UINT size = sizeof(TblInstance) + (n + 1u) * sizeof(TblColumnRecord);
  HLOCAL block = LocalAllocIn(heap, LMEM_FIXED | LMEM_ZEROINIT, size);
  if (!block) {
    MemHeapDestroy(heap);
    TblNotifyOwner(table, TBN_NoMemory, -1);
    return FALSE;
  }
  auto* inst = new (LocalLockIn(heap, block)) TblInstance{};
  inst->heap = heap;
  // The helpers below are given only the window, so the instance must be attached before they are
  // called.
  TblStoreInstance(table, heap, block);
  inst->columnOrder = TblLocalAlloc(table, LMEM_FIXED | LMEM_ZEROINIT, (n + 1u) * sizeof(WORD));
  inst = TblGetInstance(table);
  if (!inst->columnOrder) return FALSE;
  char name[32] = {};
  GetClassName(table, name, sizeof name);
  CopyPrefix(inst->className, name);
  // A last row one below the first makes the split range empty: last - first + 1 is 0.
  inst->splitFirst = inst->splitTop = ROWSET_SplitBias;
  inst->splitLast = ROWSET_SplitBias - 1;
  inst->upperLast = -1;
  inst->rowsCounted = -1;
  inst->instance = instance;
  inst->columnCount = n;
  inst->rowSetSize = record->rowSetSize;
  WORD a = record->flagsA, b = record->flagsB;
  // Translates a bit of the creation record into the instance's own bit, since the two need not
  // have the same position.
  auto bit = [](WORD word, WORD mask, BYTE value) { return static_cast<BYTE>(word & mask ? value : 0); };
  inst->flags1 = bit(a, TCR_Discard, TBF1_Discard) | bit(a, TCR_SelectableCols, TBF1_SelectableCols) |
                 bit(a, TCR_OwnerSizing, TBF1_OwnerSizing) | bit(a, TCR_SizableCols, TBF1_SizableCols) |
                 bit(a, TCR_MovableCols, TBF1_MovableCols);
  inst->flags2 = bit(a, TCR_TitleToggle, TBF2_TitleToggle) | bit(a, TCR_ShowVScroll, TBF2_ShowVScroll) |
                 bit(a, TCR_EditRightButton, TBF2_EditRightButton) | bit(b, TCR_EditLeftJustify, TBF2_EditLeftJustify) |
                 bit(a, TCR_EditInsertKey, TBF2_EditInsertKey);
  inst->flags3 = bit(a, TCR_AdjustableSplit, TBF3_AdjustableSplit) |
                 bit(a, TCR_EditKeepSelection, TBF3_EditKeepSelection) |
                 bit(a, TCR_OnlyDiscardable, TBF3_OnlyDiscardable) | bit(a, TCR_HScrollByCols, TBF3_HScrollByCols) |
                 bit(a, TCR_GrayedHeaders, TBF3_GrayedHeaders);
  inst->flags4 = bit(b, TCR_ShowWaitCursor, TBF4_ShowWaitCursor) | bit(b, TCR_SuppressRowLines, TBF4_SuppressRowLines) |
                 bit(b, TCR_SingleSelection, TBF4_SingleSelection) |
                 bit(b, TCR_SuppressLastColLine, TBF4_SuppressLastColLine) |
                 bit(b, TCR_ScrollWhileSizing, TBF4_ScrollWhileSizing) | bit(b, TCR_FormPositions, TBF4_FormPositions);
  inst->flags5 = TBF5_FormPosDefault;
  inst->font = record->font;
  inst->rowHeaderFlags = record->rowHeaderFlags & 0x1F;
  inst->rowHeaderColumn = record->rowHeaderColumn;
  // Stays at none until TblSetView at the end, which passes this value to the view's setup as the
  // old kind.
  inst->viewKind = TBL_ViewNone;
  inst->pendingLeavingRow = static_cast<short>(0x8000);
  inst->hooks[TBL_HookValidate].set(TblProcCast<FARPROC>(record->validate));
  inst->hooks[TBL_HookGlobalAlloc].set(TblProcCast<FARPROC>(record->globalAlloc));
  inst->hooks[TBL_HookGlobalReAlloc].set(TblProcCast<FARPROC>(record->globalReAlloc));
  // Must come before the widths and heights below, which use the measured borderX, charWidth and
  // rowHeight.
  if (!TblMeasureFont(table) || !TblLoadResources(table)) return FALSE;
  inst = TblGetInstance(table);
  // With a header width of 50 and a border of 1, plain headers give 51 and grayed ones 53.
  inst->rowHeaderWidth = static_cast<WORD>(record->rowHeaderWidth + inst->borderX +
                                           (inst->flags3 & TBF3_GrayedHeaders ? 2 * inst->borderX : 0));
  HLOCAL title = TblLocalString(table, record->rowHeaderTitle);
  if (!title) return FALSE;
  inst = TblGetInstance(table);
  inst->rowHeaderTitle = title;
  for (WORD i = 0; i < n; ++i) {
    const TblColumnDescriptor& d = record->columns[i];
    // The order starts as the identity: position i shows column i.
    TblColumnOrder(table)[i] = i;
    if (!TblCreateColumnWindow(table, instance, i)) return FALSE;
    HLOCAL colTitle = TblLocalString(table, d.title);
    if (!colTitle) return FALSE;
    // A column without type data still gets a one-byte block, so a zero handle can only mean
    // failure; its cellTypeSize is then recorded as 0.
    HGLOBAL typeData = TblGlobalAlloc(table, GHND, d.cellTypeData && d.cellTypeSize ? d.cellTypeSize : 1);
    if (!typeData) return FALSE;
    if (d.cellTypeData && d.cellTypeSize) {
      std::memcpy(GlobalLock(typeData), d.cellTypeData, d.cellTypeSize);
      GlobalUnlock(typeData);
    }
    // Fetched only now, after the window creation and allocations above, and the record is filled
    // without another failure point, so it takes over both handles together.
    inst = TblGetInstance(table);
    TblColumnRecord& col = inst->columns()[i];
    col.title = colTitle;
    col.maxLength = std::min(d.maxLength, kMaxText);
    col.cellTypeSize = d.cellTypeData ? d.cellTypeSize : 0;
    col.cellTypeWord = d.cellTypeWord;
    col.cellTypeData = typeData;
    col.flags = d.flags;
    if ((record->viewKind == TBL_ViewForm || record->viewKind == TBL_ViewField) && (d.flags & 0x20000)) {
      col.formX = d.formX;
      col.formY = d.formY;
    }
    // No column is narrower than one character: a width of 0 with a charWidth of 8 becomes 8.
    col.width = std::max<WORD>(d.width, static_cast<WORD>(inst->charWidth));
    // Multi-line columns get four rows in a form: 80 for a rowHeight of 20.
    col.formHeight = static_cast<WORD>(HIWORD(d.flags) & COL_MultiLine ? 4 * inst->rowHeight : inst->rowHeight);
    col.dataType = d.dataType;
    // Long data gets 4 more, capped again: 100 becomes 104, but 32512 stays 32512.
    if (d.dataType == COL_DataLong) col.maxLength = std::min<WORD>(static_cast<WORD>(col.maxLength + 4), kMaxText);
  }
  if ((record->flagsA & TCR_Live) && !TblGoLive(table)) return FALSE;
  inst = TblGetInstance(table);
  inst->editorProc.set(TblProcCast<WNDPROC>(
      MakeProcInstance(TblProcCast<FARPROC>(&CELLEDITWNDPROC), instance)));
  inst->longCellProc.set(TblProcCast<WNDPROC>(
      MakeProcInstance(TblProcCast<FARPROC>(&CELLLONGWNDPROC), instance)));
  if (!inst->editorProc.get() || !inst->longCellProc.get()) return FALSE;
  // A kind above TBL_ViewBand does not fail the creation: TblSetView refuses it and the table
  // stays without a view. A failed setup of a known view does fail it.
  return TblSetView(table, record->viewKind) || record->viewKind > TBL_ViewBand;
}

// Also takes down an instance that TblCreateInstance left unfinished, so handles are tested before
// they are released. Without an instance there is nothing to do and the answer is TRUE.
BOOL TblDestroyInstance(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return TRUE;
  if (inst->patternBrush) DeleteObject(inst->patternBrush);
  if (inst->windowBrush) DeleteObject(inst->windowBrush);
  TblFreeGridBrush();
  for (HBITMAP bm : inst->longBitmaps)
    if (bm) DeleteObject(bm);
  // The arrow is put up first because a cursor must not be destroyed while it is showing. The loop
  // leaves out the system's arrow and I-beam.
  SetCursor(LoadCursor(0, IDC_ARROW));
  for (int i = TBL_Cursor10001; i <= TBL_Cursor10010; ++i)
    if (inst->cursors[i]) DestroyCursor(inst->cursors[i]);
  TblDestroyEditor(table);
  inst = TblGetInstance(table);
  for (WORD i = 0; i < inst->columnCount; ++i) {
    HWND column = GetDlgItem(table, TBL_ColumnId + i);
    if (column) DestroyWindow(column);
    // Destroying a window sends messages, whose handlers may already have removed the instance;
    // the rest is then done.
    inst = TblGetInstance(table);
    if (!inst) return TRUE;
    TblColumnRecord& col = inst->columns()[i];
    if (col.cellTypeControl && IsWindow(col.cellTypeControl)) DestroyWindow(col.cellTypeControl);
    // Global memory lies outside the instance's local heap and has to be freed one block at a
    // time.
    if (col.cellTypeData) GlobalFree(col.cellTypeData);
    col.cellTypeData = 0;
  }
  if (RowSet* rs = inst->rows()) {
    RowSetDestroy(rs);
    inst->rowSet.set(nullptr);
  }
  TblForgetPendingRows();
  // The view records are released while the instance is still attached, as the release routines
  // receive the window.
  if (void* rec = inst->formViewRecord.get(); rec && formRelease) formRelease(table, rec);
  if (void* rec = inst->listViewRecord.get(); rec && listRelease) listRelease(table, rec);
  // inst itself lies in this heap, so the handle is copied out first. The window's address is
  // cleared before the heap goes, so that no lookup can reach freed memory.
  WORD heap = inst->heap;
  // Titles, the column order and the instance go with the heap.
  TblStoreInstance(table, 0, 0);
  MemHeapDestroy(heap);
  return TRUE;
}

// Rounds sizes to even numbers. An average width of 7 gives a charWidth of 8 and a cellMargin of
// 4; a height of 16 with borders of 1 gives 16 + 1 + 4 = 21, so a rowHeight of 22.
BOOL TblMeasureFont(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) {
    TblNotifyOwner(table, TBN_NoMemory, -1);
    return FALSE;
  }
  // Without a font of its own the table is measured in the context's default font.
  HGDIOBJ old = inst->font ? SelectObject(ic, inst->font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  if (old) SelectObject(ic, old);
  DeleteDC(ic);
  inst->externalLeading = static_cast<short>(tm.tmExternalLeading);
  inst->charWidth = static_cast<short>((tm.tmAveCharWidth + 1) / 2 * 2);
  inst->charHeight = static_cast<short>(tm.tmHeight);
  inst->borderX = static_cast<short>(GetSystemMetrics(SM_CXBORDER));
  inst->borderY = static_cast<short>(GetSystemMetrics(SM_CYBORDER));
  inst->cellMargin = static_cast<short>(inst->charWidth / 2);
  inst->doubleBorderX = static_cast<short>(2 * inst->borderX);
  int row = inst->charHeight + inst->borderY + 4 * inst->borderX;
  inst->rowHeight = static_cast<short>((row + 1) / 2 * 2);
  return TRUE;
}

// Loading stops at the first failure. What was loaded by then stays in the instance, where
// TblDestroyInstance finds it.
BOOL TblLoadResources(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  HINSTANCE res = inst->instance ? inst->instance : tarn::ProgramInstance();
  static const WORD kCursors[] = {10001, 10002, 10005, 10006, 10007, 10008, 10009, 10010};
  inst->cursors[TBL_CursorArrow] = LoadCursor(0, IDC_ARROW);
  inst->cursors[TBL_CursorIBeam] = LoadCursor(0, IDC_IBEAM);
  bool ok = inst->cursors[TBL_CursorArrow] && inst->cursors[TBL_CursorIBeam];
  for (int i = 0; i < 8 && ok; ++i) {
    // The cursor indexes from TBL_Cursor10001 on must be consecutive and in the order of kCursors.
    inst->cursors[TBL_Cursor10001 + i] = LoadCursor(res, MAKEINTRESOURCE(kCursors[i]));
    ok = inst->cursors[TBL_Cursor10001 + i] != 0;
  }
  for (int i = 0; i < 2 && ok; ++i) {
    inst->longBitmaps[i] = LoadBitmap(res, MAKEINTRESOURCE(10002 + i));
    ok = inst->longBitmaps[i] != 0;
  }
  if (ok) {
    inst->windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    inst->blackBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HBITMAP dots = LoadBitmap(res, MAKEINTRESOURCE(10001));
    inst->patternBrush = dots ? CreatePatternBrush(dots) : 0;
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    if (dots) DeleteObject(dots);
    ok = inst->windowBrush && inst->blackBrush && inst->patternBrush;
  }
  if (!ok) TblNotifyOwner(table, TBN_NoMemory, -1);
  return ok;
}

// The old view's exit runs while its methods are still installed; then the slots are emptied for
// the new view's setup. If that fails the slots are emptied again and the table is left with no
// view, not the old one.
BOOL TblSetView(HWND table, WORD kind) {
  TblInstance* inst = TblGetInstance(table);
  if (auto exit = inst->method<TblViewExit>(TVM_Exit)) {
    exit(table);
    inst = TblGetInstance(table);
  }
  WORD old = inst->viewKind;
  inst->viewKind = kind;
  for (auto& slot : inst->view) slot.set(nullptr);
  BOOL ok = TRUE;
  void* record = nullptr;
  if (kind == TBL_ViewColumns) {
    // The setup gets the record kept from an earlier use of this view, or null. The result is
    // stored even when the setup fails, so that tear-down can still release it.
    record = inst->listViewRecord.get();
    ok = listSetup && listSetup(table, old, &record);
    inst = TblGetInstance(table);
    inst->listViewRecord.set(record);
  } else if (kind >= TBL_ViewForm && kind <= TBL_ViewBand) {
    // The kinds from form to band share one setup and one record, so a switch between them hands
    // the same record on.
    record = inst->formViewRecord.get();
    ok = formSetup && formSetup(table, old, &record);
    inst = TblGetInstance(table);
    inst->formViewRecord.set(record);
  } else if (kind != TBL_ViewNone) {
    ok = FALSE;
  }
  if (!ok) {
    for (auto& slot : inst->view) slot.set(nullptr);
    inst->viewKind = TBL_ViewNone;
  }
  return ok;
}

// Answers 0 when there is no instance or the current view has no command method.
LRESULT TblViewCommand(HWND table, int code, WORD a, WORD b, WORD c, WORD d) {
  TblInstance* inst = TblGetInstance(table);
  auto command = inst ? inst->method<TblViewCommandProc>(TVM_Command) : nullptr;
  return command ? command(table, code, a, b, c, d) : 0;
}

// Only mode 0 registers window classes; any other mode goes straight to the two view
// registrations.
BOOL TblRegisterClasses(HINSTANCE instance, int mode, LPCSTR className, int classExtra, int windowExtra,
                        int columnClassExtra, int columnWindowExtra, TblViewRegisterProc listView,
                        TblViewRegisterProc formView) {
  char prefix[11];
  CopyPrefix(prefix, className);
  if (mode == 0) {
    auto reg = [&](LPCSTR name, WNDPROC proc, HICON icon, HCURSOR cursor, int cls, int wnd) {
      WNDCLASS wc{};
      wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
      wc.lpfnWndProc = proc;
      wc.cbClsExtra = cls;
      wc.cbWndExtra = wnd;
      wc.hInstance = instance;
      wc.hIcon = icon;
      wc.hCursor = cursor;
      // The API takes a system colour as its index plus one, so that colour 0 differs from no
      // brush.
      wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = name;
      return TqRegisterClass(&wc) != 0;
    };
    HINSTANCE res = instance ? instance : tarn::ProgramInstance();
    std::string column = std::string(prefix) + ":Column", longCell = std::string(prefix) + ":Long";
    // The 4 added class bytes hold the tag written at WM_NCCREATE, and the 4 added window bytes
    // the instance's far address, both at offset 0.
    if (!reg(className, TABLEWNDPROC, LoadIcon(res, MAKEINTRESOURCE(10001)), 0, classExtra + 4, windowExtra + 4))
      return FALSE;
    if (!reg(column.c_str(), COLUMNWNDPROC, 0, 0, columnClassExtra + 4, columnWindowExtra + 2)) return FALSE;
    if (!reg(longCell.c_str(), CELLLONGWNDPROC, 0, LoadCursor(res, MAKEINTRESOURCE(10002)), 0, 6)) return FALSE;
  }
  // The routines land in variables shared by all table classes. Until they are set, TblSetView
  // refuses the view.
  if (formView && !formView(instance, mode, prefix, &formSetup, &formRelease)) return FALSE;
  if (listView && !listView(instance, mode, prefix, &listSetup, &listRelease)) return FALSE;
  return TRUE;
}

// Stops at the first class that fails. The extras of 2 and 6 become 6 class bytes and 10 window
// bytes for a table.
BOOL TblRegisterTableClasses(HINSTANCE instance) {
  return TblRegisterClasses(instance, 0, TBL_TableClass, 2, 6, 2, 2, TblListViewRegister, TblFormViewRegister) &&
         TblRegisterClasses(instance, 0, TBL_ChildTableClass, 2, 6, 2, 2, TblListViewRegister, TblFormViewRegister);
}

// Uses the 4 class bytes that TblRegisterClasses adds for columns, so one call marks every window
// of that class.
void TblStampColumnClass(HWND column) { SetClassLong(column, 0, static_cast<LONG>(kTblTagColumn)); }
