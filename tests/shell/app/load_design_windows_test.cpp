// Opening an application shows its design windows at once, from a text
// form and from a binary file alike, as each window's design-time
// visibility says.
#include "app_fixture.h"

#include "model/data_records.h"
#include "model/files/outline_file.h"
#include "model/item_find.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "shell/app/file_open.h"

namespace {

using apptest::AppTest;

// Each call looks the item up again instead of keeping its handle, because the test opens a second
// file between checks and must ask about the outline loaded at that moment. ItemWindow() then
// turns the item into its design window.
HITEM Form() { return ItemFindByTypePath(0, 29, 1); }
bool Modified() { return OutlHeaderOf(OutlApplicationIndex())[ohdr::Flags] & ohdr::fModified; }

TEST_F(AppTest, OpeningAnApplicationShowsItsDesignWindows) {
  ASSERT_TRUE(Start("sample.apt"));
  HWND fromText = ItemWindow(Form());
  ASSERT_TRUE(fromText && IsWindow(fromText)) << "a text form's windows come without a run";
  EXPECT_TRUE(IsWindowVisible(fromText));
  EXPECT_FALSE(Modified()) << "resolving the classes of a text form is no change";

  // The outline read from text is written out as binary and opened again, so the second half of
  // the test sees the same form through the other loader.
  ASSERT_TRUE(OutlSaveToFile(OutlApplicationIndex(), Path("sample.app").c_str(), TRUE, FALSE));
  ASSERT_EQ(1, OedFileOpen(Path("sample.app").c_str(), FALSE, FALSE));
  tarn::user::pump_until_idle();
  HWND fromBinary = ItemWindow(Form());
  ASSERT_TRUE(fromBinary && IsWindow(fromBinary));
  EXPECT_TRUE(IsWindowVisible(fromBinary));
  EXPECT_FALSE(Modified());
}

TEST_F(AppTest, AWindowHiddenAtDesignTimeStaysHiddenWhenOpened) {
  std::string text = apptest::ReadFile(Path("sample.apt"));
  const std::string on = "Visible at Design time? Yes";
  size_t at = text.find(on);
  ASSERT_NE(std::string::npos, at);
  // "No" is one character shorter than "Yes", so the text after it moves up by one. Only the first
  // match is changed.
  text.replace(at, on.size(), "Visible at Design time? No");
  apptest::WriteFile(Path("hidden.apt"), text);
  ASSERT_TRUE(Start("hidden.apt"));
  HWND w = ItemWindow(Form());
  // Passes both when no window was created and when one exists but is hidden.
  EXPECT_FALSE(w && IsWindow(w) && IsWindowVisible(w));
}

}  // namespace
