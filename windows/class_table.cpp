/*
 * Maps item types to window classes, base procedures and type facts, and turns base procedures
 * into small numbers and back. Both tables are indexed by the item type itself, so a row has to
 * stay at the position of its type. WndFindBaseProc goes from a window's class name to the
 * procedure stored in its record. WndBaseProcToken gives a procedure its number, and
 * control_procs.cpp reads that number from a class long and passes it to WndBaseProcOfToken before
 * it calls the base. The numbers are places in one shared list, so they hold only until
 * WndForgetBaseProcs empties it.
 */
#include "windows/class_table.h"

#include <vector>

#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"
#include "windows/control_procs.h"
#include "windows/fonts.h"
#include "windows/host_callbacks.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

// Tables and columns get their windows from the table window's classes.
#define ITEM_PROC WndProcPlaceholder
// The base procedure starts out null, and WndFindBaseProc passes over such a record until
// registration has filled it.
#define REC(name, base) {name, WndControlProc, base, nullptr}
#define NONE {nullptr, nullptr, nullptr, nullptr}

// Types 23 to 26 have empty rows, so indexing by them stays in bounds and finds no record.
WndClassEntry wndClassTable[WND_CLASS_TYPES] = {
    {0, {NONE, NONE}},
    {1, {{"Tarn:Form", FORMWNDPROC, "#32770", nullptr}, NONE}},
    {2, {{"Tarn:Table", ITEM_PROC, nullptr, nullptr}, NONE}},
    {3, {{"Tarn:ChildTable", ITEM_PROC, nullptr, nullptr}, NONE}},
    {4, {REC("Tarn:Text", "Edit"), NONE}},
    {5, {REC("Tarn:Multi", "Edit"), NONE}},
    {6, {REC("Tarn:Push", "Button"), NONE}},
    {7, {REC("Tarn:Radio", "Button"), REC("Tarn:KPRadio", "KPRadioButton21")}},
    {8, {REC("Tarn:Check", "Button"), REC("Tarn:KPCheck", "KPCheckBox21")}},
    {9, {REC("Tarn:Group", "Button"), REC("Tarn:KPGroup", "KPGroupBox21")}},
    {10, {REC("Tarn:HScrl", "ScrollBar"), NONE}},
    {11, {REC("Tarn:VScrl", "ScrollBar"), NONE}},
    {12, {REC("Tarn:BkText", "Static"), NONE}},
    {13, {{"", ITEM_PROC, nullptr, nullptr}, NONE}},
    {14, {REC("Tarn:ListBox", "ListBox"), NONE}},
    {15, {REC("Tarn:ComboBox", "ComboBox"), NONE}},
    {16, {REC("Tarn:Frame", "Tarn:RealFrame"), NONE}},
    {17, {REC("Tarn:Line", "Tarn:RealLine"), NONE}},
    {18, {REC("Tarn:Pict", "Tarn:RealFrame"), NONE}},
    {19, {{"Tarn:MDIFrame", FEDMDIWNDPROC, "", nullptr}, NONE}},
    {20, {REC("Tarn:OptButton", "Button"), NONE}},
    {21, {REC("Tarn:SpinField", "Edit"), NONE}},
    {22, {REC("Tarn:DefaultCustControl", "Static"), NONE}},
    {0, {NONE, NONE}},
    {0, {NONE, NONE}},
    {0, {NONE, NONE}},
    {0, {NONE, NONE}},
};

#define MAXS 32767
WndTypeInfo wndTypeInfo[WND_CLASS_TYPES] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 1200, 500, 400, 200, MAXS, MAXS, 0, 0x40FB0000, 28},
    {2, 11013, 11007, 11009, 0, 1200, 500, 400, 200, MAXS, MAXS, 0, 0x46B30000, 6},
    {3, 11013, 11007, 11009, 0, 1200, 500, 400, 200, MAXS, MAXS, 0, 0x44B30000, 6},
    {4, 11025, 11001, 11019, 0, 825, 150, 10, 10, MAXS, MAXS, 0, 0x40830080, 2},
    {5, 11021, 11007, 11019, 0, 1000, 400, 400, 150, MAXS, MAXS, 0, 0x40830004, 2},
    {6, 11022, 11001, 11009, 0, 1200, 175, 10, 10, MAXS, MAXS, 0, 0x40030000, 4},
    {7, 11023, 11001, 11009, 0, 1400, 150, 350, 150, MAXS, MAXS, 0, 0x40000004, 2},
    {8, 11014, 11001, 11009, 0, 1400, 150, 350, 150, MAXS, MAXS, 0, 0x40030002, 2},
    {9, 11017, 11007, 11009, 0, 375, 200, 375, 200, MAXS, MAXS, 0, 0x40020007, 2},
    {10, 11018, 11001, 11009, 0, 0, 0, 0, 0, MAXS, MAXS, 0, 0x40030000, 2},
    {11, 11026, 11005, 11009, 0, 0, 0, 0, 0, MAXS, MAXS, 0, 0x40030001, 2},
    {12, 11010, 11007, 11009, 0, 825, 100, 100, 100, MAXS, MAXS, 0, 0x40020000, 2},
    {13, 11028, 11001, 11009, 0, 825, 150, 150, 150, MAXS, MAXS, 0, 0x40000000, 2},
    {14, 11012, 11007, 11009, 0, 1200, 500, 400, 200, MAXS, MAXS, 0, 0x40830081, 2},
    {15, 11015, 11007, 11009, 0, 1200, 750, 400, 200, MAXS, MAXS, 0, 0x40830042, 6},
    {16, 11030, 11007, 11009, 0, 375, 200, 0, 0, MAXS, MAXS, 0, 0x40020000, 2},
    {17, 11029, 11032, 11009, 0, 200, 100, 0, 0, MAXS, MAXS, 0, 0x40020000, 2},
    {18, 11011, 11007, 11009, 0, 375, 200, 0, 0, MAXS, MAXS, 0, 0x40020000, 2},
    {19, 0, 0, 0, 0, 1200, 500, 400, 200, MAXS, MAXS, 0, 0x40FB0000, 28},
    {20, 11038, 11007, 11009, 0, 375, 200, 10, 10, MAXS, MAXS, 0, 0x40000000, 4},
    {21, 11037, 11001, 11019, 0, 825, 150, 10, 10, MAXS, MAXS, 0, 0x40830080, 2},
    {22, 11036, 11007, 11009, 0, 375, 200, 0, 0, MAXS, MAXS, 0, 0x40020000, 4},
    {23, 11008, 11008, 11009, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {24, 11034, 11034, 11009, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {25, 11016, 11016, 11009, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

WORD wndClassStyles[23];

// A block size of 0 in the table also means 28: type 4 gives 2, type 23 has 0 and gives 28, and
// type 403 lies past the table and gives 28.
BYTE WndFixedSizeOfType(WORD type) {
  if (type >= 27) return 28;
  BYTE b = wndTypeInfo[type].blockSize;
  return b ? b : 28;
}

namespace {
std::vector<WNDPROC> baseProcs;
}

// The same procedure gets the same token each time; the first one stored gets 1, which leaves 0 to
// mean no procedure.
LONG WndBaseProcToken(WNDPROC proc) {
  if (!proc) return 0;
  for (size_t i = 0; i < baseProcs.size(); ++i)
    if (baseProcs[i] == proc) return static_cast<LONG>(i + 1);
  baseProcs.push_back(proc);
  return static_cast<LONG>(baseProcs.size());
}

WNDPROC WndBaseProcOfToken(LONG token) {
  // With three procedures stored, tokens 1 to 3 are valid, while 0, 4 and negative values give
  // null.
  if (token <= 0 || static_cast<size_t>(token) > baseProcs.size()) return nullptr;
  return baseProcs[token - 1];
}

// Tokens handed out earlier must not be used after this: they give null, or a different procedure
// once the list fills again.
void WndForgetBaseProcs() { baseProcs.clear(); }

// Types 2, 3 and 13 are the rows that carry the placeholder procedure; 403 has no row.
BOOL WndHasClassProc(WORD type) { return type != 2 && type != 3 && type != 13 && type != 403; }

WNDPROC WndFindBaseProc(HWND window, WORD type) {
  char name[41];
  if (!GetClassName(window, name, sizeof name)) return nullptr;
  // This has to come before the range check, since 66 and 270 lie outside the table. The name is
  // replaced too, so the window's real class name plays no part for forms.
  if (type == 1 || type == 66 || type == 270) {
    type = 1;
    lstrcpy(name, "Tarn:Form");
  }
  if (type >= WND_CLASS_TYPES) return nullptr;
  // The class name picks between two records: a type 7 window of class "Tarn:KPRadio" fails the
  // first comparison and matches the second. The comparison is case-sensitive.
  for (const WndClassRecord& r : wndClassTable[type].record)
    if (r.name && !lstrcmp(r.name, name) && r.baseProc) return r.baseProc;
  return nullptr;
}

// The 0 also answers WM_NCCREATE, which makes the creation of such a window fail.
LRESULT WndProcPlaceholder(HWND window, UINT, WPARAM, LPARAM) {
  MessageBox(window, "hWndProcError called", "Tarn", MB_OK);
  return 0;
}
