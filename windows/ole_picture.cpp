// Picture contents that hold an object: made from a file, a stored block
// or an existing object, drawn, sized from the object's bounds, and asked
// for its data, description and palette.
#include <cstring>

#include "platform/kernel/far_address.h"
#include "platform/oleobj/oleobj.h"
#include "windows/ole_objects.h"
#include "windows/pic_commands.h"
#include "windows/lib_startup.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kSourceFile = 1, kSourceMemory = 2, kSourceObject = 0x800;

// The 16-entry palette of an object that brings none.
HPALETTE DefaultPalette() {
  static const BYTE kColours[16][3] = {{192, 192, 192}, {255, 255, 255}, {0, 255, 255}, {255, 0, 255},
                                       {0, 0, 255},     {255, 255, 0},   {0, 255, 0},   {255, 0, 0},
                                       {0, 0, 0},       {128, 128, 128}, {0, 128, 128}, {128, 0, 128},
                                       {0, 0, 128},     {128, 128, 0},   {0, 128, 0},   {128, 0, 0}};
  // LOGPALETTE already contains one entry, so the block has room for 17, one more than needed.
  BYTE block[sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY)] = {};
  auto* lp = reinterpret_cast<LOGPALETTE*>(block);
  lp->palVersion = 0x300;
  lp->palNumEntries = 16;
  for (int i = 0; i < 16; ++i) lp->palPalEntry[i] = PALETTEENTRY{kColours[i][0], kColours[i][1], kColours[i][2], 0};
  // The caller owns the new palette and has to delete it.
  return CreatePalette(lp);
}

// Turns the object's bounds, in units of 0.01 mm, into the content's pixel size. At 96 pixels per
// inch, 2540 units become 96 pixels. The vertical axis of this mapping mode points up, so a bottom
// of -2540 below a top of 0 gives a height of +96.
BOOL QueryBounds(HWND window, PicContent& c) {
  RECT r{};
  if (!c.object || !KOOMQUERYBOUNDS(c.object, &r)) return FALSE;
  // Bounds count as empty when both extents are 0; one zero side alone passes.
  if (r.left == r.right && r.top == r.bottom) return FALSE;
  HDC dc = GetDC(window);
  int mode = SetMapMode(dc, MM_HIMETRIC);
  LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
  SetMapMode(dc, mode);
  ReleaseDC(window, dc);
  c.width = static_cast<WORD>(r.right - r.left);
  c.frameHeight = static_cast<WORD>(r.bottom - r.top);
  return TRUE;
}

}  // namespace

BOOL OlePicSetObject(HWND window, PicContent& c, const PicNewContent& n) {
  DWORD client = OleClientOf(window);
  if (!client || !n.data) return FALSE;
  // Keeps the source bits and drops the content kind: 0x800 with kind 32 is 0x820, and masking
  // with 0x803 leaves 0x800. A mix such as 3 matches no source and fails below.
  WORD source = n.flags & 0x803;
  DWORD object = 0;
  if (source == kSourceFile) object = KOOMPASTEFROM(0, client, static_cast<LPCSTR>(n.data));
  else if (source == kSourceMemory) object = n.size ? KOOMCREATEOBJECT(client, n.data, n.size, 1) : 0;
  else if (source == kSourceObject) object = *static_cast<const DWORD*>(n.data);
  if (!object) return FALSE;
  // Must come before QueryBounds, which reads the object from the content.
  c.object = object;
  // The manager's reports find the picture through this value.
  KOOMSETLONG(object, static_cast<DWORD>(window), OLE_LONG_WINDOW);
  return QueryBounds(window, c);
}

LRESULT OlePicMessage(HWND window, PicContent& c, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = c.kind == PIC_KIND_OBJECT && c.object;
  if (!handled) {
    // Without an object, a verb or bounds request still counts as answered, with FALSE; other
    // messages are left to the caller.
    handled = message == PIC_DOVERB || message == PIC_QUERYBOUNDS;
    return FALSE;
  }
  switch (message) {
    case PIC_DOVERB:
      if (!KOOMDOOBJECTVERB(c.object, static_cast<int>(wParam), 1, 1, 0, nullptr, 0)) return FALSE;
      // A verb can lead to changes in the object, so the content counts as modified and the parent
      // is told at once.
      c.modified = 1;
      if (HWND parent = GetParent(window))
        SendMessage(parent, WM_COMMAND, GetDlgCtrlID(window), MAKELPARAM(window, PIC_NOTIFY_CHANGED));
      return TRUE;
    case PIC_QUERYBOUNDS: return QueryBounds(window, c);
    case PIC_GETDATASIZE: return KOOMGETOBJECTSIZE(c.object);
    case PIC_GETDATA: {
      auto* b = reinterpret_cast<const PicDataBuffer*>(lParam);
      return b && b->buffer ? KOOMGETOBJECTBYTES(c.object, b->buffer, b->size) : 0;
    }
    case PIC_GETDESCRIPTION:
      if (!lParam || !wParam) return 0;
      return KOOMGETOBJECTDESCRIPTION(c.object, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case PIC_GETPALETTE: {
      auto* copy = reinterpret_cast<WORD*>(lParam);
      // The flag is given a value on every path; 1 tells the caller that it has to delete the
      // palette, as it must for the default one made here.
      if (copy) *copy = 0;
      if (!wndSys.manyColours) return 0;
      if (HPALETTE own = KOOMGETPALETTECOPY(c.object)) return own;
      if (copy) *copy = 1;
      return DefaultPalette();
    }
    default: handled = false; return 0;
  }
}

void OlePicDraw(HWND window, const PicContent& c, HDC dc, HBRUSH brush, const RECT* picture) {
  if (!c.object) return;
  if (KOOMISDRAWING(c.object) && brush) FillRect(dc, picture, brush);
  HWND owner = WndGetPaletteOwner(window);
  // The palette comes from the window's palette owner, not from the object, so the picture draws
  // with the palette chosen for its frame or form.
  KOOMDRAWOBJECTSUBST(c.object, dc, picture, 0, 0, 0, owner ? WndGetPalette(owner) : 0);
}
