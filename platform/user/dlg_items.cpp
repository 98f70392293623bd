// The item calls of dialogs: texts and numbers, check marks, messages by
// id, dialog units.
#include "platform/gdi/gdi.h"
#include "platform/user/dlg_internal.h"

#include <cstdio>

using namespace tarn::user::dlg;

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  if (HWND h = GetDlgItem(dlg, id)) SetWindowText(h, text);
}

int GetDlgItemText(HWND dlg, int id, LPSTR buf, int size) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) {
    if (buf && size > 0) buf[0] = 0;
    return 0;
  }
  return GetWindowText(h, buf, size);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed) {
  char buf[16];
  if (is_signed) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(static_cast<SHORT>(value)));
  else std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
  SetDlgItemText(dlg, id, buf);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  char buf[64];
  if (!GetDlgItem(dlg, id)) return 0;
  GetDlgItemText(dlg, id, buf, sizeof buf);
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (is_signed && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    if (v > 65535) return 0;  // out of range
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;  // something that is not a number
  if (negative) v = -v;
  if (is_signed ? (v < -32768 || v > 32767) : v > 65535) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(static_cast<WORD>(v));
}

void CheckDlgButton(HWND dlg, int id, UINT check) { SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dlg, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(h);
    if (id >= first && id <= last) SendMessage(h, BM_SETCHECK, id == check ? 1 : 0, 0);
  }
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SendMessage(h, msg, wp, lp) : 0;
}

void MapDialogRect(HWND dlg, RECT* r) {
  if (!r) return;
  int bx, by;
  if (DialogState* s = state(dlg)) {
    bx = s->base_x;
    by = s->base_y;
  } else {
    DWORD u = GetDialogBaseUnits();
    bx = LOWORD(u);
    by = HIWORD(u);
  }
  r->left = r->left * bx / 4;
  r->right = r->right * bx / 4;
  r->top = r->top * by / 8;
  r->bottom = r->bottom * by / 8;
}

DWORD GetDialogBaseUnits() {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return MAKELONG(tm.tmAveCharWidth, tm.tmHeight);
}
