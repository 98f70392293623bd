// Formats, input masks and picture settings that windows take from their
// items at creation.
#include <cstring>
#include <string>

#include "model/files/blob_store.h"
#include "model/grammar/choice_lists.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "tests/windows/app_fixture.h"
#include "platform/user/test_support.h"
#include "tests/support/screen_compare.h"
#include "windows/apply_pictures.h"
#include "windows/pic_button_procs.h"
#include "windows/type_defaults.h"
#include "windows/field_formats.h"
#include "windows/pic_content.h"

namespace wintest {
namespace {

class Attributes : public AppWindowsTest {
 protected:
  // attributes.apt with its picture files in the test resources.
  void OpenApp() {
    std::string text = testsupport::ReadSourceFile("tests/windows/apps/attributes.apt");
    std::string res = testsupport::SourcePath("tests/resources");
    for (size_t at; (at = text.find("@RES@")) != std::string::npos;) text.replace(at, 5, res);
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    ASSERT_NE(r.outline, 0);
    outline_ = r.outline;
  }
  // How many characters typing takes before the field's limit stops it.
  static int TypedLength(HWND field, int tries) {
    SetWindowText(field, "");
    for (int i = 0; i < tries; ++i) SendMessage(field, WM_CHAR, '1', 0);
    return GetWindowTextLength(field);
  }
  HWND Child(HWND form, const char* label, const char* name) {
    HITEM item = Find(label, name);
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (WndGetPropLongAt(c, WND_EXT_ITEM) == item) return c;
    return 0;
  }
};

struct FieldCase {
  const char* label;
  const char* name;
  int format, mask;
  WORD profile;
  LRESULT limit;  // 0: not checked
};
// Formats: "0.00" is user format -2 and the input "999-999" -3; a picture
// that names no user format is the item's own (-1). A Number field's limit
// grows by the literals of a mask of its own.
const FieldCase kFields[] = {
    {"Data Field:", "dfPlain", 0, 0, 0, 100},
    {"Data Field:", "dfEmpty", 0, 0, 0, 100},
    {"Data Field:", "dfCurrency", 1, 0, 44, 100},
    {"Data Field:", "dfNamed", -2, -3, 0, 101},
    {"Data Field:", "dfOwn", -1, -1, 0, 13},
    {"Data Field:", "dfUpper", 9, 0, 0, 100},
    {"Data Field:", "dfDateMoney", 0, 0, 0, 0},  // a Date/Time field shows no currency
};

TEST_F(Attributes, UserModeFieldsKeepTheirFormatsMasksAndCountries) {
  OpenApp();
  HWND form = Build(Find("Form Window:", "frmAttrs"), TRUE);
  ASSERT_TRUE(form);
  for (const FieldCase& k : kFields) {
    SCOPED_TRACE(k.name);
    HWND w = Child(form, k.label, k.name);
    ASSERT_TRUE(w);
    EXPECT_EQ(k.format, WndGetFieldFormat(w, itype::Format));
    EXPECT_EQ(k.mask, WndGetFieldFormat(w, itype::InputMask));
    EXPECT_EQ(k.profile, WndGetFieldProfile(w));
    if (k.limit) {
      EXPECT_EQ(k.limit, TypedLength(w, static_cast<int>(k.limit) + 5));
    }
  }
  LONG upper = GetWindowLong(Child(form, "Data Field:", "dfUpper"), GWL_STYLE);
  EXPECT_TRUE(upper & ES_UPPERCASE);
  EXPECT_FALSE(GetWindowLong(Child(form, "Data Field:", "dfCurrency"), GWL_STYLE) & ES_UPPERCASE);
}

// What a stored Format means does not depend on the list attached while
// the window is made, though the list's empty entry, which every new
// Format holds, and Currency share a number.
TEST_F(Attributes, FormatsMeanTheSameWhateverListIsAttached) {
  static ChoiceEntry currencyAtOne[] = {{"Unformatted", 0}, {"Currency", 1}, {"Decimal", 4}, {nullptr, 0}};
  OpenApp();
  HITEM formItem = Find("Form Window:", "frmAttrs");
  HITEM format = ItemFindFieldOrDescendant(Find("Data Field:", "dfEmpty"), itype::Format);
  ASSERT_TRUE(format);
  // The stored choice and text: the empty entry, Unformatted, Currency as
  // it is stored by name, Decimal by its number, a named picture.
  struct {
    WORD choice;
    const char* text;
    int format;
  } cases[] = {{1, "", 0}, {0, "", 0}, {21, "Currency", 1}, {4, "", 4}, {21, "0.00", -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BYTE list[2] = {static_cast<BYTE>(c.choice), 0};
    ASSERT_TRUE(ItemSetAttr(format, itype::Format, DK_LIST, list, 2));
    ASSERT_TRUE(ItemSetAttr(format, itype::Format, DK_TEXT, c.text, static_cast<WORD>(std::strlen(c.text) + 1)));
    for (ChoiceEntry* attached : {static_cast<ChoiceEntry*>(nullptr), currencyAtOne}) {
      ChoiceEntry* before = ItemChoiceAttachBuilt(29, attached);
      HWND form = Build(formItem, TRUE);
      ItemChoiceAttachBuilt(29, before);
      ASSERT_TRUE(form);
      EXPECT_EQ(c.format, WndGetFieldFormat(Child(form, "Data Field:", "dfEmpty"), itype::Format)) << !!attached;
    }
  }
}

TEST_F(Attributes, DesignModeFieldsKeepNoFormat) {
  OpenApp();
  HWND form = Build(Find("Form Window:", "frmAttrs"), FALSE);
  ASSERT_TRUE(form);
  HWND w = Child(form, "Data Field:", "dfCurrency");
  EXPECT_EQ(0, WndGetFieldFormat(w, itype::Format));
  EXPECT_EQ(0, WndGetFieldProfile(w));
  EXPECT_EQ(13, TypedLength(Child(form, "Data Field:", "dfOwn"), 20));
}

TEST_F(Attributes, PicturesTakeTheirFileFitAndTransparentColour) {
  OpenApp();
  HWND form = Build(Find("Form Window:", "frmAttrs"), TRUE);
  ASSERT_TRUE(form);
  HWND shown = Child(form, "Picture:", "picShown");
  EXPECT_EQ(PIC_KIND_BITMAP, SendMessage(shown, PIC_GETKIND, 0, 0));
  WORD scale[2] = {};
  EXPECT_EQ(PIC_FIT_STRETCH, SendMessage(shown, PIC_GETFIT, 0, reinterpret_cast<LPARAM>(scale)));
  EXPECT_EQ(100, scale[0]);
  EXPECT_EQ(100, scale[1]);
  EXPECT_EQ(ItemColorToRgb(8), WndGetTransparentColor(shown));
  // An empty name clears without a word; no colour means none.
  HWND empty = Child(form, "Picture:", "picEmpty");
  EXPECT_NE(PIC_KIND_BITMAP, SendMessage(empty, PIC_GETKIND, 0, 0));
  EXPECT_EQ(static_cast<DWORD>(PIC_NO_TRANSPARENT), WndGetTransparentColor(empty));

  // A GIF is a picture window's object kind, which this platform cannot
  // read; on a button it is no picture at all; a missing file says so.
  std::string res = testsupport::SourcePath("tests/resources");
  ASSERT_EQ(3, modeltest::BoxCount());
  EXPECT_EQ("Can't load picture file: " + res + "/scan.gif", modeltest::Boxes()[0].text);
  EXPECT_EQ("Can't load picture file: " + res + "/nosuch.bmp", modeltest::Boxes()[1].text);
  EXPECT_EQ("Picture file extension is not supported: " + res + "/scan.gif", modeltest::Boxes()[2].text);
}

TEST_F(Attributes, PictureButtonsKeepTheirPictureFramesAndStyles) {
  OpenApp();
  HWND form = Build(Find("Form Window:", "frmAttrs"), TRUE);
  ASSERT_TRUE(form);
  HWND push = Child(form, "Pushbutton:", "pbFrames");
  EXPECT_EQ(PIC_KIND_BITMAP, SendMessage(push, PIC_GETKIND, 0, 0));
  EXPECT_EQ(3, PicGetContent(PicButtonContent(push))->frames);
  EXPECT_EQ(0, PicButtonContent(Child(form, "Pushbutton:", "pbGif")));

  // Radio-style option buttons: kind 4, the radio face, owner-drawn; the
  // first of the group is checked and keeps the tab stop.
  HWND first = Child(form, "Option Button:", "obFirst"), second = Child(form, "Option Button:", "obSecond");
  for (HWND b : {first, second}) {
    LRESULT style = SendMessage(b, PIC_BTN_GETSTYLE, 0, 0);
    EXPECT_EQ(4, style & 0xF);
    EXPECT_EQ(0x100, style & 0x3F0);
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLong(b, GWL_STYLE) & 0xF);
    EXPECT_EQ(DLGC_BUTTON | DLGC_RADIOBUTTON, SendMessage(b, WM_GETDLGCODE, 0, 0));
  }
  EXPECT_EQ(4, PicGetContent(PicButtonContent(first))->frames);
  EXPECT_EQ(1, SendMessage(first, BM_GETCHECK, 0, 0));
  EXPECT_EQ(1, SendMessage(first, BM_GETSTATE, 0, 0) & 3);
  EXPECT_EQ(0, SendMessage(second, BM_GETCHECK, 0, 0));
  SendMessage(second, BM_SETCHECK, 1, 0);
  SendMessage(first, BM_SETCHECK, 0, 0);
  EXPECT_TRUE(GetWindowLong(second, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLong(first, GWL_STYLE) & WS_TABSTOP);
  // A check-style option button adds its face bits to kind 2.
  HWND check = Child(form, "Option Button:", "obCheck");
  EXPECT_EQ(0x122, SendMessage(check, PIC_BTN_GETSTYLE, 0, 0) & 0x3FF);
  EXPECT_EQ(DLGC_BUTTON, SendMessage(check, WM_GETDLGCODE, 0, 0));
}

// The two option buttons, one checked with a multi-frame picture, one
// plain, as the form paints them.
TEST_F(Attributes, OptionButtonsPaintTheirStates) {
  OpenApp();
  HWND form = Build(Find("Form Window:", "frmAttrs"), TRUE);
  ASSERT_TRUE(form);
  SetWindowPos(form, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  tarn::user::pump_until_idle();
  RECT a, b;
  GetWindowRect(Child(form, "Option Button:", "obFirst"), &a);
  GetWindowRect(Child(form, "Option Button:", "obSecond"), &b);
  testsupport::ExpectScreenLooksLike(a.left, a.top, b.right - a.left, b.bottom - a.top,
                                     testsupport::SourcePath("tests/windows/refs/option_buttons.png"),
                                     "option_buttons.png");
}

std::vector<HWND>& Relaid() {
  static std::vector<HWND> windows;
  return windows;
}

// Form defaults re-lay out the open forms (their form units follow the
// font); setting only, or a control's defaults, leaves them.
TEST_F(Attributes, TopLevelDefaultsRelayOutTheOpenWindowsOfTheirType) {
  Open("tests/windows/apps/create.apt");
  WndRunHooks hooks{};
  hooks.relayoutWindow = [](HWND w, BOOL relayout) {
    if (relayout) Relaid().push_back(w);
  };
  WndSetRunHooks(&hooks);
  Relaid().clear();
  HWND form = Build(Find("Form Window:", "frmMain"), FALSE);
  HWND dialog = Build(Find("Dialog Box:", "dlgAbout"), FALSE);
  ASSERT_TRUE(form && dialog);
  HITEM defaults = ItemFindByTypePath(App(), itype::Globals, itype::WindowDefs);
  HITEM formDefaults = ItemFindChildOfType(defaults, 120, FALSE);
  ASSERT_NE(formDefaults, 0u);
  WndApplyTypeDefaults(formDefaults, TRUE, FALSE);
  EXPECT_TRUE(Relaid().empty());
  WndApplyTypeDefaults(formDefaults, FALSE, FALSE);
  EXPECT_EQ(std::vector<HWND>{form}, Relaid());
  Relaid().clear();
  WndRelayoutWindowsOfType(GetWindow(GetDesktopWindow(), GW_CHILD), 4);  // fields lie inside forms
  EXPECT_TRUE(Relaid().empty());
}

// A picture kept in the application shows in user mode; design mode shows
// the file the item names (here none).
TEST_F(Attributes, StoredPicturesShowInUserMode) {
  OpenApp();
  std::string bytes = testsupport::ReadSourceFile("tests/resources/redblue.bmp");
  ASSERT_FALSE(bytes.empty());
  HITEM picture = Find("Picture:", "picEmpty");
  WORD blob = ItemSetPicture(outline_, picture, itype::PictFile, nullptr, 5, bytes.data(), static_cast<DWORD>(bytes.size()));
  ASSERT_NE(blob, 0);
  BlobSetLong(outline_, blob, PIC_KIND_BITMAP);
  for (BOOL run : {TRUE, FALSE}) {
    HWND form = Build(Find("Form Window:", "frmAttrs"), run);
    ASSERT_TRUE(form);
    EXPECT_EQ(run ? PIC_KIND_BITMAP : PIC_KIND_EMPTY, SendMessage(Child(form, "Picture:", "picEmpty"), PIC_GETKIND, 0, 0));
    DestroyWindow(form);
  }
}

TEST_F(Attributes, PictureKindsByExtension) {
  struct Case {
    const char* name;
    BOOL pictureWindow;
    WORD kind;
    const char* extension;
  } cases[] = {
      {"a.BMP", FALSE, PIC_KIND_BITMAP, ".BMP"}, {"c:\\x\\b.dib", FALSE, PIC_KIND_BITMAP, ".dib"},
      {"i.Ico", FALSE, PIC_KIND_ICON, ".Ico"},   {"p.gif", TRUE, PIC_KIND_OBJECT, ".gif"},
      {"p.wmf", FALSE, PIC_KIND_EMPTY, ".wmf"},  {"d.x\\file", FALSE, PIC_KIND_EMPTY, "\\file"},
      {"noext", TRUE, PIC_KIND_EMPTY, ""},       {"c.cur", FALSE, PIC_KIND_EMPTY, ".cur"},
  };
  for (const Case& c : cases) {
    char ext[8] = "?";
    EXPECT_EQ(c.kind, PicFileTypeOfName(c.name, ext, c.pictureWindow)) << c.name;
    EXPECT_STREQ(c.extension, ext) << c.name;
  }
}

}  // namespace
}  // namespace wintest
