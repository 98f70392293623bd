#include "windows/print_job.h"

#include <cstring>
#include <string>

#include "platform/kernel/profile.h"
#include "platform/kernel/msgbox.h"
#include "model/error_box.h"
#include "platform/user/controls.h"
#include "platform/printer/printer.h"
#include "windows/prt_device.h"

namespace {

constexpr char kAbortClass[] = "Tarn:PrintAbort";
constexpr int kCancelId = IDCANCEL;

BOOL aborted = FALSE;
HWND abortBox = 0;

LRESULT AbortBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if ((msg == WM_COMMAND && wp == kCancelId) || msg == WM_CLOSE) {
    aborted = TRUE;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

void RegisterAbortBox() {
  WNDCLASS wc{};
  if (GetClassInfo(0, kAbortClass, &wc)) return;
  wc.lpfnWndProc = AbortBoxProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kAbortClass;
  RegisterClass(&wc);
}

// Lets the abort box's Cancel through between bands.
BOOL CALLBACK PumpAbort(HDC, int) {
  MSG msg;
  while (!aborted && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !aborted;
}

HWND CreateAbortBox(HWND owner, LPCSTR document) {
  RegisterAbortBox();
  HWND box = CreateWindow(kAbortClass, "Printing", WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 120, 260, 110, owner, 0,
                          0, nullptr);
  if (!box) return 0;
  CreateWindow("STATIC", document, WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 10, 240, 20, box, 0, 0, nullptr);
  CreateWindow("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 90, 40, 80, 26, box,
               static_cast<HMENU>(kCancelId), 0, nullptr);
  if (owner) EnableWindow(owner, FALSE);
  return box;
}

void CloseAbortBox(HWND owner) {
  if (owner) EnableWindow(owner, TRUE);
  if (abortBox) DestroyWindow(abortBox);
  abortBox = 0;
}

}  // namespace

void PrtJobError(HWND owner, int code) {
  aborted = TRUE;
  if (abortBox) CloseAbortBox(owner);
  if (!(code & SP_NOTREPORTED)) return;
  UINT message = 2012;  // "Cannot print."
  if (code == SP_OUTOFMEMORY) message = 2113;
  else if (code == SP_OUTOFDISK) message = 2011;
  else if (code == SP_USERABORT || code == SP_APPABORT) return;
  ErrMessageBox(owner, message, MB_OK | MB_ICONEXCLAMATION);
}

BOOL PrtRunJob(HWND owner, PrtPageProc page) {
  HDC dc = PrtCreatePrinterDC();
  if (!dc) {
    aborted = FALSE;
    PrtJobError(owner, -1);
    return FALSE;
  }
  char title[128] = "";
  if (owner) GetWindowText(owner, title, sizeof title);
  std::string document = std::string("Tarnwick - ") + title;
  aborted = FALSE;
  abortBox = CreateAbortBox(owner, document.c_str());
  // The escape takes the procedure itself as its input.
  int result = Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(PumpAbort), nullptr);
  if (result > 0) result = Escape(dc, STARTDOC, static_cast<int>(document.size()), document.c_str(), nullptr);
  BOOL ok = result > 0;
  if (!ok) {
    PrtJobError(owner, result);
    CloseAbortBox(owner);
    DeleteDC(dc);
    return FALSE;
  }
  RECT bandRect{};
  result = Escape(dc, NEXTBAND, 0, nullptr, &bandRect);
  ok = result > 0;
  if (!ok) PrtJobError(owner, result);
  RECT whole{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  BOOL more = ok && page(dc, PRT_PAGE_START, &whole);
  bool started = ok;
  while (ok && !aborted) {
    if (IsRectEmpty(&bandRect)) {
      if (!more) break;
      page(dc, PRT_PAGE_NEXT, &whole);
    } else {
      PumpAbort(dc, 0);
      more = page(dc, PRT_PAGE_BAND, &bandRect);
      PumpAbort(dc, 0);
    }
    if (aborted) break;
    result = Escape(dc, NEXTBAND, 0, nullptr, &bandRect);
    ok = result > 0;
    if (!ok) PrtJobError(owner, result);
  }
  if (started) page(dc, PRT_PAGE_END, &whole);
  BOOL done = ok && !aborted;
  if (done)
    done = Escape(dc, ENDDOC, 0, nullptr, nullptr) > 0;
  else
    Escape(dc, ABORTDOC, 0, nullptr, nullptr);
  CloseAbortBox(owner);
  DeleteDC(dc);
  return done;
}
