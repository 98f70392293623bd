/*
 * Carries out the Edit menu's object commands on the current outline and sets the state of their
 * menu entries, with the paste tests shared between the two. A command id comes in through the
 * dispatcher, which swallows it while the application runs; the handler it picks then checks its
 * own condition again, so a command whose menu state is out of date ends in a beep or in nothing.
 * The place of the verbs in each popup is the one thing remembered between calls, and it is
 * learned while the menu is being enabled.
 */
#include "shell/frame/ole_edit_commands.h"

#include <map>

#include "model/run_state.h"
#include "model/outline.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/menus.h"
#include "shell/frame/edit_commands.h"
#include "shell/views/view_state.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"

namespace {

constexpr WORD kLinked = 2;
constexpr UINT kPasteLink = 836, kPasteSpecial = 821, kPasteFrom = 820, kLinks = 822, kInsertObject = 823;

DWORD client() { return static_cast<DWORD>(WndHostOleClient(0)); }
WORD outline() { return OutlCurrentIndex(); }

// The frame of the outline views, the owner of the object dialogs.
HWND owner_of(HWND hwnd) {
  HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
  return frame ? frame : hwnd;
}

// The verb item's place in each Edit popup: once the verbs replace it, the
// place is what was found the first time.
std::map<HMENU, int> verbPositions;

// The popup is scanned first, so a hit refreshes the stored place. With item 824 at position 6 the
// call stores and returns 6; once the verbs have replaced it the scan finds nothing and the stored
// 6 is returned. A popup in which it was never seen gives -1.
int verb_position(HMENU popup) {
  int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i)
    if (GetMenuItemID(popup, i) == kObjectVerbItem) return verbPositions[popup] = i;
  auto known = verbPositions.find(popup);
  return known == verbPositions.end() ? -1 : known->second;
}

}  // namespace

BOOL OedCanHoldObject() { return client() && OleItemCanHoldObject(outline()); }

BOOL OedCanPasteLink(HWND) { return !inPlaceEdit && client() && OleCanPasteInto(outline(), kLinked); }

BOOL OedCanPasteSpecial(HWND hwnd) {
  if (inPlaceEdit || !client() || !KOOMCANPASTESPECIAL(0, 0)) return FALSE;
  return OedCanPaste(hwnd) || OleCanPasteSpecialInto(outline());
}

void OedPasteLink(HWND hwnd) {
  if (!OedCanPasteLink(hwnd)) {
    MessageBeep(0);
    return;
  }
  // The undo is dropped only after a paste that succeeded.
  if (OlePasteObject(outline(), kLinked)) OedForgetUndo();
}

void OedPasteSpecial(HWND hwnd) {
  if (!OedCanPasteSpecial(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (OlePasteSpecial(outline(), owner_of(hwnd))) OedForgetUndo();
}

void OedPasteFrom(HWND hwnd) {
  if (inPlaceEdit || !OedCanHoldObject()) {
    MessageBeep(0);
    return;
  }
  if (OlePasteFrom(outline(), owner_of(hwnd))) OedForgetUndo();
}

void OedInsertObject(HWND hwnd) {
  if (inPlaceEdit || !OedCanHoldObject()) {
    MessageBeep(0);
    return;
  }
  OleInsertObject(outline(), owner_of(hwnd), nullptr);
}

void OedLinkProperties(HWND hwnd) {
  if (DWORD c = client()) KOOMLINKPROPERTIES(owner_of(hwnd), c);
}

void OedObjectVerb(HWND, UINT id) {
  // Verb ids run from 825 to 834. The dispatcher also sends the placeholder 824 here, and it is
  // ignored without a beep.
  if (id < kObjectVerbFirst || id >= kObjectVerbFirst + kObjectVerbCount) return;
  if (!OleDoItemVerb(outline(), id, kObjectVerbFirst)) MessageBeep(0);
}

BOOL OedOleCommand(HWND hwnd, UINT id) {
  bool objectCommand = id == kPasteLink || id == kPasteSpecial || id == kPasteFrom || id == kLinks ||
                       id == kInsertObject || (id >= kObjectVerbItem && id < kObjectVerbFirst + kObjectVerbCount);
  if (!objectCommand) return FALSE;
  // Like the other Edit commands, nothing while the application runs.
  if (RunState.running) return TRUE;
  switch (id) {
    case kPasteLink: OedPasteLink(hwnd); break;
    case kPasteSpecial: OedPasteSpecial(hwnd); break;
    case kPasteFrom: OedPasteFrom(hwnd); break;
    case kLinks: OedLinkProperties(hwnd); break;
    case kInsertObject: OedInsertObject(hwnd); break;
    default: OedObjectVerb(hwnd, id); break;
  }
  return TRUE;
}

void OedOleMenuEnable(HWND hwnd, HMENU popup, BOOL on) {
  BOOL object = on && !inPlaceEdit && OedCanHoldObject();
  BOOL pasteLink = on && OedCanPasteLink(hwnd);
  BOOL pasteSpecial = on && OedCanPasteSpecial(hwnd);
  BOOL links = on && client() && KOOMHASLINKEDOBJECTS(client());
  auto set = [popup](UINT id, BOOL enabled) { EnableMenuItem(popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  set(kPasteFrom, object);
  set(kInsertObject, object);
  set(kPasteSpecial, pasteSpecial);
  set(kLinks, links);
  set(kPasteLink, pasteLink);
  int position = verb_position(popup);
  // With `on` false the object is passed as 0, but the verb entries are still set. Positions 0 and
  // -1 are skipped.
  if (position > 0 && client())
    KOOMSETMENUSTATE(popup, client(), on ? OleItemObject(outline()) : 0, position, kObjectVerbFirst, kObjectVerbCount);
}
