#include "engine/instance_vars.h"

#include "engine/engine.h"

#include "model/class_model.h"

BOOL ClsForEachInstVar(HITEM object, LPARAM value) { return ClsForEachInstVarWith(object, RunCreateInstanceVar, value); }
BOOL ClsForEachInstVarCb(LPARAM value, HITEM cls) {
  return ClsForEachInstVarOfClassWith(cls, RunCreateInstanceVar, value, 0);
}
BOOL ClsForEachInstVarCb2(LPARAM value, HITEM cls) {
  return ClsForEachInstVarOfClassWith(cls, RunReleaseInstanceVar, value, 0);
}
BOOL ClsForEachInstVarAt(HITEM object, WORD offset, LPARAM value) {
  return ClsForEachInstVarOfObjectsClassWith(object, RunCreateInstanceVar, value, offset);
}
BOOL ClsForEachInstVarFrom(HITEM object, WORD offset, LPARAM value) {
  return ClsForEachInstVarOfObjectsClassWith(object, RunReleaseInstanceVar, value, offset);
}
