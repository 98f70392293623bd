/*
 * Checks window classes, the window tree and the messages windows receive, by making real windows
 * and asking about them afterwards. Windows of the class "Rec" log what reaches them, so a test
 * calls clear_recorded() just before the step it studies and then compares the log with the
 * expected order. Handlers installed by a test see messages first: one that leaves `handled` false
 * lets ordinary processing go on, and its own return value does not count. The log outlives the
 * windows, which is how destruction can be checked.
 */
#include "user_fixture.h"

#include "platform/kernel/atoms.h"

#include <algorithm>
#include <cstring>

using namespace tarn::user;
using S = std::vector<std::string>;

TEST_F(UserTest, ClassesKeepExtraBytesAndFields) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = recording_proc;
  // Ten class bytes take a word at offsets up to 8 and a long up to 6. Six window bytes take a
  // word up to 4. The offsets used below sit on and just past these limits.
  wc.cbClsExtra = 10;
  wc.cbWndExtra = 6;
  // A system colour is given as its index plus one, so that index 0 is not mistaken for no brush.
  wc.hbrBackground = COLOR_BTNFACE + 1;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0) << "a second class of the same name";

  WNDCLASS info{};
  // Found in lower case although registered as "Extra": class names ignore case.
  ASSERT_TRUE(GetClassInfo(0, "extra", &info));
  EXPECT_EQ(info.cbClsExtra, 10);
  EXPECT_EQ(info.cbWndExtra, 6);
  EXPECT_EQ(info.style, CS_HREDRAW | CS_DBLCLKS);

  HWND h = CreateWindow("Extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(h);
  EXPECT_EQ(GetClassWord(h, GCW_CBCLSEXTRA), 10);
  EXPECT_EQ(GetClassWord(h, GCW_CBWNDEXTRA), 6);
  EXPECT_EQ(GetClassWord(h, GCW_STYLE), CS_HREDRAW | CS_DBLCLKS);
  EXPECT_EQ(GetClassWord(h, GCW_HBRBACKGROUND), COLOR_BTNFACE + 1);
  // Class bytes are shared by every window of the class, little-endian.
  SetClassLong(h, 6, 0x11223344);
  // The long at 6 fills bytes 6 to 9, the last four: 0x3344 lands at 6 and 0x1122 at 8.
  EXPECT_EQ(GetClassWord(h, 6), 0x3344);
  EXPECT_EQ(GetClassWord(h, 8), 0x1122);
  // Bytes 8 and 9 hold 0x1122, but a long here would also need 10 and 11. The whole read gives 0,
  // not the part that exists.
  EXPECT_EQ(GetClassLong(h, 8), 0) << "a long past the end reads as 0";
  HWND h2 = CreateWindow("Extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(GetClassLong(h2, 6), 0x11223344);
  // Window bytes are the window's own, zero at creation.
  EXPECT_EQ(GetWindowLong(h, 2), 0);
  // The setter returns the previous word, which is 0 in a new window.
  EXPECT_EQ(SetWindowWord(h, 4, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(h, 4), 0xBEEF);
  EXPECT_EQ(GetWindowWord(h2, 4), 0);
  // Byte 5 is the high half of 0xBEEF, so a partial read would show up as something other than 0.
  EXPECT_EQ(GetWindowWord(h, 5), 0) << "a word past the end";

  EXPECT_FALSE(UnregisterClass("Extra", 0)) << "windows of the class exist";
  DestroyWindow(h);
  DestroyWindow(h2);
  EXPECT_TRUE(UnregisterClass("Extra", 0));
  EXPECT_FALSE(GetClassInfo(0, "Extra", &info));
}

// Classes of one name in two modules: each module finds its own whatever
// the case, another module the first registered, and each goes on its own.
TEST_F(UserTest, ClassesOfOneNameInTwoModulesStayApart) {
  const HINSTANCE a = 0x3001, b = 0x3002, other = 0x3003;
  auto reg = [](HINSTANCE inst, int extra) {
    WNDCLASS wc{};
    wc.lpfnWndProc = recording_proc;
    // The extra size serves as a tag: it tells which registration a lookup found.
    wc.cbClsExtra = extra;
    wc.hInstance = inst;
    wc.lpszClassName = "Twin";
    return RegisterClass(&wc);
  };
  auto extra_of = [](HINSTANCE inst, const char* name) {
    WNDCLASS info{};
    // No class here is registered with -1, so it can only mean that nothing was found.
    return GetClassInfo(inst, name, &info) ? info.cbClsExtra : -1;
  };
  ASSERT_NE(reg(a, 2), 0);
  ASSERT_NE(reg(b, 4), 0);
  EXPECT_EQ(reg(a, 6), 0) << "a module's second class of the name";
  struct Case {
    HINSTANCE inst;
    const char* name;
    int extra;
  } cases[] = {{a, "Twin", 2}, {b, "TWIN", 4}, {other, "twin", 2}, {0, "tWiN", 2}};
  for (const Case& c : cases) EXPECT_EQ(extra_of(c.inst, c.name), c.extra) << c.inst << " " << c.name;
  EXPECT_TRUE(UnregisterClass("twin", a));
  // With its own class gone, module a is treated like any other module and finds b's, with 4.
  EXPECT_EQ(extra_of(a, "Twin"), 4) << "the other module's class is what is left";
  EXPECT_EQ(extra_of(b, "Twin"), 4);
  // The new registration goes behind b's. Module a still finds its own 8 first, while a module
  // with no class of the name gets b's 4.
  ASSERT_NE(reg(a, 8), 0) << "registered again after it went";
  EXPECT_EQ(extra_of(a, "Twin"), 8);
  EXPECT_EQ(extra_of(other, "Twin"), 4) << "the earlier registration comes first";
  EXPECT_TRUE(UnregisterClass("Twin", b));
  EXPECT_TRUE(UnregisterClass("Twin", a));
  EXPECT_EQ(extra_of(other, "Twin"), -1);
}

static LRESULT sub_proc(HWND h, UINT m, WPARAM w, LPARAM l);
// A window procedure has no parameter for extra data, so the procedure to pass on to is kept here.
// It must be set before sub_proc receives anything but WM_USER.
static LONG g_old_proc;
static LRESULT sub_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return 42;
  // The stored number is a token and need not be the function's address, so it goes through
  // CallWindowProc and is not called directly.
  return CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<intptr_t>(g_old_proc)), h, m, w, l);
}

TEST_F(UserTest, SubclassingThroughWindowLong) {
  HWND h = top();
  EXPECT_EQ(GetWindowProc(h), &recording_proc);
  WNDPROC old = SetWindowProc(h, sub_proc);
  EXPECT_EQ(old, &recording_proc);
  // Subclassing changes one window and leaves the class alone, so the class still gives the
  // recorder after the window's procedure was replaced.
  g_old_proc = GetClassLong(h, GCL_WNDPROC);  // the class's procedure: the recorder
  clear_recorded();
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 42);
  SendMessage(h, WM_USER + 1, 0, 0);
  EXPECT_EQ(recorded_messages(h), std::vector<UINT>{WM_USER + 1}) << "the subclass passed on only what it left";
  // GWL_WNDPROC round trip through the token.
  LONG t = GetWindowLong(h, GWL_WNDPROC);
  // The setter returns the token it replaces, the same one just read for sub_proc.
  EXPECT_EQ(SetWindowLong(h, GWL_WNDPROC, g_old_proc), t);
  EXPECT_EQ(GetWindowProc(h), &recording_proc);
}

TEST_F(UserTest, CreationSequenceOfTopLevelWindow) {
  clear_recorded();
  int param = 7;
  void* seen = nullptr;
  set_class_handler("Rec", [&](HWND, UINT m, WPARAM, LPARAM l, bool& handled) -> LRESULT {
    if (m == WM_CREATE) seen = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
    handled = false;
    return 0;
  });
  HWND h = CreateWindow("Rec", "T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, 0, 0, 0, &param);
  ASSERT_TRUE(h);
  EXPECT_EQ(seen, &param);
  S got = names(recorded_messages(h));
  // Size and move follow WM_CREATE, so a window hears of them only once it is set up. Activation
  // and focus fall between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED, as part of being shown.
  S want = {"WM_GETMINMAXINFO", "WM_NCCREATE",   "WM_NCCALCSIZE", "WM_CREATE",   "WM_SIZE",
            "WM_MOVE",          "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_ACTIVATEAPP", "WM_NCACTIVATE",
            "WM_ACTIVATE",      "WM_SETFOCUS",   "WM_WINDOWPOSCHANGED"};
  // Painting messages come through the queue, not during creation.
  got.erase(std::remove_if(got.begin(), got.end(), [](const std::string& s) {
              return s == "WM_NCPAINT" || s == "WM_ERASEBKGND" || s == "WM_GETTEXT";
            }),
            got.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
}

TEST_F(UserTest, CreationFailsWhenNcCreateOrCreateRefuses) {
  for (UINT refuse : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
    clear_recorded();
    set_class_handler("Rec", [&](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
      // The two messages refuse differently: WM_NCCREATE with 0, WM_CREATE with -1. A 0 from
      // WM_CREATE means go on.
      if (m == refuse) return refuse == WM_CREATE ? -1 : 0;
      handled = false;
      return 0;
    });
    HWND h = CreateWindow("Rec", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(h, 0);
    auto msgs = recorded_messages();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back(), static_cast<UINT>(WM_NCDESTROY));
    if (refuse == WM_CREATE) {
      EXPECT_NE(std::find(msgs.begin(), msgs.end(), WM_DESTROY), msgs.end());
    }
    // CreateWindow returned 0, so the log is the only source of the handle that existed for a
    // while.
    EXPECT_EQ(recorded()[0].hwnd, recorded().back().hwnd);
    EXPECT_FALSE(IsWindow(recorded()[0].hwnd));
  }
}

TEST_F(UserTest, ChildCreationNotifiesParentsAndDestructionRunsDepthFirst) {
  HWND p = top();
  HWND c = child(p, 5, 0, 0, 50, 50);
  clear_recorded();
  HWND g = child(c, 9, 0, 0, 10, 10);
  // The notice goes up the chain of parents.
  std::vector<Recorded> notes;
  for (auto& r : recorded())
    if (r.msg == WM_PARENTNOTIFY) notes.push_back(r);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].hwnd, c);
  EXPECT_EQ(notes[1].hwnd, p);
  EXPECT_EQ(notes[0].wp, WM_CREATE);
  // The low word is the new window and the high word its control id, 9 here.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(notes[0].lp)), g);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(notes[0].lp)), 9);

  HWND c2 = child(p, 6, 60, 0, 50, 50);
  clear_recorded();
  DestroyWindow(p);
  std::vector<std::pair<HWND, UINT>> order;
  for (auto& r : recorded())
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.push_back({r.hwnd, r.msg});
  // WM_DESTROY goes out on the way down and WM_NCDESTROY on the way back up. The branch of c is
  // finished before c2 hears anything, and p ends last, after all its children.
  std::vector<std::pair<HWND, UINT>> want = {{p, WM_DESTROY},  {c, WM_DESTROY},    {g, WM_DESTROY},
                                             {g, WM_NCDESTROY}, {c, WM_NCDESTROY}, {c2, WM_DESTROY},
                                             {c2, WM_NCDESTROY}, {p, WM_NCDESTROY}};
  EXPECT_EQ(order, want);
  for (HWND h : {p, c, c2, g}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(UserTest, DestroyWindowFromItsOwnHandlers) {
  HWND h = top();
  int destroys = 0;
  set_handler(h, [&](HWND hw, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m == WM_DESTROY) {
      ++destroys;
      DestroyWindow(hw);  // again, from inside: ignored
    }
    // The window goes while its own message is still being handled, and SendMessage must still
    // return normally.
    if (m == WM_USER) DestroyWindow(hw);
    handled = false;
    return 0;
  });
  SendMessage(h, WM_USER, 0, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(UserTest, OwnedWindowsGoWithOwnerAndStayAbove) {
  HWND owner = top();
  // For a popup the parent argument names the owner; the window stays top-level.
  HWND owned = CreateWindow("Rec", "owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, 0, 0, nullptr);
  HWND other = top();
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner) << "a popup's parent is its owner";
  SetActiveWindow(owner);
  // Activating the owner brings its owned popup above it.
  EXPECT_EQ(GetTopWindow(0), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
  // An icon's popups hide with it and come back with it.
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(owned));
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(owned));
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(UserTest, TreeWalksAndSetParent) {
  HWND p = top();
  HWND a = child(p, 1, 0, 0, 10, 10);
  HWND b = child(p, 2, 20, 0, 10, 10);
  HWND c = child(p, 3, 40, 0, 10, 10);
  // Children are in creation order from the top.
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetDlgItem(p, 2), b);
  EXPECT_EQ(GetDlgCtrlID(b), 2);
  EXPECT_TRUE(IsChild(p, b));
  BringWindowToTop(c);
  EXPECT_EQ(GetWindow(p, GW_CHILD), c);

  HWND q = top();
  EXPECT_EQ(SetParent(b, q), p);
  EXPECT_EQ(GetParent(b), q);
  EXPECT_FALSE(IsChild(p, b));
  // By now b is under q, so putting q under b would close the tree into a loop.
  EXPECT_EQ(SetParent(q, b), 0) << "a window cannot go under its own child";

  std::vector<HWND> seen;
  // The callback is a plain function and cannot capture, so the vector travels through the LPARAM.
  EnumChildWindows(p, [](HWND h, LPARAM lp) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  // c comes first since it was brought to the top; b has moved to q.
  EXPECT_EQ(seen, (std::vector<HWND>{c, a}));
  seen.clear();
  EnumWindows([](HWND h, LPARAM lp) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return FALSE;  // stops at the first
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UserTest, TextStylesAndStates) {
  HWND h = top();
  SetWindowText(h, "Hello world");
  char buf[6];
  // Six bytes hold five characters and the terminator, which is not counted. The stored title
  // keeps its 11.
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "Hello");
  EXPECT_EQ(GetWindowTextLength(h), 11);
  EXPECT_EQ(FindWindow("rec", "Hello world"), h);

  EXPECT_TRUE(IsWindowEnabled(h));
  clear_recorded();
  // The result tells whether the window was disabled before: FALSE now, TRUE on the call that
  // enables it again.
  EXPECT_FALSE(EnableWindow(h, FALSE));
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_EQ(GetFocus(), 0) << "a disabled window loses the focus";
  EXPECT_TRUE(EnableWindow(h, TRUE));
  // Enabling adds only WM_ENABLE; the lost focus is not given back.
  EXPECT_EQ(seq(h), (S{"WM_CANCELMODE", "WM_KILLFOCUS", "WM_ENABLE", "WM_ENABLE"}));

  HWND c = child(h, 1, 0, 0, 5, 5, WS_CHILD);
  EXPECT_FALSE(IsWindowVisible(c));
  ShowWindow(c, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(c));
  ShowWindow(h, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(c)) << "visible only with every parent visible";
  // Hiding the parent leaves the child's own style bit set.
  EXPECT_TRUE(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(UserTest, Properties) {
  HWND h = top();
  EXPECT_TRUE(SetProp(h, "Alpha", 11));
  EXPECT_TRUE(SetProp(h, "beta", 22));
  ATOM a = GlobalAddAtom("Gamma");
  EXPECT_TRUE(SetProp(h, MAKEINTATOM(a), 33));
  EXPECT_EQ(GetProp(h, "ALPHA"), 11);
  EXPECT_EQ(GetProp(h, "gamma"), 33) << "an atom stands for its name";
  EXPECT_TRUE(SetProp(h, "alpha", 44));
  EXPECT_EQ(GetProp(h, "Alpha"), 44);
  int n = 0;
  // EnumProps passes no user data and its callback cannot capture, so the count is reached through
  // a static pointer.
  static int* counter;
  counter = &n;
  EnumProps(h, [](HWND hw, LPCSTR name, HANDLE) -> BOOL {
    ++*counter;
    RemoveProp(hw, name);  // removing the one it is given is allowed
    return TRUE;
  });
  // Three, not four: setting "alpha" replaced the value of "Alpha". Removing during the walk
  // neither skips an entry nor repeats one.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(GetProp(h, "beta"), 0);
  EXPECT_EQ(RemoveProp(h, "beta"), 0);
  GlobalDeleteAtom(a);
}

TEST_F(UserTest, SystemControlClassesExistFromTheStart) {
  for (const char* cls : {"Button", "Static", "Edit", "ListBox", "ComboBox", "ScrollBar", "MDIClient"}) {
    WNDCLASS wc{};
    EXPECT_TRUE(GetClassInfo(0, cls, &wc)) << cls;
  }
}
