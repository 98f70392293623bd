// Slot 0 of calls of class functions: the late-bound descriptor, and the
// object a class function runs on (a functional-class variable, the
// current object's class within a derived class).
#include "compiler/class_call_binding.h"

#include <vector>

#include "compiler/class_checks.h"
#include "compiler/class_paths.h"
#include "compiler/code_emission.h"
#include "compiler/compile_errors.h"
#include "compiler/compiler.h"
#include "compiler/expression_check.h"
#include "compiler/item_scope.h"
#include "compiler/late_bound.h"
#include "compiler/outline_sections.h"
#include "compiler/parse_tree.h"
#include "compiler/reference_context.h"
#include "compiler/reference_nodes.h"
#include "compiler/references.h"
#include "compiler/symbol_table.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_groups.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kErrorText = 3175, kUdvClassQualifier = 3192, kFunctionalNotWindow = 3209;
constexpr WORD kCodeSetClsInd = 218, kCodeSetLate = 216, kCodeSetClsObject = 241, kCodeSetClsArray = 239, kCodeSetUdvRef = 260, kCodeGetVUdvRef = 267;
constexpr WORD kCodeGetHwndForm = 236, kCodeGetHwndMdi = 219, kCodeGetItemHnd = 128, kCodeGetFormChild = 126,
               kCodeGetChildOf = 127, kClassChildTable = 249;
constexpr WORD kIntParameters = 137, kIntReturns = 138, kObjectVariable = 261;
constexpr BYTE kBindRefBytes = 5;

int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }
HITEM ItemOf(WORD node) { return tarn::get32(CmpNode(node) + ptn::DeclaringItem); }

WORD Binding(WORD code, BYTE flags, std::initializer_list<WORD> operands) {
  WORD node = CmpNewSizedOp(code, static_cast<int>(operands.size()), 0, kBindRefBytes);
  int i = 0;
  for (WORD o : operands) CmpSetNodeWord(node, ptn::Operands + 2 * i++, o);
  CmpSetNodeByte(node, ptn::Mode, flags);
  return node;
}

// The descriptor of a late-bound call: the reference (function 0), the
// name's number, the declared offsets, the result and parameter kinds.
WORD LateDescriptor(WORD call, HITEM function, WORD number, WORD decl1, WORD decl2) {
  BYTE b[13 + 75] = {};
  b[4] = (CmpNodeByte(call, ptn::StatementFlags) & ptn::fCallStatement) ? 1 : 0;
  tarn::put16(b + 5, number);
  tarn::put16(b + 7, decl1);
  tarn::put16(b + 9, decl2);
  HITEM ret = ItemFirstRealChild(CmpChildOfType(function, kIntReturns));
  b[11] = ret ? CmpValueKindOfType(ItemGetType(ret)) : BYTE{kValueNumber};
  int n = 0;
  for (HITEM p = ItemFirstRealChild(CmpChildOfType(function, kIntParameters)); p && n < 75; p = ItemNextRealSibling(p)) {
    BYTE k = CmpValueKindOfType(ItemGetType(p));
    if (ItemHasAttrRecord(p, DK_ARRAYBOUNDS)) k |= 0x80;
    b[13 + n++] = k;
  }
  b[12] = static_cast<BYTE>(n);
  return CmpNewConstantBytes(b, static_cast<BYTE>(13 + n), 0);
}

WORD BindLate(WORD call, WORD name, const RefContext& c) {
  HITEM function = ItemOf(call);
  WORD qualifier = CmpNodeWord(name, ptn::Link2);
  HITEM cls = 0;
  WORD window = 0;
  if (qualifier) {
    cls = ItemOf(qualifier);
    WORD w = c.handleQualifier;
    CmpCheckExpr(&w, kValueHandle, FALSE);
    window = CmpToWindowHandle(w);
  } else {
    cls = cmpContext.object && ItemEnclosingClassDef(cmpContext.object) ? cmpContext.object : c.currentClass;
    if (!cls) cls = cmpContext.cls;
  }
  std::string text = CmpItemText(function);
  WORD number = CmpLateFunctionNumber(text.c_str());
  LateBoundEntry e;
  std::string error;
  if (!CmpLateBoundLookup(cls, number, function, &e, &error)) {
    CmpErrorAtLong(Position(call), kErrorText, reinterpret_cast<LPARAM>(error.c_str()));
  }
  WORD desc = LateDescriptor(call, function, number, e.decl1, e.decl2);
  if (qualifier) return Binding(kCodeSetLate, 1, {desc, window, CmpNewItemConstant(cls)});
  return Binding(kCodeSetLate, 0, {desc});
}

// The class an object variable or object names.
HITEM ClassOfObject(HITEM object) {
  if (!object) return 0;
  // A class child reference stands for the object at the end of its chain.
  if (ItemIsClassChildRef(object)) object = ItemResolveClassChain(object);
  if (!object) return 0;
  if (CmpIsClassDefType(ItemGetType(object))) return object;
  HITEM cls = ClsClassOf(object, FALSE);
  return cls ? cls : ClsClassOf(object, TRUE);
}

// A function of a functional-class variable: its data is the variable's
// (plus the offset of the function's class within the variable's class).
WORD BindObjectVariable(WORD ref, WORD name, const RefContext& c) {
  WORD q = CmpNodeWord(name, ptn::Link2);
  if (ItemIsClassDef(ItemOf(q))) CmpErrorAt(Position(name), kUdvClassQualifier);
  // The variable's offset, summed along the members that lead to it.
  WORD offset = 0;
  WORD root = q;
  for (WORD n = q; n; n = CmpNodeWord(n, ptn::Link2)) {
    offset = static_cast<WORD>(offset + CmpNodeWord(n, ptn::DataOffset));
    root = n;
  }
  HITEM variable = ItemOf(q);
  offset = static_cast<WORD>(offset + CmpBaseOffsetIn(ClassOfObject(variable), c.ownerClass));
  BYTE sc = CmpNodeByte(root, ptn::SymbolClass);
  BYTE mode = 0;
  switch (sc) {
    case kSymLocal: mode = 2; break;
    case kSymGlobal: mode = 1; break;
    case kSymInstance: mode = 3; break;
    case kSymParameter: {
      WORD objectRef = CmpNewRefOp(kCodeGetVUdvRef + 2, kValueObject, CmpNewWordConstant(CmpNodeWord(root, ptn::DataOffset)));
      WORD within = static_cast<WORD>(offset - CmpNodeWord(root, ptn::DataOffset));
      return Binding(kCodeSetUdvRef, 0, {ref, objectRef, CmpNewWordConstant(within)});
    }
    case kSymWindow:
    case kSymMdiVariable: {
      WORD window = c.topWindow == c.currentWindow ? CmpNewRefOp(c.topIsMdi ? 219 : 236, kValueHandle)
                                                   : CmpWindowExpression(c, 0, name);
      BYTE flags = static_cast<BYTE>(0x45 | (offset ? 0x20 : 0));
      if (offset) return Binding(kCodeSetClsObject, flags, {ref, window, CmpNewWordConstant(offset), CmpNewItemConstant(variable)});
      return Binding(kCodeSetClsObject, flags, {ref, window, CmpNewItemConstant(variable)});
    }
    default: break;
  }
  BYTE flags = static_cast<BYTE>(0x40 | mode | (offset ? 0x20 : 0));
  if (offset) return Binding(kCodeSetClsObject, flags, {ref, CmpNewWordConstant(offset), CmpNewItemConstant(variable)});
  return Binding(kCodeSetClsObject, flags, {ref, CmpNewItemConstant(variable)});
}

// A function of a base class called on the current object: the instance
// data moves to where that base lies within the object's class.
WORD BindCurrentObject(WORD ref, const RefContext& c) {
  HITEM objectClass = c.objectClass ? c.objectClass : c.currentClass;
  if (!objectClass || !c.ownerClass || objectClass == c.ownerClass) return 0;
  WORD off = CmpBaseOffsetIn(objectClass, c.ownerClass);
  if (!off) return 0;
  if (ItemIsTopWindowObject(objectClass)) {
    // Both bases move: the window class's data lies at the same place.
    WORD second = off;
    WORD child2 = 0;
    if (c.currentObject && CmpGetItemPair(c.currentObject, nullptr, &child2)) second = static_cast<WORD>(second - child2);
    return Binding(kCodeSetClsObject, 0x86 | 0x20, {ref, CmpNewWordConstant(off), CmpNewWordConstant(second)});
  }
  return Binding(kCodeSetClsObject, 0x03 | 0x20, {ref, CmpNewWordConstant(off)});
}

// hWnd.Class.F(): the window is taken as an object of that class, its
// data moved to where the function's class lies within it.
WORD BindThroughWindowClass(WORD ref, WORD name, const RefContext& c) {
  HITEM cls = c.currentClass;
  WORD objectType = CmpClassTypeToObjectType(ItemGetType(cls));
  if (!objectType || objectType == kObjectVariable) CmpErrorAt(Position(name), kFunctionalNotWindow);
  WORD window = CmpCheckedHandle(c.handleQualifier, c);
  // A child object's window is the object itself; a form's is the form.
  bool topLevel = ItemTypeIsTopLevelWindow(objectType);
  WORD offset = c.ownerClass ? CmpBaseOffsetIn(cls, c.ownerClass) : 0;
  return Binding(kCodeSetClsInd, 0,
                 {ref, window, CmpNewWordConstant(topLevel ? 0 : 0xFFFF), CmpNewWordConstant(offset)});
}

// The object whose class the scope search found a class function in, when
// that object is a class child reference or an object of a class
// definition; 0 otherwise.
HITEM ClassChildObject(WORD name) {
  HITEM x = tarn::get32(CmpNode(name) + ptn::FoundThrough);
  if (!x || ItemIsClassDef(x) || ItemGetType(x) == kObjectVariable || !ItemIsObjectOrObjFunction(x)) return 0;
  return ItemIsClassChildRef(x) || ItemHasEnclosingClassDef(x) ? x : 0;
}

// The window of a class child object named through its qualifiers: each
// window object is its window's child by control id; the first is a child
// of the statement's own window, or found by its item.
WORD QualifierWindow(WORD name, WORD w, const RefContext& c) {
  std::vector<HITEM> chain;
  for (WORD q = CmpNodeWord(name, ptn::Link2); q; q = CmpNodeWord(q, ptn::Link2)) chain.push_back(ItemOf(q));
  HITEM statementTop = c.statementWindow ? ItemEnclosingTopWindow(c.statementWindow) : 0;
  WORD window = w;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    HITEM qi = *it;
    if (!qi || ItemIsClassDef(qi) || !(ItemIsObjectOrObjFunction(qi) || ItemIsTopWindow(qi))) continue;
    if (ItemIsTopWindow(qi)) {
      // The statement's own window is hWndForm, whichever instance runs.
      if (qi != statementTop || window) window = CmpNewRefOp(kCodeGetItemHnd, kValueHandle, CmpNewItemConstant(qi));
      continue;
    }
    WORD id = CmpNewWordConstant(ItemGetDlgItem(qi));
    HITEM owner = ItemEnclosingTopWindow(qi);
    if (window) window = CmpNewRefOp(kCodeGetChildOf, kValueHandle, window, id);
    else if (owner && owner == statementTop && ItemIsMdiWindowKind(owner))
      window = CmpNewRefOp(kCodeGetChildOf, kValueHandle, CmpNewRefOp(kCodeGetHwndMdi, kValueHandle), id);
    else if (owner && owner == statementTop) window = CmpNewRefOp(kCodeGetFormChild, kValueHandle, id);
    else if (owner)
      window = CmpNewRefOp(kCodeGetChildOf, kValueHandle,
                           CmpNewRefOp(kCodeGetItemHnd, kValueHandle, CmpNewItemConstant(owner)), id);
  }
  if (window) return window;
  return CmpNewRefOp(kCodeGetHwndForm, kValueHandle);
}

// A function found in the class of a class child object, named through
// its qualifiers (or a window handle): that object's window sets the
// instance bases, moved to the function's class within the object's class
// and back by the offsets its chain of class child items adds.
WORD BindClassChildObject(WORD ref, WORD name, HITEM object, const RefContext& c) {
  WORD w = c.handleQualifier ? CmpCheckedHandle(c.handleQualifier, c) : 0;
  WORD window = QualifierWindow(name, w, c);
  WORD first = c.ownerClass ? CmpBaseOffsetIn(ClassOfObject(object), c.ownerClass) : 0;
  WORD second = 0;
  if (ItemIsClassChildRef(object)) CmpGetItemPair(object, nullptr, &second);
  BYTE flags = ItemIsFormLikeOrMdi(c.ownerClass) ? 0x04 : 0x05;
  if (first) flags |= 0x20;
  if (second) flags |= 0x80;
  if (first && second)
    return Binding(kCodeSetClsObject, flags, {ref, window, CmpNewWordConstant(first), CmpNewWordConstant(second)});
  if (first) return Binding(kCodeSetClsObject, flags, {ref, window, CmpNewWordConstant(first)});
  if (second) return Binding(kCodeSetClsObject, flags, {ref, window, CmpNewWordConstant(second)});
  return Binding(kCodeSetClsObject, flags, {ref, window});
}

// A function of a child table class called from inside it (a column's
// actions): the data of the child table the form holds, found through the
// form at run time.
WORD BindChildTableClass(WORD ref, const RefContext& c) {
  HITEM cls = c.object;
  WORD offset = c.ownerClass ? CmpBaseOffsetIn(cls, c.ownerClass) : 0;
  WORD form = CmpNewRefOp(kCodeGetHwndForm, kValueHandle);
  if (offset)
    return Binding(kCodeSetClsObject, 0x69, {ref, form, CmpNewWordConstant(offset), CmpNewItemConstant(cls)});
  return Binding(kCodeSetClsObject, 0x49, {ref, form, CmpNewItemConstant(cls)});
}

// A function of an element of an array of objects: the element's data
// (plus the offset of the function's class within the element's class).
WORD BindArrayElement(WORD ref, WORD element, const RefContext& c) {
  WORD address = CmpCheckArrayElement(element, 0);
  HITEM array = ItemOf(CmpNodeWord(element, ptn::Link1));
  WORD offset = CmpBaseOffsetIn(ClassOfObject(array), c.ownerClass);
  return Binding(kCodeSetClsArray, 0, {ref, address, CmpNewWordConstant(offset), CmpNewItemConstant(array)});
}

// A function of an object inside an element of an array of objects
// (a[i].o.F()): the element's data at the members' offsets.
WORD BindArrayElementMember(WORD ref, WORD name, const RefContext& c) {
  WORD q = CmpNodeWord(name, ptn::Link2);
  WORD element = 0;
  WORD offset = CmpMemberChainOffset(q, &element);
  if (!element || CmpNodeByte(element, ptn::Kind) != kNodeArrayElement) return 0;
  WORD address = CmpCheckArrayElement(element, 0);
  HITEM variable = ItemOf(q);
  offset = static_cast<WORD>(offset + CmpBaseOffsetIn(ClassOfObject(variable), c.ownerClass));
  return Binding(kCodeSetClsArray, 0, {ref, address, CmpNewWordConstant(offset), CmpNewItemConstant(variable)});
}

}  // namespace

WORD CmpBindClassCall(WORD call, WORD ref, WORD name, const RefContext& c, BOOL* bound) {
  *bound = TRUE;
  if (CmpNodeWord(name, ptn::LateBound)) return BindLate(call, name, c);
  BYTE sc = CmpNodeByte(call, ptn::SymbolClass);
  WORD q = CmpNodeWord(name, ptn::Link2);
  if (c.classAfterHandle && c.handleQualifier && c.currentClass) return BindThroughWindowClass(ref, name, c);
  if (sc == kSymInstance && q && CmpNodeByte(q, ptn::Kind) == kNodeArrayElement && !c.handleQualifier)
    return BindArrayElement(ref, q, c);
  if (sc == kSymInstance && q && CmpNodeByte(q, ptn::Kind) == kNodeObjectArrayMember && !c.handleQualifier)
    if (WORD b = BindArrayElementMember(ref, name, c)) return b;
  if (sc == kSymInstance && q && ItemGetType(ItemOf(q)) == kObjectVariable && !c.handleQualifier)
    return BindObjectVariable(ref, name, c);
  if (sc == kSymInstance && !c.derivationTested && (c.handleQualifier || (q && c.object != c.currentObject)))
    if (HITEM x = ClassChildObject(name)) return BindClassChildObject(ref, name, x, c);
  if (sc == kSymInstance && !c.handleQualifier && c.object && ItemGetType(c.object) == kClassChildTable &&
      c.object != c.currentObject && !c.derivationTested)
    return BindChildTableClass(ref, c);
  if (sc == kSymInstance && !c.handleQualifier && (!q || c.derivationTested)) {
    WORD b = BindCurrentObject(ref, c);
    return b ? b : ref;
  }
  *bound = FALSE;
  return 0;
}

WORD CmpBindClassMemberThroughWindow(WORD ref, WORD window, BOOL withHandle, const RefContext& c) {
  HITEM o = c.object;
  WORD id = 0;
  // A child table made from a class is its own top window in the context;
  // named after a handle it is still that window's child.
  BOOL namedChild = withHandle && o && !ItemTypeIsTopLevelWindow(ItemGetType(o));
  if (withHandle && o == c.ownerWindow && o != c.topWindow) id = 0xFFFF;
  else if (o && (o != c.topWindow || namedChild) && o != c.topMdiWindow) id = ItemGetDlgItem(o);
  WORD offset = c.ownerClass ? CmpBaseOffsetIn(ClassOfObject(o), c.ownerClass) : 0;
  return Binding(kCodeSetClsInd, 0, {ref, window, CmpNewWordConstant(id), CmpNewWordConstant(offset)});
}
