// The object entries of attribute popups: a picture's object verbs copied
// in and run, the object commands with the verbs following them, and the
// custom control's design-time editor with its results stored.
#include <cstring>
#include <string>
#include <vector>

#include "editors/attr_menu_popup.h"
#include "editors/attr_object_cmds.h"
#include "editors/value_choices.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_attr.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/controls.h"
#include "shell/views/view_redraw.h"
#include "tests/editors/attr_popup_fixture.h"
#include "tests/windows/test_ctl_library.h"
#include "windows/ctl_editors.h"
#include "windows/item_create.h"
#include "windows/ole_objects.h"

namespace {

using popuptest::Entries;
using popuptest::Entry;
using popuptest::Find;

// Runs the object and custom control entries of attribute popups against a small outline holding
// an empty picture and a control from a test library. SetUp prepares the server list, the library
// and the outline before the application starts, because everything after works on those items and
// their windows. A test builds a popup into the shared AttrPopup() state, reads it as copied
// entries, and passes an entry's id to AttrMenuCommand, so no key or mouse input is involved.
// Copied entries keep their ids but not later changes, so a test that wants the open menu's
// present state reads it again through Group.
class AttrObjectTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    apptest::WriteFile(Path("WIN.INI"), std::string("[Object Servers]\nShape=") + TARN_TEST_OLESERVER + "\n");
    tarn::oleobj::reset_servers();
    library = ctltest::LoadLibraryIn(Path(""));
    // LoadLibrary results below 32 are error codes, not handles, so the limit is 32 and not merely
    // nonzero.
    ASSERT_GE(library, 32);
    apptest::WriteFile(Path("objects.apt"),
                       ".head 0 +  Application Description: a picture and a custom control\n"
                       ".head 1 -  Outline Version - 4.0.22\n.head 1 +  Global Declarations\n.head 2 -  Variables\n"
                       ".head 1 +  Form Window: frmMain\n.head 2 -  Title: Objects\n.head 2 +  Contents\n"
                       ".head 3 +  Picture: picOne\n.head 4 -  File Name:\n.head 4 -  Storage: External\n"
                       ".head 3 +  Custom Control: ccKnob\n.head 4 -  DLL Name: TESTCTL.DLL\n"
                       ".head 4 -  MS Windows Class Name: Knob\n");
    ASSERT_TRUE(Start("objects.apt"));
    outline = OutlCurrentIndex();
    form = apptest::FindItem("Form Window:", "frmMain");
    picture = apptest::FindItem("Picture:", "picOne");
    knob = apptest::FindItem("Custom Control:", "ccKnob");
    ASSERT_TRUE(form && picture && knob);
    // The form's window brings the picture's and the knob's windows with it. Description and the
    // control editor test reach those through ItemWindow.
    ASSERT_TRUE(WndCreateItemWindow(outline, form, 0, FALSE, nullptr));
  }
  void TearDown() override {
    AttrMenuForget();
    AttrReleaseBuiltChoices();
    AppTest::TearDown();
    ctltest::FreeAll(library);
    tarn::oleobj::reset_servers();
  }
  // The popup of an item, built as a popup run builds it, the item marked.
  std::vector<Entry> Build(HITEM item) {
    // The old popup is dropped before a new one is built. The item is also marked because
    // OleInsertObject and OleItemHasObject are passed an outline but no item.
    AttrMenuForget();
    OedSelectItem(item, 1, 0);
    AttrMenuPrepare(outline, item);
    AttrPopup().popup = AttrMenuBuild(item);
    return AttrPopup().popup ? Entries(AttrPopup().popup) : std::vector<Entry>{};
  }
  // The "Picture Contents" group of the popup as it is now.
  static std::vector<Entry> Group() {
    std::vector<Entry> top = Entries(AttrPopup().popup);
    const Entry* group = Find(top, "Picture Contents");
    return group ? group->sub : std::vector<Entry>{};
  }
  std::vector<Entry> Contents() {
    // Build's own result is dropped, since Group reads the same menu again from AttrPopup().
    Build(picture);
    return Group();
  }
  // The verbs row's entry of the group, when it is a popup of verbs.
  static const Entry* Verbs(const std::vector<Entry>& group) {
    // Null covers two cases: no verbs row in the group, or a row that is a plain entry without
    // verbs. The pointer leads into the caller's vector, so it lasts only as long as that vector
    // is unchanged.
    const Entry* e = VerbsEntry(group);
    return e && !e->sub.empty() ? e : nullptr;
  }
  static const Entry* VerbsEntry(const std::vector<Entry>& group) {
    // The entry is found by its row's position and not by its text, because the text differs with
    // and without an object. A row counts only when attrItem is set and its position lies inside
    // the group.
    for (const AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r)
      if (AttrRowKind(*r) == kAttrKindVerbs && r->attrItem && r->position < group.size()) return &group[r->position];
    return nullptr;
  }
  std::string Description() {
    char text[100] = {};
    if (HWND pic = ItemWindow(picture)) SendMessage(pic, PIC_GETDESCRIPTION, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  void Choose(const std::vector<Entry>& group, const std::string& text) {
    const Entry* e = Find(group, text);
    // A failed ASSERT leaves only this helper, not the calling test, so the checks after the call
    // still run.
    ASSERT_TRUE(e) << text;
    AttrMenuCommand(e->id);
    tarn::user::pump_until_idle();
  }
  std::string Text(HITEM item, WORD type) {
    char text[64] = {};
    OutlItemTextCopy(outline, item, type, text, sizeof text, FALSE, nullptr);
    return text;
  }

  WORD outline = 0;
  HINSTANCE library = 0;
  HITEM form = 0, picture = 0, knob = 0;
};

// Covers the same picture before and after an object is inserted. The Contents call that opens the
// test also marks the picture, which is what the insertion relies on.
TEST_F(AttrObjectTest, ThePicturesObjectListsItsVerbsAndAChosenVerbRuns) {
  std::vector<Entry> group = Contents();
  ASSERT_FALSE(group.empty());
  EXPECT_FALSE(Verbs(group)) << "an empty picture has no verbs";
  const Entry* object = VerbsEntry(group);
  ASSERT_TRUE(object);
  EXPECT_EQ("Object", object->text) << "the object manager's grey entry";
  EXPECT_TRUE(object->flags & MF_GRAYED);
  EXPECT_TRUE(AttrMenuKindGreyed(kAttrKindCopy));

  ASSERT_TRUE(OleInsertObject(outline, hwndOutlineFrame, "Test Shape"));
  tarn::user::pump_until_idle();
  ASSERT_EQ("Test Shape, red, grown 0", Description());
  // The popup is rebuilt because the first one was made for an empty picture. Assigning group also
  // ends the life of the entries that object points to.
  group = Contents();
  const Entry* verbs = Verbs(group);
  ASSERT_TRUE(verbs);
  std::vector<std::string> names;
  for (const Entry& v : verbs->sub) names.push_back(v.text);
  EXPECT_EQ((std::vector<std::string>{"Edit", "Grow", "Close"}), names);
  // Verb n is the row's id + n, so the row owns every verb's id.
  EXPECT_EQ(verbs->sub[0].id + 1, verbs->sub[1].id);
  // With the low four bits clear, verbs 0 to 15 can be added to the row's id without a carry. Grow
  // is verb 1, so its id ends in 1.
  EXPECT_EQ(0u, verbs->sub[0].id & 0x0F);
  EXPECT_FALSE(AttrMenuKindGreyed(kAttrKindCopy));
  Choose(verbs->sub, "Grow");
  EXPECT_EQ("Test Shape, red, grown 1", Description());
}

TEST_F(AttrObjectTest, CopyClearAndPasteMoveTheObjectAndTheVerbsFollow) {
  // No popup has been built yet, so the picture has to be marked by hand before the insertion.
  ASSERT_TRUE(OedSelectItem(picture, 1, 0));
  ASSERT_TRUE(OleInsertObject(outline, hwndOutlineFrame, "Test Shape"));
  tarn::user::pump_until_idle();
  std::vector<Entry> group = Contents();
  // This one copy of the group serves all four commands. The popup is not rebuilt in between, so
  // the ids taken here still belong to it.
  Choose(group, "Copy");
  EXPECT_TRUE(KOOMCANPASTEEMBEDDEDOBJECT(0, 0));
  Choose(group, "Clear");
  EXPECT_FALSE(OleItemHasObject(outline));
  // The open popup's verbs entry was replaced: the grey entry is back.
  std::vector<Entry> now = Group();
  // The entries come from Group and not from Contents: a rebuilt popup would show the grey entry
  // even if Clear had left the open one alone.
  EXPECT_FALSE(Verbs(now));
  ASSERT_TRUE(VerbsEntry(now));
  EXPECT_EQ("Object", VerbsEntry(now)->text);
  // An equal count shows the verbs entry was exchanged in place, so the positions of the other
  // entries still hold.
  EXPECT_EQ(group.size(), now.size());
  EXPECT_FALSE(AttrMenuKindGreyed(kAttrKindPaste));
  Choose(group, "Paste");
  EXPECT_TRUE(OleItemHasObject(outline));
  EXPECT_EQ("Test Shape, red, grown 0", Description());
  // Cut leaves the object on the clipboard only.
  Choose(group, "Cut");
  EXPECT_FALSE(OleItemHasObject(outline));
  EXPECT_TRUE(KOOMCANPASTEEMBEDDEDOBJECT(0, 0));
}

TEST_F(AttrObjectTest, TheControlsEditorsResultIsStoredAndShown) {
  HWND window = ItemWindow(knob);
  ASSERT_TRUE(window);
  std::vector<Entry> top = Build(knob);
  const Entry* properties = Find(top, "Properties...");
  ASSERT_TRUE(properties);
  EXPECT_FALSE(AttrMenuKindGreyed(kAttrKindCustProps));
  // The size is 3, the letters of "old" without the closing zero.
  ASSERT_TRUE(CtlSetControlData(3, "old", knob, outline));

  // A style bit the class may not change is dropped.
  TestCtlRecord& editor = ctltest::Record(library);
  // The result flags say which parts of the record are to be taken over: here style and data, with
  // a repaint.
  editor.result = CTL_EDIT_STYLE | CTL_EDIT_DATA | CTL_EDIT_REPAINT;
  editor.newStyle = 0x00050005;
  ctltest::SetNewData(editor, "turned");
  AttrMenuCommand(properties->id);
  EXPECT_EQ(1, editor.calls);
  EXPECT_EQ(window, editor.window);
  EXPECT_EQ("old", ctltest::Data(editor));
  BYTE style[4] = {};
  ASSERT_TRUE(OutlItemFindAttrRecord(outline, knob, itype::MSWinStyle, DK_WINSTYLE, style, 4));
  // 0x00050005 was offered and 0x00040005 is stored: bit 0x00010000 is the one dropped, the others
  // pass.
  EXPECT_EQ(0x00040005u, tarn::get32(style));
  CtlDataBlock block{};
  ASSERT_TRUE(CtlGetControlData(outline, knob, &block, TRUE));
  ASSERT_TRUE(block.data);
  // The data has no closing zero to rely on, so the string is bounded by block.size. The block
  // belongs to the caller, who unlocks it and then frees it.
  EXPECT_EQ("turned", std::string(static_cast<const char*>(GlobalLock(block.data)), block.size));
  GlobalUnlock(block.data);
  GlobalFree(block.data);
  // A single blank is the mark that settings exist; without data the text is empty.
  EXPECT_EQ(" ", Text(knob, itype::CustControlDllSettings));

  // Data taken away: the settings mark goes too; nothing else changes.
  editor.result = CTL_EDIT_DATA;
  ctltest::SetNewData(editor, "");
  AttrMenuCommand(properties->id);
  ASSERT_TRUE(CtlGetControlData(outline, knob, &block, TRUE));
  // Having no data is still a successful read, with a size of 0.
  EXPECT_EQ(0u, block.size);
  EXPECT_EQ("", Text(knob, itype::CustControlDllSettings));
  // newStyle still holds 0x00050005, but without CTL_EDIT_STYLE in the result it is not looked at.
  ASSERT_TRUE(OutlItemFindAttrRecord(outline, knob, itype::MSWinStyle, DK_WINSTYLE, style, 4));
  EXPECT_EQ(0x00040005u, tarn::get32(style));

  // A class the library does not have: no editor, greyed, nothing called.
  ASSERT_TRUE(OutlCall(outline, [](HITEM i) { return ItemSetAttr(i, itype::MSWinClass, DK_TEXT, "Wheel", 6); }, knob));
  // The popup was not rebuilt, so greying follows the item's class at the time of asking.
  EXPECT_TRUE(AttrMenuKindGreyed(kAttrKindCustProps));
  AttrMenuCommand(properties->id);
  // The count stays at 2, one call for each of the two earlier commands.
  EXPECT_EQ(2, editor.calls);
}

TEST_F(AttrObjectTest, TheClassComboOffersTheLibrarysClasses) {
  HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_SIMPLE, 0, 0, 100, 100, hwndOutlineFrame, 0,
                            tarn::ProgramInstance(), nullptr);
  ASSERT_TRUE(combo);
  // The list is asked for directly, without a popup; the choices come from the library named by
  // the knob's DLL Name.
  AttrFillCombo(outline, knob, itype::MSWinClass, combo, 0);
  std::vector<std::string> texts;
  for (int i = 0, n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)); i < n; ++i) {
    char t[64] = {};
    // CB_GETLBTEXT is given no buffer size, so t must have room for the longest class name and its
    // closing zero.
    SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(t));
    texts.push_back(t);
  }
  EXPECT_EQ((std::vector<std::string>{"Knob", "Slider"}), texts);
  DestroyWindow(combo);
}

}  // namespace
