#include "editors/value_editors.h"

#include <string>

#include "editors/attr_menu_popup.h"
#include "editors/value_choices.h"
#include "editors/value_draw.h"
#include "editors/value_pictures.h"
#include "editors/value_store.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_labels.h"
#include "model/outline.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/text.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "platform/user/user_constants.h"
#include "windows/vbx_controls.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kStoreText = 0x0401;

HWND TopPopupWindow() { return FindWindow(MAKEINTRESOURCE(MENU_POPUP_CLASS_ATOM), nullptr); }

bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

bool Blocked() {
  AttrEditorState& ed = AttrEditor();
  return !AttrPopup().editable || ed.readOnly;
}

std::string DisplayText(const AttrMenuRow& row) {
  int len = 0;
  BOOL classDefault = FALSE;
  AttrPopupState& s = AttrPopup();
  LPCSTR t = OutlCall(s.outline, ItemDisplayText, row.attrItem, AttrRowType(row), static_cast<BOOL>(TRUE), &len,
                      &classDefault);
  return std::string(t ? t : "", t ? static_cast<size_t>(len) : 0);
}

bool ReadOnlyRow(const AttrMenuRow& row) {
  if (AttrRowKind(row) != kAttrKindReadOnly) return false;
  // These two types stay editable despite their read-only kind, unless the owner is a VBX item.
  bool customType = row.type == itype::DLLName || row.type == itype::MSWinClass;
  if (!customType) return true;
  HITEM owner = AttrOwnerOf(row.attrItem, row.type);
  return VbxIsVbxItem(AttrPopup().outline, owner) != 0;
}

// The inside of the topmost popup window, shrunk by 4 pixels.
bool EditorRect(HWND* popup, RECT* rc) {
  *popup = TopPopupWindow();
  if (!*popup) return false;
  GetClientRect(*popup, rc);
  InflateRect(rc, -4, -4);
  return true;
}

std::string WindowTextOf(HWND w) {
  int n = GetWindowTextLength(w);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(w, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

// The row travels as its index, so it must point into AttrMenuTable: row 5 of outline 2 becomes
// 0x00020005.
LPARAM RowAndOutline(const AttrMenuRow* row) {
  return MAKELPARAM(static_cast<WORD>(row - AttrMenuTable), AttrPopup().outline);
}

void StoreEditText(HWND edit) {
  AttrEditorState& ed = AttrEditor();
  // Start clears the modify flag after setting the text, so only a change made since then is
  // stored.
  if (!ed.row || !SendMessage(edit, EM_GETMODIFY, 0, 0) || Blocked()) return;
  SendMessage(edit, EM_FMTLINES, TRUE, 0);
  // A copy is taken because the window may be gone by the time the posted message is handled. The
  // handle is not freed here; it goes along with the call or the message.
  HLOCAL text = AttrDupLocal(WindowTextOf(edit).c_str());
  if (!text) return;
  if (TxtIsMultiByte()) AttrSetFromText(AttrPopup().outline, ed.row->attrItem, AttrRowType(*ed.row), text);
  else PostMessage(AttrMenuOwner(), kStoreText, text, RowAndOutline(ed.row));
}

std::string LoadText(WORD id) {
  char buffer[64] = {};
  LoadString(tarn::ProgramInstance(), id, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

void AttrStoreEditText(HWND edit) { StoreEditText(edit); }

void AttrStoreComboText(HWND combo) {
  AttrEditorState& ed = AttrEditor();
  if (!ed.row) return;
  std::string text = WindowTextOf(combo);
  if (text.empty() || !AttrPopup().editable) return;
  const AttrMenuRow& row = *ed.row;
  std::string shown = DisplayText(row);
  if (AttrIsNumberPicture(AttrPopup().outline, row.attrItem, AttrRowType(row))) shown = AttrPictureShown(shown);
  if (text == shown) return;
  if (AttrIsAtClassValue(row.attrItem, row.type) &&
      (text == LoadText(kStrClassDefaultLabel) || text == LoadText(kStrClassDefaultShort)))
    return;
  HLOCAL local = AttrDupLocal(text.c_str());
  if (!local) return;
  if (TxtIsMultiByte()) {
    AttrSetFromText(AttrPopup().outline, row.attrItem, AttrRowType(row), local);
    return;
  }
  bool fontName = row.type == itype::FontName || row.type == itype::FontNameCDefs || row.type == itype::FontNameTDefs;
  // A font name is stored at once, so that the size popup is refilled
  // while the popup is still open.
  if (fontName) SendMessage(AttrMenuOwner(), kStoreText, local, RowAndOutline(ed.row));
  else PostMessage(AttrMenuOwner(), kStoreText, local, RowAndOutline(ed.row));
}

namespace {

void Forget(HWND w) {
  AttrEditorState& ed = AttrEditor();
  // The check keeps the late destruction of an earlier control from wiping the state of a newer
  // one.
  if (ed.editor != w) return;
  ed = AttrEditorState{};
}

// Ends the edit on the key-up of Escape or Enter.
void EndOnKeyUp(WPARAM key, BOOL* endingKey) {
  AttrEditorState& ed = AttrEditor();
  // Enter may have been held down when the editor opened. Its release belongs to that press, so it
  // is used up once without ending the edit.
  if (ed.enterWasDown && key == VK_RETURN) {
    ed.enterWasDown = FALSE;
    return;
  }
  *endingKey = FALSE;
  if (key == VK_ESCAPE || (key == VK_RETURN && !CtrlDown())) {
    ed.active = FALSE;
    AttrMenuCloseLevel();
  }
}

bool EndingKey(WPARAM key) { return key == VK_ESCAPE || (key == VK_RETURN && !CtrlDown()); }

// Mutes WM_CHAR between the key-down of an ending key and its key-up. It is not part of
// AttrEditorState, so resetting that state leaves it alone.
BOOL comboEditEnding = FALSE;

void Start(AttrMenuRow* row, bool combo) {
  HWND popup;
  RECT rc;
  if (!EditorRect(&popup, &rc)) return;
  AttrEditorState& ed = AttrEditor();
  ed = AttrEditorState{};
  ed.row = row;
  ed.enterWasDown = GetKeyState(VK_RETURN) < 0;
  ed.readOnly = ReadOnlyRow(*row);
  DWORD style = combo ? WS_CHILD | WS_BORDER | WS_VSCROLL | CBS_SIMPLE | CBS_AUTOHSCROLL
                      : WS_CHILD | WS_BORDER | ES_NOHIDESEL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
  HWND w = CreateWindow(combo ? "COMBOBOX" : "EDIT", "", style, rc.left, rc.top, rc.right - rc.left,
                        rc.bottom - rc.top, popup, 0, static_cast<HINSTANCE>(GetWindowWord(popup, GWW_HINSTANCE)),
                        nullptr);
  if (!w) return;
  // Recorded before the subclassing, because the window procedures use the saved base procedure
  // only for the window named here. If the creation fails, the field stays empty and the next draw
  // tries again.
  ed.editor = w;
  AttrMenuFontInfo f = AttrMenuFontMetrics();
  if (f.font) SendMessage(w, WM_SETFONT, f.font, FALSE);
  ed.baseProc = SetWindowProc(w, combo ? AttrComboProc : OEDCASCADEDEDITSUBCLASS);
  if (combo) {
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (WndIsEditClass(c)) ed.comboEdit = c;
      else ed.comboList = c;
    }
    if (ed.comboEdit) ed.comboEditProc = SetWindowProc(ed.comboEdit, AttrComboEditProc);
    // Draw stores the list of each value entry it paints here; 0xFFFF overwrites what an earlier
    // popup left.
    AttrPopup().lastDrawnList = 0xFFFF;
    AttrFillCombo(AttrPopup().outline, row->attrItem, AttrRowType(*row), w, ed.comboEdit);
    ShowWindow(w, SW_SHOW);
  } else {
    SetWindowText(w, DisplayText(*row).c_str());
    SendMessage(w, EM_SETMODIFY, FALSE, 0);
    SendMessage(w, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    ShowWindow(w, SW_SHOW);
    ed.mouseArmed = FALSE;
    SendMessage(w, WM_SETFOCUS, 0, 0);
  }
  ed.active = TRUE;
}

}  // namespace

void AttrEditStart(AttrMenuRow* row) { Start(row, false); }
void AttrComboStart(AttrMenuRow* row) { Start(row, true); }

LRESULT OEDCASCADEDEDITSUBCLASS(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  AttrEditorState& ed = AttrEditor();
  // Falls back to the class procedure for messages that arrive while the state does not describe
  // this window, such as after Forget.
  WNDPROC base = ed.editor == edit && ed.baseProc ? ed.baseProc : GetClassProc(edit);
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) SetCursor(LoadCursor(0, IDC_IBEAM));
  switch (message) {
    case WM_KEYDOWN:
      if (EndingKey(wParam)) {
        ed.endingKey = TRUE;
        return 0;
      }
      if ((wParam == VK_INSERT || wParam == VK_DELETE) && Blocked()) return 0;
      break;
    case WM_KEYUP:
      if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
        EndOnKeyUp(wParam, &ed.endingKey);
        return 0;
      }
      break;
    case WM_CHAR:
      if (ed.endingKey || Blocked()) return 0;
      // Windows delivers Ctrl+Enter as a line feed, which is changed here to the carriage return
      // of a plain Enter to start a new line.
      if (wParam == '\n' && ed.row && ItemTypeIsMultiline(ed.row->type)) wParam = '\r';
      break;
    case WM_ERASEBKGND: return 0;
    case WM_DESTROY:
      SetCursor(LoadCursor(0, IDC_ARROW));
      StoreEditText(edit);
      break;
    case WM_NCDESTROY: {
      LRESULT r = CallWindowProc(base, edit, message, wParam, lParam);
      Forget(edit);
      return r;
    }
    default: break;
  }
  return CallWindowProc(base, edit, message, wParam, lParam);
}

LRESULT AttrComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  AttrEditorState& ed = AttrEditor();
  WNDPROC base = ed.editor == combo && ed.baseProc ? ed.baseProc : GetClassProc(combo);
  switch (message) {
    case WM_DESTROY:
      SetCursor(LoadCursor(0, IDC_ARROW));
      // The combo's children still exist at WM_DESTROY, so its text can be read here; by
      // WM_NCDESTROY they are gone.
      AttrStoreComboText(combo);
      break;
    case WM_NCDESTROY: {
      LRESULT r = CallWindowProc(base, combo, message, wParam, lParam);
      Forget(combo);
      return r;
    }
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR:
      if (ed.comboEdit) return SendMessage(ed.comboEdit, message, wParam, lParam);
      break;
    default:
      if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // The signed casts keep positions left of or above the combo negative: 0xFFFB becomes -5.
        POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        ClientToScreen(combo, &pt);
        auto inside = [&](HWND w) {
          RECT r;
          GetWindowRect(w, &r);
          return w && PtInRect(&r, pt);
        };
        HWND listCapture = ed.comboList && GetCapture() == ed.comboList ? ed.comboList : 0;
        // A child with the capture keeps getting the mouse even outside its rectangle, so a drag
        // that began in the list does not pass to the edit when it crosses it.
        if (ed.comboEdit && (GetCapture() == ed.comboEdit || (inside(ed.comboEdit) && !listCapture))) {
          SetCursor(LoadCursor(0, IDC_IBEAM));
          POINT local = pt;
          ScreenToClient(ed.comboEdit, &local);
          return SendMessage(ed.comboEdit, message, wParam, MAKELPARAM(local.x, local.y));
        }
        if (ed.comboList && (listCapture || inside(ed.comboList))) {
          SetCursor(LoadCursor(0, IDC_ARROW));
          POINT local = pt;
          ScreenToClient(ed.comboList, &local);
          // While disabled, the edit takes no mouse or key input of its own. AttrComboEditProc
          // swallows WM_ENABLE, so the switch does not show.
          if (ed.comboEdit) EnableWindow(ed.comboEdit, FALSE);
          LRESULT r = SendMessage(ed.comboList, message, wParam, MAKELPARAM(local.x, local.y));
          // Tested again, because handling the message could have ended the editor and cleared the
          // state.
          if (ed.comboEdit) EnableWindow(ed.comboEdit, TRUE);
          // The list handles the release first, so the query sees the new selection; a click that
          // leaves nothing selected keeps the popup open.
          if (message == WM_LBUTTONUP && SendMessage(combo, CB_GETCURSEL, 0, 0) != CB_ERR) {
            ed.active = FALSE;
            AttrMenuCloseLevel();
          }
          return r;
        }
        return TRUE;
      }
      break;
  }
  return CallWindowProc(base, combo, message, wParam, lParam);
}

LRESULT AttrComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  AttrEditorState& ed = AttrEditor();
  WNDPROC base = ed.comboEdit == edit && ed.comboEditProc ? ed.comboEditProc : GetClassProc(edit);
  switch (message) {
    case WM_KEYDOWN:
      if (EndingKey(wParam)) {
        // The key is used up in three parts: the key-down only sets the flag, the character it
        // produces is dropped, and the key-up closes the popup.
        comboEditEnding = TRUE;
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
        EndOnKeyUp(wParam, &comboEditEnding);
        return 0;
      }
      break;
    case WM_CHAR:
      if (comboEditEnding) return 0;
      break;
    case WM_ENABLE:
    case WM_ERASEBKGND: return 0;
    default: break;
  }
  return CallWindowProc(base, edit, message, wParam, lParam);
}
