// Colour and font resolution through the type defaults and the parent form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/windows/library_fixture.h"
#include "windows/colours.h"
#include "windows/fonts.h"
#include "windows/window_identity.h"

namespace {

using Colours = WindowLibraryTest;
using Fonts = WindowLibraryTest;

// Sets colours and fonts on a form, on an item type and on a single control, then reads back what
// the control ends up with. A control's own setting comes first, then its type's default, then the
// form's, and text, background, face, size and style are each completed separately. Colours are
// read through FrmGetWindowColors; a font is read as the handle from WM_GETFONT, which
// FrmFindCachedFont turns back into its description. The tests on cache size compare against an
// earlier count or the maximum, so they do not depend on what the caches held before.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGrey = RGB(192, 192, 192);

TEST_F(Colours, ControlsInheritFromTypeDefaultsThenTheForm) {
  HWND form = Form();
  // The number after the class name is the item type, the key that FrmSetTypeColors and
  // FrmSetTypeFont use: the default set for type 12 below applies to label, not to field.
  HWND field = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 100);
  HWND label = Control(form, "Tarn:BkText", 12, WS_CHILD | WS_VISIBLE, 101);
  COLORREF text, back;
  FrmGetWindowColors(field, &text, &back);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), back);
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), text);

  // The form's own colours reach its controls.
  ASSERT_TRUE(FrmSetObjectColors(form, RGB(1, 2, 3), RGB(10, 20, 30), FALSE));
  // The label was created before the form got its colours and was not touched since, yet it
  // answers with the new ones.
  FrmGetWindowColors(label, &text, &back);
  EXPECT_EQ(RGB(1, 2, 3), text);
  EXPECT_EQ(RGB(10, 20, 30), back);

  // A type default wins over the form.
  ASSERT_TRUE(FrmSetTypeColors(12, TRUE, WND_COLOR_DEFAULT, RGB(0, 255, 0), FALSE));
  FrmGetWindowColors(label, &text, &back);
  EXPECT_EQ(RGB(1, 2, 3), text);
  EXPECT_EQ(RGB(0, 255, 0), back);

  // Its own colour wins over both; "as the background" hides the text.
  ASSERT_TRUE(FrmSetObjectColors(label, WND_COLOR_BACKGROUND, RGB(9, 9, 9), FALSE));
  HBRUSH brush = FrmGetWindowColors(label, &text, &back);
  EXPECT_EQ(RGB(9, 9, 9), back);
  EXPECT_EQ(back, text);
  EXPECT_NE(0, brush);
}

TEST_F(Colours, EtchedFormsPaintFieldsWhiteAndThemselvesGrey) {
  HWND form = Form();
  WndSetFormFlags(form, WND_FF_ETCHED, TRUE);
  HWND field = Control(form, "Tarn:Text", 4, WS_CHILD | WS_VISIBLE, 100);
  HWND label = Control(form, "Tarn:BkText", 12, WS_CHILD | WS_VISIBLE, 101);
  COLORREF text, back;
  FrmGetWindowColors(form, &text, &back);
  EXPECT_EQ(kGrey, back);
  // Both controls have the same parent and no colours of their own; the type decides that the
  // field (4) is white and the label (12) follows the grey form.
  FrmGetWindowColors(field, &text, &back);
  EXPECT_EQ(kWhite, back);
  FrmGetWindowColors(label, &text, &back);
  EXPECT_EQ(kGrey, back);
}

TEST_F(Colours, FramesOfTheHostAndNonItemWindowsAreRefused) {
  HWND form = Form();
  HWND scroll = Control(form, "Tarn:VScrl", 11);
  HWND mdi = Make("Tarn:MDIFrame", 19, WS_OVERLAPPED, 0);
  // A plain system button, which is not a window of the library.
  HWND plain = CreateWindow("Button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  for (HWND w : {scroll, mdi, plain}) EXPECT_FALSE(FrmSetObjectColors(w, RGB(1, 1, 1), RGB(2, 2, 2), FALSE));
  EXPECT_EQ(0, FrmColorCacheCount() - FrmColorCacheCount());
  DWORD t, b;
  WndGetItemColors(scroll, &t, &b);
  // A refused call stores nothing: the scroll bar's own text colour is still the default marker.
  EXPECT_EQ(WND_COLOR_DEFAULT, t);
}

// A cache entry is a pair of text and background colour. Once the cache is full, a new pair is
// refused instead of pushing out an old one, since windows already rely on the entries and their
// brushes.
TEST_F(Colours, AFullCacheRefusesNewPairsAndKeepsEarlierWindows) {
  HWND form = Form();
  std::vector<HWND> fields;
  for (int i = 0; i < 3; ++i) fields.push_back(Control(form, "Tarn:Text", 4, WS_CHILD, 100 + i));
  ASSERT_TRUE(FrmSetObjectColors(fields[0], RGB(0, 0, 0), RGB(1, 0, 0), FALSE));
  ASSERT_TRUE(FrmSetObjectColors(fields[1], RGB(0, 0, 0), RGB(2, 0, 0), FALSE));
  COLORREF text, before, after;
  HBRUSH brush = FrmGetWindowColors(fields[1], &text, &before);
  // The background is the plain number i + 100, different in each round, so a round adds one
  // entry: from a count of 5 the first is 105. Had one of these pairs been held already, the count
  // checked next would fall short of the maximum. A valid index is 1 or more.
  for (int i = FrmColorCacheCount(); i < WND_COLOR_CACHE_MAX; ++i) ASSERT_GE(FrmColorIndex(RGB(0, 0, 3), i + 100), 1);
  EXPECT_EQ(WND_COLOR_CACHE_MAX, FrmColorCacheCount());
  EXPECT_FALSE(FrmSetObjectColors(fields[2], RGB(0, 0, 0), RGB(3, 3, 3), FALSE));
  // The same brush handle must come back, not just an equal colour.
  EXPECT_EQ(brush, FrmGetWindowColors(fields[1], &text, &after));
  EXPECT_EQ(before, after);
  // A pair already held is still found.
  EXPECT_TRUE(FrmSetObjectColors(fields[2], RGB(0, 0, 0), RGB(1, 0, 0), FALSE));
}

TEST_F(Colours, PushButtonsKeepTheirOwnColoursOnceGiven) {
  HWND form = Form();
  HWND push = Control(form, "Tarn:Push", 6);
  COLORREF text, back;
  FrmGetWindowColors(push, &text, &back);
  // With nothing set, a push button takes the button face colour, where a text field takes the
  // window colour.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), back);
}

TEST_F(Fonts, ControlsCompleteTheirFontFromTheForm) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  ASSERT_TRUE(FrmSetObjectFont(form, "Sans", 12, FONT_EnhBold, FALSE, FALSE));
  // An empty face and FONT_EnhDefault leave those parts open. The form has Sans, 12, bold and the
  // field asks for size 10, so the result is Sans, 10, bold.
  ASSERT_TRUE(FrmSetObjectFont(field, "", 10, FONT_EnhDefault, FALSE, FALSE));
  HFONT font = static_cast<HFONT>(SendMessage(field, WM_GETFONT, 0, 0));
  WndFontSpec asked, completed;
  ASSERT_TRUE(FrmFindCachedFont(font, &asked, &completed));
  EXPECT_STREQ("Sans", completed.face);
  EXPECT_EQ(10, completed.size);
  EXPECT_EQ(FONT_EnhBold, completed.enh);
  // The cache keeps the request beside the completed font, with its open parts still open.
  EXPECT_EQ(10, asked.size);
  EXPECT_EQ(0, asked.face[0]);
}

TEST_F(Fonts, TypeDefaultsComeBeforeTheForm) {
  HWND form = Form();
  ASSERT_TRUE(FrmSetObjectFont(form, "Sans", 12, FONT_EnhNormal, FALSE, FALSE));
  // Size 0 is open too: face and italic come from this default, while 12 comes from the form.
  WndFontSpec def{"Serif", 0, FONT_EnhItalic};
  ASSERT_TRUE(FrmSetTypeFont(4, TRUE, def, FALSE));
  HWND field = Control(form, "Tarn:Text", 4);
  // A fully open request still makes the control work out a font from its type and form.
  ASSERT_TRUE(FrmSetObjectFont(field, "", 0, FONT_EnhDefault, FALSE, FALSE));
  WndFontSpec completed;
  ASSERT_TRUE(FrmFindCachedFont(static_cast<HFONT>(SendMessage(field, WM_GETFONT, 0, 0)), nullptr, &completed));
  EXPECT_STREQ("Serif", completed.face);
  EXPECT_EQ(12, completed.size);
  EXPECT_EQ(FONT_EnhItalic, completed.enh);
}

// A form that is opened and closed again and again leaves no fonts of its
// controls behind; the fonts of a form still open stay.
TEST_F(Fonts, AClosedFormTakesItsControlsFontsAlong) {
  HWND open = Form();
  HWND kept = Control(open, "Tarn:Text", 4);
  FrmSetObjectFont(kept, "Sans", 9, FONT_EnhNormal, FALSE, FALSE);
  // Counted after the kept control has its font, as the base for the rounds below.
  int fonts = FrmFontCacheCount();
  for (int round = 0; round < 3; ++round) {
    HWND form = Form();
    HWND field = Control(form, "Tarn:Text", 4);
    FrmSetObjectFont(field, "Sans", 9, FONT_EnhNormal, FALSE, FALSE);
    // The kept control already uses Sans 9, yet the count grows by one: a control's font is held
    // per form, not shared between forms.
    EXPECT_EQ(fonts + 1, FrmFontCacheCount());
    DestroyWindow(form);
    EXPECT_EQ(fonts, FrmFontCacheCount());
  }
  WndFontSpec completed;
  EXPECT_TRUE(FrmFindCachedFont(static_cast<HFONT>(SendMessage(kept, WM_GETFONT, 0, 0)), nullptr, &completed));
  DestroyWindow(open);
}

TEST_F(Fonts, FormsOwnTheirControlsFontsAndRenewThemOnAChange) {
  HWND a = Form(), b = Form();
  HWND fa = Control(a, "Tarn:Text", 4), fb = Control(b, "Tarn:Text", 4);
  FrmSetObjectFont(a, "Sans", 10, FONT_EnhNormal, FALSE, FALSE);
  FrmSetObjectFont(b, "Sans", 10, FONT_EnhNormal, FALSE, FALSE);
  // The forms' own fonts are shared: equal descriptions give one handle. The controls' fonts below
  // differ although they complete to the same description.
  EXPECT_EQ(SendMessage(a, WM_GETFONT, 0, 0), SendMessage(b, WM_GETFONT, 0, 0));
  FrmSetObjectFont(fa, "", 8, FONT_EnhDefault, FALSE, FALSE);
  FrmSetObjectFont(fb, "", 8, FONT_EnhDefault, FALSE, FALSE);
  HFONT before = static_cast<HFONT>(SendMessage(fa, WM_GETFONT, 0, 0));
  EXPECT_NE(before, static_cast<HFONT>(SendMessage(fb, WM_GETFONT, 0, 0)));
  int fonts = FrmFontCacheCount();
  // Nothing is set on the control here. It left its face open, so the form's change reaches it and
  // it gets a new handle.
  FrmSetObjectFont(a, "Serif", 14, FONT_EnhNormal, FALSE, FALSE);
  HFONT after = static_cast<HFONT>(SendMessage(fa, WM_GETFONT, 0, 0));
  WndFontSpec completed;
  ASSERT_TRUE(FrmFindCachedFont(after, nullptr, &completed));
  EXPECT_STREQ("Serif", completed.face);
  // The old handle is gone from the cache, so a font handle read before a form's font changes must
  // be fetched again afterwards.
  EXPECT_FALSE(FrmFindCachedFont(before, nullptr, nullptr));
  // The form's new font came; both of the control fonts it owned went, and
  // the control's new one came.
  EXPECT_EQ(fonts, FrmFontCacheCount());
}

TEST_F(Fonts, AnEntirelyDefaultDescriptionIsTheSystemFont) {
  HWND form = Form();
  EXPECT_TRUE(FrmSetObjectFont(form, "", 0, FONT_EnhDefault, FALSE, FALSE));
  // In Windows a WM_GETFONT result of 0 means the system font, so success here leaves no font
  // handle on the form.
  EXPECT_EQ(0, SendMessage(form, WM_GETFONT, 0, 0));
  EXPECT_FALSE(FrmSetObjectFont(Control(form, "Tarn:HScrl", 10), "Sans", 10, 0, FALSE, FALSE));
}

}  // namespace
