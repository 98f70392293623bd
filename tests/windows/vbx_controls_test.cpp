// Custom controls of VBX files: which items they are, the holder that
// stands for a control the platform cannot make, and the language
// messages of their events.
#include "tests/windows/app_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/item_find.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "platform/kernel/msgbox.h"
#include "windows/vbx_controls.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

using VbxControls = AppWindowsTest;

TEST_F(VbxControls, AVbxItemIsNamedByItsLibrarysExtension) {
  Open("tests/windows/apps/vbx.apt");
  HITEM spin = Find("Custom Control:", "ccSpin");
  ASSERT_NE(spin, 0u);
  const struct {
    const char* dll;
    BOOL vbx;
  } cases[] = {{"SPIN.VBX", TRUE}, {"c:\\ctl\\spin.vbx", TRUE}, {"spin.dll", FALSE},
               {"spin.vbx.dll", FALSE}, {"VBX", FALSE}, {"spin.", FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dll);
    ASSERT_TRUE(ItemSetAttr(spin, itype::DLLName, DK_TEXT, c.dll, static_cast<WORD>(std::strlen(c.dll) + 1)));
    EXPECT_EQ(c.vbx, VbxIsVbxItem(outline_, spin));
  }
  EXPECT_FALSE(VbxIsVbxItem(outline_, Find("Form Window:", "frmVbx")));
}

// No VBX support loads the file: the holder stands without its control,
// after the box that names the class and the file.
TEST_F(VbxControls, AControlThatCannotBeMadeLeavesItsHolder) {
  Open("tests/windows/apps/vbx.apt");
  std::vector<std::string> boxes;
  auto old = tarn::SetMessageBoxHandler([&](HWND, const char* text, const char* caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
  });
  for (BOOL run : {FALSE, TRUE}) {
    SCOPED_TRACE(run);
    boxes.clear();
    HWND form = Build(Find("Form Window:", "frmVbx"), run);
    ASSERT_TRUE(form);
    HWND holder = GetWindow(form, GW_CHILD);
    ASSERT_TRUE(holder);
    EXPECT_EQ(22, WndGetItemType(holder));
    EXPECT_FALSE(VbxIsVbxWindow(holder));
    EXPECT_EQ(0, GetWindow(holder, GW_CHILD));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("VBX Error: Class (Spin) cannot be created from VBX (SPIN.VBX)", boxes[0]);
    DestroyWindow(form);
  }
  tarn::SetMessageBoxHandler(old);
}

TEST_F(VbxControls, EventsBecomeLanguageMessages) {
  Open("tests/windows/apps/vbx.apt");
  EXPECT_EQ(0x2039u, VbxEventMessage(outline_, "Scroll")) << "before the cache is built";
  ASSERT_TRUE(VbxRebuildEventCache(outline_));
  const struct {
    const char* event;
    UINT message;
  } cases[] = {{"Click", 0x2006}, {"DBLCLICK", 0x2009}, {"GotFocus", 0x1007}, {"LostFocus", 0x1008},
               {"Change", 0x2004}, {"KeyDown", 0x203A}, {"KeyPress", 0x203B}, {"KeyUp", 0x203C},
               {"MouseDown", 0x203D}, {"MouseMove", 0x203E}, {"MouseUp", 0x203F},
               // The declared constant by its whole name; none gives the custom command.
               {"Scroll", 1027}, {"ScrollBar", 1030}, {"Scro", 0x2039}, {"Spin", 0x2039}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(c.message, VbxEventMessage(outline_, c.event));
  }
  EXPECT_EQ(0u, VbxLookupEventMessage(outline_, "nOther"));
}

}  // namespace
}  // namespace wintest
