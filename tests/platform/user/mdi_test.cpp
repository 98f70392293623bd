#include "user_fixture.h"

#include "platform/kernel/clock.h"
#include "platform/user/mdi.h"
#include "platform/user/menu_bar.h"
#include "platform/user/menus.h"

#include <string>

using namespace tarn::user;

namespace {

HWND g_client = 0;
HMENU g_window_menu = 0;
// Read each time a frame is created, so a test can swap the client's class by changing this first.
const char* g_client_class = MDICLIENT_CLASS;

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE) {
    // g_window_menu must exist before the frame is created, since its handle is copied here. Child
    // ids start at 100.
    CLIENTCREATESTRUCT ccs{g_window_menu, 100};
    // The size of zero does not matter: DefFrameProc fits the client into the frame when the frame
    // gets its size.
    g_client = CreateWindow(g_client_class, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd, 1, 0,
                            &ccs);
    // Returning -1 makes the frame's CreateWindow fail, which the checks for a null handle then
    // catch.
    return g_client ? 0 : -1;
  }
  return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

// The window and wp of each WM_MDIACTIVATE a document got, in order; wp is TRUE for the one
// becoming active and FALSE for the one left.
std::vector<std::pair<HWND, WPARAM>> g_mdi_activates;

LRESULT doc_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MDIACTIVATE) g_mdi_activates.push_back({hwnd, wp});
  char title[8];
  // A document that keeps WM_DESTROY to itself, as programs often do.
  if (msg == WM_DESTROY && GetWindowText(hwnd, title, sizeof title) && title[0] == '!') return 0;
  return DefMDIChildProc(hwnd, msg, wp, lp);
}

// Gives each test a fresh frame with a bar of two entries, File and Window, and an MDI client
// without children.
class MdiTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    g_mdi_activates.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "Frame";
    RegisterClass(&wc);
    wc.lpfnWndProc = doc_proc;
    wc.lpszClassName = "Doc";
    RegisterClass(&wc);
    bar_ = CreateMenu();
    AppendMenu(bar_, MF_STRING, 1, "&File");
    g_window_menu = CreatePopupMenu();
    AppendMenu(g_window_menu, MF_STRING, 2, "&Tile");
    AppendMenu(bar_, MF_POPUP, g_window_menu, "&Window");
    frame_ = CreateWindow("Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, bar_, 0, nullptr);
    ASSERT_NE(frame_, 0);
    ASSERT_NE(g_client, 0);
    pump_until_idle();
  }
  void TearDown() override {
    UserTest::TearDown();
    // Reset only after the base class is done, because frame_proc still hands g_client to
    // DefFrameProc for messages that arrive until then. The next frame then starts from 0.
    g_client = 0;
  }

  HWND create(const char* title, LONG style = 0, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
              int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT) {
    MDICREATESTRUCT mcs{"Doc", title, 0, x, y, cx, cy, style, 0};
    // SendMessage returns after the child is made, so the structure can live on the stack.
    HWND h = static_cast<HWND>(SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    pump_until_idle();
    return h;
  }
  // WM_MDIGETACTIVE packs two answers: the active child in the low word, and in the high word
  // whether it is maximised. With no child the handle is 0.
  static HWND active() { return LOWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)); }
  static bool maximized() { return HIWORD(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)) != 0; }
  // The Window menu's entries after "&Tile" and the separator.
  static std::vector<std::string> listed() {
    std::vector<std::string> v;
    int n = GetMenuItemCount(g_window_menu);
    // Without children the menu holds just "&Tile", so n is 1 and the list comes out empty. A star
    // after the text marks the checked entry, the active child.
    for (int i = 2; i < n; ++i) {
      char buf[64];
      GetMenuString(g_window_menu, i, buf, sizeof buf, MF_BYPOSITION);
      bool checked = GetMenuState(g_window_menu, i, MF_BYPOSITION) & MF_CHECKED;
      v.push_back(std::string(buf) + (checked ? "*" : ""));
    }
    return v;
  }
  static RECT in_client(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    // A RECT is laid out as two points, so one call with a count of 2 converts both corners from
    // screen to client coordinates.
    MapWindowPoints(0, g_client, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  static std::string title(HWND h) {
    char buf[128];
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }

  HMENU bar_ = 0;
  HWND frame_ = 0;
};

TEST_F(MdiTest, ChildrenAreNumberedListedAndActivated) {
  HWND a = create("A"), b = create("B"), c = create("C");
  ASSERT_TRUE(a && b && c);
  // Ids follow the order of creation from 100, so the third child has 102.
  EXPECT_EQ(GetDlgCtrlID(a), 100);
  EXPECT_EQ(GetDlgCtrlID(c), 102);
  EXPECT_EQ(active(), c);
  EXPECT_FALSE(maximized());
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(GetParent(c), g_client);
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A", "&2 B", "&3 C*"}));
  // Default places cascade.
  EXPECT_LT(in_client(a).left, in_client(b).left);
  EXPECT_LT(in_client(a).top, in_client(b).top);

  // The Window menu entry activates its child; the one left hears it too.
  g_mdi_activates.clear();
  // 100 is the id of A, which is also the command of its entry in the Window menu.
  SendMessage(frame_, WM_COMMAND, 100, 0);
  pump_until_idle();
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetWindow(g_client, GW_CHILD), a) << "to the top";
  EXPECT_EQ(g_mdi_activates, (std::vector<std::pair<HWND, WPARAM>>{{c, FALSE}, {a, TRUE}}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A*", "&2 B", "&3 C"}));

  // WM_MDINEXT walks through all of them; previous goes back.
  std::vector<HWND> seen;
  for (int i = 0; i < 3; ++i) {
    SendMessage(g_client, WM_MDINEXT, 0, 0);
    seen.push_back(active());
  }
  // Three steps over three children end where they began, at a. One step back from there must then
  // give seen[1].
  EXPECT_EQ(seen.back(), a);
  EXPECT_NE(seen[0], seen[1]);
  SendMessage(g_client, WM_MDINEXT, 0, 1);
  EXPECT_EQ(active(), seen[1]);

  // A title change shows in the list.
  SetWindowText(b, "Bee");
  // Only the start is compared, because b may be the active child by now and have the star at the
  // end.
  EXPECT_EQ(listed()[1].substr(0, 6), "&2 Bee");
}

TEST_F(MdiTest, TileAndCascade) {
  HWND docs[4];
  // The temporary string lives until the call returns, and the title is not needed from it after
  // that.
  for (int i = 0; i < 4; ++i) docs[i] = create(("D" + std::to_string(i)).c_str());
  RECT cr;
  GetClientRect(g_client, &cr);

  struct Case {
    int count;
    UINT flags;
    int columns, rows;
  };
  const Case cases[] = {
      {4, MDITILE_VERTICAL, 2, 2},
      {3, MDITILE_VERTICAL, 3, 1},    // side by side
      {3, MDITILE_HORIZONTAL, 1, 3},  // stacked
  };
  for (const Case& c : cases) {
    // Hidden children take no part in tiling, so the first count documents have to fill the client
    // by themselves.
    for (int i = 0; i < 4; ++i) ShowWindow(docs[i], i < c.count ? SW_SHOWNOACTIVATE : SW_HIDE);
    SendMessage(g_client, WM_MDITILE, c.flags, 0);
    long area = 0;
    std::vector<int> lefts, tops;
    for (int i = 0; i < c.count; ++i) {
      RECT r = in_client(docs[i]);
      area += (r.right - r.left) * (r.bottom - r.top);
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, cr.right);
      EXPECT_LE(r.bottom, cr.bottom);
      // Tiles in one column share a left edge and tiles in one row share a top, so the numbers of
      // different edges are the numbers of columns and rows.
      if (std::find(lefts.begin(), lefts.end(), r.left) == lefts.end()) lefts.push_back(r.left);
      if (std::find(tops.begin(), tops.end(), r.top) == tops.end()) tops.push_back(r.top);
    }
    EXPECT_EQ(area, static_cast<long>(cr.right) * cr.bottom) << "the tiles cover the client, flags " << c.flags;
    EXPECT_EQ(static_cast<int>(lefts.size()), c.columns) << c.count << " flags " << c.flags;
    EXPECT_EQ(static_cast<int>(tops.size()), c.rows) << c.count << " flags " << c.flags;
  }

  // Cascading: same sizes, each one step further, the active one in front.
  for (HWND h : docs) ShowWindow(h, SW_SHOWNOACTIVATE);
  SendMessage(g_client, WM_MDIACTIVATE, docs[1], 0);
  SendMessage(g_client, WM_MDICASCADE, 0, 0);
  HWND front = GetWindow(g_client, GW_CHILD);
  EXPECT_EQ(front, docs[1]);
  RECT fr = in_client(front);
  // The bottom of the z-order is the start of the cascade, so the front window must lie further
  // right and down.
  RECT back = in_client(GetWindow(front, GW_HWNDLAST));
  EXPECT_GT(fr.left, back.left);
  EXPECT_GT(fr.top, back.top);
  EXPECT_EQ(fr.right - fr.left, back.right - back.left);

  // An icon is not tiled; the tiles leave a row for it.
  SendMessage(docs[3], WM_SYSCOMMAND, SC_MINIMIZE, 0);
  pump_until_idle();
  EXPECT_TRUE(IsIconic(docs[3]));
  EXPECT_NE(active(), docs[3]) << "an icon gives the activation away";
  SendMessage(g_client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  RECT icon = in_client(docs[3]);
  for (int i = 0; i < 3; ++i) EXPECT_LE(in_client(docs[i]).bottom, icon.top);
  SendMessage(g_client, WM_MDIICONARRANGE, 0, 0);
  EXPECT_TRUE(IsIconic(docs[3]));
  // The arranged icon sits in the bottom row of the client, whose height is the icon spacing.
  EXPECT_GE(in_client(docs[3]).top, cr.bottom - GetSystemMetrics(SM_CYICONSPACING));
}

TEST_F(MdiTest, MaximisedChildLendsItsMenuAndTitleToTheFrame) {
  HWND a = create("A"), b = create("B");
  // Counted before maximising. The child then adds its system menu in front and a restore entry at
  // the end: 2 becomes 4, and the last index is items + 1 = 3.
  int items = GetMenuItemCount(bar_);
  SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
  pump_until_idle();
  EXPECT_TRUE(IsZoomed(b));
  EXPECT_TRUE(maximized());
  // Only the child's client area shows, over the whole client.
  RECT ccr, bcr;
  GetClientRect(g_client, &ccr);
  GetClientRect(b, &bcr);
  EXPECT_EQ(bcr.right, ccr.right);
  EXPECT_EQ(bcr.bottom, ccr.bottom);
  POINT o{0, 0};
  MapWindowPoints(b, g_client, &o, 1);
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.y, 0);
  EXPECT_EQ(GetMenuItemCount(bar_), items + 2);
  EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(b, FALSE));
  EXPECT_EQ(GetMenuItemID(bar_, items + 1), static_cast<UINT>(SC_RESTORE));
  EXPECT_EQ(title(frame_), "Frame - [B]");

  // The maximised state passes to the child activated next.
  SendMessage(g_client, WM_MDIACTIVATE, a, 0);
  pump_until_idle();
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(a, FALSE));
  // The same count as before: the first child's two entries are replaced and do not pile up.
  EXPECT_EQ(GetMenuItemCount(bar_), items + 2);
  EXPECT_EQ(title(frame_), "Frame - [A]");
  // So does a child made now.
  HWND c = create("C");
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(title(frame_), "Frame - [C]");

  // The restore button in the bar is a command to the frame.
  SendMessage(frame_, WM_COMMAND, SC_RESTORE, 0);
  pump_until_idle();
  EXPECT_FALSE(IsZoomed(c));
  EXPECT_FALSE(maximized());
  EXPECT_EQ(GetMenuItemCount(bar_), items);
  EXPECT_EQ(title(frame_), "Frame");
  char buf[32];
  GetMenuString(bar_, 0, buf, sizeof buf, MF_BYPOSITION);
  EXPECT_STREQ(buf, "&File");

  // WM_MDISETMENU moves the list and the decorations to the new menus.
  SendMessage(g_client, WM_MDIMAXIMIZE, c, 0);
  HMENU bar2 = CreateMenu();
  HMENU win2 = CreatePopupMenu();
  AppendMenu(bar2, MF_POPUP, win2, "&Window");
  // The low word carries the new bar and the high word the new Window menu; the result is the bar
  // that was replaced.
  LRESULT old = SendMessage(g_client, WM_MDISETMENU, 0, MAKELONG(bar2, win2));
  EXPECT_EQ(static_cast<HMENU>(old), bar_);
  EXPECT_EQ(GetMenu(frame_), bar2);
  EXPECT_EQ(GetMenuItemCount(bar_), items) << "the old bar is left as it was";
  EXPECT_EQ(GetMenuItemCount(g_window_menu), 1);
  EXPECT_EQ(GetMenuItemCount(bar2), 1 + 2);
  // The new popup was empty, so it now holds the separator and three children. The old one is back
  // to "&Tile" alone.
  EXPECT_EQ(GetMenuItemCount(win2), 1 + 3);
  // The frame must let go of bar2 before it is destroyed. DestroyMenu takes win2 with it, as that
  // is a submenu.
  SetMenu(frame_, bar_);
  DestroyMenu(bar2);
}

TEST_F(MdiTest, ClosingChildren) {
  HWND a = create("A"), b = create("B"), c = create("C");
  // Closing one in the middle: the last takes its id and its place in the list.
  SendMessage(g_client, WM_MDIDESTROY, b, 0);
  pump_until_idle();
  EXPECT_FALSE(IsWindow(b));
  // The ids stay without a gap: c moves from 102 down to 101.
  EXPECT_EQ(GetDlgCtrlID(c), 101);
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A", "&2 C*"}));

  // Ctrl+F4 through TranslateMDISysAccel closes the active one and
  // activates the next.
  inject_key_down(VK_CONTROL);
  inject_key(VK_F4);
  inject_key_up(VK_CONTROL);
  MSG m;
  int taken = 0;
  // The queue is read by hand here, since TranslateMDISysAccel must see each message before it is
  // dispatched. A message it takes must not be dispatched too; of all the key messages only the F4
  // press is taken.
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (TranslateMDISysAccel(g_client, &m)) {
      ++taken;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetFocus(), a);

  // A child destroyed directly, that keeps WM_DESTROY to itself, is
  // forgotten all the same.
  HWND quiet = create("!quiet");
  DestroyWindow(quiet);
  pump_until_idle();
  EXPECT_EQ(active(), a);
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A*"}));

  // The system menu's Close, with a maximised child: nothing is left over.
  SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
  // Counted with the child maximised, so its two extra entries are included and must be gone after
  // the close.
  int items = GetMenuItemCount(bar_);
  SendMessage(a, WM_SYSCOMMAND, SC_CLOSE, 0);
  pump_until_idle();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(active(), 0);
  EXPECT_FALSE(maximized());
  EXPECT_EQ(GetMenuItemCount(bar_), items - 2);
  EXPECT_EQ(GetMenuItemCount(g_window_menu), 1) << "the list and its separator go";
  EXPECT_EQ(title(frame_), "Frame");
}

TEST_F(MdiTest, TheClientClassCanBeCopied) {
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(0, MDICLIENT_CLASS, &wc));
  wc.lpszClassName = "MyClient";
  // The class information comes with the window procedure, so the copy behaves like the original.
  // Without this flag it is registered as an ordinary class.
  wc.style &= ~CS_GLOBALCLASS;
  ASSERT_TRUE(RegisterClass(&wc));
  g_client_class = "MyClient";
  HWND frame = CreateWindow("Frame", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
  // The name is needed only while the frame is being created. It is put back before the first
  // check that could leave the test, so that later tests get the standard class.
  g_client_class = MDICLIENT_CLASS;
  ASSERT_NE(frame, 0);
  char cls[32];
  GetClassName(g_client, cls, sizeof cls);
  EXPECT_STREQ(cls, "MyClient");
  HWND d = create("D");
  ASSERT_NE(d, 0);
  EXPECT_EQ(active(), d);
  // Numbering belongs to the client: the first child of this one has 100 again.
  EXPECT_EQ(GetDlgCtrlID(d), 100);
}

}  // namespace

namespace {

TEST_F(MdiTest, TheMouseActivatesAndMaximisesChildren) {
  // With fixed places A covers x 0 to 199 and B 250 to 449. They do not overlap, so the click can
  // only hit A.
  HWND a = create("A", 0, 0, 0, 200, 150);
  HWND b = create("B", 0, 250, 0, 200, 150);
  ASSERT_EQ(active(), b);
  // A click in A's client area activates it.
  POINT p{20, 20};
  ClientToScreen(a, &p);
  inject_click(p.x, p.y);
  pump_until_idle();
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetFocus(), a);
  // The caption's maximise box maximises it through the client.
  SendMessage(a, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  pump_until_idle();
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_TRUE(maximized());
  EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(a, FALSE));
  // The system menu in the frame's bar sends its commands to the child.
  SendMessage(frame_, WM_COMMAND, SC_CLOSE, 0);
  pump_until_idle();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(active(), b);
  EXPECT_TRUE(IsZoomed(b)) << "the next child takes the maximised state";
}

// The centre of item `pos` of a window's menu bar, on the screen.
POINT bar_item_centre(HWND hwnd, int pos) {
  RECT bar{};
  EXPECT_TRUE(layout_bar_of(hwnd, bar));
  const RECT& r = get_menu(GetMenu(hwnd))->items[pos].rect;
  return POINT{bar.left + (r.left + r.right) / 2, bar.top + (r.top + r.bottom) / 2};
}

HWND shown_popup_menu() {
  for (HWND h = GetTopWindow(GetDesktopWindow()); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && GetClassWord(h, GCW_ATOM) == MENU_POPUP_CLASS_ATOM)
      return static_cast<HWND>(GetWindowWord(h, 0));
  return 0;
}

// Real presses on a system box with a child maximised: the child's box at
// the left of the frame's bar closes the child on a double click, as the
// child's own caption box does when it is not maximised, and the frame's
// box still closes the frame; a single click, a second press too late or
// too far off, or a click on the bar's restore button leave the child.
TEST_F(MdiTest, ADoubleClickOnASystemBoxClosesItsWindow) {
  enum class Box { ChildInBar, ChildCaption, Frame };
  enum class Then { Nothing, Again, AgainLate, AgainMoved, RestoreButton };
  struct Case {
    const char* name;
    Box box;
    Then then;
    bool child_closes, frame_closes;
    bool menu_after;  // the box's menu is still open once the second click is taken
  };
  const Case cases[] = {
      {"a double click on the child's box in the bar", Box::ChildInBar, Then::Again, true, false, false},
      {"a single click on it", Box::ChildInBar, Then::Nothing, false, false, false},
      {"a second click after the double-click time", Box::ChildInBar, Then::AgainLate, false, false, true},
      {"a second click too far from the first", Box::ChildInBar, Then::AgainMoved, false, false, true},
      {"a click on the restore button after it", Box::ChildInBar, Then::RestoreButton, false, false, false},
      {"a double click on a restored child's own box", Box::ChildCaption, Then::Again, true, false, false},
      // Last: it takes the frame.
      {"a double click on the frame's box", Box::Frame, Then::Again, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tarn::AdvanceClock(GetDoubleClickTime() + 1);  // apart from the case before
    HWND a = create("A"), b = create("B");
    SendMessage(g_client, c.box == Box::ChildCaption ? WM_MDIRESTORE : WM_MDIMAXIMIZE, b, 0);
    pump_until_idle();
    ASSERT_EQ(active(), b);
    ASSERT_EQ(c.box != Box::ChildCaption, maximized());
    HWND owner = c.box == Box::Frame ? frame_ : b;
    POINT at;
    if (c.box == Box::ChildInBar) {
      ASSERT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(b, FALSE));
      at = bar_item_centre(frame_, 0);
    } else {
      RECT wr;
      GetWindowRect(owner, &wr);
      at = POINT{wr.left + GetSystemMetrics(SM_CXFRAME) + 4, wr.top + GetSystemMetrics(SM_CYFRAME) + 4};
    }
    HMENU box_menu = GetSystemMenu(owner, FALSE);
    inject_click(at.x, at.y);
    int step = 0;
    HMENU shown = 0;
    set_idle_hook([&] {
      HMENU now = static_cast<HMENU>(shown_popup_menu());
      if (step++ > 0) {
        shown = now;
        return false;
      }
      EXPECT_EQ(now, box_menu) << "the first click opens the box's menu";
      if (!now) return false;
      switch (c.then) {
        case Then::Nothing: return false;
        case Then::Again: inject_click(at.x, at.y); break;
        case Then::AgainLate:
          tarn::AdvanceClock(GetDoubleClickTime() + 1);
          inject_click(at.x, at.y);
          break;
        case Then::AgainMoved: inject_click(at.x + GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1, at.y); break;
        case Then::RestoreButton: {
          POINT r = bar_item_centre(frame_, GetMenuItemCount(bar_) - 1);
          inject_click(r.x, r.y);
          break;
        }
      }
      return true;
    });
    pump_until_idle();
    set_idle_hook(nullptr);
    EXPECT_EQ(c.frame_closes, !IsWindow(frame_));
    if (c.frame_closes) break;
    EXPECT_EQ(c.child_closes, !IsWindow(b));
    EXPECT_TRUE(IsWindow(a));
    EXPECT_EQ(c.menu_after, shown && shown == box_menu);
    EXPECT_EQ(shown_popup_menu(), 0) << "no menu is left open";
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(c.then == Then::RestoreButton, IsWindow(b) && !IsZoomed(b));
    if (c.child_closes) {
      EXPECT_EQ(active(), a);
      EXPECT_EQ(c.box == Box::ChildInBar, IsZoomed(a) != 0) << "the next child takes the maximised state";
    }
    for (HWND h : {a, b})
      if (IsWindow(h)) SendMessage(g_client, WM_MDIDESTROY, h, 0);
    pump_until_idle();
  }
}

}  // namespace
