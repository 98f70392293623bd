#include "model/files/exe_strip.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/heap_layout.h"
#include "model/item.h"
#include "model/item_record.h"
#include "model/segments.h"
#include "model/type_info.h"
#include "model/unit_heap.h"
#include "platform/kernel/bytes.h"

namespace {

const WORD kStrippedTypes[] = {
    itype::FormWindow, itype::TableWindow, itype::ChildTable, itype::Field, itype::MultilineText,
    itype::PushButton, itype::RadioButton, itype::CheckBox, itype::HorizScrollBar, itype::VertScrollBar,
    itype::TableColumn, itype::ListBox, itype::ComboBox, itype::Pict, itype::MDIWindow, itype::OptButton,
    itype::SpinField, itype::AppActions, itype::Application, itype::BooleanVar, itype::BreakStmt,
    itype::CheckWhen, itype::DateTimeVar, itype::Description, itype::DialogBox, itype::DoActions,
    itype::ElseIfStmt, itype::ElseStmt, itype::EnableWhen, itype::ExtFunctions, itype::ExtFunName,
    itype::FileVar, itype::FunctionCall, itype::IfStmt, itype::IntFunName, itype::JumpCase, itype::JumpDefault,
    itype::JumpStmt, itype::LoopStmt, itype::MenuActions, itype::NumberVar, itype::OnActions, itype::OnMessage,
    itype::ReturnStmt, itype::RetBooleanVar, itype::RetDateTimeVar, itype::RetFileVar, itype::RetLongStringVar,
    itype::RetNumberVar, itype::RetSqlHandleVar, itype::RetStringVar, itype::RetWindowVar, itype::SetStmt,
    itype::SqlHandleVar, itype::StringVar, itype::WhileStmt, itype::WindowVar, itype::ClassDefines,
    itype::ClassFunction, itype::ClassDialogBox, itype::ClassFormWindow, itype::ClassTableWindow,
    itype::ClassChildTable, itype::ClassField, itype::ClassMultilineText, itype::ClassPushButton,
    itype::ClassRadioButton, itype::ClassCheckBox, itype::ClassHorizScrollBar, itype::ClassVertScrollBar,
    itype::ClassTableColumn, itype::ClassListBox, itype::ClassComboBox, itype::ClassPict, itype::ClsObjFunction,
    itype::BaseClassRef, itype::ClassCustControl, itype::ClassSpinField, itype::ClassOptButton, itype::ClassName,
    itype::ClassMDIWindow,
};

}  // namespace

BOOL ItemTypeStrippedInImage(WORD type) {
  return std::find(std::begin(kStrippedTypes), std::end(kStrippedTypes), type) != std::end(kStrippedTypes);
}

WORD ItemDataCopyStripped(BYTE* dst, const BYTE* src, WORD length) {
  WORD at = 0, out = 0, left = 0;
  while (at < length) {
    BYTE kind = src[at];
    BYTE fixed = DataKindFixedSize(kind);
    DWORD size;
    if (fixed) {
      size = 1u + fixed;
    } else if (at + 3u <= length) {
      size = 3u + tarn::get16(src + at + 1);
    } else {
      size = length - at;
    }
    if (at + size > length) size = length - at;  // a broken tail is kept as it stands
    if (kind == DK_TEXT || kind == DK_VIRTFUNMERGED) {
      left = static_cast<WORD>(left + size);
    } else {
      std::memmove(dst + out, src + at, size);
      out = static_cast<WORD>(out + size);
    }
    at = static_cast<WORD>(at + size);
  }
  return left;
}

BOOL ItemHeapStripDesignText(WORD desc, BYTE* copy, DWORD size) {
  const BYTE* live = OutlSegSelector(desc);
  if (!live) return FALSE;
  BOOL any = FALSE;
  WORD limit = tarn::get16(copy + heap::ohItemLimit);
  for (WORD u = heap::kFirstItemUnit; u && u < limit; u = UnitHeapNextRecord(copy, u, irec::kBytes)) {
    BYTE* rec = copy + static_cast<DWORD>(u) * heap::kUnit;
    if (static_cast<DWORD>(u) * heap::kUnit + irec::kBytes > size) break;
    if (rec[irec::Flags1] & (irec::f1Free | irec::f1Link | irec::f1Short)) continue;
    if (!ItemTypeStrippedInImage(tarn::get16(rec + irec::Type))) continue;
    HITEM h = MAKEHITEM(desc, u);
    if (ItemHasAttrRecord(h, DK_WINATTR)) continue;
    WORD len = ItemAttrBlockSize(h);
    const BYTE* data = ItemAttrBlockData(h);
    live = OutlSegSelector(desc);
    if (!len || !data || data < live || static_cast<DWORD>(data - live) + len > size) continue;
    BYTE* block = copy + (data - live);
    std::vector<BYTE> kept(len);
    WORD left = ItemDataCopyStripped(kept.data(), block, len);
    if (!left) continue;
    // An item left without any data keeps its block whole.
    if (left == len) continue;
    WORD now = static_cast<WORD>(len - left);
    std::memcpy(block, kept.data(), now);
    std::memset(block + now, 0, left);
    tarn::put16(rec + irec::AttrLength, now);
    any = TRUE;
  }
  return any;
}
