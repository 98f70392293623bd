/*
 * Routes window queries through one replaceable table that starts at built-in defaults.
 */
#include "engine/window_services.h"

#include "platform/user/user.h"

namespace {

// GetParent would give a top-level popup's owner, so the style is tested first.
HWND ParentNoOwner(HWND w) { return (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : 0; }
HWND ChildById(HWND parent, WORD id) { return GetDlgItem(parent, id); }
BOOL Identity(HWND w, HWND* parent, WORD* id) {
  *parent = ParentNoOwner(w);
  *id = static_cast<WORD>(GetDlgCtrlID(w));
  return *parent != 0;
}

const RunWindowServices kDefaults = {
    IsWindow, [](HWND) -> FARADDR { return 0; }, ParentNoOwner, ChildById, Identity, [](HITEM) -> WORD { return 0; },
};
const RunWindowServices* current = &kDefaults;

}  // namespace

// Only the pointer is kept, so the table must outlive its use.
void RunSetWindowServices(const RunWindowServices* services) { current = services ? services : &kDefaults; }
const RunWindowServices& RunWindows() { return *current; }
