// The table window's interface: its private messages, the owner
// notifications, the table, row, column and row-header flags, the hook
// slots and the records that messages pass by pointer in lParam.
#pragma once

#include "platform/kernel/wintypes.h"

// Private messages.
enum TblMessages : UINT {
  TBL_SetHook = 1035,
  TBL_ClearSelection = 1036,
  TBL_DeleteRow = 1037,
  TBL_FetchRow = 1038,
  TBL_FindNextRow = 1039,
  TBL_FindPrevRow = 1040,
  TBL_InsertRow = 1041,
  TBL_KillEdit = 1042,
  TBL_HideFocus = 1043,
  TBL_RepaintRows = 1044,
  TBL_GetContextRow = 1045,
  TBL_GetFocusCell = 1046,
  TBL_QueryRowFlags = 1047,
  TBL_GetRange = 1048,
  TBL_Reset = 1049,
  TBL_GetVisibleRange = 1050,
  TBL_ScrollIntoView = 1051,
  TBL_SetContextRowFetched = 1052,
  TBL_SetContextRow = 1053,
  TBL_SetFocusCell = 1054,
  TBL_SetFocusRow = 1055,
  TBL_SetRowFlags = 1056,
  TBL_SetRange = 1057,
  TBL_Debug = 1058,
  TBL_SetLive = 1059,
  TBL_IsLive = 1060,
  TBL_Create = 1061,
  TBL_SetCellText = 1062,
  TBL_GetColumnWindow = 1063,
  TBL_GetCellText = 1064,
  TBL_GetRowCellText = 1065,
  TBL_GetDataType = 1066,
  TBL_GetColumnWidth = 1067,
  TBL_SetRowSetSize = 1068,
  TBL_GetColumnPos = 1069,
  TBL_SetColumnPos = 1070,
  TBL_SetColumnWidth = 1071,
  TBL_GetColumnCount = 1072,
  TBL_QueryColumnFlags = 1073,  // column window only
  TBL_SetColumnFlags = 1074,    // column window only
  TBL_CreateColumn = 1075,
  TBL_GetColumnOrder = 1076,
  TBL_DesignHitTest = 1077,
  TBL_GetMetrics = 1078,
  TBL_SetDesignWidth = 1079,
  TBL_GetRowCellTextLength = 1080,
  TBL_GetCellTextLength = 1081,
  TBL_RepaintRowHeaders = 1082,
  TBL_SetLongData = 1083,
  TBL_GetRowLongData = 1084,
  TBL_GetLongData = 1085,
  TBL_GetRowLongDataLength = 1086,
  TBL_GetLongDataLength = 1087,
  TBL_DefineSplit = 1088,
  TBL_StartDynamicCount = 1089,
  TBL_SetDiscardCounting = 1090,
  TBL_SetColumnMaxLength = 1091,
  TBL_SetCellColor = 1092,      // column window only
  TBL_GetCellColor = 1093,      // column window only
  TBL_SetTableFlags = 1094,
  TBL_QueryTableFlags = 1095,
  TBL_GetHook = 1096,
  TBL_GetSplitRowCount = 1097,
  TBL_SetRowHeaderFlags = 1098,
  TBL_SetRowHeaderWidth = 1099,
  TBL_SetRowHeaderColumn = 1100,
  TBL_QueryRowHeaderFlags = 1101,
  TBL_GetRowHeaderWidth = 1102,
  TBL_GetRowHeaderColumn = 1103,
  TBL_SetRowHeaderTitle = 1104,
  TBL_GetRowHeaderTitle = 1105,
  TBL_GetRowHeaderTitleLength = 1106,
  TBL_SetLockedColumns = 1107,
  TBL_GetLockedColumns = 1108,
  TBL_SetOverflowChar = 1109,
  TBL_GetOverflowChar = 1110,
  TBL_GetScrollOrigin = 1111,
  TBL_GetFocusRow = 1112,
  TBL_SwitchPane = 1113,
  TBL_IsDynamicCount = 1114,
  TBL_GetColumnMaxLength = 1115,
  TBL_CountRows = 1116,
  TBL_SetView = 1117,
  TBL_GetView = 1118,
  TBL_GetLastValidation = 1119,
  TBL_FetchTempRow = 1120,
  TBL_ProcessPending = 1121,
  TBL_DestroyColumns = 1122,
  TBL_SetFormPos = 1123,
  TBL_GetFormPos = 1124,
  TBL_GetFormPosDefault = 1125,
  TBL_DefineRadioGroup = 1126,
  TBL_DefineCheckBox = 1127,
  TBL_GetCellTypeSize = 1128,
  TBL_GetCellTypeData = 1129,
  TBL_GetCellTypeWord = 1130,
  TBL_SetCellType = 1131,
  TBL_SwapRows = 1132,
  TBL_GetPendingFocusColumn = 1133,
  TBL_GetFocusCrossing = 1134,
  TBL_MakeRowSet = 1135,
  TBL_GetListViewByte = 1136,
  TBL_GetRowLongDataNoFetch = 1137,
  TBL_GetLeavingRow = 1138,
};

// Owner notifications.
enum TblNotifyCodes : WORD {
  TBN_SetFocus = 1792,
  TBN_KillFocus = 1793,
  TBN_CellChanged = 1794,
  TBN_CellWritten = 1795,
  TBN_NoMemory = 1796,
  TBN_FocusMoved = 1800,
  TBN_DoubleClick = 1801,
  TBN_Destroy = 1802,
  TBN_RowSetFull = 1803,
  TBN_ColumnWidth = 1804,
  TBN_ColumnMoved = 1805,
  TBN_ColumnSelected = 1806,
  TBN_TitleDoubleClickToggle = 1809,
  TBN_ColumnUnselected = 1810,
  TBN_RowFirstEdit = 1811,
  TBN_EditEnded = 1812,
  TBN_SelectionChanged = 1813,
  TBN_TitleDoubleClick = 1814,
  TBN_RowHeaderClick = 1815,
  TBN_RowHeaderDoubleClick = 1816,
  TBN_CornerClick = 1817,
  TBN_CornerDoubleClick = 1824,
  TBN_ColumnClickSelected = 1825,
  TBN_TitleRightClick = 1826,
  TBN_CellRightClick = 1827,
  TBN_CornerRightClick = 1828,
  TBN_FormDoubleClickNotLive = 1829,
  TBN_FocusRowChanged = 1830,
  TBN_CellTypeChanged = 1831,
  TBN_RowDiscarded = 1832,
};

// Table flags (messages 1094, 1095).
enum : WORD {
  TBL_Flag_SizableCols = 0x0001,
  TBL_Flag_MovableCols = 0x0002,
  TBL_Flag_ShowVScroll = 0x0004,
  TBL_Flag_EditRightButton = 0x0008,
  TBL_Flag_EditInsertKey = 0x0010,
  TBL_Flag_AdjustableSplit = 0x0020,
  TBL_Flag_EditKeepSelection = 0x0040,
  TBL_Flag_SelectableCols = 0x0080,
  TBL_Flag_HScrollByCols = 0x0100,
  TBL_Flag_GrayedHeaders = 0x0200,
  TBL_Flag_ShowWaitCursor = 0x0400,
  TBL_Flag_SuppressRowLines = 0x0800,
  TBL_Flag_SingleSelection = 0x1000,
  TBL_Flag_SuppressLastColLine = 0x2000,
  TBL_Flag_EditLeftJustify = 0x4000,
};

// Row numbers: upper pane from 0, split pane from TBL_MinSplitRow.
constexpr short TBL_MaxRow = 0x7FF0;
constexpr short TBL_TempRow = -0x8000;
constexpr short TBL_MinRow = -0x7FF0;
constexpr short TBL_MinSplitRow = -32750;

// Fetch callback answers.
enum : int { TBL_NoMoreRows = 0, TBL_RowFetched = 1, TBL_RowDeleted = 2 };

// Scroll modes of message 1051.
enum : WORD { TBL_AutoScroll = 0, TBL_ScrollTop = 1, TBL_ScrollBottom = 2 };

// View kinds.
enum : WORD { TBL_ViewNone = 0, TBL_ViewColumns = 1, TBL_ViewForm = 2, TBL_ViewField = 3, TBL_ViewBand = 4 };

// Row flags.
enum : WORD {
  ROW_Fetched = 0x0001,
  ROW_Selected = 0x0002,
  ROW_Edited = 0x0004,
  ROW_New = 0x0008,
  ROW_Skip = 0x0010,
  ROW_MarkDeleted = 0x0020,
  ROW_HideMarks = 0x0040,
  ROW_UnusedFlag1 = 0x0080,
  ROW_UnusedFlag2 = 0x0100,
  ROW_Colored = 0x1000,
  ROW_Hidden = 0x2000,
  ROW_Highlighted = 0x4000,
  ROW_Busy = 0x8000,
};
// Flags that message 1056 may change, and those that keep a row's data.
constexpr WORD ROW_SettableFlags = 0x6FEE;
constexpr WORD ROW_KeepFlags = ROW_Edited | ROW_New | ROW_Colored;

// Column flags, low word.
enum : WORD {
  COL_Visible = 0x0001,
  COL_Editable = 0x0002,
  COL_Selected = 0x0004,
  COL_RunTime = 0x0008,
  COL_HiddenText = 0x0010,
  COL_Disabled = 0x0020,
  COL_KeepDisabled = 0x0040,
  COL_RightJustify = 0x0080,
  COL_CenterJustify = 0x0100,
  COL_ReadOnlyText = 0x0200,
  COL_UpperCase = 0x0400,
  COL_LowerCase = 0x0800,
  COL_IndicateOverflow = 0x1000,
};
// Column flags, high word.
enum : WORD {
  COL_FixedHeight = 0x0001,
  COL_FormPosSet = 0x0002,
  COL_RadioGroup = 0x0004,
  COL_CheckBox = 0x0008,
  COL_MultiLine = 0x0010,
  COL_IgnoreCase = 0x0020,
};
// The high-word flags that message 1074 may change.
constexpr WORD COL_ChangeableHigh = COL_FixedHeight | COL_IgnoreCase;

// Column data types.
enum : BYTE { COL_DataText = 0, COL_DataLong = 1, COL_DataPainted = 3 };

// Row-header flags.
enum : WORD {
  TBL_RowHdr_MarkEdits = 0x0001,
  TBL_RowHdr_ShowColumn = 0x0002,
  TBL_RowHdr_Sizable = 0x0004,
  TBL_RowHdr_Visible = 0x0008,
  TBL_RowHdr_ShareColor = 0x0010,
};

// Colour values at or above this remove a cell's own colour.
constexpr DWORD TBL_NoCellColor = 0x3000000;

// The first column id; column i has id TBL_ColumnId + i and is the table's
// child window of that control id.
constexpr WORD TBL_ColumnId = 0x8000;

// Hook slots (messages 1035, 1096). Slots 13 and 14 do not exist.
enum TblHookSlots : WORD {
  TBL_HookAfterPaint = 0,
  TBL_HookPreLive = 1,
  TBL_HookInitMenu = 2,
  TBL_HookPaintIcon = 3,
  TBL_HookMenuSelect = 4,
  TBL_HookSysCommand = 5,
  TBL_HookPreNotLive = 6,
  TBL_HookColumnDestroy = 7,
  TBL_HookColors = 8,
  TBL_HookFetch = 9,
  TBL_HookNotify = 10,
  TBL_HookUser11 = 11,
  TBL_HookDefProc = 12,
  TBL_HookUser15 = 15,
  TBL_HookUser16 = 16,
  TBL_HookGlobalAlloc = 17,
  TBL_HookGlobalReAlloc = 18,
  TBL_HookColumnPos = 19,
  TBL_HookValidate = 20,
  TBL_HookScroll = 21,
  TBL_HookRowHeader = 22,
  TBL_HookEndCellTab = 23,
  TBL_HookRowCount = 24,
  TBL_HookEditorCreated = 25,
  TBL_HookFontChange = 26,
  TBL_HookPaintCell = 27,
  TBL_HookDefer = 28,
  TBL_HookEditFilter = 29,
};
constexpr int TBL_HookSlotCount = 30;

// Hook procedures, by slot.
typedef BOOL (*TblPaintHook)(HWND table, HDC dc);                                           // 0
typedef BOOL (*TblPreHook)(LRESULT* answer, HWND window, UINT msg, WPARAM wp, LPARAM lp);   // 1, 6
typedef BOOL (*TblMenuHook)(HWND table, WPARAM wp, WORD a, WORD b);                         // 2, 4
typedef BOOL (*TblPaintIconHook)(HWND table, WPARAM wp, LPARAM lp);                         // 3
typedef BOOL (*TblSysCommandHook)(HWND table, WPARAM wp);                                   // 5
typedef BOOL (*TblColumnDestroyHook)(HWND column, WORD zero);                               // 7
typedef HBRUSH (*TblColorHook)(HWND table, HDC dc);                                         // 8
typedef int (*TblFetchHook)(int controlId, HWND table, LONG row);                           // 9
typedef void (*TblNotifyHook)(HWND table, WORD code, int id);                               // 10
typedef HGLOBAL (*TblGlobalAllocHook)(UINT flags, DWORD size);                              // 17
typedef HGLOBAL (*TblGlobalReAllocHook)(HGLOBAL handle, DWORD size, UINT flags);            // 18
typedef LRESULT (*TblColumnPosHook)(int controlId, HWND table, int position);               // 19
typedef int (*TblValidateHook)(HWND table, WORD oldColumn, short oldRow, WORD newColumn, short newRow);  // 20
typedef BOOL (*TblScrollHook)(HWND table, POINT* delta, RECT* rect);                        // 21
typedef BOOL (*TblRowHeaderHook)(HWND table, HDC dc, short row, WORD flags, RECT* rect);    // 22
typedef BOOL (*TblTableHook)(HWND table);                                                   // 23
typedef LONG (*TblRowCountHook)(HWND table);                                                // 24
typedef void (*TblEditorCreatedHook)(HWND editor, short row, WORD column);                  // 25
typedef void (*TblFontChangeHook)(HFONT font, WORD* sizes);                                 // 26
typedef BOOL (*TblPaintCellHook)(HWND table, short row, WORD column, HDC dc, RECT* rect);   // 27
typedef BOOL (*TblDeferHook)();                                                             // 28
typedef BOOL (*TblEditFilterHook)(LRESULT* answer, HWND column, HWND editor, UINT msg, WPARAM wp, LPARAM lp);  // 29

// Records passed by pointer in lParam.
struct TblRowSearch {      // 1039, 1040
  short row;
  WORD flagsOn;
  WORD flagsOff;
};
struct TblCellRef {        // 1046
  short row;
  HWND column;
};
struct TblRangeRecord {    // 1048, 1050
  short top;
  short first;
  short last;
  short horizontal;
};
struct TblFocusRecord {    // 1054
  short row;
  HWND column;
  short selStart;
  short selEnd;
};
struct TblCellBuffer {     // 1064, 1065, 1084, 1085, 1137
  short row;
  WORD column;
  LPSTR buffer;
  WORD size;
};
struct TblLongData {       // 1083
  const BYTE* data;
  WORD length;
};
struct TblCellTypeRecord { // 1131
  WORD size;
  const BYTE* data;
  DWORD flags;
  WORD word;
};
// 1078: eleven words.
enum : int {
  TBL_MetricHeaderHeight = 0,
  TBL_MetricRowHeight,
  TBL_MetricCharWidth,
  TBL_MetricCharHeight,
  TBL_MetricBorderX,
  TBL_MetricBorderY,
  TBL_MetricCellMargin,
  TBL_MetricDoubleBorderX,
  TBL_MetricSplitTop,
  TBL_MetricSplitHeight,
  TBL_MetricLockedWidth,
  TBL_MetricCount,
};

// Asked of a pre-hook (slots 1 and 6) with the table as the window: wParam
// a message of the table, lParam the column window it concerns (0: the
// table's own). A hook that would leave every such message alone answers
// handled with TBL_HookPassesAnswer; a cell text left alone is left alone
// both as the table's message and as the column's.
constexpr UINT TBL_QueryHookPasses = 1190;
constexpr LRESULT TBL_HookPassesAnswer = 0x5041;
