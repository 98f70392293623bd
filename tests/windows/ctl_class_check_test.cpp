// A custom control's library and class checked for its outline, with the
// boxes shown when they fail, and a design window following a new class.
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "platform/kernel/msgbox.h"
#include "tests/windows/vbx_fixture.h"
#include "windows/ctl_class_check.h"
#include "windows/ctl_libraries.h"
#include "windows/design_sync.h"

namespace wintest {
namespace {

// Opens the application with a VBX control and keeps that control's item in item_ for the tests to
// change. Message boxes are answered with IDOK, their texts and styles going into two parallel
// vectors.
class CtlClassCheck : public VbxWorld {
 protected:
  void SetUp() override {
    VbxWorld::SetUp();
    old_ = tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT style) {
      boxes_.push_back(text);
      styles_.push_back(style);
      return IDOK;
    });
    Open("tests/windows/apps/vbx.apt");
    item_ = Find("Custom Control:", "ccSpin");
  }
  void TearDown() override {
    tarn::SetMessageBoxHandler(old_);
    // Libraries and classes are kept per outline, so this outline's entries are dropped before the
    // base fixture tears down.
    CtlFreeLibraries(outline_);
    VbxWorld::TearDown();
  }
  void Set(WORD attr, const std::string& text) {
    // The stored size counts the ending zero, so "Spin" takes 5 bytes. A failed ASSERT here leaves
    // only this helper, and the calling test runs on.
    ASSERT_TRUE(ItemSetAttr(item_, attr, DK_TEXT, text.c_str(), static_cast<WORD>(text.size() + 1)));
  }
  HITEM item_ = 0;
  std::vector<std::string> boxes_;
  std::vector<UINT> styles_;
  tarn::MessageBoxHandler old_;
};

TEST_F(CtlClassCheck, TheLibraryMustLoadAndANamedClassRegister) {
  // An empty library name passes whatever the class, and an empty class passes once the library
  // loads. An empty box text means that no box may appear even with the report flag.
  struct Case {
    std::string dll, cls;
    BOOL ok;
    std::string box;  // with the report flag
  } cases[] = {
      {"", "Spin", TRUE, ""},
      {"SPIN.VBX", "Spin", TRUE, ""},
      {"SPIN.VBX", "", TRUE, ""},
      {"nosuch.dll", "Spin", FALSE, "Cannot load custom control DLL: nosuch.dll"},
      {TARN_TEST_OLESERVER, "", TRUE, ""},
      {TARN_TEST_OLESERVER, "NoSuchClass", FALSE, "Cannot register custom control window class: NoSuchClass"},
  };
  for (const Case& c : cases) {
    Set(itype::DLLName, c.dll);
    Set(itype::MSWinClass, c.cls);
    boxes_.clear();
    // The silent call comes first, so the boxes counted after the second call can only be from the
    // reporting one.
    EXPECT_EQ(c.ok, WndCheckCustomControlClass(outline_, item_, FALSE)) << c.dll << " " << c.cls;
    EXPECT_TRUE(boxes_.empty()) << "no box without the report flag";
    EXPECT_EQ(c.ok, WndCheckCustomControlClass(outline_, item_, TRUE)) << c.dll << " " << c.cls;
    if (c.box.empty()) {
      // front() is reached only when the check fails, and then the vector has an entry.
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    } else {
      ASSERT_EQ(1u, boxes_.size()) << c.dll;
      EXPECT_EQ(c.box, boxes_[0]);
      // styles_ is not cleared between cases as boxes_ is, so the style of this case's box is the
      // last one, not the first.
      EXPECT_TRUE(styles_.back() & MB_ICONEXCLAMATION);
    }
  }
  EXPECT_TRUE(CtlFindClass(outline_, "Spin")) << "the class that registered stays for the outline";
}

TEST_F(CtlClassCheck, ANewClassDropsTheControlDataAndMakesTheWindowAgain) {
  HWND form = Build(Find("Form Window:", "frmVbx"), FALSE);
  ASSERT_TRUE(form);
  HWND before = ItemWindow(item_);
  ASSERT_TRUE(before && IsWindow(before));
  // Gives the item three bytes of control data, so that keeping and dropping them can be told
  // apart below.
  ASSERT_TRUE(CtlStoreCustomData(3, "abc", item_, outline_));

  // Only the library changes: the data stays, the window is made again.
  Set(itype::DLLName, "nosuch.dll");
  // Setting the attribute changes only the item; this call brings the design window into line with
  // it.
  WndApplyAttrToWindow(outline_, item_, itype::DLLName);
  EXPECT_EQ(std::vector<std::string>{"Cannot load custom control DLL: nosuch.dll"}, boxes_);
  WORD len = 0;
  EXPECT_TRUE(ItemFindAttr(item_, DK_CCDATA, &len));
  // The window was made again, so its handle has to be read from the item afresh.
  HWND made = ItemWindow(item_);
  ASSERT_TRUE(made && IsWindow(made));
  EXPECT_FALSE(IsWindow(before));
  EXPECT_TRUE(CtlIsDefaultCustClass(made)) << "a library that does not load leaves the default class";

  Set(itype::DLLName, "SPIN.VBX");
  Set(itype::MSWinClass, "Spin");
  boxes_.clear();
  // Library and class have both changed, but only the class is applied. The new window still finds
  // SPIN.VBX, since it no longer has the default class.
  WndApplyAttrToWindow(outline_, item_, itype::MSWinClass);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(ItemFindAttr(item_, DK_CCDATA, &len)) << "the data belonged to the old class";
  HWND again = ItemWindow(item_);
  ASSERT_TRUE(again && IsWindow(again));
  EXPECT_FALSE(IsWindow(made));
  EXPECT_FALSE(CtlIsDefaultCustClass(again));
  EXPECT_EQ(form, GetParent(again));
}

}  // namespace
}  // namespace wintest
