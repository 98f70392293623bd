/*
 * Filters an item's attribute data on its way into an application image. A table lookup decides by
 * item type whether the data is to be filtered, and a single forward walk over the packed records
 * then does it, keeping the other records in order and closing the gaps. The two functions share
 * no state, and the walk never looks at the item type, so the caller has to ask first.
 */
#include "model/files/exe_strip.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/grammar/data_kinds.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"

namespace {

// The order carries no meaning because the lookup scans the whole list; a type not listed here is
// answered with FALSE.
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

// The caller gets the new size as length minus the answer: a dropped record of 7 bytes followed by
// a kept one of 3 answers 7 and leaves 3 bytes at dst.
WORD ItemDataCopyStripped(BYTE* dst, const BYTE* src, WORD length) {
  WORD at = 0, out = 0, left = 0;
  while (at < length) {
    BYTE kind = src[at];
    BYTE fixed = DataKindFixedSize(kind);
    DWORD size;
    if (fixed) {
      size = 1u + fixed;
    } else if (at + 3u <= length) {
      // Kinds without a fixed size carry a 16-bit length behind the kind byte, so a length of 4
      // makes a record of 7 bytes.
      size = 3u + tarn::get16(src + at + 1);
    } else {
      size = length - at;
    }
    if (at + size > length) size = length - at;  // a broken tail is kept as it stands
    if (kind == DK_TEXT || kind == DK_VIRTFUNMERGED) {
      left = static_cast<WORD>(left + size);
    } else {
      // out never passes at, so dst may be src itself.
      std::memmove(dst + out, src + at, size);
      out = static_cast<WORD>(out + size);
    }
    at = static_cast<WORD>(at + size);
  }
  return left;
}
