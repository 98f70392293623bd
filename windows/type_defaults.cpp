/*
 * Makes a window-default item's colours and font the type defaults of the window type it maps to.
 * WndApplyAllTypeDefaults walks the default items of the current outline's application and passes
 * them to WndApplyTypeDefaults one by one. For some types that call then walks the desktop's
 * windows and has the matching ones laid out again through the relayout hook. The outline that
 * holds the items must be the current one during the call.
 */
#include "windows/type_defaults.h"

#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user_constants.h"
#include "windows/apply_attrs.h"
#include "windows/colours.h"
#include "windows/fonts.h"
#include "windows/lib_startup.h"
#include "windows/run_hooks.h"
#include "windows/window_identity.h"

namespace {

bool IsTopLevelDefaults(WORD type) { return type == 1 || type == 66 || type == 2 || type == 270; }

// Windows of the program, or children, that the layer made.
bool Ours(HWND w) {
  if (!WndIsOwnWindow(w)) return false;
  // A child passes without the instance test; a top-level window must also carry this layer's
  // instance, as the desktop holds other programs' windows too.
  if (GetWindowLong(w, GWL_STYLE) & WS_CHILD) return true;
  return reinterpret_cast<HINSTANCE>(GetWindowWord(w, GWW_HINSTANCE)) == wndInstance;
}

}  // namespace

void WndRelayoutWindowsOfType(HWND first, WORD type) {
  const WndRunHooks& hooks = WndGetRunHooks();
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!Ours(w)) continue;
    WORD own = WndGetItemType(w);
    if (own == type && hooks.relayoutWindow) hooks.relayoutWindow(w, TRUE);
    if (!WndIsMdiOrAccFrame(own)) continue;
    // Matching windows can sit directly in the frame or inside its client window, so both levels
    // are searched.
    WndRelayoutWindowsOfType(GetWindow(w, GW_CHILD), type);
    if (HWND client = GetDlgItem(w, WND_CLIENT_CHILD_ID)) WndRelayoutWindowsOfType(GetWindow(client, GW_CHILD), type);
  }
}

void WndApplyTypeDefaults(HITEM defaults, BOOL setOnly, BOOL repaint) {
  WORD type = 0;
  BOOL control = TRUE;
  if (!defaults || !WndDefaultsItemType(ItemGetType(defaults), &type, &control)) return;
  DWORD text, background;
  WndReadDefaultColours(defaults, type, control, &text, &background);
  FrmSetTypeColors(type, control, text, background, repaint);
  WndFontSpec font{};
  font.enh = FONT_EnhDefault;
  WndGetItemFontAttrs(OutlCurrentIndex(), defaults, font.face, sizeof font.face, &font.size, &font.enh, TRUE);
  FrmSetTypeFont(type, control, font, repaint);
  // Comes last, because the new layout is worked out from the font set just above.
  if (!setOnly && IsTopLevelDefaults(type)) WndRelayoutWindowsOfType(GetWindow(GetDesktopWindow(), GW_CHILD), type);
}

void WndApplyAllTypeDefaults(BOOL repaint) {
  BYTE* header = OutlCurrentHeader();
  HITEM app = header ? tarn::get32(header + ohdr::ApplicationItem) : 0;
  HITEM defs = app ? ItemFindByTypePath(app, itype::Globals, itype::WindowDefs) : 0;
  for (HITEM d = defs ? ItemFirstRealChild(defs) : 0; d; d = ItemNextRealSibling(d)) WndApplyTypeDefaults(d, FALSE, repaint);
}
