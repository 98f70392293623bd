#include "designer/tool_box.h"

#include "designer/colour_grid.h"
#include "designer/designer.h"
#include "designer/object_flags.h"
#include "designer/tool_cells.h"
#include "designer/tool_grid.h"
#include "designer/tools.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/user_constants.h"
#include "windows/containers.h"
#include "windows/geometry_writeback.h"
#include "windows/host_callbacks.h"

namespace {

constexpr char kToolsBoxProp[] = "TQ:Toolsbox";
constexpr UINT kStandardString = 2072;
constexpr UINT kNarrowString = 2933, kWideString = 2934;
constexpr UINT kFrameHelp = 0x83FF;
constexpr WORD kHelpBase = 2300;
constexpr int kButtonCount = 5;
constexpr UINT kTabOrderCommand = 918;

// Set in WM_INITDIALOG and cleared in WM_DESTROY; the public functions still test it with IsWindow
// before use.
HWND toolsBox = 0;
// Outlives the box: a palette closed while wide opens wide again.
BOOL widePalette = FALSE;

HINSTANCE Program() { return tarn::ProgramInstance(); }

// Looked up at each use and 0 when no frame exists, so callers test the result before sending.
HWND Frame() { return FindWindow("Tarn:OutlFrame", nullptr); }

// The frame's command that makes a new top-level window of a button's type.
UINT NewWindowCommand(int button) {
  // The 0 for other ids has a use: WM_COMMAND tests it to tell these buttons from commands meant
  // for the frame.
  switch (button) {
    case FED_TOOLS_FORM: return 403;
    case FED_TOOLS_DIALOGBOX: return 406;
    case FED_TOOLS_TABLE: return 405;
    case FED_TOOLS_MDI: return 407;
    case FED_TOOLS_VANTOR: return 408;
    default: return 0;
  }
}

void FillGrid(HWND grid, BOOL pointer) {
  // The object grid has 20 cells in either shape, 5 rows of 4 or 4 rows of 5; the pointer grid is
  // a single row of 4 or 5.
  int rows = pointer ? 1 : (widePalette ? 4 : 5);
  int columns = pointer ? (widePalette ? 5 : 4) : (widePalette ? 5 : 4);
  SendMessage(grid, FED_GRID_SETDIMS, 0, MAKELONG(rows, columns));
  for (int k = 0; k < rows * columns; ++k) {
    FedToolCell cell = FedCellTool(pointer, k);
    HBITMAP old = static_cast<HBITMAP>(SendMessage(grid, FED_GRID_GETBITMAP, k, 0));
    // Only a cell without a picture gets one, so filling the grid again after a change of shape
    // does not load pictures twice.
    if (!old && cell.tool) SendMessage(grid, FED_GRID_SETBITMAP, k, FedToolCellBitmap(Program(), cell.tool, cell.sub));
  }
}

POINT CellSize(HWND grid) {
  // The picture of cell 0 sets the size for the whole grid. One of 48 by 22 counts as double-width
  // and gives 24 by 22; with no picture the zeroed sizes fall back to 24 by 22 too.
  HBITMAP b = static_cast<HBITMAP>(SendMessage(grid, FED_GRID_GETBITMAP, 0, 0));
  BITMAP info{};
  if (b) GetObject(b, sizeof info, &info);
  // A double-width picture holds its pressed face on the right.
  int w = info.bmWidth >= 2 * info.bmHeight ? info.bmWidth / 2 : info.bmWidth;
  return POINT{w > 0 ? w : 24, info.bmHeight > 0 ? info.bmHeight : 22};
}

POINT GridSize(HWND grid) {
  POINT cell = CellSize(grid);
  LONG size = static_cast<LONG>(SendMessage(grid, FED_GRID_SIZEFOR, 0, MAKELONG(cell.x, cell.y)));
  return POINT{LOWORD(size), HIWORD(size)};
}

// From the top: the pointer grid, the class list, the object grid and
// three rows of buttons, between margins of the frame's width.
void Layout(HWND box) {
  // The margins are the frame's thickness less two borders: a frame of 4 and a border of 1 leave 2
  // pixels.
  int e = GetSystemMetrics(SM_CXFRAME) - 2 * GetSystemMetrics(SM_CXBORDER);
  int f = GetSystemMetrics(SM_CYFRAME) - 2 * GetSystemMetrics(SM_CYBORDER);
  HWND pointers = GetDlgItem(box, FED_TOOLS_POINTERS), objects = GetDlgItem(box, FED_TOOLS_OBJECTS);
  HWND list = GetDlgItem(box, FED_TOOLS_CLASSES);
  POINT p = GridSize(pointers), o = GridSize(objects);
  int width = p.x > o.x ? p.x : o.x;
  RECT form{};
  // The Form button's present height serves all three rows. Layout sets that same height again, so
  // repeated calls do not change it.
  if (HWND b = GetDlgItem(box, FED_TOOLS_FORM)) GetWindowRect(b, &form);
  int buttonHeight = form.bottom - form.top > 0 ? form.bottom - form.top : 20;
  int itemHeight = list ? static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)) : 16;
  if (itemHeight <= 0) itemHeight = 16;
  int listHeight = 4 * itemHeight + 2 * GetSystemMetrics(SM_CYBORDER);
  int y = f;
  SetWindowPos(pointers, 0, e, y, p.x, p.y, SWP_NOZORDER | SWP_NOACTIVATE);
  y += p.y + f;
  if (list) SetWindowPos(list, 0, e, y, width, listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  // Added even when there is no list, which leaves its space empty.
  y += listHeight + f;
  SetWindowPos(objects, 0, e, y, o.x, o.y, SWP_NOZORDER | SWP_NOACTIVATE);
  y += o.y + f;
  // The right button takes width - half, so an odd width loses no pixel: 97 splits into 48 and 49.
  int half = width / 2;
  const struct {
    int id, x, w, row;
  } buttons[kButtonCount] = {{FED_TOOLS_MDI, 0, width, 0},
                             {FED_TOOLS_FORM, 0, half, 1},
                             {FED_TOOLS_DIALOGBOX, half, width - half, 1},
                             {FED_TOOLS_TABLE, 0, half, 2},
                             {FED_TOOLS_VANTOR, half, width - half, 2}};
  for (const auto& b : buttons)
    if (HWND w = GetDlgItem(box, b.id))
      SetWindowPos(w, 0, e + b.x, y + b.row * buttonHeight, b.w, buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  y += 3 * buttonHeight + f;
  // The client size that was just added up is turned into a window size for the box's style;
  // SWP_NOMOVE leaves the box where the user put it.
  RECT want{0, 0, width + 2 * e, y};
  AdjustWindowRect(&want, GetWindowLong(box, GWL_STYLE), FALSE);
  SetWindowPos(box, 0, 0, 0, want.right - want.left, want.bottom - want.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillClassList(HWND box) {
  HWND list = GetDlgItem(box, FED_TOOLS_CLASSES);
  if (!list) return;
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  WORD tool = FedCurrentTool();
  // The list has a meaning only for object tools; for other tools it stays empty and disabled, and
  // FocusList then leaves the focus alone.
  BOOL object = FedIsObjectToolType(tool);
  EnableWindow(list, object);
  if (!object) return;
  char standard[64] = "Standard";
  LoadString(Program(), kStandardString, standard, sizeof standard);
  SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(standard));
  SendMessage(list, LB_SETCURSEL, 0, 0);
}

void ShowCell(HWND box, WORD tool, WORD sub, BOOL column) {
  BOOL pointer = FALSE;
  int cell = FedToolCellOf(tool, sub, column, &pointer);
  HWND holds = GetDlgItem(box, pointer ? FED_TOOLS_POINTERS : FED_TOOLS_OBJECTS);
  HWND other = GetDlgItem(box, pointer ? FED_TOOLS_OBJECTS : FED_TOOLS_POINTERS);
  // Clears the other grid's choice first, so that the two grids do not both show a chosen tool. A
  // tool without a cell gives a negative index and selects nothing.
  int selected = static_cast<int>(SendMessage(other, FED_GRID_GETSEL, 0, 0));
  if (selected >= 0) SendMessage(other, FED_GRID_SELECT, selected, 0);
  if (cell >= 0) SendMessage(holds, FED_GRID_SELECT, cell, 1);
}

void Refresh(HWND box) {
  ShowCell(box, FedCurrentTool(), static_cast<WORD>(WndGetDesignTool()), WndGetEffectiveDesignTool() == 13);
  FillClassList(box);
}

void SetShapeMenu(HWND box) {
  HMENU menu = GetSystemMenu(box, FALSE);
  if (!menu) return;
  // Called each time a menu of the box opens, so the check marks follow widePalette without being
  // updated when it changes.
  CheckMenuItem(menu, FED_TOOLS_NARROW, MF_BYCOMMAND | (widePalette ? MF_UNCHECKED : MF_CHECKED));
  CheckMenuItem(menu, FED_TOOLS_WIDE, MF_BYCOMMAND | (widePalette ? MF_CHECKED : MF_UNCHECKED));
}

void GridChose(HWND box, BOOL pointer) {
  HWND grid = GetDlgItem(box, pointer ? FED_TOOLS_POINTERS : FED_TOOLS_OBJECTS);
  int cell = static_cast<int>(SendMessage(grid, FED_GRID_GETSEL, 0, 0));
  FedToolCell chosen = FedCellTool(pointer, cell);
  if (!chosen.tool) return;
  // The tab order is a command and not a tool: the current tool stays, and the Refresh at the end
  // moves the selection back to it if the box is still there.
  if (chosen.tool == FED_TOOL_TAB_ORDER) {
    // The frame opens the tool for the form of the first marked window
    // item, and beeps when there is none.
    if (HWND frame = Frame()) SendMessage(frame, WM_COMMAND, kTabOrderCommand, 0);
    else MessageBeep(0);
  } else if (chosen.tool != FED_TOOL_CLASS_EDITOR) {
    FedSetCurrentTool(chosen.tool, chosen.sub, FALSE);
  }
  // The tab order closes the box.
  if (IsWindow(box)) Refresh(box);
}

void NewWindow(HWND box, int button) {
  // If the host cannot end its line edit, no window is made.
  if (!WndHostEndLineEdit()) return;
  // Takes the default-button look off the clicked button before the focus goes to the list.
  if (HWND b = GetDlgItem(box, button)) SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (HWND list = GetDlgItem(box, FED_TOOLS_CLASSES)) SetFocus(list);
  if (HWND frame = Frame()) SendMessage(frame, WM_COMMAND, NewWindowCommand(button), 0);
}

BOOL FocusList(HWND box) {
  HWND list = GetDlgItem(box, FED_TOOLS_CLASSES);
  if (list && IsWindowEnabled(list)) SetFocus(list);
  return TRUE;
}

BOOL DLGFNTOOLSBOX(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetProp(box, kToolsBoxProp, static_cast<HANDLE>(1));
      toolsBox = box;
      if (HMENU menu = GetSystemMenu(box, FALSE)) {
        char narrow[40] = "&Narrow Palette", wide[40] = "&Wide Palette";
        LoadString(Program(), kNarrowString, narrow, sizeof narrow);
        LoadString(Program(), kWideString, wide, sizeof wide);
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, FED_TOOLS_NARROW, narrow);
        AppendMenu(menu, MF_STRING, FED_TOOLS_WIDE, wide);
      }
      FillGrid(GetDlgItem(box, FED_TOOLS_POINTERS), TRUE);
      FillGrid(GetDlgItem(box, FED_TOOLS_OBJECTS), FALSE);
      Layout(box);
      Refresh(box);
      FocusList(box);
      return FALSE;
    }
    case WM_CLOSE: DestroyWindow(box); return TRUE;
    case WM_MOVE:
      // The application keeps where the palette was put.
      // (A palette not yet shown is being placed, not moved.)
      if (IsWindowVisible(box) && !IsIconic(box)) WndStoreToolWindowPos(box, itype::ToolsPosition);
      return FALSE;
    case WM_DESTROY:
      RemoveProp(box, kToolsBoxProp);
      if (toolsBox == box) toolsBox = 0;
      return FALSE;
    case WM_ACTIVATE:
      if (LOWORD(wParam)) FocusList(box);
      return FALSE;
    case WM_SETFOCUS: return FocusList(box);
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(box, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
      SetWindowLong(box, DWL_MSGRESULT, 1);
      return TRUE;
    }
    case WM_CTLCOLOR:
      if (static_cast<HWND>(LOWORD(lParam)) == GetDlgItem(box, FED_TOOLS_CLASSES) ||
          HIWORD(lParam) == CTLCOLOR_BTN) {
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(192, 192, 192));
        return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
      }
      return FALSE;
    case WM_INITMENUPOPUP: SetShapeMenu(box); return FALSE;
    case WM_SYSCOMMAND:
      if (wParam == FED_TOOLS_NARROW || wParam == FED_TOOLS_WIDE) {
        FedSetWidePalette(box, wParam == FED_TOOLS_WIDE);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND: {
      WORD id = static_cast<WORD>(wParam);
      WORD code = HIWORD(lParam);
      if (id == FED_TOOLS_POINTERS || id == FED_TOOLS_OBJECTS) {
        if (code == FED_GRID_SELCHANGE) GridChose(box, id == FED_TOOLS_POINTERS);
        return TRUE;
      }
      if (id == FED_TOOLS_CLASSES) return TRUE;
      if (NewWindowCommand(id)) {
        NewWindow(box, id);
        return TRUE;
      }
      // The frame's accelerators work while the box is active.
      if (HWND frame = Frame()) SendMessage(frame, WM_COMMAND, wParam, lParam);
      return TRUE;
    }
    case kFrameHelp:
      if (HWND frame = Frame()) SendMessage(frame, kFrameHelp, kHelpBase + FedCurrentTool(), 0);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

BOOL FedRegisterToolBoxClasses(HINSTANCE instance) {
  // Stored first so that the second registration runs even when this one fails; the result is TRUE
  // only if both succeed.
  BOOL grid = FedRegisterToolGrid(instance);
  return FedRegisterColourGrid(instance) && grid;
}

HWND FedCreateToolsBox(HWND owner) {
  // An open box is returned as it is. A new one records itself in toolsBox while CreateDialog is
  // still running, through WM_INITDIALOG.
  if (toolsBox && IsWindow(toolsBox)) return toolsBox;
  return CreateDialog(Program(), MAKEINTRESOURCE(FED_TOOLS_DIALOG), owner, DLGFNTOOLSBOX);
}

void FedToolsBoxShowTool(WORD tool, WORD sub) {
  if (toolsBox && IsWindow(toolsBox)) ShowCell(toolsBox, tool, sub, tool == 13);
}

HWND FedToolsBox() { return toolsBox && IsWindow(toolsBox) ? toolsBox : 0; }
BOOL FedIsWidePalette() { return widePalette; }

void FedSetWidePalette(HWND box, BOOL wide) {
  // The argument is reduced to 0 or 1 before comparing, so any nonzero value counts as wide and
  // asking for the present shape does nothing.
  if ((wide != 0) == widePalette) return;
  widePalette = wide != 0;
  // Without a box the choice is still kept, and the next box is filled in that shape.
  if (!box || !IsWindow(box)) return;
  FillGrid(GetDlgItem(box, FED_TOOLS_POINTERS), TRUE);
  FillGrid(GetDlgItem(box, FED_TOOLS_OBJECTS), FALSE);
  Layout(box);
  Refresh(box);
  InvalidateRect(box, nullptr, TRUE);
}

void FedToolsBoxRefresh(int) {
  if (HWND box = FedToolsBox()) Refresh(box);
}
