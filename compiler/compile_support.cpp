/*
 * Small helpers shared by the compile steps. The report functions note the failure text, show the
 * box and return its result, so the caller goes on, unlike with the throwing CmpError functions.
 * The node functions pack a mode and a flag into byte 3 of a tree node, and the constant area
 * collects bytes in one shared buffer until it is cleared.
 */
#include "compiler/compile_support.h"

#include "compiler/failure_text.h"
#include "model/error_at_item.h"

int CmpReportError(HITEM item, int position, UINT id) {
  CmpNoteFailureText(id);
  return RunErrorAtItem(item, position, id);
}
int CmpReportErrorText(HITEM item, int position, UINT id, LPCSTR text) {
  LPARAM value = reinterpret_cast<LPARAM>(text ? text : "");
  CmpNoteFailureText(id, value);
  return RunErrorAtItemLong(item, position, id, value);
}
int CmpReportErrorText2(HITEM item, int position, UINT id, LPARAM value, LPARAM text) {
  CmpNoteFailureText(id, value, text);
  return RunErrorAtItemLong2(item, position, id, value, text);
}
int CmpReportErrorChar(HITEM item, int position, UINT id, int ch) {
  CmpNoteFailureText(id, ch);
  return RunErrorAtItemChar(item, position, id, ch);
}
int CmpReportErrorInt(HITEM item, int position, UINT id, int value) {
  CmpNoteFailureText(id, value);
  return RunErrorAtItemInt(item, position, id, value);
}

// The low four bits hold the mode and the top bit the offset flag: 0x83 is mode 3 with the flag
// set.
BYTE CmpOperandMode(const BYTE* node) { return node[3] & 0x0F; }
BOOL CmpNodeOffsetFlag(const BYTE* node) { return (node[3] & 0x80) != 0; }
// Bits are only added, so the kind bits must be zero before: kind 2 put on kind 1 would read as 3.
void CmpSetNodeKindBits(BYTE* node, BYTE kind) { node[3] |= kind & 0x0F; }
void CmpSetNodeOffsetFlag(BYTE* node) { node[3] |= 0x80; }
void CmpClearNodeOffsetFlag(BYTE* node) { node[3] &= 0x7F; }

BOOL CmpAddSize(WORD* total, WORD size) {
  DWORD sum = static_cast<DWORD>(*total) + size;
  // 65000 + 600 would wrap to 64. The largest total accepted is 65534, and a refused size leaves
  // *total unchanged.
  if (sum >= 0xFFFF) return FALSE;  // a wrapped sum would pass for a small one
  *total = static_cast<WORD>(sum);
  return TRUE;
}

namespace {
std::vector<BYTE> constants;
DWORD constantCount = 0;
}  // namespace

// The count rises by one per call, whatever the length, and stays as it was when memory runs out.
// The data must not lie inside the area itself, which may move as it grows.
BOOL CmpAppendConstants(const void* data, DWORD length) {
  const BYTE* p = static_cast<const BYTE*>(data);
  try {
    constants.insert(constants.end(), p, p + length);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  ++constantCount;
  return TRUE;
}
const std::vector<BYTE>& CmpConstantArea() { return constants; }
DWORD CmpConstantCount() { return constantCount; }
void CmpClearConstantArea() {
  constants.clear();
  constantCount = 0;
}
// Drops what was collected and starts with reserved zero bytes, which CmpSetConstantAreaWord can
// fill in later; they do not add to the count.
void CmpResetConstantArea(DWORD reserved) {
  CmpClearConstantArea();
  constants.assign(reserved, 0);
}
void CmpSetConstantAreaWord(DWORD at, WORD value) {
  // Stored low byte first. In an area of 8 bytes a word fits at offset 6, while at 7 nothing is
  // written.
  if (at + 2 <= constants.size()) {
    constants[at] = static_cast<BYTE>(value);
    constants[at + 1] = static_cast<BYTE>(value >> 8);
  }
}
