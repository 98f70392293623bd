// A VBX plug-in for tests: the class "Spin" holds a number that a click
// raises by one up to its Max, a list of texts, and one property of each
// type. A click fires MouseDown, Scroll and Click; a key KeyPress; adding
// an item Notify with the item's text.
#include <cstdio>
#include <string>

#include "platform/user/messages.h"
#include "platform/vbx/vbxplugin.h"

namespace {

// The enumerators are indexes into kProps, so both lists must keep the same order: Max is 3 and
// kProps[3] is "Max". Event and kEvents are tied in the same way.
enum Prop : WORD { Caption, Tag, Value, Max, Enabled, BackColor, Style, Ratio, Picture, ListCount, List, DrawMode };
enum Event : WORD { Click, KeyPress, MouseDown, Scroll, Notify };

// The position of a text is the Style value it names, and the null pointer ends the list.
const char* const kStyles[] = {"0 - Up", "1 - Down", "2 - Both", nullptr};

const VbxPropDesc kProps[] = {
    {"Caption", VBX_DT_HSZ, 0, 0, "", nullptr},
    {"Tag", VBX_DT_HSZ, 0, 0, nullptr, nullptr},
    {"Value", VBX_DT_SHORT, 0, 0, nullptr, nullptr},
    {"Max", VBX_DT_LONG, 0, 100, nullptr, nullptr},
    {"Enabled", VBX_DT_BOOL, 0, 1, nullptr, nullptr},
    {"BackColor", VBX_DT_COLOR, 0, 0xFFFFFF, nullptr, nullptr},
    {"Style", VBX_DT_ENUM, 0, 0, nullptr, kStyles},
    {"Ratio", VBX_DT_REAL, 0, 1, nullptr, nullptr},
    {"Picture", VBX_DT_PICTURE, 0, 0, nullptr, nullptr},
    {"ListCount", VBX_DT_SHORT, VBX_PF_READONLY, 0, nullptr, nullptr},
    {"List", VBX_DT_HSZ, VBX_PF_ARRAY, 0, nullptr, nullptr},
    {"DrawMode", VBX_DT_SHORT, 0, 0, nullptr, nullptr},
};

const VbxEventDesc kEvents[] = {
    {"Click", 0, nullptr}, {"KeyPress", 1, nullptr}, {"MouseDown", 4, nullptr},
    {"Scroll", 0, nullptr}, {"Notify", 1, "s"},
};

// Every callback below works through this pointer, so it must be set before the class is
// registered.
const VbxPluginHost* host = nullptr;

// The check reads the number already stored, so it depends on being called after the store. With
// Max at 100, a Value of 101 gives the error and 100 passes.
int Changed(HCTL c, WORD prop) {
  if (prop == Value && host->getNumber(c, Value, 0) > host->getNumber(c, Max, 0)) return VBX_ERR_PROPVAL;
  return 0;
}

int Method(HCTL c, WORD method, const char* text, LONG index) {
  LONG count = host->getNumber(c, ListCount, 0);
  if (method == VBX_METHOD_ADDITEM) {
    // An index of -1, or one past the end, appends.
    if (index < 0 || index > count) index = count;
    // Copying runs from the end down, so each text moves before its slot is overwritten. Inserting
    // at 0 with two items copies 1 to 2, then 0 to 1.
    for (LONG i = count; i > index; --i) host->setText(c, List, i, host->getText(c, List, i - 1));
    host->setText(c, List, index, text);
    host->setNumber(c, ListCount, 0, count + 1);
    std::string notice = std::string("added ") + text;
    // The entry points into notice, which has to outlive the fireEvent call.
    const void* params[] = {notice.c_str()};
    host->fireEvent(c, Notify, params);
    return 0;
  }
  if (method == VBX_METHOD_REMOVEITEM) {
    if (index < 0 || index >= count) return VBX_ERR_PROPVAL;
    for (LONG i = index; i + 1 < count; ++i) host->setText(c, List, i, host->getText(c, List, i + 1));
    // After the shift the last slot still holds a copy of its text, so it is emptied before the
    // count drops.
    host->setText(c, List, count - 1, "");
    host->setNumber(c, ListCount, 0, count - 1);
    return 0;
  }
  return VBX_ERR_OBJREF;
}

// FALSE leaves the message unhandled and result untouched.
BOOL Message(HCTL c, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_LBUTTONDOWN) {
    // The casts to SHORT keep the sign of coordinates left of or above the control.
    SHORT button = 1, shift = 0, x = static_cast<SHORT>(lParam & 0xFFFF), y = static_cast<SHORT>((lParam >> 16) & 0xFFFF);
    const void* params[] = {&button, &shift, &x, &y};
    host->fireEvent(c, MouseDown, params);
  } else if (msg == WM_LBUTTONUP) {
    LONG value = host->getNumber(c, Value, 0);
    // At Max the number stays put, but both events still fire, Scroll before Click.
    if (value < host->getNumber(c, Max, 0)) host->setNumber(c, Value, 0, value + 1);
    host->invalidate(c);
    host->fireEvent(c, Scroll, nullptr);
    host->fireEvent(c, Click, nullptr);
  } else if (msg == WM_CHAR) {
    SHORT key = static_cast<SHORT>(wParam);
    const void* params[] = {&key};
    host->fireEvent(c, KeyPress, params);
  } else {
    return FALSE;
  }
  *result = 0;
  return TRUE;
}

void Paint(HCTL c, HDC dc, const RECT* rect) {
  host->fillRect(dc, rect, static_cast<DWORD>(host->getNumber(c, BackColor, 0)));
  char text[96];
  // A long caption is cut to fit the buffer, terminator included.
  std::snprintf(text, sizeof text, "%s %ld", host->getText(c, Caption, 0), static_cast<long>(host->getNumber(c, Value, 0)));
  host->drawText(dc, rect, text, 0);
}

const VbxControlClass kSpin = {"Spin", kProps, sizeof kProps / sizeof kProps[0], kEvents,
                               sizeof kEvents / sizeof kEvents[0], Changed, Method, Message, Paint};

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL VbxRegisterControls(const VbxPluginHost* h) {
  if (!h || h->version < 1) return FALSE;
  host = h;
  return h->registerClass(&kSpin);
}
