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

namespace {

constexpr UINT kCustControlCmd = 0x2039;
constexpr UINT kVbxCreateError = 3635;

struct StdEvent {
  const char* name;
  UINT message;
};
const StdEvent kStdEvents[] = {
    {"CLICK", 0x2006},     {"DBLCLICK", 0x2009},  {"GOTFOCUS", 0x1007},  {"LOSTFOCUS", 0x1008},
    {"CHANGE", 0x2004},    {"KEYDOWN", 0x203A},   {"KEYPRESS", 0x203B},  {"KEYUP", 0x203C},
    {"MOUSEDOWN", 0x203D}, {"MOUSEMOVE", 0x203E}, {"MOUSEUP", 0x203F},
};

bool EqualNoCase(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }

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
  HITEM system = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Constants, itype::SystemConstants);
  for (HITEM c = system ? ItemFirstRealChild(system) : 0; c; c = ItemNextRealSibling(c)) {
    if (ItemGetType(c) != itype::NumberVar) continue;
    char text[256] = {};
    ItemTextCopy(c, 0xF00, text, sizeof text, FALSE, nullptr);
    if (StartsNoCase(text, "VBX_", 4) && std::strlen(text) >= 4) f(text);
  }
}

UINT Lookup(LPCSTR constant) {
  HITEM constants = ConstantsItem();
  WORD size = 0;
  if (!constants || !ItemGetAttr(constants, DK_CCSIZE, &size, sizeof size) || !size) return 0;
  std::string cache(size, '\0');
  ItemGetAttr(constants, DK_CCDATA, cache.data(), size);
  size_t n = std::strlen(constant);
  // The count's text first, then the constants' texts.
  size_t at = cache.find('\0');
  while (at != std::string::npos && ++at < cache.size() && cache[at]) {
    const char* entry = cache.c_str() + at;
    // The whole name: "VBX_Scroll" is not "VBX_ScrollEnd".
    char next = std::strlen(entry) >= n ? entry[n] : 0;
    if (StartsNoCase(entry, constant, n) && (next == ' ' || next == '=' || next == '\t')) {
      const char* eq = std::strchr(entry, '=');
      if (!eq) return 0;
      ++eq;
      while (*eq == ' ' || *eq == '\t') ++eq;
      return static_cast<UINT>(std::strtoul(eq, nullptr, 10));
    }
    at = cache.find('\0', at);
  }
  return 0;
}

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
  if (size > 0xFFFF) return FALSE;
  WORD stored = static_cast<WORD>(size);
  return ItemStoreAttr(constants, DK_CCDATA, cache.data(), stored) && ItemStoreAttr(constants, DK_CCSIZE, &stored, 2);
}

}  // namespace

BOOL VbxIsVbxItem(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM i) -> BOOL {
    WORD type = i ? ItemGetType(i) : 0;
    if (type != itype::CustControl && type != itype::ClassCustControl) return FALSE;
    char name[260] = {};
    WndAttrText(i, itype::DLLName, name, sizeof name);
    const char* dot = std::strrchr(name, '.');
    return dot && EqualNoCase(dot, ".VBX");
  }, item);
}

BOOL VbxIsVbxWindow(HWND window) { return window && IsWindow(window) && GetProp(window, "IsVBX") != 0; }

HINSTANCE VbxLoadFile(LPCSTR file) {
  HINSTANCE module = TqVbxLoadFile(file);
  return module >= 32 ? module : 0;
}

HWND VbxCreateControl(LPCSTR file, LPCSTR holderClass, LPCSTR caption, int, int, int, int, HWND holder, int,
                      HGLOBAL) {
  (void)caption;
  (void)holder;
  const char* colon = holderClass ? std::strrchr(holderClass, ':') : nullptr;
  std::string vbxClass = colon ? colon + 1 : (holderClass ? holderClass : "");
  // Without the VBX support no control can be made, loaded file or not.
  VbxLoadFile(file);
  char format[128] = {}, text[600] = {};
  if (!LoadString(wndInstance, kVbxCreateError, format, sizeof format))
    lstrcpy(format, "Class (%s) cannot be created from VBX (%s)");
  wsprintf(text, format, vbxClass.c_str(), file ? file : "");
  MessageBox(0, text, "VBX Error", MB_OK);
  return 0;
}

UINT VbxLookupEventMessage(WORD outline, LPCSTR constant) {
  if (!constant || !*constant) return 0;
  return OutlCall(outline, Lookup, constant);
}

BOOL VbxRebuildEventCache(WORD outline) { return OutlCall(outline, Rebuild); }

UINT VbxEventMessage(WORD outline, LPCSTR eventName) {
  if (!eventName) return kCustControlCmd;
  for (const StdEvent& e : kStdEvents)
    if (EqualNoCase(eventName, e.name)) return e.message;
  char constant[96];
  wsprintf(constant, "VBX_%s", eventName);
  UINT number = VbxLookupEventMessage(outline, constant);
  return number ? number : kCustControlCmd;
}

LRESULT VbxDeliverEvent(HWND holder, LPCSTR eventName, ATOM atom, LPARAM record) {
  WORD outline = static_cast<WORD>(OutlCurrentIndex());
  return SendMessage(holder, VbxEventMessage(outline, eventName), atom, record);
}
