/*
 * Picks an icon number from a view's section kind or otherwise from its root type, and uses that
 * number to index the table of handles from which painting draws.
 */
#include "shell/views/view_icon.h"

#include "model/outline_header.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_record.h"
#include "shell/views/view_state.h"

HICON oedViewIcons[kOedLastViewIcon + 1];

namespace {

constexpr int kDefaultIcon = 26;

struct TypeIcon {
  WORD first, last;
  int icon;
};

// Views rooted at an item of these types show its icon; others the default.
constexpr TypeIcon kTypeIcons[] = {
    {1, 1, 23},     {2, 2, 24},     {19, 19, 21},   {29, 29, 11},   {52, 52, 18},   {66, 66, 25},
    {81, 81, 12},   {134, 134, 15}, {135, 135, 20}, {223, 223, 16}, {244, 244, 14}, {245, 260, 19},
    {274, 274, 22}, {282, 284, 19}, {288, 290, 19}, {324, 327, 19},
};

}  // namespace

int OedViewIconNumber(HWND view) {
  // A view with no record or no root, or one asked about during loading, gets the default before
  // its kind or type is read.
  if (!OedViewRecordOf(view) || !OedViewGetItem(view, vrec::hItemRoot) || loadingApplication) return kDefaultIcon;
  switch (OedViewKind(view)) {
    case kViewVariables: return 29;
    case kViewFunctions: return 27;
    case kViewActions: return 28;
    default: break;
  }
  WORD type = OedViewGetWord(view, vrec::wRootType);
  // Both bounds are inclusive: type 250 lies in 245 to 260 and gives 19, while 261 matches no row
  // and gives 26.
  for (const TypeIcon& t : kTypeIcons)
    if (type >= t.first && type <= t.last) return t.icon;
  return kDefaultIcon;
}

HICON OedViewIcon(HWND view) { return oedViewIcons[OedViewIconNumber(view)]; }

void OedViewPaintIcon(HWND view, HDC dc) {
  DefWindowProc(view, WM_ICONERASEBKGND, static_cast<WPARAM>(dc), 0);
  if (HICON icon = OedViewIcon(view)) DrawIcon(dc, 0, 0, icon);
}
