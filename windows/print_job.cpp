#include "windows/print_job.h"

#include <cstring>
#include <string>

#include "platform/kernel/profile.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"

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

void ReportFailure(HWND owner, LPCSTR what) {
  if (!aborted) MessageBox(owner, what, "Print", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

HDC PrtCreateDefaultDC() {
  char entry[256];
  GetProfileString("windows", "device", "", entry, sizeof entry);
  std::string text = entry;
  size_t a = text.find(','), b = a == std::string::npos ? a : text.find(',', a + 1);
  if (b == std::string::npos) return 0;
  auto trim = [](std::string s) {
    size_t f = s.find_first_not_of(' ');
    return f == std::string::npos ? std::string() : s.substr(f, s.find_last_not_of(' ') - f + 1);
  };
  std::string device = trim(text.substr(0, a)), driver = trim(text.substr(a + 1, b - a - 1)),
              port = trim(text.substr(b + 1));
  if (device.empty() || driver.empty()) return 0;
  return CreateDC(driver.c_str(), device.c_str(), port.c_str(), nullptr);
}

BOOL PrtRunJob(HWND owner, PrtPageProc page) {
  HDC dc = PrtCreateDefaultDC();
  if (!dc) {
    MessageBox(owner, "Cannot print: no default printer.", "Print", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  char title[128] = "";
  if (owner) GetWindowText(owner, title, sizeof title);
  std::string document = std::string("Tarnwick - ") + title;
  aborted = FALSE;
  abortBox = CreateAbortBox(owner, document.c_str());
  // The escape takes the procedure itself as its input.
  BOOL ok = Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(PumpAbort), nullptr) > 0 &&
            Escape(dc, STARTDOC, static_cast<int>(document.size()), document.c_str(), nullptr) > 0;
  if (!ok) {
    ReportFailure(owner, "Cannot start printing.");
    CloseAbortBox(owner);
    DeleteDC(dc);
    return FALSE;
  }
  RECT bandRect{};
  ok = Escape(dc, NEXTBAND, 0, nullptr, &bandRect) > 0;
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
    ok = Escape(dc, NEXTBAND, 0, nullptr, &bandRect) > 0;
    if (!ok) ReportFailure(owner, "Printing failed.");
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
