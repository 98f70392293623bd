// Data kinds: the tags of item data records.
#pragma once

#include "model/grammar/grammar_tables.h"
#include "platform/kernel/wintypes.h"

enum DataKind : BYTE {
  DK_NULL = 0,
  DK_TEXT = 1,
  DK_INT = 2,
  DK_LONG = 3,
  DK_HBITMAP = 4,
  DK_LIST = 5,
  DK_HWND = 6,
  DK_STRUCT = 7,
  DK_COORD = 8,
  DK_CODE = 9,
  DK_VAROFFSET = 10,
  DK_DLGITEM = 11,
  DK_METAFILEPICT = 12,
  DK_HANDLE = 13,
  DK_ICON = 14,
  DK_ARRAYBOUNDS = 15,
  DK_INCLUDEHITEM = 16,
  DK_PICTURE = 17,
  DK_CLASS_MSGS = 18,
  DK_HITEM = 19,
  DK_WINATTR = 20,
  DK_RESOURCEID = 21,
  DK_VANTORQUERYDEF = 22,
  DK_VANTORCOLUMNINFO = 23,
  DK_WINSTYLE = 24,
  DK_DBWB = 25,
  DK_RESOURCE = 26,
  DK_VIEWSIZE = 27,
  DK_VIEWINFO = 28,
  DK_VIRTFUN = 29,
  DK_VIRTFUNMERGED = 30,
  DK_CCDATA = 31,
  DK_CCSIZE = 32,
  DK_CLASSCHILDOFFSET = 33,
  DK_ORDINAL = 34,
  DK_CLASSPROPS = 35,
  DK_CLASSPROPSSIZE = 36,
  DK_VANTORVIEWDEF = 37,
};

inline bool DataKindIsValid(int kind) { return kind >= 0 && kind < kDataKindCount; }
// Name, written-as-data flag and fixed size; kinds outside the table have
// no name, are not written and count as variable.
inline const char* DataKindName(int kind) { return DataKindIsValid(kind) ? kDataKindTable[kind].name : nullptr; }
inline BOOL DataKindWrittenAsData(int kind) { return DataKindIsValid(kind) && kDataKindTable[kind].writtenAsData; }
inline BYTE DataKindFixedSize(int kind) { return DataKindIsValid(kind) ? kDataKindTable[kind].fixedSize : 0; }
