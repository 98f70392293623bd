/*
 * Binds names in the parse tree to symbols and turns references and assignments into operator
 * nodes that read or write the right storage. CmpResolveName looks a name up, qualifier first, and
 * stores the symbol in the node; CmpBuildAccessNode then works out storage, offset and window and
 * picks the operator. CmpBuildReference drives this for reads and CmpCheckAssignment for writes,
 * with separate builders for array elements and members of object-array elements. All state lives
 * in the nodes of the compile buffer, apart from the placeholders and the scope context, so a node
 * must be resolved before its symbol is used.
 */
#include "compiler/references.h"

#include <cstring>
#include <map>
#include <string>

#include "compiler/access_codes.h"
#include "compiler/class_checks.h"
#include "compiler/class_paths.h"
#include "compiler/code_emission.h"
#include "compiler/item_scope.h"
#include "compiler/outline_sections.h"
#include "compiler/compile_errors.h"
#include "compiler/compile_scopes.h"
#include "compiler/compiler.h"
#include "compiler/expression_check.h"
#include "compiler/node_codes.h"
#include "compiler/parse_tree.h"
#include "compiler/reference_context.h"
#include "compiler/reference_nodes.h"
#include "compiler/run_routines.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_common.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

// When set, a symbol of the current window is no longer addressed implicitly: WindowScoped asks
// CmpWindowExpression for an explicit window instead.
BOOL cmpCompilingAtRunTime = FALSE;

namespace {

constexpr UINT kBadlyFormed = 3144;
constexpr UINT kArrayNeedsIndex = 3194;
constexpr UINT kTwoHandles = 3146;
constexpr UINT kUndefined = 3111;
constexpr UINT kUndefinedFunction = 3112;
constexpr UINT kInconsistentSemi = 3134;
constexpr UINT kNotChildOfWindow = 3135;
constexpr UINT kAmbiguous = 3126;
constexpr UINT kColumnNotAfterTable = 3150;
constexpr UINT kBadColumnNumber = 3149;
constexpr UINT kMyValueOutside = 3138;
constexpr UINT kMyValueNoValue = 3140;
constexpr UINT kMdiChildThroughHandle = 3155;
constexpr UINT kSuperfluousName = 3186;
constexpr UINT kClassWindowFromOutside = 3199;
constexpr UINT kFunctionalNotWindow = 3209;
constexpr UINT kSemiQualifiedData = 3147;
constexpr UINT kArrayExpected = 3105;
constexpr UINT kNumericIndex = 3106;
constexpr UINT kAssignTypes = 3109;
constexpr UINT kAssignArray = 3427;
constexpr UINT kNoValueObject = 3160;
constexpr UINT kAssignTarget = 3013;

constexpr BYTE kRefLongString = 0x01, kRefArray = 0x02, kRefReceive = 0x08, kRefBoolean = 0x20, kRefMember = 0x40,
               kRefObject = 0x80;
constexpr WORD kTableColumn = 13;
constexpr WORD kNumberVar = 172, kStringVar = 206, kDateTimeVar = 58;
constexpr BYTE kSymBind = 9, kSymMyValue = 11;

// Offset and value kind of each preset placeholder name; CmpResolveName consults it for names
// beginning with __I or __B.
std::map<std::string, std::pair<WORD, BYTE>> placeholders;

constexpr WORD kQualifyExtReferences = 186;
constexpr WORD kNoMultipleInstances = 263;
constexpr WORD kDoRuntimeExtVarChecks = 264;
constexpr WORD kUse40ScopeRules = 439;

int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }
BYTE Kind(WORD node) { return CmpNodeByte(node, ptn::Kind); }
LPCSTR NameText(WORD node) { return reinterpret_cast<LPCSTR>(CmpNode(CmpNodeWord(node, ptn::Link1))); }
LPARAM NameArg(WORD node) { return reinterpret_cast<LPARAM>(NameText(node)); }

BOOL IsTemplateType(WORD t) {
  DeclaringTypeAccess a;
  return CmpTypeAccess(t, &a) && a.valueClass == kClassTemplate;
}

// Looks the name up in the scope of one item alone.
BOOL LookupIn(HITEM scope, LPCSTR name, SymbolInfo* out, HITEM* where) {
  // Hides the enclosing scopes, so that a qualified name is not found outside its qualifier.
  // CmpRestoreScopes must follow on every path; with a full scope stack the name simply counts as
  // not found.
  CmpIsolateScopes();
  BOOL found = FALSE;
  if (CmpScopeDepth() < kScopeStackEntries) {
    CmpPushScope(scope);
    found = CmpSearchScopeChain(name, out, where);
  }
  CmpRestoreScopes();
  return found;
}

BOOL WindowScopeClass(const SymbolInfo& s, BOOL withMdi) {
  BYTE c = s.SymClass();
  if (c == kSymWindow) return TRUE;
  if (!withMdi) return FALSE;
  if (c == kSymMdiVariable) return TRUE;
  // Children of an MDI window or toolbar count only when their owner is not a class definition.
  return (c == kSymMdiChild || c == kSymToolBarChild) && !ItemIsClassDef(s.owner);
}

// The value kind of a symbol; a field's is its data type.
BYTE KindOf(const SymbolInfo& s) {
  DeclaringTypeAccess t{};
  // Only a type that is known but has no value class of its own takes its kind from the field's
  // data type; a kind already set is kept.
  if (!s.valueKind && CmpTypeAccess(s.itemType, &t) && !t.valueClass) return CmpFieldValueKind(s.item);
  return s.valueKind;
}

// hWnd.Name: every window symbol of that name must agree.
void SemiQualifiedLookup(WORD node, SymbolInfo* out, WORD* number) {
  // The 4.0 scope rules narrow the search to symbols of plain windows; otherwise MDI variables and
  // children take part too.
  BOOL withMdi = !CmpDesignOptionYes(kUse40ScopeRules);
  SymbolCursor cursor;
  SymbolInfo s;
  BOOL found = FALSE;
  for (BOOL more = CmpLookup(NameText(node), &cursor, &s); more; more = CmpLookupNext(&cursor, &s)) {
    if (!WindowScopeClass(s, withMdi)) continue;
    // The first match supplies the symbol and its number. Later ones are only compared with it in
    // item type, value kind and being an array, because the handle may name any of these windows
    // at run time.
    if (!found) {
      *out = s;
      *number = static_cast<WORD>(CmpSymbolValue(cursor));
      found = TRUE;
    } else if (s.itemType != out->itemType || KindOf(s) != KindOf(*out) ||
               (s.flags & kSymArray) != (out->flags & kSymArray)) {
      CmpErrorAtLong(Position(node), kInconsistentSemi, NameArg(node));
    }
  }
  if (!found) CmpErrorAtLong(Position(node), kNotChildOfWindow, NameArg(node));
}

// An unqualified name not in scope: the one window that defines it.
BOOL AnyWindowLookup(WORD node, SymbolInfo* out) {
  // This design option requires external references to be qualified, so the search through other
  // windows is turned off.
  if (CmpDesignOptionYes(kQualifyExtReferences)) return FALSE;
  SymbolCursor cursor;
  SymbolInfo s;
  int count = 0;
  for (BOOL more = CmpLookup(NameText(node), &cursor, &s); more; more = CmpLookupNext(&cursor, &s)) {
    BYTE c = s.SymClass();
    if (c != kSymWindow && c != kSymMdiVariable && c != kSymMdiChild && c != kSymToolBarChild) continue;
    // Unlike SemiQualifiedLookup, a second match is an error even if both are alike, since no
    // handle will choose between them at run time.
    if (++count > 1) CmpErrorAtLong(Position(node), kAmbiguous, NameArg(node));
    *out = s;
  }
  return count == 1;
}

// A parenthesised reference stands for its inner one; it takes no
// qualifier of its own.
WORD Unparenthesise(WORD q) {
  while (q && Kind(q) == kNodeQualifier) {
    if (CmpNodeWord(q, ptn::Link2)) CmpErrorAt(Position(q), kBadlyFormed);
    q = CmpNodeWord(q, ptn::Link1);
  }
  return q;
}

// tbl#n: the n-th column of a table window.
void ColumnReference(WORD node) {
  WORD table = Unparenthesise(CmpNodeWord(node, ptn::Link2));
  if (Kind(table) == kNodeName) CmpResolveName(table, 0);
  HITEM t = tarn::get32(CmpNode(table) + ptn::DeclaringItem);
  WORD type = Kind(table) == kNodeName ? CmpNodeWord(table, ptn::ItemType) : 0;
  if (type != 2 && type != 3 && type != 273 && type != 274)
    CmpErrorAt(Position(node), kColumnNotAfterTable);
  WORD literal = CmpNodeWord(node, ptn::Link1);
  NUMBER n;
  std::memcpy(n.b, CmpNode(CmpNodeWord(literal, ptn::ValueOffset)), 13);
  int32_t number = 0;
  if (NumToLong(&n, &number) != 0 || number < 1 || number > 32767) CmpErrorAt(Position(node), kBadColumnNumber);
  SymbolInfo s;
  s.item = t;
  s.itemType = kTableColumn;
  s.flags = kSymWindow;
  // Column 1 becomes 0x8000 and column 3 becomes 0x8002; the limit of 32767 gives 0xFFFE, which
  // still fits a WORD. The high bit tells CmpBuildAccessNode to keep this value instead of
  // replacing it with a control id.
  s.value = 0x8000u + static_cast<DWORD>(number) - 1;
  // A column that does not exist holds text.
  s.valueKind = kValueString;
  if (ItemIsQueryTable(t)) {
    // The query's column description; a type it cannot map is text too.
    WORD kind = 0;
    // The query counts its columns from 0.
    if (CmpRun().queryColumnKind(OutlCurrentIndex(), t, static_cast<int>(number - 1), &kind) &&
        (kind == kValueNumber || kind == kValueDateTime))
      s.valueKind = static_cast<BYTE>(kind);
  } else {
    HITEM contents = ItemFindChildOfType(t, itype::TableContents, FALSE);
    int k = 0;
    // Only column items are counted, so other children of the contents do not shift the numbers.
    for (HITEM c = contents ? ItemFirstChild(contents) : 0; c; c = ItemNextSibling(c))
      if (ItemGetType(c) == kTableColumn && ++k == number) {
        s.valueKind = CmpFieldValueKind(c);
        if (CmpFieldIsLongString(c)) s.flags |= kSymLongString;
        break;
      }
  }
  CmpSetNodeWord(node, ptn::Link2, table);
  CmpSetNodeSymbol(node, s);
}

void MyValue(WORD node) {
  SymbolInfo s;
  s.flags = kSymMyValue;
  HITEM object = cmpContext.object;
  WORD type = object ? ItemGetType(object) : 0;
  // Code in a class definition outside an object refers to the class itself, whose type is mapped
  // to the matching object type for the lookup below.
  if (!object && cmpContext.cls) {
    object = cmpContext.cls;
    type = CmpClassTypeToObjectType(ItemGetType(object));
  }
  if (!object) CmpErrorAt(Position(node), kMyValueOutside);
  DeclaringTypeAccess a{};
  BOOL known = CmpTypeAccess(type, &a);
  // Unknown types and templates have no value. Otherwise the type's own result kind wins, and a
  // type without one takes the data type of the field.
  BYTE kind = !known || a.valueClass == kClassTemplate ? 0 : a.resultKind ? a.resultKind : CmpFieldValueKind(object);
  if (!kind) CmpErrorAt(Position(node), kMyValueNoValue);
  s.item = object;
  s.itemType = type;
  s.valueKind = kind;
  CmpSetNodeSymbol(node, s);
}

}  // namespace

// Stores the symbol so that CmpNodeSymbol can read it back. The value is cut to 16 bits here, so a
// larger one does not survive the round trip.
void CmpSetNodeSymbol(WORD node, const SymbolInfo& s) {
  LPBYTE p = CmpNode(node);
  tarn::put32(p + ptn::DeclaringItem, s.item);
  tarn::put16(p + ptn::ItemType, s.itemType);
  tarn::put32(p + ptn::OwnerItem, s.owner);
  p[ptn::ValueKind] = s.valueKind;
  p[ptn::SymbolClass] = s.SymClass();
  tarn::put16(p + ptn::DataOffset, static_cast<WORD>(s.value));
  tarn::put16(p + ptn::SymbolFlags, s.flags);
  // The member flag comes from the qualifier, not from the symbol, and CmpResolveName sets it
  // before this call. It is kept while the other reference flags are rebuilt from the symbol.
  BYTE ref = p[ptn::RefFlags] & kRefMember;
  if (s.flags & kSymLongString) ref |= kRefLongString;
  if (s.flags & kSymArray) ref |= kRefArray;
  if (s.flags & kSymReceive) ref |= kRefReceive;
  if (s.flags & kSymBoolean) ref |= kRefBoolean;
  if (s.valueKind == kValueObject) ref |= kRefObject;
  p[ptn::RefFlags] = ref;
}

SymbolInfo CmpNodeSymbol(WORD node) {
  const BYTE* p = CmpNode(node);
  SymbolInfo s;
  s.item = tarn::get32(p + ptn::DeclaringItem);
  s.itemType = tarn::get16(p + ptn::ItemType);
  s.owner = tarn::get32(p + ptn::OwnerItem);
  s.valueKind = p[ptn::ValueKind];
  s.value = tarn::get16(p + ptn::DataOffset);
  // The class bits come from their own byte, the remaining flags from the stored word.
  s.flags = static_cast<WORD>((tarn::get16(p + ptn::SymbolFlags) & ~kSymClassMask) | p[ptn::SymbolClass]);
  return s;
}

void CmpPresetPlaceholder(LPCSTR name, WORD offset, BYTE valueKind) { placeholders[name] = {offset, valueKind}; }
void CmpClearPlaceholders() { placeholders.clear(); }

// Resolves the qualifier recursively first, because it decides where the name is looked up: in the
// qualifier's scope, through a window handle, or along the open scopes. The symbol is then stored
// and the node marked resolved, so later calls return at once. An unknown name is an error;
// ownerCall only selects its message.
void CmpResolveName(WORD node, WORD ownerCall) {
  if (CmpNodeByte(node, ptn::Resolution) & ptn::fResolved) return;
  if (CmpNodeWord(node, ptn::ColumnMark)) {
    ColumnReference(node);
    CmpSetNodeByte(node, ptn::Resolution, ptn::fResolved);
    return;
  }
  BYTE resolution = 0;
  WORD q = Unparenthesise(CmpNodeWord(node, ptn::Link2));
  // Stores the qualifier without its parentheses, so later walks along Link2 meet the real node.
  CmpSetNodeWord(node, ptn::Link2, q);
  HITEM scope = 0;
  if (q) {
    BYTE qk = Kind(q);
    if (qk == kNodeName || qk == kNodeObjectArrayMember) {
      CmpResolveName(q, 0);
      // A whole array cannot qualify a name; one of its elements must be chosen by an index.
      if ((CmpNodeByte(q, ptn::RefFlags) & kRefArray) && qk == kNodeName)
        CmpErrorAtLong(Position(q), kArrayNeedsIndex, NameArg(q));
    } else if (qk == kNodeArrayElement) {
      CmpArrayElementSymbol(q);
    } else if (qk == kNodeCall) {
      CmpResolveCallName(q);
    } else {
      CmpErrorAt(Position(q), kBadlyFormed);
    }
    // Resolving may have made the qualifier a member of an object-array
    // element: its members are too.
    qk = Kind(q);
    BOOL chainHasHandle = CmpHandleQualifier(q) != 0;
    HITEM qi = tarn::get32(CmpNode(q) + ptn::DeclaringItem);
    WORD qt = CmpNodeWord(q, ptn::ItemType);
    // A call keeps the kind of its result in a field of its own.
    BYTE qkind = qk == kNodeCall ? CmpNodeByte(q, ptn::CallResultKind) : CmpNodeByte(q, ptn::ValueKind);
    BYTE qref = CmpNodeByte(q, ptn::RefFlags);
    bool objectElement = qk == kNodeArrayElement && ((qref & kRefObject) || ItemGetType(qi) == itype::ClsObjFunction);
    // A handle qualifies as a window only when it is a call's result or a value that names neither
    // a window template nor a class. Elements of object arrays are left out, because their names
    // lead to members.
    if (qkind == kValueHandle && !objectElement && (qk == kNodeCall || !(IsTemplateType(qt) || ItemIsClassDef(qi)))) {
      // A window handle expression: the name is reached through it.
      if (chainHasHandle) CmpErrorAt(Position(node), kTwoHandles);
      // Moves the handle aside and clears Link2. In hWnd.dfName the name then has no named
      // qualifier left and is looked up in all windows by SemiQualifiedLookup.
      CmpSetNodeWord(node, ptn::WindowQualifier, q);
      CmpSetNodeWord(node, ptn::Link2, 0);
      resolution |= ptn::fSemiQualified | ptn::fHandleInChain;
      q = 0;
    } else {
      if (chainHasHandle) resolution |= ptn::fHandleInChain;
      if ((qk == kNodeArrayElement && (qref & kRefObject)) || qk == kNodeObjectArrayMember)
        CmpSetNodeByte(node, ptn::Kind, kNodeObjectArrayMember);
      // A member of an object, or of another member, carries the flag that lets
      // CmpMemberChainOffset walk the whole chain later.
      if (qkind == kValueObject || (qref & kRefMember)) {
        CmpSetNodeByte(node, ptn::RefFlags, CmpNodeByte(node, ptn::RefFlags) | kRefMember);
        // Members are declared in the variable's class.
        HITEM cls = CmpClassNamedBy(qi);
        scope = cls ? cls : qi;
      } else {
        scope = qi;
      }
    }
  }
  LPCSTR name = NameText(node);
  SymbolInfo s;
  HITEM where = 0;
  BOOL found = FALSE;
  if (q) {
    // With a qualifier there is no fallback to the surrounding scopes: a name missing in this
    // scope is undefined.
    found = LookupIn(scope, name, &s, &where);
  } else if (!std::strncmp(name, "__I", 3) || !std::strncmp(name, "__B", 3)) {
    // A placeholder that was not preset still counts as found, with value kind 0;
    // CmpBuildAccessNode then gives it the type of a number variable.
    auto p = placeholders.find(name);
    s = SymbolInfo{};
    s.flags = kSymBind;
    if (p != placeholders.end()) {
      s.value = p->second.first;
      s.valueKind = p->second.second;
    }
    found = TRUE;
  } else if (!std::strcmp(name, "MyValue")) {
    MyValue(node);
    CmpSetNodeByte(node, ptn::Resolution, static_cast<BYTE>(resolution | ptn::fResolved));
    // MyValue has stored its symbol itself, so the common ending is skipped.
    return;
  } else if ((resolution & ptn::fSemiQualified) && CmpLookupName(name, &s) &&
             (ItemIsClassDef(s.item) || (IsTemplateType(s.itemType) && ItemIsTopWindowOrMdi(s.item)))) {
    // hWnd.Class.Name: the class the window is taken as, not a child;
    // hWnd.frmMain.Name: the names of that window, through the handle.
    resolution &= static_cast<BYTE>(~ptn::fSemiQualified);
    found = TRUE;
  } else if (resolution & ptn::fSemiQualified) {
    WORD number = 0;
    SemiQualifiedLookup(node, &s, &number);
    // WindowScoped passes this number to operator 199, which finds the offset in the window the
    // handle names.
    CmpSetNodeWord(node, ptn::SymbolNumber, number);
    found = TRUE;
  } else {
    // Other windows are searched only when none of the open scopes has the name.
    found = CmpSearchScopeChain(name, &s, &where) || AnyWindowLookup(node, &s);
  }
  if (!found) CmpErrorAtLong(Position(node), ownerCall ? kUndefinedFunction : kUndefined, NameArg(node));
  s.valueKind = KindOf(s);
  CmpSetNodeSymbol(node, s);
  tarn::put32(CmpNode(node) + ptn::FoundThrough, where);
  CmpSetNodeByte(node, ptn::Resolution, static_cast<BYTE>(resolution | ptn::fResolved));
}

namespace {


// S's window as a chain of child windows down from P.
WORD ChildChain(HITEM p, HITEM s, WORD base, int depth) {
  HITEM up = ItemParent(s) ? ItemEnclosingTopWindow(ItemParent(s)) : 0;
  WORD window;
  if (up && up != p && depth < 16) window = ChildChain(p, up, base, depth + 1);
  else if (base) window = base;
  else if (ItemIsMdiWindowKind(p)) window = CmpNewRefOp(219, kValueHandle);
  else return CmpNewRefOp(126, kValueHandle, CmpNewWordConstant(ItemGetDlgItem(s)));
  return CmpNewRefOp(127, kValueHandle, window, CmpNewWordConstant(ItemGetDlgItem(s)));
}

}  // namespace

// The window of a symbol that lives in another window.
WORD CmpWindowExpression(const RefContext& c, WORD w, WORD node) {
  HITEM p = c.ownerWindow, s = c.topWindow;
  WORD expr = w;
  if (w && ItemIsMdiWindowKind(p) && p != s && ItemIsTopWindow(s))
    CmpErrorAtLong(Position(node), kMdiChildThroughHandle, NameArg(node));
  // Without a handle, a part of the MDI window itself is reached by operator 219 from within the
  // same MDI window and by its item from elsewhere.
  if (!w && ItemIsMdiWindowKind(p) && !ItemIsTopWindow(s))
    expr = c.topMdiWindow == c.currentMdiWindow ? CmpNewRefOp(219, kValueHandle)
                                                : CmpNewRefOp(128, kValueHandle, CmpNewItemConstant(p));
  BOOL multiple = cmpCompilingAtRunTime && !CmpDesignOptionYes(kNoMultipleInstances);
  if (!cmpCompilingAtRunTime || multiple) {
    BOOL below = c.ownerBelowTop && (!cmpCompilingAtRunTime || (!w));
    BOOL above = c.topBelowOwner && (!cmpCompilingAtRunTime || w || p == c.currentWindow);
    // Climbs to S, starting from the window already found or, without one, from the current
    // window.
    if (below)
      return expr ? CmpNewRefOp(203, kValueHandle, expr, CmpNewItemConstant(s))
                  : CmpNewRefOp(202, kValueHandle, CmpNewItemConstant(s));
    if (above) return ChildChain(p, s, expr, 0);
    // At design time a window found earlier is good enough when neither lies below the other.
    if (!cmpCompilingAtRunTime && expr) return expr;
  }
  if (expr && !cmpCompilingAtRunTime) return expr;
  return CmpNewRefOp(128, kValueHandle, CmpNewItemConstant(s));
}

WORD CmpCheckedHandle(WORD w, const RefContext& c) {
  // The check may replace the node, so w has to be taken from it before it is turned into a
  // handle.
  CmpCheckExpr(&w, kValueHandle, FALSE);
  w = CmpToWindowHandle(w);
  // With this option the handle is wrapped together with the expected owner's item, so the window
  // can be checked at run time; with no owner there is nothing to compare with.
  if (CmpDesignOptionYes(kDoRuntimeExtVarChecks) && c.ownerWindow)
    w = CmpNewRefOp(200, kValueHandle, w, CmpNewItemConstant(c.ownerWindow));
  return w;
}

namespace {

// The window of a child object of a class definition.
WORD ClassObjectWindow(const RefContext& c, WORD w, WORD node) {
  HITEM p = c.ownerWindow, s = c.topWindow;
  if (c.ownerBelowTop) {
    // Counts the window-like items from P up to S, with P included and S left out: if P and one
    // item between them are window-like, the result is 2. The limit of 255 keeps it within the
    // single byte of Mode.
    int levels = 0;
    for (HITEM h = p; h && h != s && levels < 255; h = ItemParent(h))
      if (ItemIsTopWindowObject(h) || ItemIsFormLikeOrMdi(h)) ++levels;
    WORD up = CmpNewRefOp(272, kValueHandle);
    CmpSetNodeByte(up, ptn::Mode, static_cast<BYTE>(levels));
    return up;
  }
  if (!w) {
    if (p && ItemGetType(p) == 288) {
      if (c.topMdiWindow == c.currentMdiWindow) return CmpNewRefOp(219, kValueHandle);
      CmpErrorAt(Position(node), kClassWindowFromOutside);
    }
    if (c.topBelowOwner) return ChildChain(p, s, CmpNewRefOp(236, kValueHandle), 0);
    // When P and S are the same, no window is needed: the 0 returned makes WindowScoped use form
    // access.
    if (p != s) CmpErrorAt(Position(node), kClassWindowFromOutside);
    return 0;
  }
  if (c.topBelowOwner) return ChildChain(p, s, w, 0);
  return w;
}


// How a symbol is addressed. The kind selects the operator together with the value class, a
// nonzero window becomes the first operand, and extra is added to the symbol's own offset.
struct Access {
  BYTE kind = 0;
  WORD window = 0;
  WORD extra = 0;
  BOOL viaPointer = FALSE;  // read the stored pointer first (GETVPTR)
  WORD offsetNode = 0;      // the offset found at run time in place of a literal
};

// Where a symbol of a window, class or window parameter lives.
Access WindowScoped(WORD node, const SymbolInfo& s, BYTE family) {
  RefContext c;
  CmpRefContext(node, &c);
  Access a;
  // Needs the context filled in first, because the run-time check compares with its owner window.
  WORD w = c.handleQualifier ? CmpCheckedHandle(c.handleQualifier, c) : 0;
  BYTE sc = s.SymClass();
  BOOL semi = (CmpNodeByte(node, ptn::Resolution) & ptn::fSemiQualified) != 0;
  // A receive parameter of a window holds a pointer to the caller's variable instead of the value.
  BOOL byPointer = sc == kSymWindowParameter && (s.flags & kSymReceive);
  if (c.symbolInClass) {
    a.window = ClassObjectWindow(c, w, node);
    a.kind = a.window ? kAccessWindow : kAccessForm;
    return a;
  }
  // Data of a class used without an object: extra receives the offset of the owner class within
  // the statement's top window.
  if (c.instanceVariable && !w) {
    a.kind = kAccessInstance2;
    HITEM top = c.statementWindow ? ItemEnclosingTopWindow(c.statementWindow) : 0;
    CmpWindowOffsetIn(c.ownerClass, top, &a.extra, FALSE);
    return a;
  }
  if (c.derivationTested) {
    a.kind = kAccessObject;
    a.extra = CmpBaseOffsetIn(c.objectClass, c.ownerClass);
    return a;
  }
  if (sc == kSymInstance && !w && ItemIsClassDef(c.statementWindow)) {
    a.kind = kAccessObject;
    return a;
  }
  if (c.classAfterHandle) {
    HITEM cls = c.currentClass;
    WORD objectType = CmpClassTypeToObjectType(ItemGetType(cls));
    // A functional class has no window, so a handle cannot lead to its data.
    if (objectType == 261 || !objectType) CmpErrorAt(Position(node), kFunctionalNotWindow);
    a.window = w;
    a.kind = (objectType == 1 || objectType == 2 || objectType == 19 || objectType == 66 || objectType == 274)
                 ? kAccessWindow
                 : kAccessClassWindow;
    a.extra = CmpBaseOffsetIn(cls, c.ownerClass);
    return a;
  }
  BOOL done = FALSE;
  // Symbols of the window being compiled need no window operand, so form access is enough; a
  // handle, an MDI window or compiling at run time rules this out.
  if (!w && !cmpCompilingAtRunTime && !c.topIsMdi &&
      (sc == kSymWindow || sc == kSymInstance || sc == kSymToolBarChild || sc == kSymWindowParameter) &&
      c.topWindow == c.currentWindow) {
    a.kind = kAccessForm;
    if (byPointer && family == kFamilyOffset) a.viaPointer = TRUE;
    done = TRUE;
  } else if (semi && w) {
    // Forms that declare the name alike may still place it apart: the
    // control id or offset is the one of the window the handle names.
    WORD number = CmpNodeWord(node, ptn::SymbolNumber);
    a.window = w;
    // The handle node serves twice, as the window operand and inside operator 199.
    // CmpBuildAccessNode then uses the result of 199 instead of a literal offset.
    a.offsetNode = CmpNewRefOp(199, kValueHandle, CmpNewWordConstant(number), w);
    a.kind = kAccessWindow;
    return a;
  }
  if (!done) {
    a.window = CmpWindowExpression(c, w, node);
    a.kind = kAccessWindow;
    if (byPointer && family == kFamilyOffset) a.viaPointer = TRUE;
  }
  if (sc == kSymInstance && c.object && ItemIsClassChildRef(c.object)) {
    // A class child reference's class data lies where its chain of class
    // children puts it in the window.
    WORD first = 0;
    CmpGetItemPair(c.object, &first, nullptr);
    HITEM end = ItemResolveClassChain(c.object);
    a.extra = static_cast<WORD>(first + CmpBaseOffsetIn(end ? CmpClassNamedBy(end) : 0, c.ownerClass));
  } else if (sc == kSymInstance && c.object) {
    // The variable's place in the window plus the place of the declaring base in its class: a base
    // at 8 in a variable at 20 gives 28.
    a.extra = static_cast<WORD>(CmpBaseOffsetIn(CmpClassNamedBy(c.object), c.ownerClass) + ItemGetVarOffset(c.object));
  }
  return a;
}

// Members of a user-defined variable: the summed offsets and the variable.
WORD MemberOffset(WORD node, WORD* root) {
  WORD sum = CmpMemberChainOffset(node, root);
  // A member at 6 in a variable at 40 gives 46. A chain that ends without a variable leaves the
  // root 0 and the sum as it is.
  if (*root) sum = static_cast<WORD>(sum + CmpNodeWord(*root, ptn::DataOffset));
  return sum;
}

// Fields, columns, check boxes, scroll bars and variables hold values.
BOOL Writable(WORD type) {
  static const WORD kTypes[] = {4,   5,   15,  21,  13,  7,   8,   20,  10,  11,  37,  172, 191, 195, 58, 192,
                                103, 193, 196, 198, 204, 234, 154, 194, 197, 206};
  for (WORD t : kTypes)
    if (t == type) return TRUE;
  return FALSE;
}

// A member lies in the storage of its variable, so it is read and written like a variable of its
// value kind, whatever its declared item type.
BYTE VariableClassOfKind(BYTE kind) {
  switch (kind) {
    case kValueNumber: return kClassVarNumber;
    case kValueString: return kClassVarString;
    case kValueHandle: return kClassVarHandle;
    case kValueDateTime: return kClassVarDate;
    case kValueObject: return kClassMakeObjectRef;
    default: return 0;
  }
}

}  // namespace

// Walks outwards along Link2 while the nodes are members, adding up their offsets. For a.b.c with
// b at 10 and c at 4 the sum is 14 and end is the node of a, whose own offset is not included. If
// the chain runs out, end is 0.
WORD CmpMemberChainOffset(WORD node, WORD* end) {
  WORD sum = 0;
  WORD n = node;
  while (n && (CmpNodeByte(n, ptn::RefFlags) & kRefMember)) {
    sum = static_cast<WORD>(sum + CmpNodeWord(n, ptn::DataOffset));
    WORD q = CmpNodeWord(n, ptn::Link2);
    // A member declared by a base lies at that base's offset within the
    // class of the variable (or array) that holds it.
    if (q) {
      HITEM holder = CmpClassNamedBy(tarn::get32(CmpNode(q) + ptn::DeclaringItem));
      HITEM declaring = tarn::get32(CmpNode(n) + ptn::OwnerItem);
      if (holder && declaring) sum = static_cast<WORD>(sum + CmpBaseOffsetIn(holder, declaring));
    }
    n = q;
  }
  *end = n;
  return sum;
}

// Builds the operator that reads a resolved name, or writes it when value is nonzero. The item
// type gives the value class, the symbol class gives the kind of storage, and CmpAccessCode joins
// both into an operator code. Array elements and members of object-array elements have builders of
// their own.
WORD CmpBuildAccessNode(WORD node, BYTE expected, WORD value) {
  SymbolInfo s = CmpNodeSymbol(node);
  BYTE ref = CmpNodeByte(node, ptn::RefFlags);
  int position = Position(node);
  BOOL write = value != 0;
  BYTE valueClass = 0, family = kFamilyOffset, resultKind = s.valueKind;
  BYTE sc = s.SymClass();
  WORD offset = static_cast<WORD>(s.value);
  if (sc == kSymBind) {
    s.itemType = s.valueKind == kValueString ? kStringVar : s.valueKind == kValueDateTime ? kDateTimeVar : kNumberVar;
  }
  DeclaringTypeAccess t{};
  // An array name stands for the array's handle, whatever its elements hold.
  if (ref & kRefArray) {
    valueClass = kClassVarHandle;
    resultKind = kValueHandle;
  } else if (!CmpTypeAccess(s.itemType, &t)) {
    CmpErrorAt(position, kMyValueNoValue);
  } else {
    valueClass = t.valueClass;
    family = t.family;
    if (!valueClass) {
      // The item's data type decides here; a field without a known kind is read as a string.
      resultKind = s.valueKind ? s.valueKind : BYTE{kValueString};
      valueClass = CmpFieldClass(resultKind);
    } else if (t.resultKind && valueClass != kClassVarNumber && valueClass != kClassVarString &&
               valueClass != kClassVarDate && valueClass != kClassVarHandle) {
      resultKind = t.resultKind;
    }
    // An object parameter is read as a reference instead of being made into one, so the item
    // operand added further down is left out for it.
    if (valueClass == kClassMakeObjectRef && (sc == kSymParameter || sc == kSymWindowParameter))
      valueClass = kClassObjectRef;
  }
  if (valueClass == kClassTemplate) {
    // A window or other template has no value to assign; read, it becomes operator 129 with its
    // item, which CmpToWindowHandle can turn into 128.
    if (write) CmpErrorAt(position, kAssignTypes);
    if (CmpHandleQualifier(node) && expected == kValueHandle && ItemIsTopWindow(s.item))
      CmpErrorAtLong(position, sc == kSymMdiVariable ? kMdiChildThroughHandle : kSuperfluousName, NameArg(node));
    WORD n = CmpNewRefOp(129, kValueTemplate, CmpNewItemConstant(s.item));
    CmpSetNodeWord(n, ptn::Position, static_cast<WORD>(position));
    return n;
  }
  // Controls are addressed by their dialog id, not by an offset. Columns are too, unless the high
  // bit marks a position set by ColumnReference.
  if (family == kFamilyControlId) offset = ItemGetDlgItem(s.item);
  else if (family == kFamilyColumnId && !(offset & 0x8000)) offset = ItemGetDlgItem(s.item);

  Access a;
  WORD member = 0;
  if ((ref & kRefMember) && sc != kSymGlobal) {
    WORD root = 0;
    offset = MemberOffset(node, &root);
    // Through a bare handle the offset is found at run time and replaces the literal one, so the
    // sum of the member offsets would be lost.
    if (root && (CmpNodeByte(root, ptn::Resolution) & ptn::fSemiQualified))
      CmpErrorAt(position, kSemiQualifiedData);
    member = root;
    valueClass = VariableClassOfKind(s.valueKind);
    // The member lies where its variable lies, so the variable's symbol class decides the access
    // from here on.
    sc = root ? CmpNodeByte(root, ptn::SymbolClass) : sc;
  }
  switch (sc) {
    case kSymLocal: a.kind = kAccessLocal; break;
    case kSymParameter:
      // A member of an object parameter goes through the pointer it holds.
      a.kind = kAccessParameter;
      a.viaPointer = member != 0;
      break;
    case kSymGlobal: a.kind = kAccessGlobal; break;
    case kSymBind: a.kind = kAccessBind; break;
    case kSymMyValue: a.kind = kAccessItemWindow; break;
    // For a member the context is that of the root variable, while s remains the member's symbol.
    default: a = WindowScoped(member ? member : node, s, family); break;
  }
  if (a.viaPointer) {
    // The variable holds a pointer to the data: read it, then go through it.
    WORD pointerCode = a.kind == kAccessParameter ? 259 : a.kind == kAccessForm ? 234 : 235;
    // For a member the pointer is stored at the root variable's offset.
    WORD ptrOffset = member ? CmpNodeWord(member, ptn::DataOffset) : offset;
    WORD ptr = a.window ? CmpNewRefOp(pointerCode, kValueObject, a.window, CmpNewWordConstant(ptrOffset))
                        : CmpNewRefOp(pointerCode, kValueObject, CmpNewWordConstant(ptrOffset));
    a.window = ptr;
    a.kind = member ? kAccessPointerOffset : kAccessPointer;
    // The sum already contains the variable's offset, which only locates the pointer. With the
    // variable at 12 and the member at 6, the pointer is read at 12 and 18 - 12 = 6 remains to be
    // added to it.
    if (member) offset = static_cast<WORD>(offset - ptrOffset);
  }
  offset = static_cast<WORD>(offset + a.extra);
  BYTE code_class = write ? CmpWriteClass(valueClass) : valueClass;
  WORD code = CmpAccessCode(code_class, a.kind);
  // No operator exists for this combination of value class and storage, so the assignment or the
  // name is refused.
  if (!code) CmpErrorAt(position, write ? kAssignTypes : kUndefined);
  // The order is fixed: window, offset, item, value. Each is left out when it does not apply, so
  // four places are enough.
  WORD operands[4];
  int n = 0;
  if (a.window) operands[n++] = a.window;
  if (a.offsetNode) operands[n++] = a.offsetNode;
  else if (a.kind != kAccessItemWindow && a.kind != kAccessPointer) operands[n++] = CmpNewWordConstant(offset);
  if (valueClass == kClassMakeObjectRef) operands[n++] = CmpNewItemConstant(s.item);
  if (write) operands[n++] = value;
  WORD access = CmpNewOperatorNoClass(n, code);
  for (int i = 0; i < n; ++i) CmpSetNodeWord(access, ptn::Operands + 2 * i, operands[i]);
  CmpSetNodeWord(access, ptn::Position, static_cast<WORD>(position));
  if (write) {
    // A write yields no value, so the node gets kind 0 and no result slot.
    CmpSetNodeByte(access, ptn::ValueKind, 0);
  } else {
    CmpSetValueKind(access, resultKind);
    CmpSetNodeByte(access, ptn::RefFlags, ref);
    // The node itself is a handle, so the kind of the elements is kept separately.
    if (ref & kRefArray) CmpSetNodeByte(access, ptn::ElementKind, s.valueKind);
  }
  if (a.window) CmpSetNodeByte(access, ptn::Resolution, ptn::fWindowOperand);
  // Where a handle is wanted, reading a control's value is changed into taking its window.
  if (!write && expected == kValueHandle && resultKind != kValueHandle && family == kFamilyControlId)
    access = CmpToWindowHandle(access);
  return access;
}

WORD CmpBuildReference(WORD node, BYTE expected) {
  CmpResolveName(node, 0);
  SymbolInfo s = CmpNodeSymbol(node);
  int position = Position(node);
  // A function name without a call is not a value.
  if ((s.flags & kSymBuiltin) || s.itemType == kBuiltinFunctionType || s.itemType == 135)
    CmpErrorAtLong(position, 3191, NameArg(node));
  if (s.flags & kSymConstant) {
    WORD leaf = CmpFoldConstant(node, s);
    if (!leaf) CmpErrorAtLong(position, kUndefined, NameArg(node));
    return leaf;
  }
  // Tested after the name is resolved, because CmpResolveName may turn a name into an object-array
  // member.
  if (Kind(node) == kNodeObjectArrayMember) return CmpCheckObjectArrayMember(node, 0);
  return CmpBuildAccessNode(node, expected, 0);
}

// Checks an element such as a[i] and builds a read, or a write when value is nonzero. The operands
// are the array's handle, the index and, for a write, the value.
WORD CmpCheckArrayElement(WORD node, WORD value) {
  WORD name = CmpArrayElementSymbol(node);
  (void)name;
  BYTE ref = CmpNodeByte(node, ptn::RefFlags);
  BYTE kind = CmpNodeByte(node, ptn::ValueKind);
  // The array handle: the array name read as a Handle.
  WORD array = CmpNodeWord(node, ptn::Link1);
  // The name still carries the array flag, so the access node reads the handle and not an element.
  WORD handle = CmpBuildAccessNode(array, kValueHandle, 0);
  WORD list = CmpNodeWord(node, ptn::Link2);
  // Only the first entry of the index list is used. CmpCheckExpr may replace the node, so the
  // operand is taken from index afterwards.
  WORD index = CmpNodeWord(list, ptn::Link1);
  CmpCheckExpr(&index, kValueNumber, FALSE);
  if (CmpNodeByte(index, ptn::ValueKind) != kValueNumber) CmpErrorAt(Position(index), kNumericIndex);
  WORD code;
  if (ref & kRefObject) {
    // An element that is an object cannot be assigned as a whole, only its members can.
    if (value) CmpErrorAtLong(Position(node), kNoValueObject, NameArg(array));
    code = 238;
  } else {
    // Indexed by value kind: kind 1 reads with 98 and kind 4 with 96. Kind 0 has no reader and is
    // refused below, and a write uses the partner of the read code.
    static const WORD kReads[] = {0, 98, 99, 97, 96};
    if (kind < 1 || kind > 4) CmpErrorAt(Position(node), kArrayExpected);
    code = kReads[kind];
    if (value) code = CmpNodePartner(code);
  }
  WORD element = CmpNewOperatorNoClass(value ? 3 : 2, code);
  CmpSetNodeWord(element, ptn::Operands, handle);
  CmpSetNodeWord(element, ptn::Operands + 2, index);
  if (value) CmpSetNodeWord(element, ptn::Operands + 4, value);
  CmpSetNodeWord(element, ptn::Position, static_cast<WORD>(Position(node)));
  if (value) CmpSetNodeByte(element, ptn::ValueKind, 0);
  else CmpSetValueKind(element, (ref & kRefObject) ? BYTE{kValueObject} : kind);
  CmpSetNodeByte(element, ptn::RefFlags, static_cast<BYTE>(ref & ~kRefArray));
  return element;
}

// Builds the access to a member of an object held in an array, for instance a[i].x. One operator
// serves all value kinds: its operands are the array's handle, the index, the member offset and,
// for a write, the value.
WORD CmpCheckObjectArrayMember(WORD node, WORD value) {
  // Offsets of the members down to the element, then the element's array.
  WORD n = 0;
  // The chain must end at the element itself; its own offset is not added, because the object is
  // reached through the array handle.
  WORD sum = CmpMemberChainOffset(node, &n);
  if (!n || Kind(n) != kNodeArrayElement) CmpErrorAt(Position(node), kArrayExpected);
  CmpArrayElementSymbol(n);
  BYTE ref = CmpNodeByte(node, ptn::RefFlags);
  BYTE kind = CmpNodeByte(node, ptn::ValueKind);
  // A member that is itself an array is read as a handle and cannot be assigned.
  if (ref & kRefArray) {
    if (value) CmpErrorAt(Position(node), kAssignArray);
    kind = kValueHandle;
  }
  if (value && kind == kValueObject) CmpErrorAtLong(Position(node), kNoValueObject, NameArg(node));
  WORD handle = CmpBuildAccessNode(CmpNodeWord(n, ptn::Link1), kValueHandle, 0);
  WORD index = CmpNodeWord(CmpNodeWord(n, ptn::Link2), ptn::Link1);
  CmpCheckExpr(&index, kValueNumber, FALSE);
  if (CmpNodeByte(index, ptn::ValueKind) != kValueNumber) CmpErrorAt(Position(index), kNumericIndex);
  WORD access = CmpNewOperatorNoClass(value ? 4 : 3, 237);
  CmpSetNodeWord(access, ptn::Operands, handle);
  CmpSetNodeWord(access, ptn::Operands + 2, index);
  CmpSetNodeWord(access, ptn::Operands + 4, CmpNewWordConstant(sum));
  if (value) CmpSetNodeWord(access, ptn::Operands + 6, value);
  // The low bits carry the value kind and 0x80 marks a read: kind 1 gives 0x81 when read and 0x01
  // when written.
  CmpSetNodeByte(access, ptn::Mode, static_cast<BYTE>(kind | (value ? 0 : 0x80)));
  CmpSetNodeWord(access, ptn::Position, static_cast<WORD>(Position(node)));
  if (value) CmpSetNodeByte(access, ptn::ValueKind, 0);
  else CmpSetValueKind(access, kind);
  return access;
}

// Resolves the target first, because its kind is what the value is checked against, then hands
// both to the builder for the target's node kind. Names are held to further rules: they must be
// something that holds a value.
WORD CmpCheckAssignment(WORD setNode) {
  WORD target = CmpNodeWord(setNode, ptn::Link1);
  WORD value = CmpNodeWord(setNode, ptn::Link2);
  while (Kind(target) == kNodeQualifier) target = CmpNodeWord(target, ptn::Link1);
  BYTE tk = Kind(target);
  if (tk != kNodeName && tk != kNodeArrayElement && tk != kNodeObjectArrayMember)
    CmpErrorAt(Position(setNode), kAssignTarget);
  int position = Position(target);
  BOOL bind = FALSE;
  BYTE kind = 0;
  if (tk == kNodeName || tk == kNodeObjectArrayMember) {
    CmpResolveName(target, 0);
    // Read again, since CmpResolveName may have made the name an object-array member, which goes
    // to a different builder.
    tk = Kind(target);
    SymbolInfo s = CmpNodeSymbol(target);
    BYTE ref = CmpNodeByte(target, ptn::RefFlags);
    kind = s.valueKind;
    bind = s.SymClass() == kSymBind;
    // Object-array members skip these tests; CmpCheckObjectArrayMember refuses whole arrays and
    // objects itself.
    if (tk == kNodeName) {
      if (!kind) CmpErrorAt(position, kAssignTypes);
      if (ref & kRefArray) CmpErrorAt(position, kAssignArray);
      if (kind == kValueObject) CmpErrorAtLong(position, kNoValueObject, NameArg(target));
    }
    if (s.flags & kSymConstant) CmpErrorAt(position, kAssignTypes);
  } else {
    CmpArrayElementSymbol(target);
    kind = CmpNodeByte(target, ptn::ValueKind);
    bind = CmpNodeByte(target, ptn::SymbolClass) == kSymBind;
  }
  BOOL boolean = (CmpNodeByte(target, ptn::RefFlags) & kRefBoolean) != 0;
  // May replace the value node, so its kind is read only afterwards.
  CmpCheckExpr(&value, kind, boolean);
  BYTE vk = CmpNodeByte(value, ptn::ValueKind);
  BOOL valueBind = Kind(value) == kNodeOperator && CmpNodeByte(value, ptn::SymbolClass) == kSymBind;
  // The kinds must match, unless either side is a placeholder.
  if (vk != kind && !bind && !valueBind) CmpErrorAt(Position(setNode), kAssignTypes);
  if (tk == kNodeArrayElement) return CmpCheckArrayElement(target, value);
  if (tk == kNodeObjectArrayMember) return CmpCheckObjectArrayMember(target, value);
  // Only what holds a value can be written.
  SymbolInfo s = CmpNodeSymbol(target);
  BOOL member = (CmpNodeByte(target, ptn::RefFlags) & kRefMember) && s.SymClass() != kSymGlobal;
  // A member is exempt, because its place in the variable's storage counts and not its item type;
  // placeholders have no item to test.
  if (!member && s.SymClass() != kSymBind && !Writable(s.itemType)) CmpErrorAt(position, kAssignTypes);
  // The nonzero value node is what makes this a write.
  return CmpBuildAccessNode(target, kind, value);
}
