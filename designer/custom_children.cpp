// The windows a custom control makes inside itself know nothing of the
// designer; in design mode each is subclassed so that its clicks select
// and move the custom control that holds it.
#include "designer/caption_edit.h"
#include "designer/design_filter.h"
#include "platform/kernel/local_heap.h"
#include "windows/containers.h"
#include "windows/window_identity.h"

namespace {

constexpr char kSavedProc[] = "TQCCChildProc";

WNDPROC SavedProc(HWND w) {
  auto block = static_cast<HLOCAL>(GetProp(w, kSavedProc));
  auto* p = block ? static_cast<WNDPROC*>(LocalLock(block)) : nullptr;
  WNDPROC proc = p ? *p : nullptr;
  if (p) LocalUnlock(block);
  return proc;
}

LRESULT CALLBACK CustomChildProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC saved = SavedProc(w);
  if (message == WM_NCDESTROY) {
    if (auto block = static_cast<HLOCAL>(RemoveProp(w, kSavedProc))) LocalFree(block);
    if (saved) SetWindowProc(w, saved);
  } else if (HWND custom = WndFindCustControlParent(GetParent(w))) {
    return FedChildDesignProc(w, message, wParam, lParam, saved, custom);
  }
  return saved ? CallWindowProc(saved, w, message, wParam, lParam) : DefWindowProc(w, message, wParam, lParam);
}

BOOL Subclass(HWND parent) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetProp(c, kSavedProc)) continue;
    HLOCAL block = WndLocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, sizeof(WNDPROC));
    if (!block) return FALSE;
    auto* p = static_cast<WNDPROC*>(LocalLock(block));
    *p = SetWindowProc(c, CustomChildProc);
    LocalUnlock(block);
    SetProp(c, kSavedProc, static_cast<HANDLE>(block));
    if (!Subclass(c)) return FALSE;
  }
  return TRUE;
}

}  // namespace

void FedSubclassCustomChildren(HWND custom) {
  if (custom && IsWindow(custom)) Subclass(custom);
}
