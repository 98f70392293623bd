// Resources of the running application, other programs, a debugger break
// and the outline frame's two private commands.
#include "builtins/outline_builtins.h"
#include "builtins/outline_services.h"
#include "builtins/picture_templates.h"
#include "builtins/string_buffers.h"
#include "builtins/tev.h"
#include "model/files/blob_store.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/system.h"
#include "platform/rtsupport/rtsupport.h"

#include <cstring>

namespace {

// Serves a tool with things beside the outline items themselves: resource data, running another
// program, a debugger break and two commands to the outline frame. Resources are taken from the
// current outline, as these calls have no outline argument; TevResId finds an item by name and
// TevResLoad copies the data behind such an item into a string.
constexpr UINT kFrameQuery = 890, kFrameCommand = 891;

HITEM ResourcesSection() {
  // Each level is looked up only if the one above it exists, so an outline lacking any of them
  // answers 0.
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  HITEM root = tarn::get32(hdr + ohdr::hItemTop);
  HITEM app = root ? ItemFindChildOfType(root, itype::Application, FALSE) : 0;
  HITEM globals = app ? ItemFindChildOfType(app, itype::Globals, FALSE) : 0;
  return globals ? ItemFindChildOfType(globals, itype::Resources, FALSE) : 0;
}

bool IsResourceType(WORD t) { return t == itype::ResBitmap || t == itype::ResIcon || t == itype::ResCursor; }

struct RunAndWait {
  LPCSTR commandLine;
  UINT show;
  WORD exitCode;
};

// Gives the call the signature runWithFrameDisabled takes. The data is a local of
// TevLoadAppAndWait, so it may be used only until that call returns.
BOOL RunProgram(void* data) {
  auto* r = static_cast<RunAndWait*>(data);
  return TqRunProgramAndWait(r->commandLine, r->show, &r->exitCode);
}

}  // namespace

HITEM TevResId(LPCSTR name) {
  if (!name || !*name) return 0;
  for (HITEM h = ItemFirstChild(ResourcesSection()); h; h = ItemNextSibling(h)) {
    if (!IsResourceType(ItemGetType(h))) continue;
    int len = 0, lines = 0;
    LPCSTR text = ItemGetValueText(h, kOwnTypeProperty, FALSE, &len, &lines);
    // The text is compared by its reported length, and the lengths must agree first: "Logo" (4)
    // does not match "LogoBig" (7). Upper and lower case differ.
    if (text && std::strlen(name) == static_cast<size_t>(len) && std::strncmp(text, name, len) == 0) return h;
  }
  return 0;
}

BOOL TevResLoad(HITEM resource, HSTRING* data) {
  if (!data) return FALSE;
  WORD index = OutlCurrentIndex();
  WORD blob = LibTemplateBlob(resource);
  if (!blob) return FALSE;
  DWORD size = 0;
  // The data arrives as a copy that belongs to this function, so it is freed below whether or not
  // the string could be set.
  LPVOID copy = BlobGetData(index, blob, &size);
  if (!copy) return FALSE;
  BOOL ok = size ? LibStrSetText(data, static_cast<LPCSTR>(copy), size) : FALSE;
  BlobFreeCopy(copy);
  return ok;
}

HWND TevAppFind(LPCSTR name, BOOL flag) { return name && *name ? TqFindApp(name, flag ? 1 : 0) : HWND{0}; }

BOOL TevLoadAppAndWait(LPCSTR commandLine, LONG show, LONG* exitCode) {
  if (!commandLine || !*commandLine) return FALSE;
  RunAndWait r{commandLine, static_cast<UINT>(show), 0};
  const LibOutlineServices& s = LibOutline();
  BOOL ok = s.runWithFrameDisabled ? s.runWithFrameDisabled(RunProgram, &r) : RunProgram(&r);
  if (ok && exitCode) *exitCode = r.exitCode;
  return ok;
}

BOOL TevWinDebugBreak() {
  DebugBreak();
  return TRUE;
}

LONG LibFrameQuery890(HWND window) {
  if (!window || !IsWindow(window)) return 0;
  WORD answer = 0;
  // SendMessage returns only after the window has handled the command, so a local can take the
  // answer. It stays 0 if the window writes nothing.
  SendMessage(window, WM_COMMAND, kFrameQuery, reinterpret_cast<LPARAM>(&answer));
  return answer;
}

BOOL LibFrameCommand891(HWND window, LONG value) {
  if (!window || !IsWindow(window)) return FALSE;
  SendMessage(window, WM_COMMAND, kFrameCommand, static_cast<LPARAM>(value));
  return TRUE;
}
