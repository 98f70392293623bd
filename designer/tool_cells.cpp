/*
 * Maps the cells of two fixed grids, one of pointer tools and one of object tools, to tool numbers
 * and back, and supplies a picture for a tool. Both directions read the same two tables, so a tool
 * changes its cell by changing its table entry. A picture comes from the program's resources when
 * it has one, else it is drawn with a short label. A drawn picture holds a plain and a pressed
 * face side by side, which the grid control uses for its selected cell.
 */
#include "designer/tool_cells.h"

#include "designer/object_flags.h"

namespace {

// The last cell has tool 0, so it shows nothing and the search for a tool passes over it.
const FedToolCell kPointer[FED_POINTER_CELLS] = {{23, 0}, {25, 0}, {24, 0}, {26, 0}, {0, 0}};
const FedToolCell kObject[FED_OBJECT_CELLS] = {{12, 0}, {9, 0},  {16, 0}, {17, 0}, {4, 0},
                                               {5, 0},  {13, 0}, {22, 0}, {6, 0},  {7, 0},
                                               {8, 0},  {20, 0}, {14, 0}, {15, 0}, {3, 0},
                                               {3, FED_VANTOR_SUBTOOL}, {18, 0}, {10, 0}, {11, 0},
                                               {FED_TOOL_CLASS_EDITOR, 0}};

constexpr int kWidth = 24, kHeight = 22;

// A short label for the tools without a picture of their own.
LPCSTR LabelOf(WORD tool, WORD sub) {
  switch (tool) {
    case 3: return sub == FED_VANTOR_SUBTOOL ? "Vt" : "Tb";
    case 4: return "ab";
    case 5: return "ml";
    case 6: return "OK";
    case 7: return "()";
    case 8: return "[x";
    case 9: return "Gr";
    case 10: return "<>";
    case 11: return "^v";
    case 12: return "A";
    case 13: return "Co";
    case 14: return "Li";
    case 15: return "Cb";
    case 16: return "[]";
    case 17: return "/";
    case 18: return "Pi";
    case 20: return "Op";
    case 22: return "Cc";
    case 23: return "->";
    case 24: return "++";
    case 25: return "::";
    case 26: return "12";
    case FED_TOOL_CLASS_EDITOR: return "Ed";
    default: return "";
  }
}

// LineTo leaves out its end point, so the first pen covers the left and top edges and the second
// the right and bottom. Pressed swaps white and black, which makes the face look sunk.
void Face(HDC dc, int x, BOOL pressed, LPCSTR label) {
  RECT r{x, 0, x + kWidth, kHeight};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(pressed ? GRAY_BRUSH : LTGRAY_BRUSH)));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(pressed ? BLACK_PEN : WHITE_PEN));
  MoveTo(dc, x, kHeight - 1);
  LineTo(dc, x, 0);
  LineTo(dc, x + kWidth - 1, 0);
  SelectObject(dc, GetStockObject(pressed ? WHITE_PEN : BLACK_PEN));
  LineTo(dc, x + kWidth - 1, kHeight - 1);
  LineTo(dc, x, kHeight - 1);
  SelectObject(dc, pen);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, pressed ? RGB(255, 255, 255) : RGB(0, 0, 0));
  RECT text{x + 1, 1, x + kWidth - 1, kHeight - 1};
  DrawText(dc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

FedToolCell FedCellTool(BOOL pointer, int cell) {
  if (pointer) return cell >= 0 && cell < FED_POINTER_CELLS ? kPointer[cell] : FedToolCell{0, 0};
  return cell >= 0 && cell < FED_OBJECT_CELLS ? kObject[cell] : FedToolCell{0, 0};
}

// Tool 3 fills two object cells, so for it alone sub decides between them. When neither grid has
// the tool, the answer is -1 and *pointer is left TRUE.
int FedToolCellOf(WORD tool, WORD sub, BOOL column, BOOL* pointer) {
  if (column) tool = 13;
  *pointer = FALSE;
  for (int k = 0; k < FED_OBJECT_CELLS; ++k)
    if (kObject[k].tool == tool && (tool != 3 || (kObject[k].sub == FED_VANTOR_SUBTOOL) == (sub == FED_VANTOR_SUBTOOL)))
      return k;
  *pointer = TRUE;
  for (int k = 0; k < FED_POINTER_CELLS; ++k)
    if (kPointer[k].tool && kPointer[k].tool == tool) return k;
  return -1;
}

HBITMAP FedToolCellBitmap(HINSTANCE instance, WORD tool, WORD sub) {
  if (!tool) return 0;
  // The resource id is the tool type alone, so the special sub type of tool 3 would get the
  // ordinary picture and is drawn instead.
  if (instance && sub != FED_VANTOR_SUBTOOL)
    if (HBITMAP own = LoadBitmap(instance, MAKEINTRESOURCE(tool))) return own;
  HDC screen = GetDC(0);
  // Made from the screen DC, because a new memory DC is monochrome. Two faces of 24 by 22 make it
  // 48 by 22.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2 * kWidth, kHeight);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  if (!bitmap || !dc) {
    if (dc) DeleteDC(dc);
    return bitmap;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  Face(dc, 0, FALSE, LabelOf(tool, sub));
  Face(dc, kWidth, TRUE, LabelOf(tool, sub));
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}
