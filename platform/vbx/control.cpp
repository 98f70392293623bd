// Controls: a child window per control, its property values kept here,
// its events, methods and file channels.
#include <cstring>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/kernel/file.h"
#include "platform/kernel/strings.h"
#include "platform/vbx/vbx_internal.h"

namespace tarn::vbx {

// Runs plug-in controls as child windows. Each Control owns a ControlState with its window,
// property values, open channels and last error, and the address of that state is the HCTL the
// plug-in receives. Create picks the class from a loaded file, fills in the defaults and makes the
// window, whose messages then pass through ControlWindowProc. A property setter stores the new
// value first and then asks the plug-in, which may refuse it.
const char kControlClass[] = "Tarn:VBXControl";

namespace {

constexpr int kChannels = 256;
// The map doesn't own the states; an entry lives from WM_NCCREATE to WM_NCDESTROY.
std::map<HWND, ControlState*> g_windows;
// Hands the state to the window procedure during CreateWindow, when the new handle is not yet
// known to the caller.
ControlState* g_creating = nullptr;

bool IsNumberType(WORD t) {
  return t == VBX_DT_SHORT || t == VBX_DT_LONG || t == VBX_DT_BOOL || t == VBX_DT_COLOR || t == VBX_DT_ENUM;
}

// Gives every property an element 0, which slot() relies on as the pattern for new elements. The
// default number fills both number and real, so either type of property finds it.
void SetDefaults(ControlState& s) {
  const VbxControlClass* c = s.cls();
  s.values.assign(c->propCount, {});
  for (WORD i = 0; i < c->propCount; ++i) {
    Value& v = s.values[i][0];
    v.number = c->props[i].defaultNumber;
    v.real = static_cast<float>(c->props[i].defaultNumber);
    v.text = c->props[i].defaultText ? c->props[i].defaultText : "";
  }
}

// The plug-in draws between BeginPaint and EndPaint. BeginPaint also clears the update region;
// without it WM_PAINT would keep coming.
void Paint(ControlState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.window, &ps);
  RECT r;
  GetClientRect(s.window, &r);
  if (s.cls()->paint) {
    s.cls()->paint(reinterpret_cast<HCTL>(&s), dc, &r);
  } else {
    // Without its own painting a control shows its class name.
    PluginHost()->fillRect(dc, &r, RGB(255, 255, 255));
    PluginHost()->drawText(dc, &r, s.cls()->className, RGB(0, 0, 0));
  }
  EndPaint(s.window, &ps);
}

}  // namespace

ControlState* StateOf(HCTL control) { return reinterpret_cast<ControlState*>(control); }

// Finds or creates the storage of one element; even a first read creates it, copied from element
// 0. For a property that is no array any index means 0. The pointer stays good when other elements
// are added, since map nodes don't move.
Value* ControlState::slot(int prop, LONG index) {
  if (!cls() || prop < 0 || prop >= cls()->propCount) {
    error = VBX_ERR_PROPNONE;
    return nullptr;
  }
  if (!(cls()->props[prop].flags & VBX_PF_ARRAY)) index = 0;
  auto& byIndex = values[static_cast<size_t>(prop)];
  auto it = byIndex.find(index);
  if (it != byIndex.end()) return &it->second;
  // A new element of an array starts as the property's default.
  Value v = byIndex[0];
  // Each slot's picture is released separately, so a copied handle would be released twice.
  v.picture = 0;
  return &(byIndex[index] = v);
}

// A message is offered to preMessage first, then to the plug-in's handler, then to Paint for
// WM_PAINT, and last to DefWindowProc. The first to take it ends the chain.
LRESULT ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE && g_creating) {
    g_creating->window = window;
    g_windows[window] = g_creating;
  }
  auto it = g_windows.find(window);
  // Messages that arrive before WM_NCCREATE have no state yet.
  if (it == g_windows.end()) return DefWindowProc(window, msg, wParam, lParam);
  ControlState& s = *it->second;
  LRESULT result = 0;
  // The link is cut in both directions, so later calls see window 0 and leave the dead handle
  // alone. The plug-in isn't shown this message.
  if (msg == WM_NCDESTROY) {
    g_windows.erase(it);
    s.window = 0;
    return DefWindowProc(window, msg, wParam, lParam);
  }
  if (s.preMessage(msg, wParam, lParam, &result)) return result;
  if (s.cls()->message && s.cls()->message(reinterpret_cast<HCTL>(&s), msg, wParam, lParam, &result)) return result;
  if (msg == WM_PAINT) {
    Paint(s);
    return 0;
  }
  return DefWindowProc(window, msg, wParam, lParam);
}

Control* ControlOfWindow(HWND window) {
  auto it = g_windows.find(window);
  return it == g_windows.end() ? nullptr : it->second->owner;
}

Control::Control() : state_(new ControlState) { state_->owner = this; }

// The window goes first, while the state still exists, because its last messages run through that
// state and the plug-in. Pictures and channels still held are released after that.
Control::~Control() {
  if (state_->window && IsWindow(state_->window)) DestroyWindow(state_->window);
  for (auto& byIndex : state_->values)
    for (auto& [index, v] : byIndex)
      if (v.picture) PictureRelease(v.picture);
  for (auto& [ch, file] : state_->channels) _lclose(file);
  if (state_->file && state_->loaded) --state_->file->controls;
  delete state_;
}

// The window name carries file, class and caption. "GAUGE.VBX;Gauge;Speed" has semicolons at 9 and
// 15, giving "GAUGE.VBX", "Gauge" and "Speed"; further semicolons stay in the caption. Once a
// class has been chosen, another Create on the same object fails.
BOOL Control::Create(LPCSTR windowName, DWORD style, const RECT& rect, HWND parent, UINT id) {
  ControlState& s = *state_;
  if (s.loaded || !windowName) return FALSE;
  std::string name = windowName;
  size_t a = name.find(';');
  size_t b = a == std::string::npos ? a : name.find(';', a + 1);
  if (b == std::string::npos) return FALSE;
  std::string file = name.substr(0, a), cls = name.substr(a + 1, b - a - 1), caption = name.substr(b + 1);
  HINSTANCE module = LoadFile(file.c_str());
  // Values below 32 are error codes, not module handles.
  LoadedFile* f = module >= 32 ? FindModule(module) : nullptr;
  if (!f) return FALSE;
  for (const LoadedClass& c : f->classes)
    if (!lstrcmpi(c.cls->className, cls.c_str())) s.loaded = &c;
  if (!s.loaded) return FALSE;
  s.file = f;
  // The count keeps IdleCleanup from unloading the file while this control uses its class tables
  // and code.
  ++f->controls;
  // Values must be in place before CreateWindow, whose first messages already reach the plug-in.
  SetDefaults(s);
  int captionProp = propIndex("Caption");
  if (captionProp >= 0 && propType(captionProp) == VBX_DT_HSZ) s.values[captionProp][0].text = caption;
  g_creating = &s;
  HWND w = CreateWindow(kControlClass, caption.c_str(), style | WS_CHILD, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, parent, static_cast<HMENU>(id),
                        ProgramInstance(), nullptr);
  g_creating = nullptr;
  // Also overwrites the error propIndex leaves when the class has no Caption property.
  s.error = w ? 0 : VBX_ERR_WND;
  return w != 0;
}

HWND Control::window() const { return state_->window; }
const char* Control::className() const { return state_->cls() ? state_->cls()->className : ""; }
int Control::error() const { return state_->error; }

int Control::propCount() const { return state_->cls() ? state_->cls()->propCount : 0; }
const char* Control::propName(int p) const { return p >= 0 && p < propCount() ? state_->cls()->props[p].name : nullptr; }
WORD Control::propType(int p) const { return p >= 0 && p < propCount() ? state_->cls()->props[p].type : 0; }
WORD Control::propFlags(int p) const { return p >= 0 && p < propCount() ? state_->cls()->props[p].flags : 0; }

int Control::propIndex(const char* name) const {
  for (int i = 0; name && i < propCount(); ++i)
    if (!lstrcmpi(state_->cls()->props[i].name, name)) {
      state_->error = 0;
      return i;
    }
  state_->error = VBX_ERR_PROPNONE;
  return -1;
}

// Counts up to the null that ends the name list: three names give 2. Without a list the result is
// -1, so setNumber refuses every value of such an enum.
int Control::enumMax(int p) const {
  const char* const* names = p >= 0 && p < propCount() ? state_->cls()->props[p].enumNames : nullptr;
  int n = 0;
  while (names && names[n]) ++n;
  return n - 1;
}

const char* Control::enumName(int p, int value) const {
  return value >= 0 && value <= enumMax(p) ? state_->cls()->props[p].enumNames[value] : nullptr;
}

namespace {

// The slot of a property of the given kind, or null with the error set.
Value* Typed(ControlState& s, int prop, LONG index, bool (*kind)(WORD)) {
  s.error = 0;
  Value* v = s.slot(prop, index);
  if (!v) return nullptr;
  // The type is read only after slot() has checked the property number; the other way round could
  // read past the table.
  if (!kind(s.cls()->props[prop].type)) {
    s.error = VBX_ERR_PROPVAL;
    return nullptr;
  }
  return v;
}

bool NumberKind(WORD t) { return IsNumberType(t); }
bool TextKind(WORD t) { return t == VBX_DT_HSZ; }
bool RealKind(WORD t) { return t == VBX_DT_REAL; }
bool PictureKind(WORD t) { return t == VBX_DT_PICTURE; }

// Tells the plug-in; its refusal puts the old value back.
BOOL Changed(ControlState& s, int prop, LONG index, const Value& old) {
  // The new value is already stored, so the plug-in can read it through the host functions. A
  // nonzero answer is the error code to report.
  int refused = s.cls()->propChanged ? s.cls()->propChanged(reinterpret_cast<HCTL>(&s), static_cast<WORD>(prop)) : 0;
  if (refused) {
    *s.slot(prop, index) = old;
    s.error = refused;
    return FALSE;
  }
  if (s.window) InvalidateRect(s.window, nullptr, TRUE);
  return TRUE;
}

}  // namespace

BOOL Control::getNumber(int prop, LONG* value, LONG index) {
  Value* v = Typed(*state_, prop, index, NumberKind);
  if (!v || !value) return FALSE;
  *value = v->number;
  return TRUE;
}

BOOL Control::getText(int prop, std::string* value, LONG index) {
  Value* v = Typed(*state_, prop, index, TextKind);
  if (!v || !value) return FALSE;
  *value = v->text;
  return TRUE;
}

BOOL Control::getReal(int prop, float* value, LONG index) {
  Value* v = Typed(*state_, prop, index, RealKind);
  if (!v || !value) return FALSE;
  *value = v->real;
  return TRUE;
}

BOOL Control::getPicture(int prop, WORD* picture, LONG index) {
  Value* v = Typed(*state_, prop, index, PictureKind);
  if (!v || !picture) return FALSE;
  *picture = v->picture;
  return TRUE;
}

BOOL Control::setNumber(int prop, LONG value, LONG index) {
  Value* v = Typed(*state_, prop, index, NumberKind);
  if (!v) return FALSE;
  WORD type = propType(prop);
  if (type == VBX_DT_ENUM && (value < 0 || value > enumMax(prop))) {
    state_->error = VBX_ERR_PROPVAL;
    return FALSE;
  }
  // Kept so that Changed can undo the store.
  Value old = *v;
  // Narrowing wraps: 70000 is stored as 4464. For a BOOL property, 5 is stored as 1.
  if (type == VBX_DT_SHORT) value = static_cast<SHORT>(value);
  if (type == VBX_DT_BOOL) value = value != 0;
  v->number = value;
  return Changed(*state_, prop, index, old);
}

BOOL Control::setText(int prop, const char* value, LONG index) {
  Value* v = Typed(*state_, prop, index, TextKind);
  if (!v) return FALSE;
  Value old = *v;
  v->text = value ? value : "";
  return Changed(*state_, prop, index, old);
}

BOOL Control::setReal(int prop, float value, LONG index) {
  Value* v = Typed(*state_, prop, index, RealKind);
  if (!v) return FALSE;
  Value old = *v;
  v->real = value;
  return Changed(*state_, prop, index, old);
}

// On success the control takes over the new picture and releases the old one. That release waits
// for the plug-in's consent, as a refusal puts the old handle back; the refused picture stays with
// the caller.
BOOL Control::setPicture(int prop, WORD picture, LONG index) {
  Value* v = Typed(*state_, prop, index, PictureKind);
  if (!v) return FALSE;
  Value old = *v;
  v->picture = picture;
  if (!Changed(*state_, prop, index, old)) return FALSE;
  if (old.picture && old.picture != picture) PictureRelease(old.picture);
  return TRUE;
}

int Control::eventCount() const { return state_->cls() ? state_->cls()->eventCount : 0; }
const char* Control::eventName(int e) const {
  return e >= 0 && e < eventCount() ? state_->cls()->events[e].name : nullptr;
}
int Control::eventParamCount(int e) const {
  return e >= 0 && e < eventCount() ? state_->cls()->events[e].paramCount : 0;
}
// Anything not marked 's' counts as 'n', also when the event has no kinds list; 0 means there is
// no such parameter.
char Control::eventParamKind(int e, int p) const {
  if (p < 0 || p >= eventParamCount(e)) return 0;
  const char* kinds = state_->cls()->events[e].paramKinds;
  return kinds && kinds[p] == 's' ? 's' : 'n';
}

namespace {

BOOL Method(ControlState& s, WORD method, const char* text, LONG index) {
  if (!s.cls()) {
    s.error = VBX_ERR_OBJREF;
    return FALSE;
  }
  // The plug-in's result is the error code, 0 for success; a class without a method handler fails
  // like a control without a class.
  s.error = s.cls()->method ? s.cls()->method(reinterpret_cast<HCTL>(&s), method, text, index) : VBX_ERR_OBJREF;
  if (!s.error && s.window) InvalidateRect(s.window, nullptr, TRUE);
  return s.error == 0;
}

}  // namespace

BOOL Control::addItem(const char* text, LONG index) { return Method(*state_, VBX_METHOD_ADDITEM, text ? text : "", index); }
BOOL Control::removeItem(LONG index) { return Method(*state_, VBX_METHOD_REMOVEITEM, nullptr, index); }

BOOL Control::refresh() {
  state_->error = state_->window ? 0 : VBX_ERR_WND;
  if (state_->window) {
    InvalidateRect(state_->window, nullptr, TRUE);
    // Paints at once; invalidating alone would wait for the next WM_PAINT.
    UpdateWindow(state_->window);
  }
  return state_->error == 0;
}

// Channels run from 0 to 255, and one in use must be closed before it can be opened again. The
// file must already exist, as _lopen doesn't create it.
BOOL Control::openChannel(const char* file, int channel) {
  ControlState& s = *state_;
  if (channel < 0 || channel >= kChannels || s.channels.count(channel) || !file || !*file) {
    s.error = VBX_ERR_PROPVAL;
    return FALSE;
  }
  HFILE h = _lopen(file, OF_READWRITE);
  if (h == HFILE_ERROR) {
    s.error = VBX_ERR_DISK;
    return FALSE;
  }
  s.channels[channel] = h;
  s.error = 0;
  return TRUE;
}

BOOL Control::closeChannel(int channel) {
  ControlState& s = *state_;
  auto it = s.channels.find(channel);
  if (it == s.channels.end()) {
    s.error = VBX_ERR_PROPVAL;
    return FALSE;
  }
  _lclose(it->second);
  s.channels.erase(it);
  s.error = 0;
  return TRUE;
}

HFILE Control::channelFile(int channel) const {
  auto it = state_->channels.find(channel);
  return it == state_->channels.end() ? HFILE_ERROR : it->second;
}

BOOL Control::preMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

}  // namespace tarn::vbx
