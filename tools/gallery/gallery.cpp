// Every standard control in one window, on the screen's SDL2 back end when
// there is a window system, else headless:
//   tarn_gallery [--screenshot out.png]
// With --screenshot the window is drawn once (the drop-down list open), the
// screen is written as a PNG and the program ends; it prints the back end.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Handles scrolling and closing for the main window. Cases that return 0 are finished here, and
// those that break go on to DefWindowProc. It keeps no state of its own, since the bars hold their
// positions.
LRESULT gallery_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // The scroll bar controls move as the parent says.
      HWND bar = static_cast<HWND>(HIWORD(static_cast<DWORD>(lp)));
      // The high word of lp is the bar control's handle. It is zero when the window's own scroll
      // bar sends the message, and that is left to DefWindowProc.
      if (!bar) break;
      int pos = static_cast<int>(SendMessage(bar, SBM_GETPOS, 0, 0));
      switch (wp) {
        case SB_LINEUP: pos -= 1; break;
        case SB_LINEDOWN: pos += 1; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_PAGEDOWN: pos += 10; break;
        // For the two thumb codes the low word of lp carries the position, so the value read from
        // the bar is replaced, not adjusted.
        case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = LOWORD(static_cast<DWORD>(lp)); break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = 100; break;
        // Codes that ask for no move, such as SB_ENDSCROLL, leave before the bar is set and
        // redrawn.
        default: return 0;
      }
      // The bar does not move itself; it waits for this message. A page down on the bar that
      // starts at 30 sets 40.
      SendMessage(bar, SBM_SETPOS, static_cast<WPARAM>(pos), TRUE);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Makes one visible child of parent. For a child window the menu argument of CreateWindow carries
// the control id, so id goes there.
HWND add(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, HWND parent, int id) {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent, id, 0, nullptr);
}

// Builds the controls from top left to bottom right in fixed client coordinates. Ids count up from
// 100 in creation order, so a control inserted in the middle shifts the ids after it. drop_list is
// set here so that main can open that list for the screenshot.
void fill(HWND parent, HWND& drop_list) {
  int id = 100;
  // Buttons
  add("Button", "Buttons", BS_GROUPBOX, 10, 8, 200, 250, parent, id++);
  add("Button", "&Default", BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 30, 80, 26, parent, id++);
  add("Button", "Push", BS_PUSHBUTTON | WS_TABSTOP, 112, 30, 80, 26, parent, id++);
  HWND check = add("Button", "Check box", BS_AUTOCHECKBOX | WS_TABSTOP, 22, 66, 170, 20, parent, id++);
  SendMessage(check, BM_SETCHECK, 1, 0);
  HWND three = add("Button", "Three states", BS_AUTO3STATE | WS_TABSTOP, 22, 90, 170, 20, parent, id++);
  // Check state 2 is the third, indeterminate state, which a two-state box does not have.
  SendMessage(three, BM_SETCHECK, 2, 0);
  // BS_CHECKBOX is not automatic: a click only notifies the parent, and gallery_proc does not act
  // on it, so the mark stays as it is.
  add("Button", "Text on the left", BS_CHECKBOX | BS_LEFTTEXT, 22, 114, 170, 20, parent, id++);
  // WS_GROUP starts the group here. Radio two lies in the same group, so choosing one of the pair
  // clears the other.
  HWND r1 = add("Button", "Radio one", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 22, 142, 170, 20, parent, id++);
  add("Button", "Radio two", BS_AUTORADIOBUTTON, 22, 166, 170, 20, parent, id++);
  SendMessage(r1, BM_SETCHECK, 1, 0);
  HWND off = add("Button", "Disabled", BS_PUSHBUTTON, 22, 196, 80, 26, parent, id++);
  EnableWindow(off, FALSE);
  HWND pushed = add("Button", "Pressed", BS_PUSHBUTTON, 112, 196, 80, 26, parent, id++);
  // BM_SETSTATE draws the button as held down without any mouse input.
  SendMessage(pushed, BM_SETSTATE, 1, 0);

  // Statics
  add("Button", "Statics", BS_GROUPBOX, 220, 8, 200, 250, parent, id++);
  add("Static", "Left aligned text that wraps onto a second line", SS_LEFT, 232, 30, 176, 36, parent, id++);
  add("Static", "Centred", SS_CENTER, 232, 70, 176, 18, parent, id++);
  add("Static", "Right", SS_RIGHT, 232, 90, 176, 18, parent, id++);
  add("Static", "&Prefix shown", SS_LEFT, 232, 110, 176, 18, parent, id++);
  add("Static", "", SS_BLACKRECT, 232, 136, 50, 30, parent, id++);
  add("Static", "", SS_GRAYRECT, 295, 136, 50, 30, parent, id++);
  add("Static", "", SS_WHITERECT, 358, 136, 50, 30, parent, id++);
  add("Static", "", SS_BLACKFRAME, 232, 176, 50, 30, parent, id++);
  add("Static", "", SS_GRAYFRAME, 295, 176, 50, 30, parent, id++);
  add("Static", "", SS_WHITEFRAME, 358, 176, 50, 30, parent, id++);
  add("Static", "Simple", SS_SIMPLE, 232, 216, 176, 18, parent, id++);

  // Edits
  add("Button", "Edits", BS_GROUPBOX, 430, 8, 250, 250, parent, id++);
  // ES_NOHIDESEL keeps the selection visible while the edit does not have the focus.
  HWND single = add("Edit", "Single line, selected", WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL | WS_TABSTOP, 442, 30,
                    226, 24, parent, id++);
  // The low word is the start and the high word the end, which is not included: 13 to 21 covers
  // the eight letters of "selected".
  SendMessage(single, EM_SETSEL, 0, MAKELPARAM(13, 21));
  add("Edit", "secret", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 442, 60, 226, 24, parent, id++);
  add("Edit", "Right aligned", WS_BORDER | ES_RIGHT, 442, 90, 226, 24, parent, id++);
  add("Edit",
      "A multi-line edit control: the words wrap at the right edge of the formatting rectangle, and lines "
      "break where the text has a return.\r\nSecond paragraph.\r\nThird.\r\nFourth.",
      WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 442, 120, 226, 126, parent, id++);

  // Lists
  add("Button", "Lists", BS_GROUPBOX, 10, 268, 410, 200, parent, id++);
  HWND list = add("ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 22, 290, 120, 164, parent, id++);
  const char* names[] = {"Apples", "Bananas", "Cherries", "Dates", "Elderberries", "Figs", "Grapes", "Honeydew",
                         "Kiwis", "Lemons", "Limes", "Mangoes"};
  for (const char* n : names) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  // Indexes count from zero and this list is not sorted, so 2 is Cherries.
  SendMessage(list, LB_SETCURSEL, 2, 0);
  HWND multi = add("ListBox", "", WS_BORDER | LBS_MULTIPLESEL | LBS_USETABSTOPS, 152, 290, 120, 164, parent, id++);
  for (const char* n : {"one\t1", "two\t2", "three\t3", "four\t4", "five\t5"})
    SendMessage(multi, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  // Selects items 1 to 2, "two" and "three". The next call adds item 4, "five", to them, so "one"
  // and "four" stay unselected.
  SendMessage(multi, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 2));
  SendMessage(multi, LB_SETSEL, TRUE, 4);
  HWND simple = add("ComboBox", "", CBS_SIMPLE | CBS_SORT, 282, 290, 126, 164, parent, id++);
  for (const char* n : {"Oak", "Ash", "Elm", "Birch", "Beech"})
    SendMessage(simple, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  // CBS_SORT orders the items as they are added: Ash, Beech, Birch, Elm, Oak. Index 1 is therefore
  // Beech, not Ash, the second one added.
  SendMessage(simple, CB_SETCURSEL, 1, 0);

  // Combo boxes and scroll bars
  add("Button", "Drop-downs and scroll bars", BS_GROUPBOX, 430, 268, 250, 200, parent, id++);
  // For a drop-down the height of 120 takes in the opened list, not just the closed box.
  HWND drop = add("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL, 442, 290, 110, 120, parent, id++);
  drop_list = add("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 562, 290, 106, 120, parent, id++);
  for (const char* n : {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Black", "White"}) {
    SendMessage(drop, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
    SendMessage(drop_list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
  }
  SendMessage(drop, CB_SETCURSEL, 0, 0);
  SendMessage(drop_list, CB_SETCURSEL, 2, 0);
  HWND h = add("ScrollBar", "", SBS_HORZ, 466, 441, 90, 17, parent, id++);
  SendMessage(h, SBM_SETPOS, 30, TRUE);
  // Starts at y 322 and is 136 high, so it ends at 458, level with the horizontal bar (441 + 17)
  // and the size box.
  HWND v = add("ScrollBar", "", SBS_VERT, 442, 322, 17, 136, parent, id++);
  SendMessage(v, SBM_SETPOS, 60, TRUE);
  add("ScrollBar", "", SBS_SIZEBOX, 651, 441, 17, 17, parent, id++);
}

}  // namespace

int main(int argc, char** argv) {
  const char* shot = nullptr;
  for (int i = 1; i < argc; ++i) {
    // The file name must follow the switch. A trailing --screenshot without one falls through to
    // the usage text and exit code 2.
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      shot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: tarn_gallery [--screenshot out.png]\n");
      return 2;
    }
  }
  std::string err;
  tarn::display::Config cfg = tarn::display::config_from_environment();
  cfg.title = "Tarnwick controls";
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &err);
  // A message in err does not end the program; it is printed and the returned screen is used.
  if (!err.empty()) std::fprintf(stderr, "tarn_gallery: %s\n", err.c_str());
  // Has to come before fill, which creates windows of the standard control classes by name.
  RegisterStandardControls();

  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = gallery_proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A system colour used as a class brush is passed plus one, so that colour 0 is not taken for a
  // null brush.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "TarnGallery";
  if (!RegisterClass(&wc)) return 1;
  HWND top = CreateWindow("TarnGallery", "The standard controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 510,
                          0, 0, 0, nullptr);
  HWND drop_list = 0;
  fill(top, drop_list);

  MSG msg;
  if (shot) {
    // The list is opened before the queue is emptied, so that the paint messages this causes are
    // handled before the picture is taken.
    SendMessage(drop_list, CB_SHOWDROPDOWN, TRUE, 0);
    // PeekMessage returns at once when the queue is empty, so this loop ends once the pending
    // messages are handled, where GetMessage would wait for more.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    screen.present();
    if (!tarn::display::write_png(shot, screen.framebuffer())) {
      std::fprintf(stderr, "tarn_gallery: cannot write %s\n", shot);
      return 1;
    }
    std::printf("%s\n", screen.backend().name());
    return 0;
  }
  // GetMessage returns 0 on WM_QUIT, which WM_DESTROY posts through gallery_proc. The exit code is
  // then in msg.wParam.
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
