// Fields as the layer asks about them: validation when the focus leaves an
// edited field, their state, data length and justification, cutting texts
// to a limit, and the item events that become the language's messages.
#include "platform/kernel/global_memory.h"
#include <cstring>

#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/formats.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "model/outline.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "model/error_box.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "windows/containers.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// Validation parses a field's text by its data type, lets the running application's actions decide
// first, and records the outcome in the edited and validated bits of the window's object flags.
// Those bits steer the next call, so code here that sets a window's text puts the edited bit back
// afterwards. Item events go through a table from event kind to message, while design events are
// filtered by outline and passed to the shell. The text cutting and mask queries work on buffers
// the caller owns.
constexpr WORD kTypeDate = 1;
constexpr WORD kTypeNumber = 2;
constexpr int kFieldTextBytes = 256;
constexpr int kEditTextBytes = 201;
constexpr UINT kErrEditMemory = 2101;

// Indexed by event kind: kind 1 sends 0x2006 and kind 14, the last, sends 0x200A. Slot 0 only
// fills the place, since RunHostItemEvent turns kind 0 away.
constexpr UINT kEventMessages[] = {0,      0x2006, 0x2009, 0x2004, 0x2019, 0x1008, 0x1007, 0x2014,
                                   0x2015, 0x2016, 0x2017, 0x2012, 0x201B, 0x200B, 0x200A};

// No value when nothing runs to answer.
LRESULT Send(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunState.running ? RunSendToActions(w, message, wParam, lParam) : kNoReturnValue;
}

bool IsNumberField(HWND w) {
  WORD t = WndGetItemType(w);
  return (t == 4 || t == 13 || t == 21) && WndGetPropWordAt(w, WND_EXT_DATA_TYPE) == kTypeNumber;
}

bool Edited(HWND w) { return (WndGetPropWord(w, WND_FIX_OBJECT_FLAGS) & WND_OF_EDITED) != 0; }

// Replaces both bits together and keeps the other object flags, so an old validated mark cannot
// outlive a new verdict.
void SetEdit(HWND w, bool edited, bool validated) {
  WORD f = WndGetPropWord(w, WND_FIX_OBJECT_FLAGS) & ~(WND_OF_EDITED | WND_OF_VALIDATED);
  if (edited) f |= WND_OF_EDITED;
  if (validated) f |= WND_OF_VALIDATED;
  WndSetPropWord(w, WND_FIX_OBJECT_FLAGS, f);
}

bool HasFormat(HWND w) { return RunGetFormatIndex(w, kAttrFormat) != FMT_Unformatted; }

// Parses the field's text by its data type; an empty text is NULL and
// valid. With rewrite the value goes back in the field's format.
bool CheckText(HWND field, bool show, bool rewrite) {
  WORD type = WndGetPropWordAt(field, WND_EXT_DATA_TYPE);
  if (type != kTypeNumber && type != kTypeDate) return true;
  char text[kFieldTextBytes] = {};
  GetWindowText(field, text, sizeof text);
  if (!text[0]) return true;
  NUMBER value{};
  bool ok = type == kTypeNumber ? FmtTextToNumber(field, &value, text, show) : FmtTextToDate(field, &value, text, show);
  if (!ok) return false;
  // The text is set only when formatting changes it. The flags are saved around SetWindowText so
  // that the rewrite does not count as an edit by the user.
  if (rewrite) {
    char out[kFieldTextBytes] = {};
    bool made = type == kTypeNumber ? FmtFormatNumber(field, out, &value, FALSE) : FmtDateToText(field, out, &value);
    if (made && std::strcmp(out, text)) {
      WORD flags = WndGetPropWord(field, WND_FIX_OBJECT_FLAGS);
      SetWindowText(field, out);
      WndSetPropWord(field, WND_FIX_OBJECT_FLAGS, flags);
    }
  }
  return true;
}

HWND ColumnTable(HWND field) {
  HWND parent = GetParent(field);
  return WndGetItemType(field) == itype::TableColumn && parent ? parent : 0;
}

// Only the non-automatic styles are handled, because Windows itself updates the automatic ones;
// toggling those here would undo the click.
void UpdateCheck(HWND button) {
  LONG style = GetWindowLong(button, GWL_STYLE) & 0xF;
  if (style == BS_RADIOBUTTON) WndSetRadioCheck(button, 1);
  else if (style == BS_CHECKBOX) SendMessage(button, BM_SETCHECK, SendMessage(button, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
}

}  // namespace

BOOL RunHostValidateField(HWND field, HWND focus, LONG row) {
  if (!field || !IsWindow(field)) return TRUE;
  if (Edited(field)) {
    // The actions may destroy the field while they handle this, hence the IsWindow test before its
    // flags are touched.
    LRESULT r = Send(field, TVM_Validate, focus, row);
    if (!IsWindow(field)) return TRUE;
    int answer = 0;
    // Without an answer the built-in parse decides. Answers 1 and 2 accept the field even if its
    // text does not parse, and CheckText then only reformats it. Other values leave answer at 0,
    // which refuses.
    if (r == kNoReturnValue) {
      answer = CheckText(field, true, HasFormat(field)) ? 1 : 0;
    } else if (r == 1 || r == 2) {
      answer = static_cast<int>(r);
      if (HasFormat(field)) CheckText(field, false, true);
    }
    // 0 keeps the field edited, so the next attempt validates again. 1 marks it validated but
    // still edited, and so also validates again; 2 clears the edited bit.
    if (answer == 0) SetEdit(field, true, false);
    else if (answer == 1) SetEdit(field, true, true);
    else SetEdit(field, false, true);
    if (answer && focus) {
      // A column's table hears of the edit before the column does, and its actions may destroy the
      // column, so the field is tested again.
      if (HWND table = ColumnTable(field)) RunSendToActions(table, TVM_FieldEdit, 0, row);
      if (IsWindow(field)) RunSendToActions(field, TVM_FieldEdit, 0, row);
    }
    return answer ? TRUE : FALSE;
  }
  // A Number field that was not edited shows its value in its format; a
  // text that is no number stays as it is and the field is invalid, so
  // that what was typed is never lost.
  if (IsNumberField(field)) return CheckText(field, false, true) ? TRUE : FALSE;
  return TRUE;
}

LONG RunHostItemQuery(HWND window, WORD kind) {
  switch (kind) {
    case 2: return WndGetPropWordAt(window, WND_EXT_FIELD_STATE);
    case 3: {
      // Read as signed: a negative length, such as 0xFFFF read as -1, selects the default.
      SHORT length = static_cast<SHORT>(WndGetPropWordAt(window, WND_EXT_MAX_LENGTH));
      if (length >= 0) return length;
      return WndGetItemType(window) == itype::MultilineText ? 1000 : 100;
    }
    case 4: {
      HITEM item = ItemOfWindow(window);
      LONG justify = item ? ItemGetListValue(item, itype::Justify) : 0;
      return justify == 0 || justify == 1 ? justify : 2;
    }
    default: return 0;
  }
}

// The result is the length only when the text already fits. "ABCD" with limit 4 stays whole and
// gives 4; "ABCDEF" with limit 4 and byte class 0 becomes "ABC" and gives -1. Class 2 cuts one
// byte earlier, to "AB", and gives 0. A negative class is returned with the text untouched.
int RunTruncateTextFor(LPSTR text, WORD limit) {
  int length = static_cast<int>(std::strlen(text));
  if (length <= limit) return length;
  if (limit == 0) {
    text[0] = 0;
    return 0;
  }
  int cls = Tools().byteClass ? Tools().byteClass(text, limit - 1) : 0;
  if (cls < 0) return cls;
  if (cls == 2) {
    text[limit >= 2 ? limit - 2 : 0] = 0;
    return 0;
  }
  text[limit - 1] = 0;
  return cls - 1;
}

void RunHostTruncateText(LPSTR text, WORD length) {
  if (text) RunTruncateTextFor(text, length);
}

LONG RunHostItemEvent(HWND window, WORD kind, WORD word, LONG value) {
  if (!window || !IsWindow(window) || kind == 0 || kind >= sizeof kEventMessages / sizeof kEventMessages[0]) return 0;
  WORD type = WndGetItemType(window);
  // The check state changes before the click is sent, so the actions already see the new state.
  if (kind == 1 && (type == 7 || type == 8 || type == 20)) UpdateCheck(window);
  LRESULT r = RunSendToActions(window, kEventMessages[kind], word, value);
  return r == kNoReturnValue ? 0 : static_cast<LONG>(r);
}

LONG RunHostEvent(HWND window, WORD kind, WORD a, WORD b, WORD c, WORD d) {
  switch (kind) {
    case 3: return 0;
    case 5:
    case 6:
      ErrBox(0, kErrEditMemory);
      return 0;
    case 7: {
      DWORD type = MAKELONG(b, c);
      // The handle is freed only for a run-mode multiline field, and not when it is zero or the
      // program's own instance.
      if (a && a != tarn::ProgramInstance() && type == itype::MultilineText && window && WndIsRunMode(window))
        GlobalFree(static_cast<HGLOBAL>(a));
      return 0;
    }
    case 9: {
      WORD t = window ? WndGetItemType(window) : 0;
      if (t != 4 && t != 13 && t != 21) return 0;
      char text[kEditTextBytes] = {};
      GetWindowText(window, text, sizeof text);
      if (!text[0] || !FmtNormalizeNumberText(window, text)) return 0;
      // Read before SetWindowText, which may change the bit. The other flags are read afresh
      // afterwards, so only the edited bit is restored.
      bool edited = Edited(window);
      FieldFormat f;
      FmtFieldFormatOf(window, FALSE, &f);
      char masked[kEditTextBytes] = {};
      if (f.mask == FMT_Picture && f.maskPicture[0] && Tools().maskApply &&
          Tools().maskApply(f.maskPicture, text, masked, sizeof masked))
        std::strcpy(text, masked);
      SetWindowText(window, text);
      SendMessage(window, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      WORD flags = WndGetPropWord(window, WND_FIX_OBJECT_FLAGS) & ~WND_OF_EDITED;
      WndSetPropWord(window, WND_FIX_OBJECT_FLAGS, edited ? (flags | WND_OF_EDITED) : flags);
      return 0;
    }
    // The tool changed: sub-tool, tool, old sub-tool, old tool.
    case kDesignEventToolChanged: return RunShell().designEvent(window, kind, a, b, c, d);
    case 11:
      if (window && OutlOfWindow(window) != OutlCurrentIndex()) RunShell().notifyDesignOwner(window, 0x2029, 0);
      return 0;
    case 1: case 2: case 4: case 8: {
      // A window of another outline counts only for the message event.
      if (kind != 8 && window && OutlOfWindow(window) != OutlCurrentIndex()) return 0;
      // A WM_CHAR with b equal to 0 reaches the shell as a key event instead of a plain message.
      if (kind == kDesignEventObjectMessage && c == WM_CHAR && b == 0)
        return RunShell().designEvent(window, kDesignEventObjectKey, a, b, c, 0);
      return RunShell().designEvent(window, kind, a, b, c, 0);
    }
    default: return 0;
  }
}

BOOL RunHostInputMask(HWND window, LPSTR buffer, int size) {
  // On FALSE the buffer is left as it was. On success lstrcpyn cuts the picture to size - 1
  // characters and terminates it.
  if (!buffer || size <= 0 || RunGetFormatIndex(window, kAttrInputMask) != FMT_Picture) return FALSE;
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  if (!f.maskPicture[0]) return FALSE;
  lstrcpyn(buffer, f.maskPicture, size);
  return TRUE;
}
