/*
 * Works out through which window, object, class and MDI window a name is reached, and raises an
 * error when a class member cannot be reached from the current statement. CmpRefContext fills a
 * RefContext in stages: the handle or the compile context, the qualifier chain, the symbol class,
 * the relation of owner and top window, and last the derivation tests. Later stages read what
 * earlier ones set, so their order matters. cmpContext and cmpCurrentItem must describe the
 * statement being checked.
 */
#include "compiler/reference_context.h"

#include <cstdio>

#include "compiler/class_checks.h"
#include "compiler/item_scope.h"
#include "compiler/outline_sections.h"
#include "compiler/compile_errors.h"
#include "compiler/compiler.h"
#include "compiler/parse_tree.h"
#include "compiler/references.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kClassQualifiedOutside = 3129;
constexpr UINT kObjectClassNotDerived = 3131;
constexpr UINT kClassNotDerived = 3133;
constexpr UINT kObjectNotDerived = 3212;
constexpr WORD kClsObjFunction = 261;
constexpr WORD kClassMdiWindow = 288;

HITEM NodeItem(WORD node) { return tarn::get32(CmpNode(node) + ptn::DeclaringItem); }
int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }

// The qualifier of a reference node, looking through parentheses.
WORD QualifierOf(WORD node) {
  BYTE kind = CmpNodeByte(node, ptn::Kind);
  // Other kinds use link 2 for something else, such as a call's arguments or an array element's
  // index, so following it would leave the qualifier chain.
  if (kind != kNodeName && kind != kNodeObjectArrayMember) return 0;
  WORD q = CmpNodeWord(node, ptn::Link2);
  while (q && CmpNodeByte(q, ptn::Kind) == kNodeQualifier) q = CmpNodeWord(q, ptn::Link1);
  return q;
}

// A qualifier's item: a name's declaring item, an element's array item, a
// call's function item.
HITEM QualifierItem(WORD q) {
  switch (CmpNodeByte(q, ptn::Kind)) {
    case kNodeCall: return tarn::get32(CmpNode(q) + ptn::DeclaringItem);
    default: return NodeItem(q);
  }
}

HITEM FormLikeOrMdi(HITEM h) { return h ? ItemEnclosingFormLikeOrMdi(h, TRUE) : 0; }
HITEM MdiOf(HITEM h) { return h ? ItemEnclosingMdiWindow(h) : 0; }

LPARAM Name(HITEM item) { return reinterpret_cast<LPARAM>(CmpClassDefName(item)); }

// The class a class reference object is built from, 0 for other items.
HITEM ClassOfReference(HITEM object) {
  if (!object) return 0;
  // When the item has a class child reference, the class is looked up from that reference instead.
  HITEM ref = ItemGetClassChildRef(object);
  if (ref) object = ref;
  // A class definition itself also gives 0, so callers that accept classes test ItemIsClassDef
  // first.
  return ItemIsClassDef(object) ? 0 : CmpClassNamedBy(object);
}

}  // namespace

WORD CmpBaseOffsetIn(HITEM cls, HITEM base) {
  WORD offset = 0;
  // 0 covers a missing item, the same class and a failed lookup alike, so it does not prove that
  // the two are related.
  return cls && base && cls != base && CmpBaseOffset(cls, base, &offset) ? offset : 0;
}

// Returns the handle nearest the name. The walk goes from the name outward and stops at the first
// node that carries one.
WORD CmpHandleQualifier(WORD nameNode) {
  for (WORD n = nameNode; n; n = QualifierOf(n)) {
    BYTE kind = CmpNodeByte(n, ptn::Kind);
    // The parser's array elements are 29 bytes long and have no field at byte 29, so the kind is
    // tested before the handle is read.
    if (kind != kNodeName && kind != kNodeObjectArrayMember && kind != kNodeCall) return 0;
    if (WORD w = CmpNodeWord(n, ptn::WindowQualifier)) return w;
    if (kind == kNodeCall) return 0;
  }
  return 0;
}

// The test is one-sided: b's top window may be a class that a's window derives from or is made
// from, but not the reverse. If b's top window is no class, two different windows are always
// unrelated.
BOOL CmpWindowsUnrelated(HITEM a, HITEM b) {
  HITEM first = ItemEnclosingTopWindow(a), second = ItemEnclosingTopWindow(b);
  if (first == second) return FALSE;
  if (!ItemIsClassDef(second)) return TRUE;
  HITEM cls = ItemIsClassDef(first) ? first : ClassOfReference(first);
  return !cls || !CmpDerivesFrom(cls, second, TRUE);
}

// Returns TRUE or raises an error. The flag does not affect the test; it selects which of two
// messages is shown.
BOOL CmpCheckDerivation(WORD node, HITEM cls, HITEM base, BOOL currentObjectForm) {
  if (cls == base || CmpDerivesFrom(cls, base, TRUE)) return TRUE;
  // Both names are shown; the first buffer would be overwritten by the second.
  char first[64];
  std::snprintf(first, sizeof first, "%s", CmpClassDefName(cls));
  CmpErrorAtLong2(Position(node), currentObjectForm ? kObjectClassNotDerived : kClassNotDerived,
                  reinterpret_cast<LPARAM>(first), Name(base));
}

void CmpRefContext(WORD nameNode, RefContext* c) {
  *c = RefContext{};
  HITEM item = NodeItem(nameNode);
  BYTE symbolClass = CmpNodeByte(nameNode, ptn::SymbolClass);
  if (ItemHasEnclosingClassDef(item)) {
    // If the name's own item lies in no class, the qualifier loop below may still supply
    // classEnclosedItem.
    c->symbolInClass = TRUE;
    c->classEnclosedItem = item;
  }
  // The node that carries the handle; the item named right after it is
  // the template (or the class) the reference goes through.
  WORD carrier = 0;
  // Array elements keep another link where names keep the handle.
  for (WORD n = nameNode; n; n = QualifierOf(n))
    if (WORD w = CmpNodeByte(n, ptn::Kind) != kNodeArrayElement ? CmpNodeWord(n, ptn::WindowQualifier) : 0) {
      c->handleQualifier = w;
      carrier = n;
      break;
    }
  // In tbl.col with the handle on tbl, the carrier is tbl and named is its item. With the handle
  // on col itself, named stays 0 and no owner is known yet.
  HITEM named = carrier && carrier != nameNode ? QualifierItem(carrier) : 0;
  if (c->handleQualifier) {
    if (ItemIsClassDef(named)) c->currentClass = named;
    else c->ownerWindow = named;
    // After a class qualifier the owner window is still 0, so the object and window fields set
    // from it stay 0 as well.
    HITEM tpl = c->ownerWindow;
    c->currentObject = tpl;
    c->currentWindow = tpl ? ItemEnclosingFormLike(tpl, TRUE) : 0;
    if (!c->currentWindow) c->currentWindow = MdiOf(tpl);
    c->currentMdiWindow = MdiOf(tpl);
    c->statementWindow = FormLikeOrMdi(tpl);
  } else {
    // Without a handle the compile context supplies the place of the statement, and the MDI window
    // stands in when there is no form.
    c->currentWindow = cmpContext.form ? cmpContext.form : cmpContext.mdi;
    c->currentObject = cmpContext.object;
    c->currentMdiWindow = cmpContext.mdi;
    // Inside an MDI window class there may be no MDI window in the context; the class then takes
    // its place.
    if (!c->currentMdiWindow && cmpContext.cls && ItemGetType(cmpContext.cls) == kClassMdiWindow)
      c->currentMdiWindow = cmpContext.cls;
    // An object that itself lies in a class definition leaves currentClass empty, so the class is
    // sought through the object below.
    if (!cmpContext.object || !ItemHasEnclosingClassDef(cmpContext.object)) c->currentClass = cmpContext.cls;
    c->statementWindow = FormLikeOrMdi(cmpCurrentItem);
  }
  c->objectClass = c->currentClass ? c->currentClass : ClassOfReference(c->currentObject);
  // The owner class is set for symbol class 5 alone, so the derivation tests at the end concern no
  // other names.
  if (symbolClass == 5) c->ownerClass = tarn::get32(CmpNode(nameNode) + ptn::OwnerItem);

  // The qualifiers, innermost (nearest the name) first.
  BOOL haveTopMdi = FALSE;
  // For a.b.c the name is c, the first qualifier b and the last one a. The first and top fields
  // keep their earliest match, while the last fields are overwritten on each pass.
  for (WORD q = QualifierOf(nameNode); q; q = QualifierOf(q)) {
    HITEM qi = QualifierItem(q);
    WORD qt = qi ? ItemGetType(qi) : 0;
    if (!c->qualifierCount++) {
      c->firstQualifierItem = qi;
      c->firstQualifierIsClass = ItemIsClassDef(qi);
      c->firstQualifierGlobal = !c->firstQualifierIsClass && CmpNodeByte(q, ptn::SymbolClass) == 4;
    }
    c->lastQualifierItem = qi;
    c->lastQualifierClass = CmpNodeByte(q, ptn::SymbolClass);
    c->lastQualifierType = qt;
    if (qt == kClsObjFunction && !c->objectFunctionQualifier) {
      c->objectFunctionQualifier = qi;
      c->objectFunctionClass = CmpNodeByte(q, ptn::SymbolClass);
    }
    if (!c->classEnclosedItem && ItemHasEnclosingClassDef(qi)) c->classEnclosedItem = qi;
    // A class counts as the object just when it is the statement's own window.
    if (!c->object && (ItemIsObjectOrObjFunction(qi) || (ItemIsClassDef(qi) && qi == c->statementWindow)))
      c->object = qi;
    if (!c->topWindow && ItemIsFormLikeOrMdi(qi)) {
      c->topWindow = qi;
      c->topIsMdi = ItemIsMdiWindowKind(qi);
    }
    if (!haveTopMdi && ItemIsMdiWindowKind(qi)) {
      c->topMdiWindow = qi;
      haveTopMdi = TRUE;
    }
    // The variable offsets of all qualifier items add up, cut to 16 bits.
    if (qi) c->qualifierOffsets = static_cast<WORD>(c->qualifierOffsets + ItemGetVarOffset(qi));
  }
  c->lastQualifierIsObjectFunction = c->lastQualifierType == kClsObjFunction;

  // Without a qualifying object, the symbol class says where it lives.
  if (!c->object) {
    switch (symbolClass) {
      case 5:
        if (c->handleQualifier) break;
        // A single class in front of the name must be a base of the current class or, failing
        // that, of the object's class. An object with no class at all raises 3212.
        if (c->currentObject && c->qualifierCount == 1 && c->firstQualifierIsClass &&
            c->firstQualifierItem != c->statementWindow) {
          HITEM q = c->firstQualifierItem;
          if (c->currentClass) CmpCheckDerivation(nameNode, c->currentClass, q, FALSE);
          else if (HITEM oc = ClassOfReference(c->currentObject)) CmpCheckDerivation(nameNode, oc, q, TRUE);
          else {
            char first[64];
            std::snprintf(first, sizeof first, "%s", CmpClassDefName(c->currentObject));
            CmpErrorAtLong2(Position(nameNode), kObjectNotDerived, reinterpret_cast<LPARAM>(first), Name(q));
          }
        }
        // The current object is the first choice. If it lies in a class or has a class child
        // reference, the item the name was found through replaces it, and if that leaves 0, the
        // owner class is used.
        c->object = c->currentObject;
        if (c->object && (ItemHasEnclosingClassDef(c->object) || ItemGetClassChildRef(c->object)))
          c->object = tarn::get32(CmpNode(nameNode) + ptn::FoundThrough);
        if (!c->object) {
          c->object = c->ownerClass;
          c->instanceVariable = ItemIsTopWindowObject(c->ownerClass);
        }
        break;
      case 3: case 6: case 7: case 8: case 10: case 11:
        // These symbols belong to the window that encloses their own item.
        c->object = item ? ItemEnclosingFormLikeOrMdi(item, FALSE) : 0;
        break;
      default: break;
    }
  }
  // Without a window among the qualifiers, the top window is the one that
  // is or encloses the object.
  if (c->object) {
    // A window found among the qualifiers takes precedence over the one derived from the object.
    if (!c->topWindow) {
      c->topWindow = FormLikeOrMdi(c->object);
      c->topIsMdi = ItemIsMdiWindowKind(c->topWindow);
    }
    if (!haveTopMdi) c->topMdiWindow = MdiOf(c->object);
  }

  // How the owner window and the top window relate.
  if (!c->ownerWindow) {
    c->ownerWindow = c->currentWindow;
    // Remembers that the owner was merely assumed from the current window, because such an owner
    // may be replaced below, while one named through a handle may not.
    c->ownerFromCurrentWindow = c->ownerWindow != 0;
  }
  if (!c->ownerWindow) c->ownerWindow = c->topWindow;
  HITEM p = c->ownerWindow, s = c->topWindow;
  if (p && s && p != s) {
    // The tests exclude each other and the first match wins: made from the class, one window
    // inside the other, then unrelated. An unrelated owner gives way to the top window if it was
    // just assumed.
    if (c->ownerFromCurrentWindow && c->currentWindow == c->currentObject && ItemGetClassChildRef(c->currentObject) == s)
      c->currentWindowIsClassChild = TRUE;
    else if (ItemIsDescendant(s, p)) c->ownerBelowTop = TRUE;  // (a, b): b lies below a
    else if (ItemIsDescendant(p, s)) c->topBelowOwner = TRUE;
    else if (c->ownerFromCurrentWindow) {
      c->ownerWindow = s;
      c->ownerReplaced = TRUE;
    }
  }

  // Class members must be reached from where their class is.
  if (c->handleQualifier) {
    // A name reached through a handle skips the derivation tests that follow.
    c->classAfterHandle = ItemIsClassDef(named);
    return;
  }
  // Nothing is left to test for instance variables, for names without an owner class, or behind a
  // qualifier that is an ordinary item.
  if (c->instanceVariable || !c->ownerClass || (c->firstQualifierItem && !c->firstQualifierIsClass)) return;
  if (c->currentClass) {
    CmpCheckDerivation(nameNode, c->currentClass, c->ownerClass, c->currentObject != 0);
    // Set after the check has returned, so it also means that the derivation holds.
    c->derivationTested = TRUE;
  } else if (c->objectClass) {
    // Found through the window made from a class rather than through the
    // object: the window's class data holds it.
    HITEM through = tarn::get32(CmpNode(nameNode) + ptn::FoundThrough);
    // Stays 0 unless an unqualified name was found through a top window other than the current
    // object that is not a class itself.
    HITEM throughClass = through && through != c->currentObject && ItemIsTopWindowObject(through) &&
                                 !ItemIsClassDef(through) && !c->firstQualifierItem
                             ? ClassOfReference(through)
                             : 0;
    // The current object lies below the owner class, so it is part of that class and needs no
    // derivation test.
    if (c->currentObject && ItemIsDescendant(c->ownerClass, c->currentObject)) {
      c->instanceVariable = ItemIsTopWindowObject(c->object);
    } else if (throughClass && CmpDerivesFrom(throughClass, c->ownerClass, TRUE)) {
      c->instanceVariable = TRUE;
    } else {
      CmpCheckDerivation(nameNode, c->objectClass, c->ownerClass, c->currentObject != 0);
      c->derivationTested = TRUE;
    }
  } else if (!ItemHasEnclosingClassDef(item)) {
    // Here neither a current class nor an object class is known, so the window around the
    // statement has to supply the class.
    HITEM sw = c->statementWindow;
    // A statement of a window made from the class (its own actions or its
    // children's) reaches the class's data in the window's.
    HITEM swClass = ItemIsClassDef(sw) ? 0 : ClassOfReference(sw);
    // Directly in a class, the name must be unqualified or its qualifying class must derive from
    // the owner class. If this and the window's own class both fail, 3129 is raised.
    if (ItemIsClassDef(sw) && (!c->firstQualifierItem || CmpDerivesFrom(c->firstQualifierItem, c->ownerClass, TRUE)))
      c->instanceVariable = ItemIsTopWindowObject(sw);
    else if (swClass && !c->firstQualifierItem && CmpDerivesFrom(swClass, c->ownerClass, TRUE))
      c->instanceVariable = ItemIsTopWindowObject(sw);
    else
      CmpErrorAt(Position(nameNode), kClassQualifiedOutside);
  }
}
