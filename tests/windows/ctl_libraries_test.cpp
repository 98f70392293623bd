// The tables of custom control libraries and their classes, the layer's
// class names, captions of unresolved classes, control data and editors.
#include "tests/windows/vbx_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/class_mirror.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "tests/windows/test_ctl_library.h"
#include "windows/ctl_class_lists.h"
#include "windows/ctl_editors.h"
#include "windows/ctl_libraries.h"
#include "windows/vbx_prop_editor.h"
#include "windows/window_identity.h"

namespace wintest {
namespace {

using CtlLibraries = VbxWorld;

// The table is shared, so counts are compared with the value taken at the start. The test follows
// one DLL and one VBX through loading, lookup and freeing, with outlines 2 and 3 as owners.
TEST_F(CtlLibraries, ALibraryLoadsOncePerOutline) {
  Open("tests/windows/apps/vbx.apt");
  WORD before = CtlLibraryCount();
  HINSTANCE dll = CtlLoadLibrary(2, TARN_TEST_OLESERVER);
  // LoadLibrary's convention holds here: a result below 32 is an error code, not a module, so
  // nothing after this would make sense with one.
  ASSERT_GE(dll, 32);
  EXPECT_EQ(dll, CtlLoadLibrary(2, TARN_TEST_OLESERVER));
  // Two loads by outline 2 must count as a single use of the module, because the one
  // CtlFreeLibraries(2) below has to bring the usage to 0.
  EXPECT_EQ(1, GetModuleUsage(dll)) << "the second load is undone";
  EXPECT_EQ(0, CtlLastLibraryKind());
  // One VBX for two outlines: two entries of one module.
  HINSTANCE vbx = CtlLoadLibrary(2, "SPIN.VBX");
  ASSERT_GE(vbx, 32);
  EXPECT_EQ(1, CtlLastLibraryKind());
  // The file name is matched without regard to case, so outline 3 gets the same module.
  EXPECT_EQ(vbx, CtlLoadLibrary(3, "spin.vbx"));
  // The three new entries are the DLL for outline 2, the VBX for outline 2 and the VBX for outline
  // 3.
  EXPECT_EQ(before + 3, CtlLibraryCount());
  CtlLibrary entry{};
  ASSERT_TRUE(CtlFindLibrary(3, vbx, &entry));
  EXPECT_EQ(1, entry.vbx);
  // Outline 0 matches an entry of any outline: the DLL was loaded for outline 2 only, so it is
  // found under 0 but not under 3.
  EXPECT_TRUE(CtlFindLibrary(0, dll, &entry));
  EXPECT_FALSE(CtlFindLibrary(3, dll, &entry));
  EXPECT_LT(CtlLoadLibrary(2, "nosuch.dll"), 32);
  CtlFreeLibraries(2);
  CtlFreeLibraries(3);
  // Each outline gives back its own entries, so both must be freed before the count is back where
  // it began.
  EXPECT_EQ(before, CtlLibraryCount());
  EXPECT_EQ(0, GetModuleUsage(dll));
  EXPECT_TRUE(TqVbxIsLoaded("SPIN.VBX")) << "a VBX stays loaded";
}

TEST_F(CtlLibraries, ClassesRegisterOncePerOutlineUnderTheLayersName) {
  Open("tests/windows/apps/vbx.apt");
  char name[256];
  // The hexadecimal part of the name carries both the module and the outline: 0x1A00 and 2 give
  // 1a02. The same class used by two outlines therefore gets two window class names.
  CtlWndClassName(2, 0x1A00, "Spin", name, sizeof name);
  EXPECT_STREQ("TarnCC:1a02:Spin", name);
  HINSTANCE vbx = CtlLoadLibrary(2, "SPIN.VBX");
  ASSERT_GE(vbx, 32);
  WORD before = CtlClassCount();
  ASSERT_TRUE(CtlRegisterClass(2, vbx, "Spin"));
  ASSERT_TRUE(CtlRegisterClass(2, vbx, "SPIN"));
  // "Spin" and "SPIN" are one class, so two successful calls add one entry.
  EXPECT_EQ(before + 1, CtlClassCount());
  EXPECT_TRUE(CtlFindClass(2, "spin"));
  EXPECT_FALSE(CtlFindClass(3, "Spin"));
  // From here on the buffer holds the name built from the real module. It is used again after the
  // libraries are freed, so it must not be overwritten in between.
  CtlWndClassName(2, vbx, "Spin", name, sizeof name);
  WNDCLASS wc{};
  // The window class belongs to wndInstance, the layer's own instance, and not to the VBX module.
  EXPECT_TRUE(GetClassInfo(wndInstance, name, &wc));
  // A class name may have 1 to 200 characters: 201 and the empty name are refused, 200 is still
  // taken.
  EXPECT_FALSE(CtlRegisterClass(2, vbx, std::string(201, 'a').c_str()));
  EXPECT_TRUE(CtlRegisterClass(2, vbx, std::string(200, 'a').c_str()));
  EXPECT_FALSE(CtlRegisterClass(2, vbx, ""));
  // The table grows past its first ten entries.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(CtlRegisterClass(2, vbx, ("Many" + std::to_string(i)).c_str()));
  // The fourteen entries are Spin, the name of 200 letters and the twelve numbered ones; the
  // refused names added nothing.
  EXPECT_EQ(before + 14, CtlClassCount());
  // Freeing an outline's libraries also drops its class entries and unregisters the window classes
  // made for them.
  CtlFreeLibraries(2);
  EXPECT_EQ(before, CtlClassCount());
  EXPECT_FALSE(GetClassInfo(wndInstance, name, &wc));
}

TEST_F(CtlLibraries, AnUnresolvedClassShowsWhatIsMissing) {
  Open("tests/windows/apps/vbx.apt");
  HITEM item = Find("Custom Control:", "ccSpin");
  const char dll[] = "nosuch.dll";
  // The library name must be changed before the form is built, since the window's class is chosen
  // when the control is made. The size passed counts the terminating zero.
  ASSERT_TRUE(ItemSetAttr(item, itype::DLLName, DK_TEXT, dll, sizeof dll));
  HWND form = Build(Find("Form Window:", "frmVbx"), FALSE);
  HWND control = GetWindow(form, GW_CHILD);
  // With no library to supply the class, the control is still created, as a window of the layer's
  // default class.
  ASSERT_TRUE(CtlIsDefaultCustClass(control));
  CtlSetCaption(control, "ignored");
  // For a window of the default class the given caption is replaced by a message naming the class
  // that the item asks for.
  EXPECT_EQ("<Unresolved MS Windows Class: Spin>", Text(control));
  // One byte, the terminator alone, stores an empty class name. The next CtlSetCaption reads the
  // item again, so the message changes without the window being rebuilt.
  ASSERT_TRUE(ItemSetAttr(item, itype::MSWinClass, DK_TEXT, "", 1));
  CtlSetCaption(control, "ignored");
  EXPECT_EQ("<Undefined MS Windows Class>", Text(control));
  EXPECT_FALSE(CtlIsDefaultCustClass(form));
  // A window that is not of the default class gets the caption as given.
  CtlSetCaption(form, "Plain");
  EXPECT_EQ("Plain", Text(form));
}

TEST_F(CtlLibraries, ControlDataIsStoredCopiedAndRemoved) {
  Open("tests/windows/apps/vbx.apt");
  HITEM a = Find("Custom Control:", "ccSpin");
  HITEM b = Find("Form Window:", "frmVbx");
  // Gives the stored bytes and the separately stored size as one text, so that "abc/3" proves both
  // records at once; an item without data gives "none".
  auto data = [](HITEM i) {
    WORD len = 0, size = 0;
    const BYTE* p = ItemFindAttr(i, DK_CCDATA, &len);
    ItemGetAttr(i, DK_CCSIZE, &size, sizeof size);
    return p ? std::string(reinterpret_cast<const char*>(p), len) + "/" + std::to_string(size) : std::string("none");
  };
  ASSERT_TRUE(CtlStoreCustomData(3, "abc", a, outline_));
  EXPECT_EQ("abc/3", data(a));
  // The destination comes before the source: b receives a's data and its size.
  EXPECT_TRUE(CtlCopyCustomData(outline_, b, a));
  EXPECT_EQ("abc/3", data(b));
  // Length 0 with a null pointer removes the record and still counts as success.
  EXPECT_TRUE(CtlStoreCustomData(0, nullptr, a, outline_));
  EXPECT_EQ("none", data(a));
  EXPECT_TRUE(CtlCopyCustomData(outline_, b, a)) << "a source without data clears the destination";
  EXPECT_EQ("none", data(b));
}

TEST_F(CtlLibraries, AVbxItemGetsTheVbxPropertyEditor) {
  Open("tests/windows/apps/vbx.apt");
  HITEM item = Find("Custom Control:", "ccSpin");
  WORD kind = 0;
  EXPECT_GE(CtlGetLibraryOfItem(outline_, item, &kind), 32);
  // Kind 1 means a VBX, the same value that CtlLastLibraryKind gives after loading one.
  EXPECT_EQ(1, kind);
  HINSTANCE module = 0;
  char cls[64] = {};
  // For a VBX the editor is the layer's own VBXPROPERTYEDITOR, not a function exported by the
  // library.
  EXPECT_EQ(tarn::AsFarProc(VBXPROPERTYEDITOR), CtlGetEditor(outline_, item, &module, cls, sizeof cls));
  ASSERT_TRUE(ItemSetAttr(item, itype::DLLName, DK_TEXT, "", 1));
  // An item without a library name gives 31, the highest value below the limit of 32, so callers
  // that test for a valid handle treat it as a failure.
  EXPECT_EQ(31, CtlGetLibraryOfItem(outline_, item, &kind));
  EXPECT_EQ(nullptr, CtlGetEditor(outline_, item, &module, cls, sizeof cls));
  EXPECT_FALSE(CtlHasPropEditor(outline_, item));
}

// A library is a plug-in: loading it starts it, and its start-up registers
// its classes under its module with the platform's functions it found by
// name; a second load starts nothing; the last free runs its exit routine,
// which takes its classes away.
TEST_F(CtlLibraries, ALibraryRegistersItsOwnClassesWhenItLoads) {
  HINSTANCE library = ctltest::LoadLibraryIn(dir.path());
  ASSERT_GE(library, 32);
  TestCtlRecord& record = ctltest::Record(library);
  // The record counts the runs of the library's start-up; it must stay at 1 through the second
  // load below.
  EXPECT_EQ(1, record.entries);
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(library, "Knob", &wc));
  ASSERT_TRUE(GetClassInfo(library, "Slider", &wc));
  // The class is registered under the library's module, so that module has to be passed as the
  // instance for the name to be found.
  HWND knob = CreateWindow("Knob", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, GetDesktopWindow(), 0, library, nullptr);
  ASSERT_TRUE(knob);
  EXPECT_EQ(TEST_CTL_PONG, SendMessage(knob, TEST_CTL_PING, 0, 0)) << "the library's own procedure";
  UpdateWindow(knob);  // paints through the drawing calls it found
  DestroyWindow(knob);

  // The bare file name is enough because the module is already loaded. This adds a second use, so
  // the first FreeLibrary below leaves the classes in place and only the second runs the exit
  // routine.
  EXPECT_EQ(library, LoadLibrary("testctl.dll")) << "by module name";
  EXPECT_EQ(1, record.entries);
  FreeLibrary(library);
  EXPECT_TRUE(GetClassInfo(library, "Knob", &wc));
  FreeLibrary(library);
  EXPECT_FALSE(GetClassInfo(library, "Knob", &wc)) << "the exit routine unregistered them";
  EXPECT_EQ(0, GetModuleHandle("TESTCTL"));
}

// A start-up that refuses undoes the load: no module, no classes.
TEST_F(CtlLibraries, ALibraryWhoseStartUpRefusesDoesNotLoad) {
  ::setenv("TESTCTL_REFUSE", "1", 1);
  // The variable is set around this one load only; left set, it would make the later load below
  // refuse as well.
  HINSTANCE library = ctltest::LoadLibraryIn(dir.path());
  ::unsetenv("TESTCTL_REFUSE");
  EXPECT_EQ(LL_INVALID_DLL, library);
  EXPECT_EQ(0, GetModuleHandle("TESTCTL"));
  WNDCLASS wc{};
  EXPECT_FALSE(GetClassInfo(0, "Knob", &wc)) << "the classes it registered went with it";
  library = ctltest::LoadLibraryIn(dir.path());
  EXPECT_GE(library, 32) << "a later load starts it afresh";
  ctltest::FreeAll(library);
}

// A window of a library's class that outlives the library's last free
// still runs the library's code: the library stays mapped with its class.
TEST_F(CtlLibraries, AWindowOutlivingItsLibraryStillAnswers) {
  HINSTANCE library = ctltest::LoadLibraryIn(dir.path());
  ASSERT_GE(library, 32);
  HWND knob = CreateWindow("Knob", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, GetDesktopWindow(), 0, library, nullptr);
  ASSERT_TRUE(knob);
  // All uses are given up while the window still exists. The module can then no longer be found by
  // name, yet the window procedure must still answer the ping.
  ctltest::FreeAll(library);
  EXPECT_EQ(0, GetModuleHandle("TESTCTL"));
  EXPECT_EQ(TEST_CTL_PONG, SendMessage(knob, TEST_CTL_PING, 0, 0));
  DestroyWindow(knob);
}

// A DLL's classes are the ones its module registered; its editor is its
// export, found once its class is registered for the outline.
TEST_F(CtlLibraries, ADllListsItsOwnClassesAndGivesItsEditor) {
  Open("tests/windows/apps/vbx.apt");
  HINSTANCE library = ctltest::LoadLibraryIn(dir.path());
  ASSERT_GE(library, 32);
  // A failed ASSERT returns from the test at once, so the library is released by a scope object
  // and not by a last statement.
  ctltest::FreeAllAtEnd free{library};
  // Without LBS_SORT the list box keeps the order in which names are added, and the comparison
  // below depends on that order.
  HWND list = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 100, 100, GetDesktopWindow(), 0, 0, nullptr);
  ASSERT_TRUE(CtlListDllClasses("testctl.dll", list));
  std::vector<std::string> names;
  for (int i = 0, n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
    char t[64] = {};
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(t));
    names.push_back(t);
  }
  EXPECT_EQ((std::vector<std::string>{"Knob", "Slider"}), names);
  EXPECT_FALSE(CtlListDllClasses("nosuch.dll", list));
  DestroyWindow(list);

  HITEM item = Find("Custom Control:", "ccSpin");
  // The sizes given for these texts include the terminator: 11 characters and a zero make 12,
  // "Knob" makes 5.
  ASSERT_TRUE(ItemSetAttr(item, itype::DLLName, DK_TEXT, "TESTCTL.DLL", 12));
  ASSERT_TRUE(ItemSetAttr(item, itype::MSWinClass, DK_TEXT, "Knob", 5));
  char file[64] = {};
  EXPECT_EQ(library, CtlGetDllName(outline_, item, file, sizeof file));
  EXPECT_STREQ("TESTCTL.DLL", file);
  HINSTANCE module = 0;
  char cls[64] = {};
  FARPROC editor = CtlGetEditor(outline_, item, &module, cls, sizeof cls);
  ASSERT_TRUE(editor);
  EXPECT_EQ(GetProcAddress(library, CTL_EDITOR_EXPORT), editor);
  EXPECT_EQ(library, module);
  EXPECT_STREQ("Knob", cls);
  // The library still loads, but it has no class of this name, so no editor is given. The pointer
  // obtained for "Knob" stays in use below.
  ASSERT_TRUE(ItemSetAttr(item, itype::MSWinClass, DK_TEXT, "Wheel", 6));
  EXPECT_EQ(nullptr, CtlGetEditor(outline_, item, &module, cls, sizeof cls)) << "a class the library lacks";

  // The editor works on a copy of the item's control data; the block it
  // leaves is made through the kernel's exports.
  ASSERT_TRUE(CtlSetControlData(4, "dial", item, outline_));
  CtlDataBlock block{};
  ASSERT_TRUE(CtlGetControlData(outline_, item, &block, TRUE));
  ASSERT_EQ(4u, block.size);
  TestCtlRecord& record = ctltest::Record(library);
  // The record scripts the test editor's reply: its result flags, a new style and new data.
  // Afterwards it also holds what the editor was handed.
  record.result = CTL_EDIT_DATA | CTL_EDIT_STYLE;
  record.newStyle = 0x00040005;
  ctltest::SetNewData(record, "turned");
  DWORD style = 7;
  // The style goes in and out through the same pointer: the editor sees 7 and leaves 0x00040005.
  // The block is likewise replaced, from the 4 bytes of "dial" to the 6 bytes of "turned".
  EXPECT_EQ(record.result, CtlCallEditor(editor, 0, &block, 0, "ccSpin", &style));
  EXPECT_EQ("dial", ctltest::Data(record));
  EXPECT_EQ(7u, record.style);
  EXPECT_EQ(0x00040005u, style);
  ASSERT_EQ(6u, block.size);
  EXPECT_EQ("turned", std::string(static_cast<const char*>(GlobalLock(block.data)), block.size));
  GlobalUnlock(block.data);
  // The block the editor leaves belongs to the caller, who must unlock it and free it.
  GlobalFree(block.data);
  ASSERT_TRUE(CtlSetControlData(0, nullptr, item, outline_));
  ASSERT_TRUE(CtlGetControlData(outline_, item, &block, TRUE));
  EXPECT_EQ(0u, block.size);
  EXPECT_EQ(0, block.data) << "no data: no block";
}

// A DLL control's window is handed its item's control data when it is
// made, in design and in user mode; a control without data gets none.
TEST_F(CtlLibraries, AControlIsCreatedWithItsItemsControlData) {
  Open("tests/windows/apps/vbx.apt");
  HINSTANCE library = ctltest::LoadLibraryIn(dir.path());
  ASSERT_GE(library, 32);
  ctltest::FreeAllAtEnd free{library};
  HITEM item = Find("Custom Control:", "ccSpin");
  ASSERT_TRUE(ItemSetAttr(item, itype::DLLName, DK_TEXT, "TESTCTL.DLL", 12));
  ASSERT_TRUE(ItemSetAttr(item, itype::MSWinClass, DK_TEXT, "Knob", 5));
  TestCtlRecord& record = ctltest::Record(library);
  struct Case {
    const char* data;
    BOOL run;
  };
  // The cases share one item and run in this order, so the empty one also shows that the data of
  // the case before it is really gone.
  for (Case c : {Case{"dial", FALSE}, Case{"turned", TRUE}, Case{"", FALSE}}) {
    SCOPED_TRACE(c.data);
    ASSERT_TRUE(CtlStoreCustomData(static_cast<DWORD>(std::strlen(c.data)), c.data, item, outline_));
    // The record keeps counting across the cases, so each one compares with the count just before
    // its own window is made.
    int before = record.creations;
    HWND control = Holder(c.run);
    ASSERT_TRUE(control);
    EXPECT_EQ(before + 1, record.creations);
    // The data has no terminator, so it is compared by its recorded size; for the empty case that
    // size is 0.
    EXPECT_EQ(c.data, std::string(record.created, record.createdSize));
    // Destroying the parent takes the control with it, which leaves the item without a window for
    // the next case.
    DestroyWindow(GetParent(control));
  }
}

// A control of a custom control class inherits the class's control data
// with its DLL settings, and its window is made with them.
TEST_F(CtlLibraries, AClassInstanceInheritsTheClassesControlData) {
  Open("tests/windows/apps/knob_class.apt");
  HINSTANCE library = ctltest::LoadLibraryIn(dir.path());
  ASSERT_GE(library, 32);
  ctltest::FreeAllAtEnd free{library};
  HITEM cls = Find("Custom Control Class:", "clsKnob");
  HITEM one = Find("clsKnob:", "ccOne");
  ASSERT_TRUE(cls && one);
  // The data is stored in the class item only; whatever the instance shows later must have come by
  // inheritance.
  ASSERT_TRUE(CtlStoreCustomData(4, "dial", cls, outline_));
  ASSERT_TRUE(ItemSetAttr(cls, itype::CustControlDllSettings, DK_TEXT, " ", 2));
  // The refresh carries class values into the instances, so it has to follow both edits of the
  // class.
  ClsRefreshClassInfo(outline_, 0);
  WORD size = 0;
  ASSERT_TRUE(ItemGetAttr(one, DK_CCSIZE, &size, sizeof size));
  EXPECT_EQ(4, size);
  TestCtlRecord& record = ctltest::Record(library);
  // The instance's window is made in user mode here, and the library must receive the inherited 4
  // bytes on creation.
  HWND form = Build(Find("Form Window:", "frmKnobs"), TRUE);
  ASSERT_TRUE(form);
  EXPECT_EQ("dial", std::string(record.created, record.createdSize));
  DestroyWindow(form);
}

}  // namespace
}  // namespace wintest
