#include "editors/value_draw.h"

#include <algorithm>

#include "editors/attr_menu_popup.h"
#include "editors/attr_object_cmds.h"
#include "editors/attr_services.h"
#include "editors/value_choices.h"
#include "editors/value_editors.h"
#include "model/data_records.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_labels.h"
#include "model/outline.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "windows/window_identity.h"

namespace {

constexpr int kCheckWidth = 13;
constexpr int kCheckBitmap = 100;

std::string LoadText(WORD id) {
  char buffer[256] = {};
  if (!id || !LoadString(tarn::ProgramInstance(), id, buffer, sizeof buffer)) return {};
  return buffer;
}

// The index must lie below both 65536 and the number of records; anything else gives null, and the
// callers then skip the entry. The pointer leads into the vector and is good only until records
// are added or removed.
MenuEntryRecord* RecordOf(DWORD data) {
  AttrPopupState& s = AttrPopup();
  if (HIWORD(data) || data >= s.records.size()) return nullptr;
  return &s.records[data];
}

SIZE Extent(const std::string& text, bool bold) {
  AttrMenuFontInfo f = AttrMenuFontMetrics();
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SIZE size{0, f.lineHeight};
  if (!dc) return size;
  HFONT use = bold && f.bold ? f.bold : f.font;
  HGDIOBJ old = use ? SelectObject(dc, use) : 0;
  DWORD e = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  size.cx = LOWORD(e);
  return size;
}

std::string ItemLabel(HITEM item) {
  char buffer[101] = {};
  int len = 0;
  AttrPopupState& s = AttrPopup();
  if (!item || !OutlCall(s.outline, ItemGetLabelTextBuf, item, static_cast<LPSTR>(buffer), 100, &len)) return {};
  std::string label(buffer);
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

void Measure(MEASUREITEMSTRUCT* mis) {
  AttrMenuFontInfo f = AttrMenuFontMetrics();
  DWORD data = mis->itemData;
  if (data == kEntryTextEditor || data == kEntryComboEditor) {
    const AttrMenuRow* row = AttrMenuFindValueRow(mis->itemID);
    mis->itemWidth = 20 * f.charWidth;
    if (data == kEntryTextEditor) {
      int n = row && row->attrItem && ItemTypeIsMultiline(row->type) ? 2 : 1;
      mis->itemHeight = (f.lineHeight / 4) * 2 + n * f.lineHeight + 8;
    } else {
      int list = row ? ItemTypeChoiceList(row->type) : -1;
      int n = list == 0 || list == 4 || list == 33 || list == 42 || list == 66 ? 3 : 8;
      mis->itemHeight = (f.lineHeight / 4) * 2 + (n + 1) * f.lineHeight + 8;
    }
    return;
  }
  MenuEntryRecord* r = RecordOf(data);
  if (!r) return;
  int width = 0, height = f.lineHeight + 2;
  switch (r->kind) {
    case kEntrySwatch: width = 5 * f.charWidth; height = f.lineHeight; break;
    case kEntryHeader: {
      AttrPopupState& s = AttrPopup();
      width = std::max(Extent(ItemLabel(s.item), true).cx, Extent(AttrEntryText(data, 0), false).cx);
      height = s.editable ? 2 * f.lineHeight + 10 : 3 * f.lineHeight + 12;
      break;
    }
    case kEntryValueText: {
      // The widest entry of the list.
      int list = static_cast<int>(r->data);
      for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e); e = AttrChoiceNext(e))
        width = std::max<int>(width, Extent(e->text, false).cx);
      break;
    }
    default: width = Extent(AttrEntryText(data, mis->itemID), false).cx; break;
  }
  r->width = static_cast<WORD>(width);
  r->height = static_cast<WORD>(height);
  // The text is drawn after the check mark's column: room for both, and a
  // character to spare at the right.
  int lead = r->kind == kEntrySwatch ? 0 : kCheckWidth;
  mis->itemWidth = static_cast<UINT>(lead + width + f.charWidth);
  mis->itemHeight = static_cast<UINT>(height);
}

void DrawText(HDC dc, const RECT& rc, const std::string& text, bool grey, HFONT font) {
  AttrMenuFontInfo f = AttrMenuFontMetrics();
  HGDIOBJ old = font ? SelectObject(dc, font) : 0;
  SetBkMode(dc, TRANSPARENT);
  // GetSysColor gives 0 for COLOR_GRAYTEXT when the display has no solid grey; the normal menu
  // text colour is used then.
  COLORREF was = SetTextColor(dc, grey && GetSysColor(COLOR_GRAYTEXT) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_MENUTEXT));
  TextOut(dc, rc.left + kCheckWidth, rc.top + f.leading, text.c_str(), static_cast<int>(text.size()));
  SetTextColor(dc, was);
  if (old) SelectObject(dc, old);
}

// Commands that cannot act for the item are drawn grey, and a copied
// menu text as its source entry is.
bool Greyed(const MenuEntryRecord& r, UINT id, UINT state) {
  if (state & ODS_GRAYED) return true;
  // The record's data packs the source menu in the low word and the entry's position in the high
  // word, and the state is read afresh on each draw.
  if (r.kind == kEntryCopiedText)
    return GetMenuState(LOWORD(r.data), HIWORD(r.data), MF_BYPOSITION) & MF_GRAYED;
  if (r.kind != kEntryLabel) return false;
  int row = AttrMenuRowOfId(id);
  // AttrMenuRowOfId also resolves the ids of value entries, so the row counts only if this is its
  // own menu id.
  if (row < 0 || AttrMenuTable[row].menuId != id) return false;
  return AttrMenuKindGreyed(AttrRowKind(AttrMenuTable[row]));
}

void Draw(DRAWITEMSTRUCT* dis) {
  if (dis->itemAction != ODA_DRAWENTIRE && dis->itemAction != ODA_SELECT) return;
  DWORD data = dis->itemData;
  if (data == kEntryTextEditor || data == kEntryComboEditor) {
    AttrMenuRow* row = AttrMenuFindValueRow(dis->itemID);
    // Drawing is the signal to create the editor, since Start needs the popup window to exist. The
    // check on the editor keeps later draws from creating a second one; if the creation failed,
    // the next draw tries again.
    if (!AttrEditor().editor && row && row->attrItem) {
      if (data == kEntryTextEditor) AttrEditStart(row);
      else AttrComboStart(row);
    }
    return;
  }
  MenuEntryRecord* r = RecordOf(data);
  if (!r) return;
  AttrMenuFontInfo f = AttrMenuFontMetrics();
  HDC dc = dis->hDC;
  RECT rc = dis->rcItem;
  bool selected = dis->itemState & ODS_SELECTED;
  bool checked = dis->itemState & ODS_CHECKED;
  if (dis->itemAction == ODA_DRAWENTIRE) {
    HBRUSH ground = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &rc, ground);
    DeleteObject(ground);
  }
  switch (r->kind) {
    case kEntrySwatch: {
      RECT sw{rc.left + kCheckWidth, rc.top + 2, rc.right - kCheckWidth, rc.bottom - 2};
      if (dis->itemAction == ODA_DRAWENTIRE) {
        // The colours as the item's window shows them, through its palette.
        HWND shown = AttrPopup().item ? OutlCall(AttrPopup().outline, ItemWindow, AttrPopup().item) : HWND(0);
        HPALETTE palette = shown ? WndGetOwnerPalette(shown) : 0;
        HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : 0;
        if (palette) RealizePalette(dc);
        COLORREF color = static_cast<COLORREF>(r->data);
        HBRUSH brush = CreateSolidBrush(color);
        // A swatch in the menu's own colour would vanish against the ground, so it gets a frame.
        if (color == GetSysColor(COLOR_MENU)) {
          HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
          HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
          Rectangle(dc, sw.left, sw.top, sw.right, sw.bottom);
          SelectObject(dc, op);
          SelectObject(dc, ob);
          DeleteObject(pen);
        } else {
          FillRect(dc, &sw, brush);
        }
        DeleteObject(brush);
        if (palette) SelectPalette(dc, oldPalette, FALSE);
        if (checked) AttrDrawCheck(dc, POINT{rc.left, rc.top});
      }
      // Inverting twice restores the pixels, so a change of selection toggles the entry whichever
      // way it goes, while a full draw inverts only a selected one on its fresh ground. The swatch
      // is clipped out to keep its true colour.
      if (selected || dis->itemAction == ODA_SELECT) {
        SaveDC(dc);
        ExcludeClipRect(dc, sw.left, sw.top, sw.right, sw.bottom);
        InvertRect(dc, &rc);
        RestoreDC(dc, -1);
      }
      return;
    }
    case kEntryHeader: {
      AttrPopupState& s = AttrPopup();
      RECT band = rc;
      if (dis->itemAction == ODA_DRAWENTIRE) {
        DrawText(dc, RECT{rc.left - kCheckWidth + 2, rc.top, rc.right, rc.bottom}, ItemLabel(s.item), false, f.bold ? f.bold : f.font);
        int y = rc.top + f.lineHeight;
        if (!s.editable) {
          DrawText(dc, RECT{rc.left - kCheckWidth + 2, y + 2, rc.right, rc.bottom}, LoadText(kStrReadOnly), false, f.font);
          y += f.lineHeight + 2;
        }
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENUTEXT));
        HGDIOBJ op = SelectObject(dc, pen);
        for (int d : {2, 4}) {
          MoveTo(dc, rc.left, y + d);
          LineTo(dc, rc.right, y + d);
        }
        SelectObject(dc, op);
        DeleteObject(pen);
      }
      band.top += s.editable ? f.lineHeight + 8 : 2 * f.lineHeight + 10;
      if (dis->itemAction == ODA_DRAWENTIRE) DrawText(dc, band, AttrEntryText(data, dis->itemID), false, f.font);
      if (selected) InvertRect(dc, &band);
      return;
    }
    case kEntryBlank: return;
    default: break;
  }
  if (r->kind == kEntrySpecialColor || r->kind == kEntryValueText) AttrPopup().lastDrawnList = static_cast<WORD>(r->data);
  if (dis->itemAction == ODA_DRAWENTIRE) {
    DrawText(dc, rc, AttrEntryText(data, dis->itemID), Greyed(*r, dis->itemID, dis->itemState), f.font);
    if (checked) AttrDrawCheck(dc, POINT{rc.left, rc.top});
  }
  if (selected) InvertRect(dc, &rc);
}

}  // namespace

AttrMenuFontInfo AttrMenuFontMetrics() {
  AttrMenuFontInfo f;
  if (AttrServices().menuFonts && AttrServices().menuFonts(&f.font, &f.bold, &f.charWidth, &f.lineHeight, &f.leading))
    return f;
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  // Without the service, the font of a plain display context is measured. A height of 13 with an
  // external leading of 3 gives a line height of 16, and DrawText then puts the text 3 below the
  // top of its entry. Without a context, f is returned as it stands.
  if (!dc) return f;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  f.charWidth = tm.tmAveCharWidth ? tm.tmAveCharWidth : 8;
  f.lineHeight = tm.tmHeight + tm.tmExternalLeading;
  f.leading = tm.tmExternalLeading;
  return f;
}

// An '&' right after a removed one is kept: "&File" gives "File", "A&&B" gives "A&B", and "&&&x"
// gives "&x".
std::string AttrStripAmpersands(const std::string& text) {
  std::string out;
  bool removed = false;
  for (char c : text) {
    if (c == '&' && !removed) {
      removed = true;
      continue;
    }
    removed = false;
    out += c;
  }
  return out;
}

std::string AttrEntryText(DWORD itemData, UINT id) {
  MenuEntryRecord* r = RecordOf(itemData);
  if (!r) return {};
  switch (r->kind) {
    case kEntryLabel:
    case kEntryHeader: {
      std::string text = LoadText(static_cast<WORD>(r->data));
      if (r->ellipsis) text += LoadText(kStrEllipsis);
      return text;
    }
    case kEntryValueText:
    case kEntrySpecialColor: {
      int row = AttrMenuRowOfId(id);
      if (row < 0) return {};
      int list = ItemTypeChoiceList(AttrMenuTable[row].type);
      // The low nine bits of the id hold the value plus 1, so low bits of 3 mean value 2, and an
      // id with 0 there looks for 0xFFFF.
      const ChoiceEntry* e = AttrChoiceOfValue(list, static_cast<WORD>((id & 0x1FF) - 1));
      return e ? e->text : "";
    }
    case kEntryCustomCmd: {
      LPCSTR t = AttrMenuCustomCmd(static_cast<int>(r->data));
      return t ? t : "";
    }
    case kEntryCopiedText: {
      char buffer[128] = {};
      GetMenuString(LOWORD(r->data), HIWORD(r->data), buffer, sizeof buffer, MF_BYPOSITION);
      return AttrStripAmpersands(buffer);
    }
    default: return {};
  }
}

void AttrDrawCheck(HDC dc, POINT at) {
  HBITMAP check = LoadBitmap(tarn::ProgramInstance(), MAKEINTRESOURCE(kCheckBitmap));
  AttrMenuFontInfo f = AttrMenuFontMetrics();
  if (!check) {
    TextOut(dc, at.x + 2, at.y + f.leading, "\x95", 1);
    return;
  }
  BITMAP bm{};
  GetObject(check, sizeof bm, &bm);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, check);
  // GDI shows the two colours of a monochrome bitmap as the text and background colours of the
  // target. Black and white give the raster operation pure values to work with, so that the brush
  // alone colours the mark.
  COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENUTEXT));
  HGDIOBJ ob = SelectObject(dc, brush);
  BitBlt(dc, at.x + 2, at.y + f.leading, bm.bmWidth, bm.bmHeight, mem, 0, 0, 0xB8074A);
  SelectObject(dc, ob);
  DeleteObject(brush);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(check);
}

LRESULT AttrMenuOwnerDraw(UINT message, LPARAM record) {
  AttrPopupState& s = AttrPopup();
  WORD saved = OutlCurrentIndex();
  if (s.outline) OutlMakeCurrent(s.outline);
  // Whatever is not WM_MEASUREITEM is taken as a draw request, so the caller must pass only these
  // two messages.
  if (message == WM_MEASUREITEM) Measure(reinterpret_cast<MEASUREITEMSTRUCT*>(record));
  else Draw(reinterpret_cast<DRAWITEMSTRUCT*>(record));
  OutlRestoreCurrent(saved);
  return TRUE;
}
