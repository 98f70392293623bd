// The creation record that the window layer describes a table window
// with: its flags, its columns' descriptors and the table's hooks.
#pragma once

#include "platform/user/user.h"
#include "windows/tbl_messages.h"

// Creation flag word A.
enum : WORD {
  TCR_TitleToggle = 0x0001,
  TCR_SizableCols = 0x0002,
  TCR_MovableCols = 0x0004,
  TCR_Live = 0x0008,
  TCR_Discard = 0x0010,
  TCR_SelectableCols = 0x0020,
  TCR_OwnerSizing = 0x0040,
  TCR_ShowVScroll = 0x0080,
  TCR_EditRightButton = 0x0100,
  TCR_EditInsertKey = 0x0400,
  TCR_AdjustableSplit = 0x0800,
  TCR_EditKeepSelection = 0x1000,
  TCR_OnlyDiscardable = 0x2000,
  TCR_HScrollByCols = 0x4000,
  TCR_GrayedHeaders = 0x8000,
};
// Creation flag word B.
enum : WORD {
  TCR_SuppressRowLines = 0x0001,
  TCR_SuppressLastColLine = 0x0002,
  TCR_SingleSelection = 0x0004,
  TCR_ShowWaitCursor = 0x0008,
  TCR_ScrollWhileSizing = 0x0010,
  TCR_EditLeftJustify = 0x0020,
  TCR_FormPositions = 0x0040,
};

struct TblColumnDescriptor {
  WORD width;
  WORD maxLength;
  DWORD flags;
  BYTE dataType;
  LPCSTR title;
  short formX;
  short formY;
  WORD cellTypeSize;
  const BYTE* cellTypeData;
  WORD cellTypeWord;
};

struct TblCreateRecord {
  WORD columnCount;
  WORD rowSetSize;
  WORD viewKind;
  WORD flagsA;
  WORD flagsB;
  HFONT font;
  WORD rowHeaderFlags;
  WORD rowHeaderWidth;
  WORD rowHeaderColumn;
  LPCSTR rowHeaderTitle;
  TblValidateHook validate;
  FARPROC localAlloc;
  FARPROC localReAlloc;
  TblGlobalAllocHook globalAlloc;
  TblGlobalReAllocHook globalReAlloc;
  const TblColumnDescriptor* columns;  // columnCount descriptors
};
