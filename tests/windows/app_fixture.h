// The window layer on the headless screen with an application read from
// its text form, and the messages that reach the application's actions.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/files/text_reader.h"
#include "model/item_find.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "tests/model/support/item_lookup.h"
#include "tests/model/support/model_world.h"
#include "tests/support/source_tree.h"
#include "tests/windows/library_fixture.h"
#include "windows/item_create.h"
#include "windows/run_hooks.h"
#include "windows/windows.h"

// This and the printer below stand outside wintest because gtest's templates find them through the
// namespace of RECT itself.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& o, const RECT& r) {
  return o << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace wintest {

struct ActionCall {
  HWND window;
  UINT message;
};
// A static inside an inline function gives one list for the whole program, which the captureless
// hook below can reach without any context.
inline std::vector<ActionCall>& Calls() {
  static std::vector<ActionCall> calls;
  return calls;
}

// The model world of tests/model/support/model_world.h, reset around each test.
struct ModelWorld : modeltest::ModelTest {
  // Makes the base fixture's Reset callable from outside, so that AppWindowsTest can use it
  // without deriving from ModelTest.
  static void ResetWorld() { Reset(); }
  void TestBody() override {}
};

// Sets up the model first, then the window library, and last the hook that records each action
// message and answers 0. Tests open an application with Open before they call Build, which makes
// windows from the outline remembered there.
class AppWindowsTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    ModelWorld::ResetWorld();
    RunAllocAppRecord();
    WindowLibraryTest::SetUp();
    Calls().clear();
    WndRunHooks hooks{};
    hooks.sendToActions = [](HWND w, UINT m, WPARAM, LPARAM) -> LRESULT {
      Calls().push_back({w, m});
      return 0;
    };
    WndSetRunHooks(&hooks);
  }
  void TearDown() override {
    // Windows go first, while the hooks, the library and the outline their items belong to still
    // exist. One already destroyed by the test or along with its parent is passed over.
    for (HWND w : made_)
      if (IsWindow(w)) DestroyWindow(w);
    WndSetRunHooks(nullptr);
    WindowLibraryTest::TearDown();
    OutlFreeAll();
    ModelWorld::ResetWorld();
    RunFreeAppRecord();
  }

  WORD Open(const std::string& rel) {
    std::string text = testsupport::ReadSourceFile(rel);
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    // EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_NE(r.outline, 0) << rel;
    outline_ = r.outline;
    return r.outline;
  }
  HITEM App() {
    BYTE* h = OutlCurrentHeader();
    // With no current outline header there is no application item, and the answer is 0.
    return h ? tarn::get32(h + ohdr::ApplicationItem) : 0;
  }
  // The first item in outline order whose label and value are these.
  HITEM Find(const std::string& label, const std::string& value) { return modeltest::FindItem(label, value); }
  HWND Build(HITEM item, BOOL run, HWND parent = 0) {
    HWND w = WndCreateItemWindow(outline_, item, parent, run, nullptr);
    // Neither 0 nor 0xFFFF is kept for destruction, but both still reach the caller.
    if (w && w != static_cast<HWND>(0xFFFF)) made_.push_back(w);
    return w;
  }
public:
  static std::string Text(HWND w) {
    char buf[256] = {};
    GetWindowText(w, buf, sizeof buf);
    return buf;
  }
  static std::string Class(HWND w) {
    char buf[64] = {};
    GetClassName(w, buf, sizeof buf);
    return buf;
  }
  // A child's rectangle in its parent's client coordinates.
  static RECT ChildRect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    // The corners are converted in place as two points, which works because left, top and right,
    // bottom lie next to each other. With the parent's client origin at (100, 50), a child at
    // {110,70,150,90} on the screen becomes {10,20,50,40}.
    ScreenToClient(GetParent(w), reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(GetParent(w), reinterpret_cast<POINT*>(&r.right));
    return r;
  }

 protected:
  WORD outline_ = 0;
  std::vector<HWND> made_;
};

}  // namespace wintest
