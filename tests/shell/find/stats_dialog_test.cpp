/*
 * Opens the statistics dialog on the sample outline and compares the text of its controls with
 * values read directly from the system calls and the outline header. The first test lets
 * EDCDLGFNSTATS fill the dialog. The second uses a dialog procedure that does nothing and calls
 * EdcStatsHelper itself, so that it can choose the amount of memory shown.
 */
#include "find_fixture.h"
#include "model/item_flags.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"
#include "platform/user/messages.h"

namespace findtest {
namespace {

std::string Text(HWND d, int id) {
  char buf[128] = "";
  GetDlgItemText(d, id, buf, sizeof buf);
  return buf;
}

TEST_F(FindTest, StatisticsShowMemoryResourcesAndTheOutlinesCounters) {
  HWND d = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kStatsDialog), frame_, EDCDLGFNSTATS);
  ASSERT_TRUE(d);
  const BYTE* header = OutlCurrentHeader();
  EXPECT_EQ(Text(d, 4301), "Memory: " + std::to_string(GetFreeSpace(0) / 1024) + " KB Free");
  EXPECT_EQ(Text(d, 4302), "User Resources: " + std::to_string(GetFreeSystemResources(GFSR_USERRESOURCES)) + "% Free");
  EXPECT_EQ(Text(d, 4304), "Outline Space: " + std::to_string(OutlSpaceFreePercent()) + "% Free");
  const std::pair<int, std::string> counters[] = {
      {4305, "Items: "},        {4307, "Functions: "},     {4308, "Variables/Constants: "}, {4314, "TEV Lines: "},
      {4306, "Comments: "},     {4309, "Form Windows: "},  {4310, "Dialog Boxes: "},        {4311, "Table Windows: "},
      {4312, "MDI Windows: "},  {4313, "Child Windows: "},
  };
  // Runs parallel to counters: entry i here is the header field for control i there, so both lists
  // must change together.
  const int offsets[] = {ohdr::ItemCount,      ohdr::FunctionCount,  ohdr::VariableCount,    ohdr::StatementCount,
                         ohdr::RemarkCount,    ohdr::FormWindowCount, ohdr::DialogBoxCount,  ohdr::TableWindowCount,
                         ohdr::MdiWindowCount, ohdr::OtherWindowCount};
  for (size_t i = 0; i < std::size(counters); ++i)
    EXPECT_EQ(Text(d, counters[i].first), counters[i].second + std::to_string(tarn::get32(header + offsets[i])));
  // Guards against an empty outline, where zeros on both sides would agree.
  EXPECT_NE(Text(d, 4305), "Items: 0");
  EXPECT_EQ(Text(d, 4309), "Form Windows: 1");
  SendMessage(d, WM_COMMAND, IDOK, 0);  // any command ends it
  DestroyWindow(d);
}

TEST_F(FindTest, FreeMemoryIsNotCutTo16Bits) {
  HWND d = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kStatsDialog), frame_,
                        [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
  ASSERT_TRUE(d);
  // The amount is in KB: 3 * 1024 * 1024 is 3145728, or 0x300000. Its low 16 bits are all zero, so
  // a value cut to a WORD would read 0 KB.
  EdcStatsHelper(d, 4301, 3u * 1024 * 1024);  // 3 GB free
  EXPECT_EQ(Text(d, 4301), "Memory: 3145728 KB Free");
  DestroyWindow(d);
}

}  // namespace
}  // namespace findtest
