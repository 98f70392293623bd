// Object colours and fonts, the drag and drop built-ins over the drag's
// installed routines, and files dropped on a window.
#include "table_fixture.h"

#include "builtins/colour_builtins.h"
#include "builtins/drag_builtins.h"
#include "builtins/services.h"
#include "windows/font_lists.h"
#include "builtins/dyn_arrays.h"
#include "builtins/font_builtins.h"
#include "engine/arrays.h"
#include "model/string_handles.h"
#include "platform/numlib/number.h"
#include "platform/user/shell_drop.h"
#include "builtins/contract.h"
#include "windows/fonts.h"

#include <string>

namespace {

using PresentationTest = TableBuiltinsTest;

HWND itemWindow = 0;

// Keeps all n counted bytes, so a closing zero that the length counts stays in the result. Compare
// it with another StrOf result, or use c_str(), which ends at the first zero.
std::string StrOf(HSTRING h) {
  DWORD n = 0;
  LPCSTR p = HstrLock(h, &n);
  std::string s = p ? std::string(p, n) : std::string();
  HstrUnlock(h);
  return s;
}

TEST(ColourValues, SplitAndJoinTheLowThreeBytes) {
  struct Case { LONG r, g, b, colour; } cases[] = {
      {255, 0, 0, 255}, {0, 255, 0, 0xFF00}, {0, 0, 255, 0xFF0000}, {0x130, 0x120, 0x110, 0x102030}};
  // In the last case the parts exceed a byte and only their low bytes count: 0x130, 0x120 and
  // 0x110 become 0x30, 0x20 and 0x10, joined as 0x102030 with red lowest.
  for (const auto& c : cases) EXPECT_EQ(TevColorFromRGB(c.r, c.g, c.b), c.colour) << c.r;
  LONG r = -1, g = -1, b = -1;
  // The top byte, 0x7F, belongs to no part and is ignored.
  EXPECT_TRUE(TevColorToRGB(0x7F102030, &r, &g, &b));
  EXPECT_EQ(r, 0x30);
  EXPECT_EQ(g, 0x20);
  EXPECT_EQ(b, 0x10);
  EXPECT_EQ(TevColorGetSysColor(5), static_cast<LONG>(GetSysColor(5)));
  // An index outside the system colours answers 0, which is also the value of black.
  EXPECT_EQ(TevColorGetSysColor(19), 0);
  EXPECT_EQ(TevColorGetSysColor(-1), 0);
}

// Text and background are set one after the other and read back only then, so a second call that
// overwrote the whole pair would lose the 0x0000FF set first.
TEST_F(PresentationTest, ColourSetKeepsTheOtherHalfOfThePair) {
  ASSERT_TRUE(TevColorSet(form, COLOR_IndexWindowText, 0x0000FF));
  ASSERT_TRUE(TevColorSet(form, COLOR_IndexWindow, 0x00FF00));
  EXPECT_EQ(TevColorGet(form, COLOR_IndexWindowText), 0x0000FF);
  EXPECT_EQ(TevColorGet(form, COLOR_IndexWindow), 0x00FF00);
  EXPECT_FALSE(TevColorSet(form, 7, 0));
  // An index that cannot be set reads as 0, not as an error.
  EXPECT_EQ(TevColorGet(form, 7), 0);
  EXPECT_FALSE(TevColorSet(0, COLOR_IndexWindow, 0));
  // Not a picture: no transparent colour.
  EXPECT_FALSE(TevColorSet(form, COLOR_IndexTransparent, 0xFF));
  EXPECT_EQ(TevColorGet(form, COLOR_IndexTransparent), 0);
}

// Records the arguments of the table built-in. The members are static because the built-in table
// holds a plain function address with no object behind it. flag starts at -1, so finding FALSE in
// it proves that the call was made.
struct CellColourCall {
  static inline HWND column = 0;
  static inline LONG colour = 0, flag = -1;
  static LONG Set(HWND c, LONG v, LONG f) {
    column = c;
    colour = v;
    flag = f;
    return 1;
  }
};
// The cast hides the function's type from the compiler, so Set must keep the parameters and result
// its caller uses. An entry of zeros ends the table.
const LibBuiltin kCellColourFamily[] = {{419, "TevTblSetCellTextColor", reinterpret_cast<LIBPROC>(CellColourCall::Set)},
                                        {0, nullptr, nullptr}};

TEST_F(PresentationTest, CellTextColourGoesToTheTableBuiltin) {
  LibInstallBuiltins(kCellColourFamily);
  ASSERT_TRUE(TevColorSet(form, COLOR_IndexCellText, 0x0000FF));
  EXPECT_EQ(CellColourCall::column, form);
  EXPECT_EQ(CellColourCall::colour, 0x0000FF);
  EXPECT_EQ(CellColourCall::flag, FALSE) << "the whole column, not one cell";
  EXPECT_EQ(TevColorGet(form, COLOR_IndexCellText), 0) << "only columns have a cell colour";
}

TEST_F(PresentationTest, FontSetThenGetAndTheFaceLists) {
  LONG names = LibDynArrayCreate(kDtString);
  LONG count = TevFontGetNames(FONT_GetScreen, names);
  ASSERT_GT(count, 0);
  LONG lower = -1, upper = -1;
  // The array is sized to the names found, with bounds from 0 to count - 1.
  ArrGetInfo(static_cast<WORD>(names), nullptr, nullptr, &lower, &upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, count - 1);
  HSTRING first = 0;
  WORD length = sizeof first;
  ASSERT_TRUE(ArrGetElement(&length, &first, 0, static_cast<WORD>(names)));
  std::string face = StrOf(first);
  ASSERT_FALSE(face.empty());

  LONG sizes = LibDynArrayCreate(kDtNumber);
  // An array of the wrong element type is answered with a count of 0; the size list below is
  // checked the same way with the String array.
  EXPECT_EQ(TevFontGetNames(FONT_GetScreen, sizes), 0) << "names need a String array";
  LONG n = TevFontGetSizes(FONT_GetScreen, face.c_str(), sizes);
  ASSERT_GT(n, 0);
  NUMBER size{};
  // length is passed by address and was last set for an HSTRING, so it is set again for the larger
  // NUMBER.
  length = NUMBER_SIZE;
  ASSERT_TRUE(ArrGetElement(&length, size.b, 0, static_cast<WORD>(sizes)));
  int32_t points = 0;
  NumToLong(&size, &points);
  EXPECT_GT(points, 0);
  EXPECT_EQ(TevFontGetSizes(FONT_GetScreen, face.c_str(), names), 0) << "sizes need a Number array";

  ASSERT_TRUE(TevFontSet(form, face.c_str(), 12, FONT_EnhBold | FONT_EnhItalic));
  HSTRING got = 0;
  LONG points2 = 0, enh = 0;
  ASSERT_TRUE(TevFontGet(form, &got, &points2, &enh));
  EXPECT_EQ(StrOf(got), face);
  EXPECT_EQ(points2, 12);
  // Both style bits must come back together and with no other bit set.
  EXPECT_EQ(enh, FONT_EnhBold | FONT_EnhItalic);
  EXPECT_FALSE(TevFontSet(0, face.c_str(), 12, 0));
  // The name read from the array and the one returned by TevFontGet are released separately from
  // the arrays.
  HstrRelease(first);
  HstrRelease(got);
  LibDynArrayFree(names);
  LibDynArrayFree(sizes);
}

// A small drag whose source window doubles as the sign that a drag is on: with source zero, Stop
// and Allow return FALSE and Target returns no window. Target reports the fixed point 7, 9 so that
// tests can recognise it. The state is static and outlives a test; Stop clears the two windows but
// leaves the point and allowed as they were.
struct FakeDrag {
  static inline HWND source = 0, target = 0;
  static inline POINT at{};
  static inline BOOL allowed = TRUE;
  static BOOL Start(HWND o, POINT p) { source = target = o; at = p; return TRUE; }
  static BOOL Stop() { BOOL was = source != 0; source = target = 0; return was; }
  static BOOL Allow(BOOL a) { if (!source) return FALSE; allowed = a; return TRUE; }
  static HWND Source(POINT* p) { *p = at; return source; }
  static HWND Target(POINT* p) { *p = POINT{7, 9}; return source ? target : 0; }
};

TEST_F(PresentationTest, DragBuiltinsAnswerNothingWithoutADrag) {
  // Services with no routines installed stand for a program without drag and drop.
  LibSetDragServices(LibDragServices{});
  HWND w = form;
  LONG x = 5, y = 5;
  EXPECT_FALSE(TevDragDropGetSource(&w, &x, &y));
  // w and x begin with other values, so these checks show that a failing query clears its results.
  EXPECT_FALSE(w);
  EXPECT_EQ(x, 0);
  w = form;
  EXPECT_FALSE(TevDragDropGetTarget(&w, &x, &y));
  EXPECT_FALSE(w);
  EXPECT_FALSE(TevDragDropStart(form));
  EXPECT_FALSE(TevDragDropStop());
  EXPECT_FALSE(TevDragDropEnableDrop());
}

TEST_F(PresentationTest, DragTargetIsTheItemWindowHoldingTheMouse) {
  LibWindowServices ws;
  ws.isItemWindow = [](HWND w) -> BOOL { return w == itemWindow; };
  itemWindow = form;
  LibSetWindowServices(ws);
  LibDragServices s;
  s.start = FakeDrag::Start;
  s.stop = FakeDrag::Stop;
  s.setDropAllowed = FakeDrag::Allow;
  s.getSource = FakeDrag::Source;
  s.getTarget = FakeDrag::Target;
  LibSetDragServices(s);
  // A plain Edit control inside form; the window services do not count it as an item window, so it
  // can neither start a drag nor be reported as the target.
  HWND inner = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, form, static_cast<HMENU>(3), 0, nullptr);
  EXPECT_FALSE(TevDragDropStart(inner)) << "not an application window";
  ASSERT_TRUE(TevDragDropStart(form));
  // Puts the mouse over the inner control. The answer is still form, the item window that holds
  // it, while the point 7, 9 comes through unchanged and is not shifted by the control's position
  // of 5, 5.
  FakeDrag::target = inner;
  HWND w = 0;
  LONG x = 0, y = 0;
  ASSERT_TRUE(TevDragDropGetTarget(&w, &x, &y));
  EXPECT_EQ(w, form);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  ASSERT_TRUE(TevDragDropGetSource(&w, &x, &y));
  EXPECT_EQ(w, form);
  // This must come before the stop, because Allow refuses once source is zero.
  EXPECT_TRUE(TevDragDropDisableDrop());
  EXPECT_FALSE(FakeDrag::allowed);
  EXPECT_TRUE(TevDragDropStop());
  EXPECT_FALSE(TevDragDropGetTarget(&w, &x, &y));
  // Both sets of services are global, so they are reset for the tests that follow.
  LibSetDragServices(LibDragServices{});
  LibSetWindowServices(LibWindowServices{});
}

TEST_F(PresentationTest, DroppedFilesOnlyInsideTheDropActions) {
  EXPECT_TRUE(TevDropFilesAcceptFiles(form, TRUE));
  EXPECT_TRUE(GetWindowLong(form, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  LONG files = LibDynArrayCreate(kDtString);
  // No drop is being handled here, so the query finds no files although the window accepts them.
  EXPECT_EQ(TevDropFilesQueryFiles(form, files), 0);
  LONG x = 3, y = 3;
  EXPECT_FALSE(TevDropFilesQueryPoint(form, &x, &y));
  // Turning acceptance off must take the style bit away again, not just leave it unused.
  EXPECT_TRUE(TevDropFilesAcceptFiles(form, FALSE));
  EXPECT_FALSE(GetWindowLong(form, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  LibDynArrayFree(files);
}

}  // namespace

#include "builtins/vbx_builtins.h"

namespace {

// form is a valid window, so these refusals come from its not being a control of this kind and not
// from a bad handle. The String handle must still be zero at the end.
TEST_F(PresentationTest, VbxBuiltinsRefuseWindowsThatAreNoControls) {
  HSTRING s = 0;
  LONG error = 0;
  BYTE number[13] = {};
  EXPECT_FALSE(TevVBXSetProp(form, "Caption", "x", 0));
  EXPECT_FALSE(TevVBXGetProp(form, &s, "Caption", 0));
  EXPECT_FALSE(TevVBXAddItem(form, "x", 0));
  EXPECT_FALSE(TevVBXRemoveItem(form, 0));
  EXPECT_FALSE(TevVBXRefresh(form));
  EXPECT_FALSE(TevVBXSetPicture(form, 0, 0, form, 0, 0));
  EXPECT_FALSE(TevVBXOpenChannel(form, "c", 0));
  EXPECT_FALSE(TevVBXCloseChannel(form, 0));
  EXPECT_FALSE(TevVBXGetError(form, &error));
  EXPECT_FALSE(TevVBXGetNumParam(form, 1, 0, number, 0));
  EXPECT_FALSE(TevVBXGetStringParam(form, 1, 0, &s, 0));
  EXPECT_FALSE(s);
}

}  // namespace

#include "builtins/commdlg_builtins.h"

namespace {

TEST_F(PresentationTest, FileDialogsRefuseFiltersThatAreNoPairs) {
  LONG filters = LibDynArrayCreate(kDtString);
  // Three texts: a count of 3 leaves the last without a partner, and a count of 4 is even but asks
  // for more than the array holds.
  for (LONG i = 0; i < 3; ++i) LibArrayPutText(filters, i, "x", 1);
  LONG index = 1;
  HSTRING path = 0, name = 0;
  EXPECT_FALSE(TevDlgOpenFile(form, "Open", filters, 3, &index, &path, &name));
  EXPECT_FALSE(TevDlgSaveFile(form, "Save", filters, 3, &index, &path, &name));
  EXPECT_FALSE(TevDlgOpenFile(form, "Open", filters, 4, &index, &path, &name)) << "fewer texts than filters";
  EXPECT_FALSE(path);
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(IsWindowEnabled(form)) << "no dialog ran, nothing stays disabled";
  LibDynArrayFree(filters);
}

}  // namespace

#include "builtins/cursor_builtins.h"
#include "builtins/picture_builtins.h"

namespace {

TEST_F(PresentationTest, PicturesAndCursorsNeedTheirKindOfWindow) {
  EXPECT_FALSE(TevPicSetFile(form, "a.bmp")) << "a form shows no picture";
  EXPECT_FALSE(TevPicClear(form));
  EXPECT_FALSE(TevPicSetFit(form, PIC_FitScale, 100, 100));
  EXPECT_FALSE(TevPicClear(0));
  // Runs before the window services are installed. After that form does count as an item window,
  // so the later refusals are due to the cursor kind and the missing file.
  EXPECT_FALSE(TevCursorClear(form, CURSOR_Window)) << "not an item window of the running application";
  LibWindowServices ws;
  ws.isItemWindow = [](HWND w) -> BOOL { return w == itemWindow; };
  itemWindow = form;
  LibSetWindowServices(ws);
  EXPECT_FALSE(TevCursorClear(form, 4)) << "no such cursor kind";
  EXPECT_FALSE(TevCursorSetFile(form, "missing.cur", CURSOR_Window));
  // Clearing succeeds even though this test has set no such cursor.
  EXPECT_TRUE(TevCursorClear(form, CURSOR_DragDrop));
  LibSetWindowServices(LibWindowServices{});
}

}  // namespace

#include "builtins/commdlg_builtins.h"

namespace {

// What the dialog covered is painted again before the call returns, not
// left for the next turn of the message loop.
TEST_F(PresentationTest, AColourDialogLeavesTheProgramsWindowsPainted) {
  // The dialog is modal and would keep the call from returning, so the idle hook cancels whatever
  // active window is not the program's own. itemWindow serves here as the mark of that own window.
  tarn::user::set_idle_hook([] {
    HWND dialog = GetActiveWindow();
    if (dialog && dialog != itemWindow) PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  WndCreateParams p{1, WND_CREATE_USER};
  HWND own = CreateWindow("Tarn:Form", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0, tarn::ProgramInstance(), &p);
  ASSERT_TRUE(own);
  itemWindow = own;
  // Paints the window now, so that an update area found later can come only from the dialog.
  UpdateWindow(own);
  LONG colour = 0;
  EXPECT_FALSE(TevDlgChooseColor(own, &colour)) << "cancelled";
  RECT pending{};
  // Asked straight after the call, with no message loop run in between, so a repaint left for
  // later would show up here.
  EXPECT_FALSE(GetUpdateRect(own, &pending, FALSE));
  // The hook is global; left in place it would go on posting cancel commands in later tests.
  tarn::user::set_idle_hook(nullptr);
  DestroyWindow(own);
}

}  // namespace
