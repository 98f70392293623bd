// Class child mirroring: every window derived from a window class, and
// every class derived from it, holds a mirror (a class child reference) of
// each object of the class's contents, matched by class key. The merge
// deletes mirrors whose source is gone and creates mirrors for new source
// items; propagation hands a change of a class's contents on to derived
// classes, to class instances nested in other classes and to instances.
#pragma once

#include "model/class_props.h"
#include "model/item.h"

// The current outline is the work outline; editorIndex is the outline the
// operation began in. TRUE when a mirror was deleted or created.
BOOL ClsMergeChildren(WORD editorIndex, HITEM object, HITEM classDef);
void ClsInitMirror(HITEM mirror, HITEM source);
BOOL ClsDeleteMirror(WORD editorIndex, HITEM item);
// Deletes the class child references directly in object's contents and
// tool bar whose class is not in names. With a list, a mirror whose class
// name names no class at all is kept (the class may come back); with no
// list every class child reference goes.
BOOL ClsRemoveStaleMirrors(WORD index, HITEM object, ClsNameList names);
BOOL ClsPropagateToDerived(WORD index, HITEM classDef);
BOOL ClsRefreshObject(WORD index, HITEM item);
BOOL ClsRefreshClassesOfType(WORD index, WORD classType);
// Every class item of the application (of objectType, when given) merged
// with its class: the list's class when a list is given.
BOOL ClsWalkClassInstances(WORD index, ClsNameList list, WORD objectType);
// The position of item among its parent's real children, from 0.
int ItemRealChildIndex(HITEM item);

// The class refresh of one outline after loading, pasting or changing
// classes: mirrors merged (ClsRefreshClassesOfType), classes re-resolved
// (ClsRefreshAllClasses) and every instance's inherited values resolved,
// with the class-name table built around it.
BOOL ClsRefreshClassInfo(WORD outline, WORD classType);
// The follow-up of a change to one item: a class definition (or an item
// inside one) is merged with its bases, re-resolved and handed on; an
// instance is brought up to date with its class.
BOOL ClsPropagateClassChange(WORD outline, HITEM item);
