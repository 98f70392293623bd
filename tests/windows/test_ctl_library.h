// A custom control library for tests: the module "TESTCTL" (file
// TESTCTL.DLL) registers the control classes "Knob" and "Slider" under its
// own module and exports a design-time editor, "TQ41CustControlEditor",
// whose answer and changes the test sets.
#pragma once

#include <cstring>
#include <iterator>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "windows/ctl_editors.h"

namespace ctltest {

struct EditorCall {
  int calls = 0;
  HWND owner = 0, window = 0;
  std::string data;  // the control data the editor was given
  DWORD style = 0;   // the style it was given
};
inline EditorCall g_call;
// What the editor answers, and what it leaves: a style, new data.
inline int g_result = 0;
inline DWORD g_newStyle = 0;
inline std::string g_newData;

inline int TestCtlEditor(HWND owner, CtlDataBlock* block, HWND window, const BYTE* data, DWORD* style) {
  ++g_call.calls;
  g_call.owner = owner;
  g_call.window = window;
  g_call.data = data ? std::string(reinterpret_cast<const char*>(data), block->size) : std::string();
  g_call.style = *style;
  if (g_result & CTL_EDIT_STYLE) *style = g_newStyle;
  if (g_result & CTL_EDIT_DATA) {
    if (block->data) GlobalFree(block->data);
    block->data = 0;
    block->size = 0;
    if (!g_newData.empty()) {
      block->data = GlobalAlloc(GMEM_MOVEABLE, g_newData.size());
      std::memcpy(GlobalLock(block->data), g_newData.data(), g_newData.size());
      GlobalUnlock(block->data);
      block->size = static_cast<DWORD>(g_newData.size());
    }
  }
  return g_result;
}

inline LRESULT KnobProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

inline HINSTANCE Module() {
  static const PlatformExport exports[] = {{CTL_EDITOR_EXPORT, 0, tarn::AsFarProc(TestCtlEditor)}};
  static HMODULE module = tarn::RegisterPlatformModule("TESTCTL", exports, std::size(exports), "TESTCTL.DLL");
  return module;
}

// The module and its classes (again after the window manager was reset),
// and the editor's answer cleared.
inline HINSTANCE RegisterLibrary() {
  HINSTANCE m = Module();
  for (const char* name : {"Knob", "Slider"}) {
    WNDCLASS wc{};
    wc.lpfnWndProc = KnobProc;
    wc.hInstance = m;
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  g_call = EditorCall{};
  g_result = 0;
  g_newStyle = 0;
  g_newData.clear();
  return m;
}

}  // namespace ctltest
