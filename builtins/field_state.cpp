// A data field's edited flag, maximum length, window type and data type,
// and the name of its item.
#include <cstring>
#include <string>

#include "builtins/field_access.h"
#include "builtins/field_builtins.h"
#include "builtins/string_buffers.h"
#include "compiler/symbol_table.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/user/controls.h"
#include "windows/tbl_messages.h"
#include "windows/fed_validating.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// The largest length kept; it stays positive in the signed 16-bit word that stores it, where a
// negative value means the default.
constexpr int kMaxDataLength = 32766;
constexpr int kNameChars = 100;
constexpr LONG kDtBoolean = 1, kDtNumber = 3, kDtString = 5;

bool Live(HWND window) { return window && IsWindow(window); }

// The window's TYPE_ bit by its item type.
const struct {
  WORD type;
  LONG bit;
} kTypeBits[] = {
    {itype::FormWindow, 0x1},         {itype::TableWindow, 0x2},        {itype::DialogBox, 0x4},
    {itype::Field, 0x8},              {itype::MultilineText, 0x10},     {itype::PushButton, 0x20},
    {itype::RadioButton, 0x40},       {itype::CheckBox, 0x80},          {itype::GroupBox, 0x100},
    {itype::HorizScrollBar, 0x200},   {itype::VertScrollBar, 0x400},    {itype::BkgdText, 0x800},
    {itype::TableColumn, 0x1000},     {itype::ListBox, 0x2000},         {itype::ComboBox, 0x4000},
    {itype::Line, 0x8000},            {itype::Frame, 0x10000},          {itype::Pict, 0x20000},
    {itype::ChildTable, 0x80000},     {itype::MDIWindow, 0x100000},     {itype::FormToolBar, 0x200000},
    {itype::VantorTableWindow, 0x400000}, {itype::VantorChildTable, 0x800000}, {itype::SpinField, 0x1000000},
    {itype::OptButton, 0x2000000},    {itype::CustControl, 0x4000000}, {itype::AccFrame, 0x4000000},
};
constexpr int kToolBarId = 0x7FF2;
constexpr LONG kTypeFormToolBar = 0x200000;

// The edit window that takes a limit: a combo box's edit child.
HWND EditOf(HWND window) {
  // A combo box's limit and selection belong to the edit inside it. Without such a child the
  // window itself gets the message.
  if (LibItemType(window) != itype::ComboBox) return window;
  HWND edit = WndGetComboEditWindow(window);
  return edit ? edit : window;
}

// The data type attribute of the window's item, as design mode shows it.
WORD DesignDataType(HWND window) {
  WORD t = LibItemType(window);
  // Multi-line fields and combo boxes keep their type under the string type attribute, the other
  // items under the data type attribute.
  WORD attr = t == itype::MultilineText || t == itype::ComboBox ? itype::StringType : itype::DataType;
  return OutlCall(OutlOfWindow(window), WndAttrChoice, ItemOfWindow(window), attr);
}

}  // namespace

LONG TevGetType(HWND window) {
  if (!Live(window) || !WndIsOwnWindow(window)) return 0;
  if (GetDlgCtrlID(window) == kToolBarId && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) return kTypeFormToolBar;
  WORD type = WndGetItemType(window);
  // Query tables are made from the table classes: their item tells them apart.
  if (type == itype::TableWindow || type == itype::ChildTable) {
    WORD own = OutlCall(OutlOfWindow(window), ItemGetType, ItemOfWindow(window));
    if (own == itype::VantorTableWindow || own == itype::VantorChildTable) type = own;
  }
  for (const auto& t : kTypeBits)
    if (t.type == type) return t.bit;
  return 0;
}

LONG TevGetDataType(HWND window) {
  WORD t = LibItemType(window);
  if (t == itype::RadioButton || t == itype::CheckBox) return kDtBoolean;
  if (t == itype::HorizScrollBar || t == itype::VertScrollBar) return kDtNumber;
  // A column made at run time is answered here, before its data type property or outline item is
  // consulted.
  if (t == itype::TableColumn && (SendMessage(window, TBL_QueryColumnFlags, 0, COL_RunTime) & COL_RunTime))
    return kDtString;
  if (!LibIsDataWindow(window)) return 0;
  // The stored code is one less than the DT_ constant: a stored 2 gives 3 for a number, a stored 6
  // gives 7 for a long string.
  LONG code = (WndIsRunMode(window) ? WndGetPropWordAt(window, WND_EXT_DATA_TYPE) : DesignDataType(window)) + 1;
  // Callers can rely on getting one of these codes or 0, since a stored value that matches none is
  // dropped.
  return code == 1 || code == 2 || code == 3 || code == 5 || code == 7 ? code : 0;
}

BOOL TevQueryFieldEdit(HWND window) { return Live(window) && FedQueryFieldEdit(window); }

BOOL TevSetFieldEdit(HWND window, BOOL edited) {
  if (!Live(window)) return FALSE;
  FedSetFieldEdit(window, edited, !edited);
  if (LibItemType(window) == itype::TableColumn) {
    HWND table = GetParent(window);
    // A cell's edited state belongs to the table's context row, so that row is both the first and
    // last to have its header redrawn.
    WORD row = static_cast<WORD>(SendMessage(table, TBL_GetContextRow, 0, 0));
    SendMessage(table, TBL_RepaintRowHeaders, 0, MAKELONG(row, row));
  }
  return TRUE;
}

LONG TevGetMaxDataLength(HWND window) { return LibIsDataWindow(window) ? LibStoredMaxLength(window) : 0; }

BOOL TevSetMaxDataLength(HWND window, LONG length) {
  if (!LibIsDataWindow(window)) return FALSE;
  if (length > kMaxDataLength) length = kMaxDataLength;
  // Any negative length means the default and is stored as -1, the word 0xFFFF.
  if (length < 0) length = -1;
  WndSetPropWordAt(window, WND_EXT_MAX_LENGTH, static_cast<WORD>(length));
  // Read back after the store, so that a default of -1 turns into the limit that really applies.
  int limit = LibEffectiveMaxLength(window);
  if (LibItemType(window) == itype::TableColumn) {
    // A column passes its limit to the table code and ends here; the text cut below is for windows
    // with an edit of their own.
    SendMessage(window, TBL_SetColumnMaxLength, 0, limit);
    return TRUE;
  }
  HWND edit = EditOf(window);
  // EM_LIMITTEXT restricts only what the user types later, so text that is already too long has to
  // be cut separately.
  SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  if (limit && GetWindowTextLength(edit) > limit) {
    // One byte more than the limit, as GetWindowText counts the closing zero: with limit 5,
    // "abcdefgh" becomes "abcde".
    std::string text(static_cast<size_t>(limit) + 1, '\0');
    GetWindowText(edit, text.data(), limit + 1);
    // Read before the text is replaced, since setting it can report a change that marks the field
    // edited. The flag is put back below.
    BOOL edited = FedQueryFieldEdit(window);
    SetWindowText(edit, text.c_str());
    // The word is read again after the text was set, so only the edited bit is restored and other
    // bits keep their present state.
    WORD flags = WndGetPropWord(window, WND_FIX_OBJECT_FLAGS) & ~WND_OF_EDITED;
    WndSetPropWord(window, WND_FIX_OBJECT_FLAGS, edited ? (flags | WND_OF_EDITED) : flags);
  }
  return TRUE;
}

BOOL TevGetItemName(HWND window, HSTRING* out) {
  char name[kNameChars + 1] = {};
  HITEM item = Live(window) && WndIsOwnWindow(window) ? ItemOfWindow(window) : 0;
  // An item without a name counts as a failure too. On each failure out still receives an empty
  // string.
  if (!item || !CmpFindNameByValue(item, name, sizeof name) || !name[0]) {
    LibStrSetText(out, "", 0);
    return FALSE;
  }
  return LibStrSetText(out, name, static_cast<DWORD>(std::strlen(name)));
}

void LibSelectFieldText(HWND window, int start, int end) {
  // Both positions share one long parameter, start in the low word and end in the high word, so
  // each is cut to 16 bits.
  if (Live(window)) SendMessage(EditOf(window), EM_SETSEL, 0, MAKELONG(start, end));
}
