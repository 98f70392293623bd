// Class property inheritance: resolving the properties that class
// references, class child references and derived class definitions take
// from their class or bases, and handing a change of a class on to the
// classes derived from it and to every instance.
#pragma once

#include "model/class_props.h"
#include "model/derivation_guard.h"
#include "model/item.h"

// propType 0: every inherited property of the item and its class tool
// bars; otherwise that one, of the item or of its child of childType.
BOOL ClsResolveInherited(HITEM item, WORD childType, WORD propType);
BOOL ClsTakeFromClass(HITEM item, HITEM source, WORD childType, WORD propType, BOOL fromBase, BOOL* found);
BOOL ClsCopyProp(HITEM item, HITEM target, HITEM source, WORD propType);
BOOL ClsResetInherited(HITEM item, WORD childType, WORD propType);
// A change made on classDef (item 0) or on item inside it.
BOOL ClsUpdateInstances(HITEM classDef, HITEM item, WORD childType, WORD propType);
BOOL ClsUpdateDerived(HITEM g, HITEM classDef, HITEM item, HITEM* mirror, WORD childType, WORD propType,
                      BOOL* found, ClsNameList* list, ClsDerivationPath* path);
// Re-resolves every class definition (classType 0) or those of a type.
BOOL ClsRefreshAllClasses(WORD classType);
BOOL ClsRefreshClassDef(HITEM cls, ClsNameList* list, BOOL resolve, BOOL childRefs, BOOL windowClass,
                        ClsDerivationPath* path);
// Every class reference (and, with childRefs, class child reference) of
// the application whose class the list names with a key that accepts it
// re-resolves propType; without a list every one does.
BOOL ClsRefreshInheritedInApp(ClsNameList list, WORD propType, BOOL childRefs);
// The class of a class reference when it is of the reference's kind.
HITEM ClsClassOfRef(HITEM item);
// Every class-derived object of the application re-resolves every
// property it takes from its class.
BOOL ClsRefreshInheritedInAppAll();

// Re-resolution steps over single items and trees.
// The object (or its child of childType) re-resolves propType when it
// takes it from its class and it is marked inherited or holds a
// placeholder.
BOOL ClsRefreshInheritedProp(WORD propType, HITEM object, WORD childType);
// Every class reference, or class child reference, of a window tree
// re-resolves everything it inherits.
BOOL ClsResolveInClassRefs(HITEM root);
BOOL ClsResolveInChildRefs(HITEM root);
