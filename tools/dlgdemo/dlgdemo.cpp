// An MDI frame with documents, a Window menu and a modal Options dialog
// (SDL2 when there is a window system, else headless).
//   tarn_dlgdemo [--screenshot out.png | --box-screenshot out.png]
// With --screenshot the documents are tiled, the Options dialog opens over
// them, the screen is written as a PNG while the dialog waits, and the
// program ends; --box-screenshot does the same with a message box.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "dlgdemo_ids.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The picture's path, or null when none is wanted. It is cleared once the picture has been tried,
// so a value left after the message loop means that the dialog never came up.
const char* g_shot = nullptr;
bool g_auto = false;  // --screenshot: open the dialog, take the picture, end
// The command main posts for an automatic run; --box-screenshot changes it to the message box.
UINT g_auto_command = IDM_OPTIONS;
tarn::display::Screen* g_screen = nullptr;
// Set while the frame handles WM_CREATE, so it is ready when CreateWindow returns to main.
HWND g_client = 0;
HINSTANCE g_inst = 0;
int g_count = 0;
// The name and layout outlive the dialog: it starts from them and writes them back on OK. The name
// also begins the title of each new document.
char g_name[64] = "Orders";
int g_layout = IDC_TILE;

// Answers TRUE for the messages it handles. Cancel closes the dialog without touching the stored
// settings.
BOOL options_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(dlg, IDC_NAME, g_name);
      CheckRadioButton(dlg, IDC_TILE, IDC_ICONS, g_layout);
      CheckDlgButton(dlg, IDC_STATUS, 1);
      return TRUE;
    case WM_COMMAND:
      if (wp == IDOK) {
        GetDlgItemText(dlg, IDC_NAME, g_name, sizeof g_name);
        // Relies on the radio buttons having consecutive numbers from IDC_TILE to IDC_ICONS.
        for (int id = IDC_TILE; id <= IDC_ICONS; ++id)
          if (IsDlgButtonChecked(dlg, id)) g_layout = id;
      }
      if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
      return TRUE;
    default: return FALSE;
  }
}

void new_document() {
  // The counter is raised first, so the documents are called Orders 1, Orders 2 and so on.
  std::string title = std::string(g_name) + " " + std::to_string(++g_count);
  MDICREATESTRUCT mcs{"TarnDemoDoc", title.c_str(), g_inst, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, 0, 0};
  // SendMessage returns only after the child is made, so the pointers to the local title and
  // structure stay valid throughout.
  SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
}

void arrange() {
  UINT msg = g_layout == IDC_TILE ? WM_MDITILE : g_layout == IDC_CASCADE ? WM_MDICASCADE : WM_MDIICONARRANGE;
  SendMessage(g_client, msg, 0, 0);
}

// Menu handling gets each message first; what neither it nor the switch finishes goes on to
// DefFrameProc, which needs g_client to serve the MDI children.
LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  bool handled = false;
  LRESULT r = tarn::user::menu_default_message(hwnd, msg, wp, lp, handled);
  if (handled) return r;
  switch (msg) {
    case WM_CREATE: {
      // Position 1 is the second popup of the menu bar. The client lists its documents there,
      // numbered from IDM_FIRSTCHILD.
      CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 1), IDM_FIRSTCHILD};
      g_client = CreateWindow(MDICLIENT_CLASS, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                              1, g_inst, &ccs);
      // Answering -1 makes the frame's CreateWindow fail, and main then ends with 1.
      return g_client ? 0 : -1;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      // The default drawing comes first, as it would otherwise paint over the menu bar.
      r = DefFrameProc(hwnd, g_client, msg, wp, lp);
      DrawMenuBar(hwnd);
      return r;
    case WM_COMMAND:
      switch (wp) {
        case IDM_NEW: new_document(); return 0;
        case IDM_OPTIONS:
          // DialogBox returns only when the dialog has closed. An automatic run closes it with
          // IDCANCEL, so nothing is rearranged before the program ends.
          if (DialogBox(g_inst, "OPTIONS", hwnd, options_proc) == IDOK) arrange();
          if (g_auto) PostQuitMessage(0);
          return 0;
        case IDM_MESSAGE:
          MessageBox(hwnd, "Save the changes to the outline \"Orders\" before closing it?", "Tarnwick",
                     MB_YESNOCANCEL | MB_ICONQUESTION);
          if (g_auto) PostQuitMessage(0);
          return 0;
        case IDM_EXIT: DestroyWindow(hwnd); return 0;
        case IDM_TILE: SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0); return 0;
        case IDM_CASCADE: SendMessage(g_client, WM_MDICASCADE, 0, 0); return 0;
        case IDM_ARRANGE: SendMessage(g_client, WM_MDIICONARRANGE, 0, 0); return 0;
        default: break;
      }
      // Unknown commands leave the switch for DefFrameProc, which acts on the document entries of
      // the Window menu.
      break;
    case WM_ENTERIDLE:
      // The dialog is up and waits: the moment for the picture.
      if (g_shot && (wp == MSGF_DIALOGBOX || wp == MSGF_MESSAGEBOX)) {
        // Brings the screen up to date first, so that the picture includes the open dialog.
        g_screen->present();
        if (!tarn::display::write_png(g_shot, g_screen->framebuffer()))
          std::fprintf(stderr, "tarn_dlgdemo: cannot write %s\n", g_shot);
        // Cleared even if writing failed: WM_ENTERIDLE can come again, and only one picture is to
        // be tried.
        g_shot = nullptr;
        // The low word of lParam is the waiting dialog. The cancel is posted, so it is handled by
        // the dialog's own loop after this message returns.
        PostMessage(static_cast<HWND>(LOWORD(static_cast<DWORD>(lp))), WM_COMMAND, IDCANCEL, 0);
      }
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

// Draws the document's title and a hint itself; everything else is left to the MDI default
// procedure.
LRESULT doc_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    char title[64];
    GetWindowText(hwnd, title, sizeof title);
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -6, -6);
    SetBkMode(dc, TRANSPARENT);
    std::string text = std::string("Document ") + title + "\nCtrl+F6 goes to the next one.";
    DrawText(dc, text.c_str(), -1, &rc, DT_WORDBREAK);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefMDIChildProc(hwnd, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      g_shot = argv[++i];
    } else if (std::strcmp(argv[i], "--box-screenshot") == 0 && i + 1 < argc) {
      g_shot = argv[++i];
      g_auto_command = IDM_MESSAGE;
    } else {
      std::fprintf(stderr, "usage: tarn_dlgdemo [--screenshot out.png | --box-screenshot out.png]\n");
      return 2;
    }
  }
  std::string err;
  tarn::display::Config cfg = tarn::display::config_from_environment();
  cfg.title = "Tarnwick dialog demo";
  g_screen = &tarn::display::open_screen(cfg, &err);
  // An error text is reported but does not end the program; it goes on with the screen it was
  // given.
  if (!err.empty()) std::fprintf(stderr, "tarn_dlgdemo: %s\n", err.c_str());
  RegisterStandardControls();

  g_inst = tarn::ProgramInstance();
  WNDCLASS wc{};
  wc.lpfnWndProc = frame_proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "TarnDemoFrame";
  if (!RegisterClass(&wc)) return 1;
  // The same structure serves both classes, so the document class keeps the frame's cursor and
  // background and changes only what is set here. The redraw styles repaint the wrapped text on
  // every change of size.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = doc_proc;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.lpszClassName = "TarnDemoDoc";
  if (!RegisterClass(&wc)) return 1;
  HMENU menu = LoadMenu(g_inst, "DLGDEMO");
  if (!menu) {
    std::fprintf(stderr, "tarn_dlgdemo: the menu resource is missing\n");
    return 1;
  }
  HWND frame = CreateWindow("TarnDemoFrame", "Tarnwick", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40,
                            30, 620, 440, 0, menu, g_inst, nullptr);
  if (!frame) return 1;
  for (int i = 0; i < 4; ++i) new_document();
  SendMessage(g_client, WM_MDIGETACTIVE, 0, 0);
  // The low word of the answer is the active document. It is minimised before tiling, so the tiles
  // are shared by the other three.
  ShowWindow(static_cast<HWND>(LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0))), SW_MINIMIZE);
  SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  g_auto = g_shot != nullptr;
  // Posted rather than sent, so the command is carried out from the message loop below and main
  // does not block here.
  if (g_auto) PostMessage(frame, WM_COMMAND, g_auto_command, 0);

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // Takes MDI keys such as Ctrl+F6; a message it has used must not be dispatched a second time.
    if (TranslateMDISysAccel(g_client, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (g_shot) {
    std::fprintf(stderr, "tarn_dlgdemo: the dialog never opened\n");
    return 1;
  }
  return static_cast<int>(msg.wParam);
}
