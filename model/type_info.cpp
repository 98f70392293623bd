#include "model/type_info.h"

#include "platform/kernel/bytes.h"

namespace {

BYTE* grammar = nullptr;

const BYTE* Record(WORD type) {
  if (!grammar || type < 1 || type > kTypeCodeMax) return nullptr;
  return grammar + kTypeRecordBytes * type;
}

// Fixed sizes of the data kinds 0-37 (0 = variable length).
constexpr BYTE kFixedSize[kDataKindCount] = {
    0, 0, 2, 4, 0, 2, 2, 0, 4, 0,   // NULL TEXT INT LONG HBITMAP LIST HWND STRUCT COORD CODE
    2, 2, 0, 2, 0, 8, 4, 0, 0, 4,   // VAROFFSET DLGITEM METAFILEPICT HANDLE ICON ARRAYBOUNDS INCLUDEHITEM PICTURE CLASS_MSGS HITEM
    0, 2, 0, 0, 4, 4, 2, 2, 0, 0,   // WINATTR RESOURCEID VANTORQUERYDEF VANTORCOLUMNINFO WINSTYLE DBWB RESOURCE VIEWSIZE VIEWINFO VIRTFUN
    2, 0, 2, 4, 2, 0, 2, 2,         // VIRTFUNMERGED CCDATA CCSIZE CLASSCHILDOFFSET ORDINAL CLASSPROPS CLASSPROPSSIZE VANTORVIEWDEF
};

}  // namespace

void ModelUseTypeGrammar(BYTE* block) { grammar = block; }
BYTE* ModelTypeGrammar() { return grammar; }

BYTE ModelTypeFlagsA(WORD type) {
  const BYTE* r = Record(type);
  return r ? r[10] : 0;
}
BYTE ModelTypeFlagsB(WORD type) {
  const BYTE* r = Record(type);
  return r ? r[11] : 0;
}
WORD ModelTypeFlagsC(WORD type) {
  const BYTE* r = Record(type);
  return r ? tarn::get16(r + 12) : 0;
}
BYTE ModelTypeSyntaxClass(WORD type) {
  const BYTE* r = Record(type);
  return r ? r[5] : 0;
}

void ModelTypeSetCompileWeight1(WORD type) {
  if (!Record(type)) return;
  BYTE* r = grammar + kTypeRecordBytes * type;
  tarn::put16(r + 12, static_cast<WORD>((tarn::get16(r + 12) & ~3u) | 1u));
}

BYTE ModelDataKindFixedSize(BYTE kind) { return kind < kDataKindCount ? kFixedSize[kind] : 0; }
