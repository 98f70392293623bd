// The text of a form's child as the built-ins and the engine's field
// assignments set it: clipped to the field's maximum data length.
#include "builtins/field_access.h"
#include "builtins/geometry.h"
#include "builtins/window_control.h"
#include "builtins/window_family.h"
#include "engine/tools_library.h"
#include "platform/user/messages.h"
#include "windows/tbl_messages.h"

#include <cstring>
#include <string>

namespace {

// The byte classes of the tools library's answer at a position.
constexpr int kTrailByte = 2;

bool Clipped(HWND child, WORD type) {
  if (type == itype::ComboBox) return true;
  if (type != itype::Field && type != itype::MultilineText && type != itype::TableColumn) return false;
  WORD data = 0;
  return LibGetFieldDataType(child, &data) && (data == kDataString || data == kDataLongString);
}

// Where a text of n bytes is cut for a limit: on a character boundary; a
// class the library does not name leaves it whole.
size_t CutAt(const char* text, size_t n, int limit) {
  if (limit < 0 || n <= static_cast<size_t>(limit)) return n;
  int c = Tools().byteClass(text, limit);
  if (c == kTrailByte) return limit > 0 ? static_cast<size_t>(limit - 1) : 0;
  if (c > kTrailByte) return n;
  return static_cast<size_t>(limit);
}

}  // namespace

WORD LibSetWindowText(HWND form, int id, LPCSTR text) {
  if (!form || !IsWindow(form)) return 0;
  if (!text) text = "";
  if (id == 0) {
    SetWindowText(LibFrameOf(form), text);
    return 0;
  }
  HWND child = LibGetChildById(form, id);
  if (!child) return 0;
  WORD type = id < 0 ? static_cast<WORD>(itype::TableColumn) : LibItemType(child);
  std::string shown = text;
  if (Clipped(child, type)) shown.resize(CutAt(text, shown.size(), LibEffectiveMaxLength(child)));
  if (type == itype::TableColumn) {
    HWND table = GetParent(child);
    WORD index = static_cast<WORD>(static_cast<WORD>(GetDlgCtrlID(child)) - TBL_ColumnId);
    return static_cast<WORD>(SendMessage(table, TBL_SetCellText, index, reinterpret_cast<LPARAM>(shown.c_str())));
  }
  SendMessage(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  if (type == itype::Field || type == itype::MultilineText) UpdateWindow(child);
  return 0;
}
