/*
 * Holds the one set of outline view callbacks that table code reaches through TblOutline. Each
 * entry starts as a stand-alone default, so callers can call them all without testing for null.
 */
#include "table/run_outline_services.h"

namespace {

BOOL EndsAtOnce() { return TRUE; }
void NoViews() {}
void NoViewsFrom(HITEM) {}
void NoViewsEnd(int) {}

const TblOutlineServices kLeast{EndsAtOnce, NoViews, NoViewsFrom, NoViewsEnd, NoViewsFrom};
TblOutlineServices services = kLeast;

}  // namespace

void TblInstallOutlineServices(const TblOutlineServices* s) {
  // Starting from the defaults keeps entries of an earlier installation from surviving; a null
  // record therefore restores them all.
  services = kLeast;
  if (!s) return;
  if (s->endLineEdit) services.endLineEdit = s->endLineEdit;
  if (s->beginViewUpdate) services.beginViewUpdate = s->beginViewUpdate;
  if (s->invalidateViewsFrom) services.invalidateViewsFrom = s->invalidateViewsFrom;
  if (s->endViewUpdate) services.endViewUpdate = s->endViewUpdate;
  if (s->setActiveViewCaret) services.setActiveViewCaret = s->setActiveViewCaret;
}

const TblOutlineServices& TblOutline() { return services; }
