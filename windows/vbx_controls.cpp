/*
 * Creates Visual Basic custom controls inside holder windows, gives access to their properties by
 * name and turns their events into language messages. VbxCreateControl loads the file, makes the
 * control, applies its saved properties and enters it in the holders map, where VbxControlOf finds
 * it until WM_DESTROY deletes it. A control's event reaches VbxHolderProc, which numbers it, notes
 * it as in flight and sends the holder the message chosen by VbxEventMessage; while that call
 * runs, the parameter functions find the event by its number. Messages of non-standard events come
 * from a cache stored in the outline, which VbxRebuildEventCache writes and VbxLookupEventMessage
 * reads.
 */
#include "windows/vbx_controls.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/data_records.h"
#include "model/error_box.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/rtsupport/rtsupport.h"
#include "windows/item_attrs.h"
#include "windows/lib_startup.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "windows/ctl_libraries.h"
#include "windows/pic_bitmap.h"
#include "windows/vbx_prop_block.h"
#include "windows/vbx_std_events.h"
#include "windows/window_identity.h"

#include <map>

namespace {

// The message of an event that is neither standard nor has a usable constant.
constexpr UINT kCustControlCmd = 0x2039;
constexpr UINT kVbxCreateError = 3635;

struct StdEvent {
  const char* name;
  UINT message;
};
// These names are matched first, ignoring case, so their messages do not depend on the
// application's constants. VbxInitStdAtoms makes an atom of each.
const StdEvent kStdEvents[] = {
    {"CLICK", 0x2006},     {"DBLCLICK", 0x2009},  {"GOTFOCUS", 0x1007},  {"LOSTFOCUS", 0x1008},
    {"CHANGE", 0x2004},    {"KEYDOWN", 0x203A},   {"KEYPRESS", 0x203B},  {"KEYUP", 0x203C},
    {"MOUSEDOWN", 0x203D}, {"MOUSEMOVE", 0x203E}, {"MOUSEUP", 0x203F},
};

bool EqualNoCase(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }

// There is no length check: a text shorter than n differs at its terminator and ends the loop
// there. This holds as long as the prefix itself has n characters.
bool StartsNoCase(const char* text, const char* prefix, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

HITEM ConstantsItem() { return ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Constants); }

// Each VBX event constant of the System section, as its text.
template <class F>
void ForEachEventConstant(F f) {
  // The path starts from the outline in effect, so callers run this inside OutlCall. Without a
  // System section f is not called.
  HITEM system = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Constants, itype::SystemConstants);
  for (HITEM c = system ? ItemFirstRealChild(system) : 0; c; c = ItemNextRealSibling(c)) {
    if (ItemGetType(c) != itype::NumberVar) continue;
    char text[256] = {};
    ItemTextCopy(c, 0xF00, text, sizeof text, FALSE, nullptr);
    if (StartsNoCase(text, "VBX_", 4) && std::strlen(text) >= 4) f(text);
  }
}

// The cache is a run of zero-terminated texts: the count, then one text per constant, for example
// "2", "VBX_Scroll = 4100", "VBX_ScrollEnd = 4101". Works on the outline in effect and answers 0
// when there is no cache or no such name.
UINT Lookup(LPCSTR constant) {
  HITEM constants = ConstantsItem();
  WORD size = 0;
  if (!constants || !ItemGetAttr(constants, DK_CCSIZE, &size, sizeof size) || !size) return 0;
  std::string cache(size, '\0');
  ItemGetAttr(constants, DK_CCDATA, cache.data(), size);
  size_t n = std::strlen(constant);
  // The count's text first, then the constants' texts.
  size_t at = cache.find('\0');
  // Each round steps over a terminator to the next text. An empty text ends the walk; the zeros
  // that Rebuild adds at the end supply it.
  while (at != std::string::npos && ++at < cache.size() && cache[at]) {
    const char* entry = cache.c_str() + at;
    // The whole name: "VBX_Scroll" is not "VBX_ScrollEnd".
    char next = std::strlen(entry) >= n ? entry[n] : 0;
    if (StartsNoCase(entry, constant, n) && (next == ' ' || next == '=' || next == '\t')) {
      const char* eq = std::strchr(entry, '=');
      // The first entry of the name decides: without "=" the answer is 0 and no later duplicate is
      // looked at.
      if (!eq) return 0;
      ++eq;
      while (*eq == ' ' || *eq == '\t') ++eq;
      // Decimal only, reading up to the first character that is no digit: "VBX_Scroll = 4100"
      // gives 4100.
      return static_cast<UINT>(std::strtoul(eq, nullptr, 10));
    }
    at = cache.find('\0', at);
  }
  return 0;
}

// Writes the whole cache anew from the constant items, in the layout that Lookup walks. With no
// constants it still holds "0", its terminator and the 20 zeros, 22 bytes in all.
BOOL Rebuild() {
  HITEM constants = ConstantsItem();
  if (!constants) return FALSE;
  std::string texts;
  int count = 0;
  ForEachEventConstant([&](const char* text) {
    texts.append(text);
    texts.push_back('\0');
    ++count;
  });
  std::string cache = std::to_string(count);
  cache.push_back('\0');
  cache += texts;
  size_t size = cache.size() + 20;
  cache.resize(size, '\0');
  // The size is kept in a WORD. A larger cache is refused before anything is stored, so the
  // previous one stays in place.
  if (size > 0xFFFF) return FALSE;
  WORD stored = static_cast<WORD>(size);
  // The size is written only when the data was stored, since Lookup takes the size as the length
  // to read.
  return ItemStoreAttr(constants, DK_CCDATA, cache.data(), stored) && ItemStoreAttr(constants, DK_CCSIZE, &stored, 2);
}


constexpr UINT kVbxEvent = VBX_EVENT_MESSAGE;
// A string parameter is cut here, so a text with no terminator in its first 300 characters is not
// read further.
constexpr size_t kStringParamMax = 300;

// The map owns the controls: an entry's control is deleted when its holder is destroyed or gets
// another control.
std::map<HWND, VbxControl*> holders;
// Events being delivered, by the number their messages carry as lParam
// (the language sees 32 bits of it, never a native pointer).
std::map<LPARAM, const tarn::vbx::VBXEVENT*> inFlight;
// The number given last. 0 is not given to an event, because VbxHolderProc takes a zero lParam as
// no event.
LPARAM nextEvent = 0;

bool EndsNoCase(const char* text, const char* tail) {
  size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && EqualNoCase(text + n - m, tail);
}

// A number whose delivery has ended is no longer in the map and gives null, so a language program
// that kept an old lParam reaches no dead record.
const tarn::vbx::VBXEVENT* EventOf(LPARAM record) {
  auto it = inFlight.find(record);
  return it == inFlight.end() ? nullptr : it->second;
}

// What a holder in user mode passes on to its control's window: activation, focus and keys, and
// the four messages from WM_USER (1024) to 1027.
bool IsHolderMessage(UINT m) {
  switch (m) {
    case WM_ACTIVATE: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_KEYDOWN: case WM_KEYUP:
    case WM_CHAR: case WM_SYSKEYDOWN: case WM_SYSKEYUP: return true;
    default: return m >= 1024 && m <= 1027;
  }
}

bool IsMouseMessage(UINT m) { return m == WM_MOUSEMOVE || (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK); }

// The atom's name comes first, then the name the control gives for the event's index; "" when
// neither is known.
std::string EventName(const tarn::vbx::VBXEVENT& e) {
  char name[96] = {};
  if (e.atom && GetAtomName(e.atom, name, sizeof name)) return name;
  const char* own = e.control ? e.control->eventName(e.index) : nullptr;
  return own ? own : "";
}

// A device bitmap of a .BMP file; 0 when the file is none.
HBITMAP BitmapOfFile(LPCSTR file) {
  HFILE f = _lopen(file, OF_READ);
  if (f == HFILE_ERROR) return 0;
  char magic[2] = {};
  UINT got = _lread(f, magic, 2);
  _lclose(f);
  if (got != 2 || magic[0] != 'B' || magic[1] != 'M') return 0;
  DWORD size = 0;
  HGLOBAL packed = PicDibReadFile(file, &size);
  if (!packed) return 0;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(packed));
  HBITMAP bitmap = 0;
  // The header is copied out after the size check, so its fields are read only from a block that
  // holds all of it.
  if (p && size >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    // A zero biClrUsed means the full table for up to 8 bits a pixel: 4 bits give 16 colours, 8
    // bits give 256. Deeper bitmaps then have none.
    DWORD colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0);
    // The pixels follow the header, the 4-byte colours and, for compression 3 (bit fields), three
    // 4-byte masks. An 8-bit bitmap with a 40-byte header and a full table has them at 40 + 256 *
    // 4 = 1064.
    DWORD bits = h.biSize + colours * 4 + (h.biCompression == 3 ? 12 : 0);
    // A header shorter than BITMAPINFOHEADER is refused, as is a block that ends before its pixels
    // begin; the answer is then 0.
    if (h.biSize >= sizeof h && bits < size) {
      HDC dc = GetDC(0);
      bitmap = CreateDIBitmap(dc, &h, CBM_INIT, p + bits, reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
      ReleaseDC(0, dc);
    }
  }
  GlobalUnlock(packed);
  GlobalFree(packed);
  return bitmap;
}

// Takes over the bitmap or icon. A null object, from a file that could not be read, gives FALSE
// without touching the control.
BOOL SetPicture(int property, LPCSTR file, LONG index, VbxControl* control, WORD type, HANDLE object) {
  WORD picture = object ? tarn::vbx::PictureCreate(type, object) : 0;
  if (!picture) {
    // No picture took the object over, so it is freed here, icons and bitmaps each by their own
    // call.
    if (object) type == VBX_PIC_ICON ? DestroyIcon(object) : DeleteObject(object);
    return FALSE;
  }
  if (!control->setPicture(property, picture, index)) {
    tarn::vbx::PictureRelease(picture);
    return FALSE;
  }
  // Recorded only once the control has accepted the picture, so the property editor is not shown a
  // file that was refused. The record takes a reference of its own.
  VbxRecordPictureFile(property, file, picture, control);
  control->refresh();
  return TRUE;
}

// Loads the picture of a file by its extension; other extensions are ignored.
BOOL SetPictureByName(int property, LPCSTR file, LONG index, VbxControl* control) {
  if (EndsNoCase(file, ".BMP")) return VbxSetPictureFromFile(property, file, index, control);
  if (EndsNoCase(file, ".ICO")) return VbxSetPictureFromIconFile(property, file, index, control);
  // TRUE although nothing was set, so VbxSetProperty goes on to judge by the control's error. An
  // empty name ends here too and does not clear the picture.
  return TRUE;
}

// The loaded text must have two %s, the class first and the file second, as the built-in one has.
void ShowCreateError(const std::string& vbxClass, LPCSTR file) {
  char format[128] = {}, text[600] = {};
  if (!LoadString(wndInstance, kVbxCreateError, format, sizeof format))
    lstrcpy(format, "Class (%s) cannot be created from VBX (%s)");
  wsprintf(text, format, vbxClass.c_str(), file ? file : "");
  MessageBox(0, text, "VBX Error", MB_OK);
}

}  // namespace

VbxControl::~VbxControl() {
  // Gives back the reference that VbxRecordPictureFile took for each record.
  for (const VbxPictureFile& f : pictureFiles) tarn::vbx::PictureRelease(f.picture);
}

BOOL VbxControl::preMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // In design mode the designer selects and moves the holder.
  if (!design_ || !IsMouseMessage(msg) || !IsWindow(holder_)) return FALSE;
  *result = SendMessage(holder_, msg, wParam, lParam);
  return TRUE;
}

void VbxInitStdAtoms() {
  // Looking first keeps repeated calls from raising an atom's use count; VbxLoadFile calls this
  // for each load.
  for (const StdEvent& e : kStdEvents)
    if (!FindAtom(e.name)) AddAtom(e.name);
}

void VbxIdleCleanup() { tarn::vbx::IdleCleanup(); }

// Reads the constant items themselves, not the cache, so no rebuild has to come first. The atoms
// must exist before RefreshEventAtoms runs at the end.
void VbxRegisterEventAtoms() {
  VbxIdleCleanup();
  OutlCall(OutlCurrentIndex(), [] {
    ForEachEventConstant([](const char* text) {
      // Drops "VBX_" and everything from the first blank, tab or "=": "VBX_Scroll = 4100" gives
      // "Scroll".
      std::string name(text + 4);
      name = name.substr(0, name.find_first_of(" =\t"));
      if (!name.empty() && !FindAtom(name.c_str())) AddAtom(name.c_str());
    });
    return 0;
  });
  tarn::vbx::RefreshEventAtoms();
}

BOOL VbxIsVbxItem(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM i) -> BOOL {
    WORD type = i ? ItemGetType(i) : 0;
    if (type != itype::CustControl && type != itype::ClassCustControl) return FALSE;
    char name[260] = {};
    WndAttrText(i, itype::DLLName, name, sizeof name);
    // Only the name decides, by the text from its last dot; the file is not opened.
    const char* dot = std::strrchr(name, '.');
    return dot && EqualNoCase(dot, ".VBX");
  }, item);
}

BOOL VbxIsVbxWindow(HWND window) { return window && IsWindow(window) && GetProp(window, "IsVBX") != 0; }

VbxControl* VbxControlOf(HWND holder) {
  auto it = holders.find(holder);
  // A handle that is no longer a window gives null even if it still has an entry.
  return it == holders.end() || !IsWindow(holder) ? nullptr : it->second;
}

HINSTANCE VbxLoadFile(LPCSTR file) {
  // Standard events are reported under their atoms only when those exist
  // before the file is loaded.
  VbxInitStdAtoms();
  tarn::vbx::Install();
  HINSTANCE module = TqVbxLoadFile(file);
  // Values below 32 are load error codes, not modules.
  return module >= 32 ? module : 0;
}

HWND VbxCreateControl(LPCSTR file, LPCSTR holderClass, LPCSTR caption, int x, int y, int width, int height,
                      HWND holder, int id, HGLOBAL saved) {
  const char* colon = holderClass ? std::strrchr(holderClass, ':') : nullptr;
  std::string vbxClass = colon ? colon + 1 : (holderClass ? holderClass : "");
  if (!holder || !IsWindow(holder) || !VbxLoadFile(file)) {
    ShowCreateError(vbxClass, file);
    return 0;
  }
  auto* control = new VbxControl(!WndIsRunMode(holder), holder, OutlCurrentIndex());
  // The control takes file, class and caption as one text, for example "GRID.VBX;Grid;Prices".
  std::string name = std::string(file) + ";" + vbxClass + ";" + (caption ? caption : "");
  RECT r{x, y, x + width, y + height};
  if (!control->Create(name.c_str(), WS_VISIBLE, r, holder, static_cast<UINT>(id))) {
    // The control is not in holders yet, so no one else would delete it.
    delete control;
    ShowCreateError(vbxClass, file);
    return 0;
  }
  // Applied before the control is entered in holders: in a holder that had none, an event message
  // arriving meanwhile goes to DefWindowProc and is not delivered.
  if (saved) VbxPropLoad(saved, control);
  if (VbxControl* old = VbxControlOf(holder)) delete old;
  holders[holder] = control;
  SetProp(holder, "IsVBX", 1);
  std::string title;
  // Read after the saved properties were applied, so the holder's title shows the saved caption.
  int p = control->propIndex("Caption");
  if (p >= 0 && control->getText(p, &title)) SetWindowText(holder, title.c_str());
  CtlResetLastLibraryKind();
  return control->window();
}

LRESULT VbxHolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VbxControl* control = VbxControlOf(window);
  if (!control) return DefWindowProc(window, message, wParam, lParam);
  bool user = !control->design();
  switch (message) {
    case WM_DESTROY:
      RemoveProp(window, "IsVBX");
      // The entry goes before the control is deleted, so messages that reach the holder during the
      // deletion no longer find it.
      holders.erase(window);
      delete control;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SIZE:
      if (control->window()) MoveWindow(control->window(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_GETTEXT: {
      std::string caption;
      int p = control->propIndex("Caption");
      if (!wParam || !lParam || p < 0 || !control->getText(p, &caption)) return 0;
      // wParam counts the terminator: "Options" with wParam 5 copies "Opti", adds the zero and
      // answers 4. The test above keeps wParam - 1 from wrapping round.
      size_t n = std::min<size_t>(caption.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), caption.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    default:
      if (user && message == kVbxEvent && lParam) {
        const auto* e = reinterpret_cast<const tarn::vbx::VBXEVENT*>(lParam);
        std::string name = EventName(*e);
        // Numbers stay within 31 bits, so they are positive in the 32 bits the language sees.
        // After 0x7FFFFFFF the masked count is 0 and numbering starts again at 1.
        LPARAM id = ++nextEvent & 0x7FFFFFFF;
        if (!id) id = nextEvent = 1;
        inFlight[id] = e;
        // The handler may destroy the holder and with it the control, so nothing after this call
        // uses control. Events raised meanwhile get numbers and entries of their own.
        LRESULT r = VbxDeliverEvent(window, name.c_str(), e->atom, id);
        inFlight.erase(id);
        return r;
      }
      if (user && IsHolderMessage(message) && control->window()) SendMessage(control->window(), message, wParam, lParam);
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

BOOL VbxSetProperty(HWND window, LPCSTR property, LPCSTR value, LONG index) {
  VbxControl* c = VbxControlOf(window);
  if (!c || !property) return FALSE;
  int p = c->propIndex(property);
  if (p < 0) return FALSE;
  const char* text = value ? value : "";
  switch (c->propType(p)) {
    case VBX_DT_HSZ: c->setText(p, text, index); break;
    case VBX_DT_SHORT:
    case VBX_DT_LONG:
    case VBX_DT_BOOL:
    case VBX_DT_COLOR:
    // Decimal text only: "12" sets 12, a word such as "TRUE" sets 0.
    case VBX_DT_ENUM: c->setNumber(p, std::strtol(text, nullptr, 10), index); break;
    case VBX_DT_REAL: c->setReal(p, static_cast<float>(std::strtol(text, nullptr, 10)), index); break;
    case VBX_DT_PICTURE:
      if (!SetPictureByName(p, text, index, c)) return FALSE;
      break;
    default: break;
  }
  // The setters' own results are not used; a positive error of the control is what counts as
  // failure.
  return c->error() <= 0;
}

BOOL VbxGetProperty(HWND window, LPCSTR property, LONG index, std::string* value) {
  VbxControl* c = VbxControlOf(window);
  if (!c || !property || !value) return FALSE;
  int p = c->propIndex(property);
  if (p < 0) return FALSE;
  char text[64];
  switch (c->propType(p)) {
    // A picture has no text form, so this fixed word stands for it.
    case VBX_DT_PICTURE: *value = "PICTURE"; return TRUE;
    case VBX_DT_HSZ: return c->getText(p, value, index);
    case VBX_DT_REAL: {
      float f = 0;
      if (!c->getReal(p, &f, index)) return FALSE;
      // The largest float takes 39 digits, a point and 6 decimals, 47 characters with a sign,
      // which fits in text.
      std::snprintf(text, sizeof text, "%f", static_cast<double>(f));
      break;
    }
    default: {
      LONG n = 0;
      if (!c->getNumber(p, &n, index)) return FALSE;
      // Printed unsigned, so a property holding -1 reads as "4294967295".
      std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(static_cast<DWORD>(n)));
      break;
    }
  }
  *value = text;
  return TRUE;
}

BOOL VbxAddItem(HWND window, LPCSTR text, LONG index) {
  VbxControl* c = VbxControlOf(window);
  return c && c->addItem(text, index);
}

BOOL VbxRemoveItem(HWND window, LONG index) {
  VbxControl* c = VbxControlOf(window);
  return c && c->removeItem(index);
}

BOOL VbxRefresh(HWND window) {
  VbxControl* c = VbxControlOf(window);
  return c && c->refresh();
}

BOOL VbxCopyPicture(HWND target, LONG property, LONG index, HWND source, LONG sourceProperty, LONG sourceIndex) {
  VbxControl* t = VbxControlOf(target);
  VbxControl* s = VbxControlOf(source);
  if (!t || !s) return FALSE;
  WORD picture = 0;
  if (!s->getPicture(sourceProperty, &picture, sourceIndex)) return FALSE;
  // Both values mean that the source has no picture: this counts as success and leaves the target
  // as it was.
  if (!picture || picture == 0xFFFF) return TRUE;
  // The target needs a reference of its own, taken before it gets the picture and given back if it
  // refuses. No file is recorded for the copy.
  tarn::vbx::PictureAddRef(picture);
  if (!t->setPicture(property, picture, index)) {
    tarn::vbx::PictureRelease(picture);
    return FALSE;
  }
  return TRUE;
}

BOOL VbxOpenChannel(HWND window, LPCSTR file, LONG channel) {
  VbxControl* c = VbxControlOf(window);
  return c && c->openChannel(file, channel);
}

BOOL VbxCloseChannel(HWND window, LONG channel) {
  VbxControl* c = VbxControlOf(window);
  return c && c->closeChannel(channel);
}

BOOL VbxGetError(HWND window, LONG* error) {
  VbxControl* c = VbxControlOf(window);
  if (!c || !error) return FALSE;
  *error = c->error();
  return TRUE;
}

namespace {

// The parameter entry of an event, or null when the index is not one of
// its parameters. Every event's count is checked: an index past it would
// read beyond the record. An event that names no control has no typed
// parameters.
const void* ParamOf(HWND window, LPARAM record, LONG index, bool* standard, char* kind) {
  const tarn::vbx::VBXEVENT* e = EventOf(record);
  if (!VbxControlOf(window) || !e || !e->control || index < 0) return nullptr;
  const char* own = e->control->eventName(e->index);
  std::string name = own ? own : "";
  int std = VbxStdEventIndex(name.c_str());
  *standard = std >= 0;
  // For a standard event the smaller count holds: if the standard has 4 parameters but the record
  // only 2, index 2 is refused.
  int count = *standard ? std::min<int>(VbxStdEventParamCount(std), e->count) : e->count;
  if (index >= count) return nullptr;
  *kind = e->control->eventParamKind(e->index, index);
  return e->params[index];
}

}  // namespace

BOOL VbxGetNumParam(HWND window, LPARAM record, LONG* value, LONG index) {
  bool standard = false;
  char kind = 0;
  const void* p = ParamOf(window, record, index, &standard, &kind);
  if (!p || !value || kind != 'n') return FALSE;
  // Kind 'n' is a 16-bit signed number, widened with its sign: 0xFFFF gives -1. The copy makes no
  // demand on the parameter's alignment.
  SHORT n;
  std::memcpy(&n, p, sizeof n);
  *value = n;
  return TRUE;
}

BOOL VbxGetStringParam(HWND window, LPARAM record, std::string* value, LONG index) {
  bool standard = false;
  char kind = 0;
  const void* p = ParamOf(window, record, index, &standard, &kind);
  // Strings are given only for a control's own events; a standard event answers FALSE whatever its
  // kind.
  if (!p || !value || standard || kind != 's') return FALSE;
  const char* text = static_cast<const char*>(p);
  *value = std::string(text, strnlen(text, kStringParamMax));
  return TRUE;
}

BOOL VbxSetPictureFromFile(int property, LPCSTR file, LONG index, VbxControl* control) {
  if (!control || !file) return FALSE;
  return SetPicture(property, file, index, control, VBX_PIC_BITMAP, BitmapOfFile(file));
}

BOOL VbxSetPictureFromIconFile(int property, LPCSTR file, LONG index, VbxControl* control) {
  if (!control || !file) return FALSE;
  int w = 0, h = 0;
  return SetPicture(property, file, index, control, VBX_PIC_ICON, PicLoadIconFile(wndInstance, file, &w, &h));
}

void VbxRecordPictureFile(int property, LPCSTR file, WORD picture, VbxControl* control) {
  if (!control) return;
  std::string name = file ? std::string(file).substr(0, 259) : "";
  // Referenced before the old record is released, so setting the same picture again cannot drop
  // its last reference in between.
  tarn::vbx::PictureAddRef(picture);
  // In design mode a property keeps one record, replaced in place.
  if (control->design()) {
    for (VbxPictureFile& f : control->pictureFiles)
      if (f.property == property) {
        tarn::vbx::PictureRelease(f.picture);
        f.file = name;
        f.picture = picture;
        return;
      }
  }
  // In user mode each set adds a record, so earlier pictures stay referenced until the control is
  // deleted. The newest goes first, where VbxPictureFileOf finds it before older ones.
  control->pictureFiles.insert(control->pictureFiles.begin(), {property, name, picture});
}

std::string VbxPictureFileOf(int property, const VbxControl* control) {
  if (!control) return "";
  for (const VbxPictureFile& f : control->pictureFiles)
    if (f.property == property) return f.file;
  return "";
}

BOOL VbxIsPropertySettable(int property, const tarn::vbx::Control* control) {
  // The range is checked before the control is asked about the property, so the -1 of an unknown
  // name gives FALSE.
  if (!control || property < 0 || property >= control->propCount()) return FALSE;
  WORD type = control->propType(property);
  return !(control->propFlags(property) & VBX_PF_READONLY) && ((type >= 1 && type <= 7) || type == 12);
}

int VbxCountCustomEvents(const tarn::vbx::Control* control) {
  int n = 0;
  for (int i = 0; control && i < control->eventCount(); ++i)
    if (!VbxIsStdEvent(control->eventName(i))) ++n;
  return n;
}

UINT VbxLookupEventMessage(WORD outline, LPCSTR constant) {
  if (!constant || !*constant) return 0;
  return OutlCall(outline, Lookup, constant);
}

// Needed after each change of the "VBX_" constants: lookups read only the cache and answer the old
// numbers until then.
BOOL VbxRebuildEventCache(WORD outline) { return OutlCall(outline, Rebuild); }

UINT VbxEventMessage(WORD outline, LPCSTR eventName) {
  if (!eventName) return kCustControlCmd;
  for (const StdEvent& e : kStdEvents)
    if (EqualNoCase(eventName, e.name)) return e.message;
  char constant[96];
  // "Scroll" is looked up as "VBX_Scroll". A constant for a standard name, such as "VBX_Click",
  // has no effect because the loop above has already answered.
  wsprintf(constant, "VBX_%s", eventName);
  UINT number = VbxLookupEventMessage(outline, constant);
  return number ? number : kCustControlCmd;
}

LRESULT VbxDeliverEvent(HWND holder, LPCSTR eventName, ATOM atom, LPARAM record) {
  WORD outline = static_cast<WORD>(OutlCurrentIndex());
  // Must be a send, not a post: the event's number is valid only until this returns. The handler
  // gets the atom as wParam and the number as lParam.
  return SendMessage(holder, VbxEventMessage(outline, eventName), atom, record);
}
