// Called names resolved into their functions, references turned into
// window handles, constants folded into literals, function-reference
// constants, array names of elements, and the checking of a parsed tree.
#include <cstring>
#include <map>
#include <vector>

#include "compiler/code_emission.h"
#include "model/catch_frame.h"
#include "compiler/item_scope.h"
#include "compiler/outline_sections.h"
#include "compiler/compile_errors.h"
#include "compiler/expression_check.h"
#include "compiler/literal_readers.h"
#include "compiler/parse_tree.h"
#include "compiler/reference_context.h"
#include "compiler/reference_nodes.h"
#include "compiler/references.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"

namespace {

constexpr UINT kUndefinedFunction = 3112;
constexpr UINT kCallThroughHandle = 3165;
constexpr UINT kLateNeedsClass = 3166;
constexpr UINT kLateOutsideClass = 3167;
constexpr UINT kLateNeedsHandle = 3168;
constexpr UINT kHandleRequired = 3015;
constexpr UINT kArrayExpected = 3105;
constexpr UINT kNoStringSpace = 3021;
constexpr WORD kExtFunName = 82, kIntFunName = 135, kExtReturns = 87, kIntReturns = 138, kExportOrdinal = 77;
constexpr BYTE kRefFolded = 0x04, kRefBoolean = 0x20, kRefArray = 0x02;

// The evaluated user constants by item, as the raw bytes of a literal; a string is stored as its
// 4-byte handle. A missing or empty entry means that the constant has no value yet.
std::map<HITEM, std::vector<BYTE>> constantValues;

int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }

// Steps through parentheses to the node they enclose; the result need not be a name, so the caller
// tests its kind.
WORD CalledName(WORD call) {
  WORD n = CmpNodeWord(call, ptn::Link1);
  while (n && CmpNodeByte(n, ptn::Kind) == kNodeQualifier) n = CmpNodeWord(n, ptn::Link1);
  return n;
}

// The value kind and C type of a function's result declaration.
BYTE ResultOf(HITEM function, WORD returnsType, BYTE* cType, BYTE none) {
  // The first real child of the result declaration gives the type. Without a declaration, or with
  // an empty one, the caller's default comes back and the C type is 0.
  HITEM returns = ItemFindChildOfType(function, returnsType, FALSE);
  HITEM first = returns ? ItemFirstRealChild(returns) : 0;
  *cType = 0;
  if (!first) return none;
  WORD list = 0;
  ItemGetAttr(first, DK_LIST, &list, sizeof list);
  *cType = static_cast<BYTE>(list);
  // C type 54 makes the result a handle, whatever the type of the declaring item.
  return *cType == 54 ? BYTE{kValueHandle} : CmpValueKindOfType(ItemGetType(first));
}

}  // namespace

// Resolves the name as an ordinary symbol, checks how it is qualified, then copies the function's
// identity and result type into the call node. The item type of the symbol tells built-in,
// external and internal functions apart. The node is marked resolved last, so a repeated call
// returns at once.
void CmpResolveCallName(WORD call) {
  if (CmpNodeByte(call, ptn::Resolution) & ptn::fResolved) return;
  WORD name = CalledName(call);
  if (CmpNodeByte(name, ptn::Kind) != kNodeName) CmpErrorAt(Position(call), kUndefinedFunction);
  // Passing the call makes CmpResolveName report an unknown name as an undefined function instead
  // of an undefined symbol.
  CmpResolveName(name, call);
  int position = Position(name);
  LPARAM text = reinterpret_cast<LPARAM>(CmpNode(CmpNodeWord(name, ptn::Link1)));
  BOOL late = CmpNodeWord(name, ptn::LateBound) != 0;
  WORD qualifier = CmpNodeWord(name, ptn::Link2);
  // CmpResolveName moves a window handle out of Link2 into WindowQualifier. What remains in Link2
  // is a named qualifier, and without one a handle is accepted only for a late-bound call.
  BOOL handle = CmpNodeWord(call, ptn::WindowQualifier) || CmpNodeWord(name, ptn::WindowQualifier);
  if (handle && !qualifier && !late) CmpErrorAt(position, kCallThroughHandle);
  if (late && qualifier) {
    // A qualified late-bound call needs both a class definition as the qualifier and a window
    // handle in the chain. An unqualified one must stand inside a class, which the next branch
    // tests.
    HITEM q = tarn::get32(CmpNode(qualifier) + ptn::DeclaringItem);
    if (!ItemIsClassDef(q)) CmpErrorAt(position, kLateNeedsClass);
    if (!CmpHandleQualifier(name)) CmpErrorAt(position, kLateNeedsHandle);
  } else if (late && !cmpContext.cls && !ItemEnclosingClassDef(cmpContext.object)) {
    CmpErrorAt(position, kLateOutsideClass);
  }
  SymbolInfo s = CmpNodeSymbol(name);
  BYTE flags = CmpNodeByte(call, ptn::StatementFlags);
  LPBYTE p = CmpNode(call);
  BYTE cType = 0;
  if (s.itemType == kExtFunName && (s.flags & kSymBuiltin)) {
    FunctionSignature sig{};
    flags |= ptn::fCallBuiltin;
    // The symbol's own signature is tried first, and the flag records that it was used. Otherwise
    // the built-in signature must exist, or the function counts as undefined.
    if (CmpSignatureOfSymbol(s.value, &sig)) flags |= ptn::fCallSignatureIndex;
    else if (!CmpBuiltinSignature(s.value, &sig)) CmpErrorAtLong(position, kUndefinedFunction, text);
    // A built-in function has no outline item, so the call is identified by the symbol value and
    // the signature number.
    tarn::put32(p + ptn::DeclaringItem, 0);
    tarn::put32(p + ptn::CallSymbolValue, s.value);
    tarn::put16(p + ptn::DataOffset, sig.number);
    p[ptn::CallReturnCType] = static_cast<BYTE>(sig.resultSubtype);
    p[ptn::CallResultKind] = sig.resultSubtype == 54 ? BYTE{kValueHandle} : CmpValueKindOfType(sig.resultType);
  } else if (s.itemType == kExtFunName) {
    // An ordinal item with a nonzero number wins; if it is missing or 0, the ordinal attribute is
    // used. DataOffset then carries the ordinal, where a built-in call has its signature number.
    HITEM ordinalItem = ItemFindChildOfType(s.item, kExportOrdinal, FALSE);
    int ordinal = ordinalItem ? ItemGetInt(ordinalItem) : 0;
    if (!ordinal) {
      WORD found = 0;
      ItemGetAttr(s.item, DK_ORDINAL, &found, sizeof found);
      ordinal = found;
    }
    tarn::put32(p + ptn::DeclaringItem, s.item);
    tarn::put16(p + ptn::DataOffset, static_cast<WORD>(ordinal));
    p[ptn::CallResultKind] = ResultOf(s.item, kExtReturns, &cType, 0);
    p[ptn::CallReturnCType] = cType;
  } else if (s.itemType == kIntFunName) {
    flags |= ptn::fCallInternal;
    tarn::put32(p + ptn::DeclaringItem, s.item);
    tarn::put32(p + ptn::OwnerItem, s.owner);
    p[ptn::SymbolClass] = s.SymClass();
    // Without a result declaration an internal function counts as returning a number, while an
    // external one gets kind 0.
    p[ptn::CallResultKind] = ResultOf(s.item, kIntReturns, &cType, kValueNumber);
  } else {
    CmpErrorAtLong(position, kUndefinedFunction, text);
  }
  p = CmpNode(call);
  p[ptn::StatementFlags] = flags;
  p[ptn::Resolution] |= ptn::fResolved;
}

// Changes the operator in place instead of wrapping it, so the operands must suit both codes.
// Operator 129, for example, holds an item constant and becomes 128, which takes one too.
WORD CmpToWindowHandle(WORD node) {
  struct Map {
    WORD from, to;
  };
  static const Map kMaps[] = {
      {101, 126}, {103, 126}, {105, 126}, {113, 126}, {122, 126}, {102, 127}, {104, 127}, {106, 127},
      {114, 127}, {123, 127}, {273, 293}, {275, 293}, {277, 293}, {285, 293}, {289, 293}, {274, 294},
      {276, 294}, {278, 294}, {286, 294}, {290, 294}, {129, 128},
  };
  if (CmpNodeByte(node, ptn::Kind) == kNodeOperator) {
    WORD code = CmpNodeWord(node, ptn::Link1);
    // These operators keep their code and are only marked as handles. Codes 96 to 99 are the array
    // element reads of CmpCheckArrayElement, so an element of another kind passes here as well.
    if ((code >= 47 && code <= 53) || (code >= 96 && code <= 99)) {
      CmpSetValueKind(node, kValueHandle);
      return node;
    }
    for (const Map& m : kMaps)
      if (m.from == code) {
        CmpSetNodeWord(node, ptn::Link1, m.to);
        CmpSetValueKind(node, kValueHandle);
        return node;
      }
  }
  // Anything else must already be a handle; an array name counts as one.
  if (CmpNodeByte(node, ptn::ValueKind) != kValueHandle && !(CmpNodeByte(node, ptn::RefFlags) & kRefArray))
    CmpErrorAt(Position(node), kHandleRequired);
  CmpSetValueKind(node, kValueHandle);
  return node;
}

void CmpSetConstantValue(HITEM item, const BYTE* bytes, BYTE size) { constantValues[item].assign(bytes, bytes + size); }
void CmpClearConstantValues() {
  constantValues.clear();
  // Their size records go with the values, so no constant looks evaluated.
  constexpr WORD kConstants = 52, kSystemConstants = 208, kUserConstants = 222;
  HITEM constants = CmpGlobalSection(kConstants);
  WORD index = OutlCurrentIndex();
  for (WORD section : {kSystemConstants, kUserConstants})
    for (HITEM c = ItemFirstRealChild(CmpChildOfType(constants, section)); c; c = ItemNextRealSibling(c))
      if (ItemFindAttr(c, DK_INT, nullptr)) ItemRemoveAttr(index, c, DK_INT);
}

// Builds a literal leaf with the constant's value and the position of the original node. System
// constants are converted from their text, user constants are copied from constantValues.
WORD CmpFoldConstant(WORD node, const SymbolInfo& s) {
  // 13 bytes hold a NUMBER, the largest value handled here; a stored user value must not be
  // longer.
  BYTE bytes[13] = {};
  BYTE size = 0;
  if (s.flags & kSymSystemConstant) {
    char text[256];
    if (!CmpConstantText(s.value, text, sizeof text)) return 0;
    NUMBER n;
    switch (s.valueKind) {
      case kValueString: {
        DWORD length = static_cast<DWORD>(std::strlen(text)) + 1;
        HSTRING h = HstrCreate(length);
        if (!h || !HstrAssign(h, text, length)) CmpError(kNoStringSpace);
        tarn::put32(bytes, h);
        size = 4;
        break;
      }
      case kValueDateTime:
        // An empty text gives a null date.
        NumSetNull(&n);
        if (text[0]) CmpReadDateTimeLiteral(text, &n);
        std::memcpy(bytes, n.b, 13);
        size = 13;
        break;
      default:
        NumFromText(&n, text);
        std::memcpy(bytes, n.b, 13);
        size = 13;
        break;
    }
  } else {
    auto v = constantValues.find(s.item);
    // CmpBuildReference reports this 0 as an undefined name.
    if (v == constantValues.end() || v->second.empty()) return 0;  // not evaluated yet
    size = static_cast<BYTE>(v->second.size());
    std::memcpy(bytes, v->second.data(), size);
    // The leaf holds the string handle besides the stored value, so it takes a reference of its
    // own.
    if (s.valueKind == kValueString) HstrAddRef(tarn::get32(bytes));
  }
  WORD leaf = CmpNewConstantBytes(bytes, size, s.valueKind);
  CmpSetNodeWord(leaf, ptn::Position, CmpNodeWord(node, ptn::Position));
  BYTE flags = kRefFolded | (CmpIsBooleanType(s.itemType) ? kRefBoolean : 0);
  CmpSetNodeByte(leaf, ptn::RefFlags, flags);
  return leaf;
}

// Four bytes of function item, then one byte that is 1 for a call used as a statement and 0 for a
// call inside an expression.
WORD CmpNewFunctionRef(WORD call) {
  BYTE b[5];
  tarn::put32(b, tarn::get32(CmpNode(call) + ptn::DeclaringItem));
  b[4] = (CmpNodeByte(call, ptn::StatementFlags) & ptn::fCallStatement) ? 1 : 0;
  return CmpNewConstantBytes(b, 5, 0);
}

// Resolves the name and copies its symbol block into the element, so both node kinds must share
// the layout from DeclaringItem through SymbolFlags. Calling it twice on an element is harmless,
// as the name is resolved once; CmpCheckAssignment and CmpCheckArrayElement both do so.
WORD CmpArrayElementSymbol(WORD element) {
  WORD name = CmpNodeWord(element, ptn::Link1);
  while (CmpNodeByte(name, ptn::Kind) == kNodeQualifier) name = CmpNodeWord(name, ptn::Link1);
  // Stores the bare name, because later steps read Link1 as the array name without stepping
  // through parentheses.
  CmpSetNodeWord(element, ptn::Link1, name);
  if (CmpNodeByte(name, ptn::Kind) != kNodeName) CmpErrorAt(Position(element), kArrayExpected);
  CmpResolveName(name, 0);
  if (!(CmpNodeByte(name, ptn::RefFlags) & kRefArray)) CmpErrorAt(Position(element), kArrayExpected);
  // The element has the array's symbol, without the array flag.
  std::memcpy(CmpNode(element) + ptn::DeclaringItem, CmpNode(name) + ptn::DeclaringItem,
              ptn::SymbolFlags + 2 - ptn::DeclaringItem);
  CmpSetNodeByte(element, ptn::RefFlags, static_cast<BYTE>(CmpNodeByte(name, ptn::RefFlags) & ~kRefArray));
  return name;
}

int CmpRootValueInfo(HGLOBAL tree, BYTE* valueKind, BOOL* longString) {
  // If the block cannot be locked, the outputs keep what the caller put in them.
  const BYTE* base = static_cast<const BYTE*>(GlobalLock(tree));
  if (base) {
    const BYTE* root = base + tarn::get16(base + 1);
    if (valueKind) *valueKind = root[ptn::ValueKind];
    if (longString) *longString = (root[ptn::RefFlags] & 0x01) != 0;
    GlobalUnlock(tree);
  }
  return 13;
}

HGLOBAL CmpEvaluateExpression(HGLOBAL tree, BYTE* valueKind, BOOL wantBoolean) {
  BYTE kind = 0;
  // CmpCheckTree works on the compile buffer, not on the handle passed in, which is simply
  // returned. The tree must therefore be the one parsed last.
  if (int code = RunGuarded([&] { kind = CmpCheckTree(wantBoolean); })) RunThrow(code);
  if (valueKind) *valueKind = kind;
  return tree;
}
