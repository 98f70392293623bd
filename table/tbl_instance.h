// The table window's instance record, its column records and the view
// method table (the creation record is windows/tbl_create.h). The instance lives in the table's private local heap; window long
// 0 holds its far address (heap selector : block handle).
#pragma once

#include <cstring>

#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"
#include "windows/tbl_create.h"
#include "windows/tbl_messages.h"

struct RowSet;

// Casts between procedure types through the generic procedure type.
template <class To, class From>
To TblProcCast(From proc) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(proc));
}

// A pointer kept inside heap memory, whose blocks are only 4-aligned: read
// and written by copy.
template <class T>
struct TblSlot {
  BYTE bytes[sizeof(T)];
  T get() const {
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  void set(T v) { std::memcpy(bytes, &v, sizeof v); }
};

// Flag byte bits.
enum : BYTE {
  TBF1_Live = 0x01,
  TBF1_Discard = 0x02,
  TBF1_EditorDying = 0x04,
  TBF1_FocusShown = 0x08,
  TBF1_SelectableCols = 0x10,
  TBF1_OwnerSizing = 0x20,
  TBF1_SizableCols = 0x40,
  TBF1_MovableCols = 0x80,
  TBF2_TitleToggle = 0x01,
  TBF2_ShowVScroll = 0x02,
  TBF2_EditChanged = 0x04,
  TBF2_EditRightButton = 0x08,
  TBF2_EditLostFocus = 0x10,
  TBF2_EditLeftJustify = 0x20,
  TBF2_EditInsertKey = 0x40,
  TBF2_Split = 0x80,
  TBF3_AdjustableSplit = 0x01,
  TBF3_Dynamic = 0x02,
  TBF3_EditKeepSelection = 0x04,
  TBF3_OnlyDiscardable = 0x08,
  TBF3_TextSetWhileEditing = 0x10,
  TBF3_HScrollByCols = 0x20,
  TBF3_GrayedHeaders = 0x40,
  TBF3_Fetching = 0x80,
  TBF4_ShowWaitCursor = 0x01,
  TBF4_KillEdit = 0x02,
  TBF4_SuppressRowLines = 0x04,
  TBF4_SingleSelection = 0x08,
  TBF4_SuppressLastColLine = 0x10,
  TBF4_FillingDynamic = 0x20,
  TBF4_ScrollWhileSizing = 0x40,
  TBF4_FormPositions = 0x80,
  TBF5_FormPosDefault = 0x01,
  TBF5_Quiet = 0x02,
};

// View methods, slots 1..23 (index 0 unused).
enum TblViewSlot : int {
  TVM_Exit = 1,
  TVM_Paint,
  TVM_FocusFrame,
  TVM_RepaintRows,
  TVM_RowHighlight,
  TVM_CellRect,
  TVM_Command,
  TVM_Reset,
  TVM_FlagsChanged,
  TVM_WndProc,
  TVM_DesignHitTest,
  TVM_HorizontalPos,
  TVM_Metrics,
  TVM_ScrollOrigin,
  TVM_ScrollIntoView,
  TVM_SplitChanged,
  TVM_SplitPosition,
  TVM_RowsPerPage,
  TVM_CreateCellWindow,
  TVM_ColumnFlagsChanged,
  TVM_ColumnHighlight,
  TVM_EditQuery,
  TVM_FormOrigin,
  TVM_SlotCount,
};

typedef void (*TblViewExit)(HWND table);
typedef void (*TblViewPaint)(HWND table, PAINTSTRUCT ps, HBRUSH background);
typedef void (*TblViewFocusFrame)(HWND table, HDC dc);
typedef void (*TblViewRepaintRows)(HWND table, short first, short last, int mode, BOOL flag);
typedef BOOL (*TblViewRowHighlight)(HWND table, HDC dc, short row);
typedef BOOL (*TblViewCellRect)(HWND table, short row, WORD column, RECT* rect, DWORD* extra);
typedef LRESULT (*TblViewCommandProc)(HWND table, int code, WORD a, WORD b, WORD c, WORD d);
typedef void (*TblViewReset)(HWND table);
typedef void (*TblViewFlagsChanged)(HWND table, WORD flags, BOOL on);
typedef BOOL (*TblViewWndProc)(LRESULT* answer, HWND table, UINT msg, WPARAM wp, LPARAM lp);
typedef LRESULT (*TblViewDesignHitTest)(HWND table, WPARAM wp, LPARAM lp);
typedef short (*TblViewHorizontalPos)(HWND table);
typedef void (*TblViewMetrics)(HWND table, short* record);
typedef void (*TblViewScrollOrigin)(HWND table, int pane, short* x, short* y);
typedef void (*TblViewScrollIntoViewProc)(HWND table, short row, HWND column, int mode, int scrollMode);
typedef void (*TblViewSplitChanged)(HWND table, short rows);
typedef void (*TblViewSplitPosition)(HWND table, int y);
typedef int (*TblViewRowsPerPage)(HWND table, int pane);
typedef BOOL (*TblViewCreateCellWindow)(HWND table, WORD column, HWND* container, RECT* rect);
typedef void (*TblViewColumnFlagsChanged)(HWND table, WORD column, WORD high, WORD low, BOOL on, DWORD oldFlags);
typedef void (*TblViewColumnHighlight)(HWND table, HDC dc);
typedef LRESULT (*TblViewEditQuery)(HWND table, int query);
typedef int (*TblViewFormOrigin)(HWND table);

// Commands of view method 7.
enum TblViewCommandCode : int {
  TVC_ContextRow = 1,
  TVC_Title = 2,
  TVC_RowHeaderFlags = 3,
  TVC_ColumnWidth = 4,
  TVC_CellText = 5,
  TVC_CellColor = 6,
  TVC_RowHeaderWidth = 7,
  TVC_ColumnsMoved = 8,
  TVC_ColumnAdded = 9,
  TVC_LockedColumns = 10,
  TVC_RangeChanged = 11,
  TVC_FocusRow = 12,
  TVC_DynamicEnded = 13,
  TVC_Font = 14,
  TVC_RowCells = 15,  // the context row's cells from column a, b of them
};

struct TblColumnRecord {
  WORD maxLength;
  WORD width;
  WORD formHeight;
  HLOCAL title;  // in the private heap
  DWORD flags;   // low word column flags, high word cell type and form flags
  BYTE dataType;
  short formX;
  short formY;
  WORD cellTypeSize;
  HGLOBAL cellTypeData;
  HWND cellTypeControl;
  WORD cellTypeWord;
  TblSlot<WNDPROC> controlClassProc;
};

// 4-aligned, as heap blocks are, so that the column records after it are too.
struct alignas(4) TblInstance {
  short designWidth;
  short upperFirst, upperLast, upperTop;
  short contextRow;
  short focusRow;
  WORD focusColumn;
  short lastUpperFocus, lastSplitFocus;
  WORD rowSetSize;
  HDC paintDc;
  HWND editor;
  HWND editorContainer;
  BYTE flags1, flags2, flags3, flags4, flags5;
  WORD ownScroll;
  BYTE listViewByte;
  WORD viewKind;
  HINSTANCE instance;
  TblSlot<RowSet*> rowSet;
  TblSlot<WNDPROC> editClassProc;
  TblSlot<WNDPROC> editorProc;
  TblSlot<WNDPROC> longCellProc;
  WORD columnCount;
  HFONT font;
  WORD rowHeaderWidth;
  WORD rowHeaderFlags;
  WORD rowHeaderColumn;
  HLOCAL rowHeaderTitle;
  short splitRowCount;
  short splitFirst, splitLast, splitTop;
  short splitWindowRows;
  short dynamicPage;
  short rowsCounted;
  WORD lockedInEffect;
  WORD lockedSet;
  BYTE overflowChar;
  TblSlot<FARPROC> hooks[TBL_HookSlotCount];
  char className[11];
  short externalLeading, rowHeight, charWidth, charHeight, borderX, borderY, cellMargin, doubleBorderX;
  HBRUSH patternBrush, windowBrush, blackBrush;
  HCURSOR cursors[10];
  HBITMAP longBitmaps[2];
  short lastValidation;
  TblSlot<FARPROC> view[TVM_SlotCount];
  TblSlot<void*> formViewRecord;
  TblSlot<void*> listViewRecord;
  WORD heap;
  HLOCAL pendingRows;
  HLOCAL columnOrder;  // in the private heap: visual position -> column index
  WORD pendingPrevColumn, pendingNextColumn;
  short pendingNextRow;
  HWND focusCrossing;
  short pendingLeavingRow;

  TblColumnRecord* columns() { return reinterpret_cast<TblColumnRecord*>(this + 1); }
  TblColumnRecord& column(WORD id) { return columns()[id - TBL_ColumnId]; }
  // The column whose text the row header shows (kept by id), null for none.
  TblColumnRecord* rowHeaderColumnRecord() {
    WORD id = rowHeaderColumn;
    return id >= TBL_ColumnId && id < TBL_ColumnId + columnCount ? &column(id) : nullptr;
  }
  bool live() const { return flags1 & TBF1_Live; }
  RowSet* rows() const { return rowSet.get(); }
  template <class F>
  F hook(int slot) const {
    return TblProcCast<F>(hooks[slot].get());
  }
  template <class F>
  F method(int slot) const {
    return TblProcCast<F>(view[slot].get());
  }
};

// Indices of the cursor handles.
enum : int {
  TBL_CursorArrow = 0,
  TBL_CursorIBeam,
  TBL_Cursor10001,
  TBL_Cursor10002,
  TBL_Cursor10005,
  TBL_Cursor10006,
  TBL_Cursor10007,
  TBL_Cursor10008,
  TBL_Cursor10009,
  TBL_Cursor10010,
};

// The instances found last, by window. An entry holds while the serial is
// unchanged: it moves on whatever can move or free an instance (storing a
// new address, destroying it, allocating in a table's private heap) and on
// a table window's creation and end, so a window handle used again never
// finds the instance of the window it named before.
struct TblCachedInstance {
  HWND table;
  DWORD serial;
  TblInstance* inst;
};
constexpr int TBL_CachedInstances = 8;
extern TblCachedInstance tblCachedInstances[TBL_CachedInstances];
extern DWORD tblInstanceSerial;
inline TblCachedInstance& TblCacheSlot(HWND table) { return tblCachedInstances[(table >> 2) % TBL_CachedInstances]; }
// The look-up through the window, which fills the entry.
TblInstance* TblFindInstance(HWND table);

// The instance of a table window, null when it has none. Every message
// and most steps of a row's fetch ask for it, so a found one is kept.
inline TblInstance* TblGetInstance(HWND table) {
  const TblCachedInstance& c = TblCacheSlot(table);
  return c.table == table && c.serial == tblInstanceSerial && table ? c.inst : TblFindInstance(table);
}
// Stores the instance's far address in window long 0.
void TblStoreInstance(HWND table, WORD heap, HLOCAL block);
// Drops the kept instances: after anything that may move or free one.
void TblForgetInstances();
