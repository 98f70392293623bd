/*
 * Guards recursive walks over base classes by keeping the current chain in a fixed array used as a
 * stack, so a base shared by two branches is searched twice but isn't taken for a cycle.
 */
#include "model/derivation_guard.h"

#include "model/class_names.h"
#include "model/item_nav.h"

BOOL ClsPathHas(const ClsDerivationPath* path, HITEM cls) {
  if (!path) return FALSE;
  for (int i = 0; i < path->count; ++i)
    if (path->classes[i] == cls) return TRUE;
  return FALSE;
}

BOOL ClsPathEnter(ClsDerivationPath* path, HITEM cls) {
  if (!path || !cls) return FALSE;
  if (ClsPathHas(path, cls)) {
    if (!path->cycle) path->cycle = cls;
    return FALSE;
  }
  if (path->count >= kClsPathMax) {
    path->full = TRUE;
    return FALSE;
  }
  path->classes[path->count++] = cls;
  return TRUE;
}

void ClsPathLeave(ClsDerivationPath* path, HITEM cls) {
  // Call this only after a successful enter: when a class names itself as base, the refused enter
  // leaves it on top, and a leave would pop it too early.
  if (path && path->count && path->classes[path->count - 1] == cls) --path->count;
}

namespace {

void Search(HITEM cls, ClsDerivationPath& path) {
  if (!ClsPathEnter(&path, cls)) return;
  for (HITEM ref = ClsFirstBaseRef(cls); ref && !path.cycle; ref = ItemNextRealSibling(ref))
    if (HITEM base = ClsBaseOfType(cls, ref)) Search(base, path);
  ClsPathLeave(&path, cls);
}

}  // namespace

HITEM ClsFindDerivationCycle(HITEM classDef) {
  ClsDerivationPath path;
  Search(classDef, path);
  return path.cycle;
}
