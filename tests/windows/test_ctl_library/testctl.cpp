// A custom control library as applications get one: a shared object whose
// start-up registers its control classes "Knob" and "Slider" under its own
// module, with the platform's functions found by name through the host.
// It exports the design-time editor "TQ41CustControlEditor"; the record
// of "TestCtlState" holds its calls and the answer the test sets.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/lib_entry.h"
#include "platform/user/user.h"
#include "tests/windows/test_ctl_library/test_ctl_state.h"
#include "windows/ctl_editors.h"
#include "windows/prop_block.h"

namespace {

TestCtlRecord state;
HINSTANCE self = 0;

// The platform's functions, each of its declared type.
#define TESTCTL_PROCS(X)                                                                                           \
  X(KERNEL, GlobalAlloc) X(KERNEL, GlobalFree) X(KERNEL, GlobalLock) X(KERNEL, GlobalUnlock) X(USER, RegisterClass) \
  X(USER, UnregisterClass) X(USER, DefWindowProc) X(USER, BeginPaint) X(USER, EndPaint) X(USER, GetClientRect)      \
  X(GDI, Ellipse) X(GDI, Rectangle)
#define TESTCTL_DECLARE(module, name) decltype(&::name) p##name = nullptr;
TESTCTL_PROCS(TESTCTL_DECLARE)

const char* const kClasses[] = {"Knob", "Slider"};

// What a control of an item window is handed: the creation record with its
// item's control data.
void Created(const CREATESTRUCT* cs) {
  ++state.creations;
  state.createdSize = 0;
  std::memset(state.created, 0, sizeof state.created);
  auto* params = cs ? static_cast<const WndCreateParams*>(cs->lpCreateParams) : nullptr;
  const WndCreateItemRef* ref = params ? params->ref : nullptr;
  if (!ref || !ref->customData || ref->customSize >= sizeof state.created) return;
  std::memcpy(state.created, pGlobalLock(ref->customData), ref->customSize);
  pGlobalUnlock(ref->customData);
  state.createdSize = ref->customSize;
}

// Both controls answer the test's ping and paint one shape filling them:
// a knob a circle, a slider a rectangle.
template <BOOL (**shape)(HDC, int, int, int, int)>
LRESULT ShapeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TEST_CTL_PING) return TEST_CTL_PONG;
  if (message == WM_NCCREATE) Created(reinterpret_cast<const CREATESTRUCT*>(lParam));
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = pBeginPaint(hwnd, &ps);
    RECT r;
    pGetClientRect(hwnd, &r);
    (*shape)(dc, r.left, r.top, r.right, r.bottom);
    pEndPaint(hwnd, &ps);
    return 0;
  }
  return pDefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

extern "C" BOOL TarnLibEntry(HINSTANCE module, const TarnHostProcs* host) {
  if (!host || host->version < 1) return FALSE;
#define TESTCTL_FIND(module, name)                                                         \
  p##name = reinterpret_cast<decltype(&::name)>(                                           \
      reinterpret_cast<void (*)()>(host->getProcAddress(#module, #name)));                 \
  if (!p##name) return FALSE;
  TESTCTL_PROCS(TESTCTL_FIND)
  self = module;
  ++state.entries;
  WNDPROC procs[] = {ShapeProc<&pEllipse>, ShapeProc<&pRectangle>};
  for (int i = 0; i < 2; ++i) {
    WNDCLASS wc{};
    wc.lpfnWndProc = procs[i];
    wc.hInstance = module;
    wc.lpszClassName = kClasses[i];
    if (!pRegisterClass(&wc)) return FALSE;
  }
  // The test of a refused start-up sets this: its classes are registered
  // by then.
  return std::getenv("TESTCTL_REFUSE") ? FALSE : TRUE;
}

extern "C" int WEP(int) {
  for (const char* name : kClasses) pUnregisterClass(name, self);
  return 1;
}

extern "C" TestCtlRecord* TestCtlState() { return &state; }

extern "C" int TQ41CustControlEditor(HWND owner, CtlDataBlock* block, HWND window, const BYTE* data, DWORD* style) {
  ++state.calls;
  state.owner = owner;
  state.window = window;
  state.dataSize = data && block->size < sizeof state.data ? block->size : 0;
  std::memset(state.data, 0, sizeof state.data);
  if (state.dataSize) std::memcpy(state.data, data, state.dataSize);
  state.style = *style;
  if (state.result & CTL_EDIT_STYLE) *style = state.newStyle;
  if (state.result & CTL_EDIT_DATA) {
    if (block->data) pGlobalFree(block->data);
    block->data = 0;
    block->size = 0;
    if (size_t n = std::strlen(state.newData)) {
      block->data = pGlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n));
      std::memcpy(pGlobalLock(block->data), state.newData, n);
      pGlobalUnlock(block->data);
      block->size = static_cast<DWORD>(n);
    }
  }
  return state.result;
}
