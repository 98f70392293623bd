// The view layout saved with the application, and the views that lost
// their root.
#include <cstring>
#include <string>

#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/view_dialogs.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"
#include "windows/windows.h"

namespace {

// Captions are read into buffers of about this size; GetWindowText cuts longer ones to fit and
// still ends them with a zero.
constexpr int kTitleChars = 100;

// The item that carries both layout attributes, the block itself and its recorded size. It can be
// 0, so the reader and the writer each test it before use.
HITEM LayoutItem() { return ItemFindByTypePath(0, itype::Application, itype::DesignOptions, itype::OutlinePosition); }

// Falls back to a cell of 8 by 16 unless both measured sizes are positive, so the unit conversions
// never get an empty cell.
POINT Cell() { return wndCharSize.x > 0 && wndCharSize.y > 0 ? wndCharSize : POINT{8, 16}; }

// Positions are saved in units tied to the character cell rather than in pixels, so a layout saved
// with one font size scales when it is restored with another.
WORD ToUnits(int pixels, BOOL vertical) {
  POINT c = Cell();
  return static_cast<WORD>(WndPixelsToUnits(pixels, vertical, c.x, c.y));
}

// The cast through SHORT keeps the sign: a view placed left of or above the client's origin was
// stored as, say, 0xFFFE and must come back as -2, not 65534.
int ToPixels(WORD units, BOOL vertical) {
  POINT c = Cell();
  return WndUnitsToPixels(c.x, c.y, vertical, static_cast<SHORT>(units));
}

// Folds the three tiling flags into the header's single mode word, 0 when none is set.
WORD TilingMode() {
  if (autoTileVertical) return 1;
  if (autoTileHorizontal) return 2;
  if (autoTileOneView) return 3;
  return 0;
}

// The view flags of a record and back: the record spreads wViewFlags' bits
// around the main and active bits.
WORD RecordFlags(WORD viewFlags, bool main, bool active) {
  WORD f = 0;
  if (main) f |= vlay::fMain;
  if (viewFlags & 0x01) f |= 0x02;
  if (active) f |= vlay::fActive;
  if (viewFlags & 0x02) f |= 0x08;
  if (viewFlags & 0x04) f |= 0x10;
  // The three-bit field in bits 4 to 6 moves up to bits 6 to 8. For the main, inactive view with
  // view flags 0x25 the record gets 0x01 | 0x02 | 0x10 | 0x80 = 0x93.
  f |= static_cast<WORD>(((viewFlags >> 4) & 7) << 6);
  return f;
}

// Undoes RecordFlags and drops the main and active bits, which the caller tests itself: 0x93 gives
// 0x25 again. A bit moved in one of the two functions must move in the other, or saved layouts are
// misread.
WORD ViewFlagsOf(WORD recordFlags) {
  WORD f = 0;
  if (recordFlags & 0x02) f |= 0x01;
  if (recordFlags & 0x08) f |= 0x02;
  if (recordFlags & 0x10) f |= 0x04;
  f |= static_cast<WORD>(((recordFlags >> 6) & 7) << 4);
  return f;
}

// The lookup flags of a view's title: the form flags and the section kind.
WORD TitleFlags(WORD viewFlags) {
  // A third arrangement of the same bits: 0x02 and 0x04 change places and the three-bit field goes
  // to bits 3 to 5, so view flags 0x25 become 0x13.
  WORD f = 0;
  if (viewFlags & 0x01) f |= 0x01;
  if (viewFlags & 0x04) f |= 0x02;
  if (viewFlags & 0x02) f |= 0x04;
  f |= static_cast<WORD>(((viewFlags >> 4) & 7) << 3);
  return f;
}

// A suffix of 0 or more means that the title ends in a dash and a tail that are not part of the
// item's name: "A-B-2" with suffix 2 gives "A-B". A negative suffix leaves the title whole, dashes
// included.
std::string TitleName(const char* title, SHORT suffix) {
  std::string name(title);
  if (suffix >= 0) {
    size_t dash = name.rfind('-');
    if (dash != std::string::npos) name.resize(dash);
  }
  return name;
}

}  // namespace

// On FALSE the list may already hold the offsets of records that passed before the damaged one, so
// it counts only together with TRUE. Bytes after the last counted record are accepted.
BOOL OedCheckViewLayout(const BYTE* data, size_t size, std::vector<size_t>* records) {
  if (records) records->clear();
  if (!data || size < kOedLayoutHeader || tarn::get16(data) != kOedLayoutTag) return FALSE;
  WORD count = tarn::get16(data + 2);
  size_t at = kOedLayoutHeader;
  for (WORD i = 0; i < count; ++i) {
    if (at + 2 > size) return FALSE;
    size_t len = tarn::get16(data + at);
    // The shortest record is 23 bytes, the fixed 22 and the title's zero. Refusing less also means
    // that each pass moves forward.
    if (len < kOedLayoutRecord + 1 || at + len > size) return FALSE;
    // The search stays inside this record, so code that later reads the title as a C string stops
    // before the next one.
    if (!std::memchr(data + at + kOedLayoutRecord, 0, len - kOedLayoutRecord)) return FALSE;
    if (records) records->push_back(at);
    at += len;
  }
  return TRUE;
}

std::vector<BYTE> OedReadSavedViewList() {
  std::vector<BYTE> copy;
  HITEM item = LayoutItem();
  if (!item) return copy;
  WORD len = 0, sizeLen = 0;
  BYTE* data = ItemFindAttr(item, DK_VIEWINFO, &len);
  BYTE* size = ItemFindAttr(item, DK_VIEWSIZE, &sizeLen);
  if (!data || !len) return copy;
  // The recorded size counts only as far as the data really goes.
  size_t n = len;
  // With 90 bytes of data, a recorded size of 60 gives 60 and one of 200 is ignored.
  if (size && sizeLen >= 2 && tarn::get16(size) < n) n = tarn::get16(size);
  copy.assign(data, data + n);
  if (!OedCheckViewLayout(copy.data(), copy.size(), nullptr)) copy.clear();
  return copy;
}

// Writes one record for each ordinary view in the client's child order, then fills in the header,
// whose count is known only after the loop. With forText the scroll positions are saved as 0.
void OedSaveViewLayout(BOOL forText) {
  if (!hwndMDIClient) return;
  std::vector<BYTE> block(kOedLayoutHeader);
  WORD count = 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskOrdinary); v;
       v = OedNextView(v, GW_HWNDNEXT, kViewMaskOrdinary)) {
    char title[kTitleChars + 2] = "";
    GetWindowText(v, title, sizeof title);
    size_t titleLen = std::strlen(title);
    size_t at = block.size();
    block.resize(at + kOedLayoutRecord + titleLen + 1, 0);
    // Taken anew after the resize, since growing the vector can move its bytes; only the offset
    // stays valid.
    BYTE* r = block.data() + at;
    tarn::put16(r + vlay::length, static_cast<WORD>(kOedLayoutRecord + titleLen + 1));
    tarn::put16(r + vlay::showState, IsZoomed(v) ? 2 : IsIconic(v) ? 1 : 0);
    tarn::put16(r + vlay::hPos, forText ? 0 : static_cast<WORD>(GetScrollPos(v, SB_HORZ)));
    tarn::put16(r + vlay::vPos, forText ? 0 : static_cast<WORD>(GetScrollPos(v, SB_VERT)));
    RECT rc;
    // A maximised or minimised window's own rectangle does not tell where it goes when restored,
    // so the normal rectangle kept in the view's record is saved instead.
    if (IsZoomed(v) || IsIconic(v)) {
      rc = {tarn::gets16(OedViewRecordOf(v) + vrec::rcNormal), tarn::gets16(OedViewRecordOf(v) + vrec::rcNormal + 2),
            tarn::gets16(OedViewRecordOf(v) + vrec::rcNormal + 4), tarn::gets16(OedViewRecordOf(v) + vrec::rcNormal + 6)};
    } else {
      // GetWindowRect answers in screen coordinates, while an MDI child is placed relative to the
      // client, so both corners are converted.
      GetWindowRect(v, &rc);
      POINT a{rc.left, rc.top}, b{rc.right, rc.bottom};
      ScreenToClient(hwndMDIClient, &a);
      ScreenToClient(hwndMDIClient, &b);
      rc = {a.x, a.y, b.x, b.y};
    }
    tarn::put16(r + vlay::left, ToUnits(rc.left, FALSE));
    tarn::put16(r + vlay::top, ToUnits(rc.top, TRUE));
    tarn::put16(r + vlay::right, ToUnits(rc.right, FALSE));
    tarn::put16(r + vlay::bottom, ToUnits(rc.bottom, TRUE));
    tarn::put16(r + vlay::flags, RecordFlags(OedViewGetWord(v, vrec::wViewFlags), v == hwndMainView, v == hwndActiveView));
    tarn::put16(r + vlay::rootType, OedViewGetWord(v, vrec::wRootType));
    tarn::put16(r + vlay::titleSuffix, OedViewGetWord(v, vrec::wTitleSuffix));
    std::memcpy(r + vlay::title, title, titleLen + 1);
    ++count;
  }
  tarn::put16(block.data(), kOedLayoutTag);
  tarn::put16(block.data() + 2, count);
  tarn::put16(block.data() + 4, TilingMode());
  HITEM item = LayoutItem();
  // Attribute lengths are words, so a block over 65535 bytes is not stored and the layout saved
  // before stays as it was.
  if (!item || block.size() > 0xFFFF) return;
  WORD size = static_cast<WORD>(block.size());
  BYTE sizeBytes[2];
  tarn::put16(sizeBytes, size);
  // The size is written only once the data is in, so a refused store does not leave a new size
  // beside old data.
  if (ItemStoreAttr(item, DK_VIEWINFO, block.data(), size)) ItemStoreAttr(item, DK_VIEWSIZE, sizeBytes, 2);
}

// The record must have passed OedCheckViewLayout: the fields are read at fixed offsets and the
// title up to its zero, without a length check here.
HWND OedCreateViewFromRecord(const BYTE* r) {
  if (!hwndMDIClient || !r) return 0;
  int x = ToPixels(tarn::get16(r + vlay::left), FALSE), y = ToPixels(tarn::get16(r + vlay::top), TRUE);
  int cx = ToPixels(tarn::get16(r + vlay::right), FALSE) - x, cy = ToPixels(tarn::get16(r + vlay::bottom), TRUE) - y;
  // An empty or inverted rectangle is given up as a whole, and Windows chooses the place and size.
  if (cx <= 0 || cy <= 0) x = y = cx = cy = CW_USEDEFAULT;
  WORD show = tarn::get16(r + vlay::showState);
  WORD flags = tarn::get16(r + vlay::flags);
  OedViewCreateParams p{ViewFlagsOf(flags), tarn::get16(r + vlay::rootType),
                        static_cast<short>(tarn::get16(r + vlay::titleSuffix)), 0, tarn::get16(r + vlay::hPos),
                        tarn::get16(r + vlay::vPos)};
  const char* title = reinterpret_cast<const char*>(r + vlay::title);
  bool main = (flags & vlay::fMain) != 0;
  if (main) {
    p.root = OedOutlineRoot();
  } else {
    std::string name = TitleName(title, p.titleSuffix);
    p.root = OedFindItemByName(name.c_str(), p.rootType, TitleFlags(p.flags));
  }
  // While an application loads, a view may be made without its root; OedDropOrphanViews can later
  // find the root by title or close the view.
  if (!p.root && !loadingApplication) return 0;
  // The main view is the one the record names, not merely the first made.
  HWND previousMain = hwndMainView;
  if (main) hwndMainView = 0;
  HWND view = OedCreateViewWindow(hwndMDIClient, title, p, x, y, cx, cy, show == 1 ? WS_MINIMIZE : 0);
  if (main) hwndMainView = view;
  else if (!previousMain && view == hwndMainView) hwndMainView = 0;
  if (!view) return 0;
  if (show == 1) {
    // A minimised window cannot be measured for its normal place, so the four words are written
    // from the record's rectangle. OedSaveViewLayout reads them back while the view is still an
    // icon.
    OedViewSetWord(view, vrec::rcNormal, static_cast<WORD>(x));
    OedViewSetWord(view, vrec::rcNormal + 2, static_cast<WORD>(y));
    OedViewSetWord(view, vrec::rcNormal + 4, static_cast<WORD>(x + cx));
    OedViewSetWord(view, vrec::rcNormal + 6, static_cast<WORD>(y + cy));
  } else {
    EdcSaveChildRect(view);
  }
  ShowWindow(view, show == 1 ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
  return view;
}

// Makes the same lookup as OedCreateViewFromRecord, but from the live window's caption and view
// words; 0 means that no item fits.
HITEM OedViewRootFromTitle(HWND view) {
  char title[kTitleChars + 1] = "";
  GetWindowText(view, title, sizeof title);
  WORD viewFlags = OedViewGetWord(view, vrec::wViewFlags);
  std::string name = TitleName(title, static_cast<SHORT>(OedViewGetWord(view, vrec::wTitleSuffix)));
  return OedFindItemByName(name.c_str(), OedViewGetWord(view, vrec::wRootType), TitleFlags(viewFlags));
}

void OedDropOrphanViews() {
  if (!hwndMDIClient) return;
  bool destroyed = false;
  HWND next = 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = next) {
    // The next view is fetched first, because this one may be destroyed below and could not be
    // asked for its neighbour any more.
    next = OedNextView(v, GW_HWNDNEXT, kViewMaskAny);
    if (OedViewRoot(v)) continue;
    if (HITEM root = OedViewRootFromTitle(v)) {
      OedSetViewRoot(v, root, 0);
    } else {
      // The client itself is told to destroy its child, which keeps its list of windows and its
      // active child in order.
      SendMessage(hwndMDIClient, WM_MDIDESTROY, v, 0);
      destroyed = true;
    }
  }
  // Tiling waits until the loop is over, so it runs once however many views went.
  if (destroyed) OedAutoTile();
}
