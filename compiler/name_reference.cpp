// Names without qualifiers, looked up through the compile scopes: a
// variable becomes its access node, a constant is folded into a literal.
// Qualified references, arrays, fields and objects are the reference
// checker's.
#include <cstring>
#include <map>
#include <vector>

#include "compiler/code_emission.h"
#include "compiler/compile_errors.h"
#include "compiler/compile_scopes.h"
#include "compiler/expression_check.h"
#include "compiler/literal_readers.h"
#include "compiler/parse_tree.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kUndefinedSymbol = 3111;
constexpr UINT kFunctionName = 3191;
constexpr UINT kNoStringSpace = 3021;
constexpr WORD kIntFunName = 135;
constexpr BYTE kRefFolded = 0x04;
constexpr BYTE kRefBoolean = 0x20;

// Evaluated values of constants that are not system constants, as raw bytes by item. Fold reads
// them, and they stay until CmpClearConstantValues.
std::map<HITEM, std::vector<BYTE>> constantValues;

// The first read code of each value kind, and the index of each symbol
// class's addressing mode in the rows of read codes.
WORD ReadCode(BYTE kind) {
  // Each code starts a run that ModeIndex steps into: a local number reads with 54 + 1 = 55, a
  // global string with 61 + 3 = 64. Zero means the kind has no read code here.
  switch (kind) {
    case kValueNumber: return 54;
    case kValueString: return 61;
    case kValueHandle: return 47;
    case kValueDateTime: return 40;
    default: return 0;
  }
}
int ModeIndex(BYTE symbolClass) {
  switch (symbolClass) {
    case kSymLocal: return 1;
    case kSymParameter: return 2;
    case kSymWindow:
    case kSymMdiVariable: return 0;
    case kSymGlobal: return 3;
    default: return -1;
  }
}

// Builds the literal leaf that replaces a constant's name. Returns 0 when no value can be had,
// which CmpCheckName reports as an undefined symbol.
WORD Fold(WORD node, const SymbolInfo& s) {
  BYTE bytes[13] = {};
  BYTE size = 0;
  if (s.flags & kSymSystemConstant) {
    char text[256];
    if (!CmpConstantText(s.value, text, sizeof text)) return 0;
    NUMBER n;
    switch (s.valueKind) {
      case kValueString: {
        // The length counts the terminator, so an empty constant still asks for one byte.
        DWORD length = static_cast<DWORD>(std::strlen(text)) + 1;
        HSTRING h = HstrCreate(length);
        if (!h || !HstrAssign(h, text, length)) CmpError(kNoStringSpace);
        tarn::put32(bytes, h);
        size = 4;
        break;
      }
      case kValueDateTime:
        // Set to null first, so a constant with empty text folds to a null date.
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
    if (v == constantValues.end()) return 0;  // not evaluated yet
    size = static_cast<BYTE>(v->second.size());
    std::memcpy(bytes, v->second.data(), size);
    // The leaf holds the same string handle as the stored value, so each fold adds a reference.
    if (s.valueKind == kValueString) HstrAddRef(tarn::get32(bytes));
  }
  WORD leaf = CmpNewConstantBytes(bytes, size, s.valueKind);
  CmpSetNodeWord(leaf, ptn::Position, CmpNodeWord(node, ptn::Position));
  BYTE flags = kRefFolded | (CmpIsBooleanType(s.itemType) ? kRefBoolean : 0);
  CmpSetNodeByte(leaf, ptn::RefFlags, flags);
  return leaf;
}

}  // namespace

// Replaces any earlier value of the item. Fold copies the bytes into a 13-byte buffer, so size
// must not exceed 13; a string is passed as its 4-byte handle.
void CmpSetConstantValue(HITEM item, const BYTE* bytes, BYTE size) {
  constantValues[item].assign(bytes, bytes + size);
}
void CmpClearConstantValues() { constantValues.clear(); }

// Returns the node that takes the place of the name: a literal leaf or a one-operand read. The
// lines after each error call use what was just rejected, so they count on that call not
// returning.
WORD CmpCheckName(WORD node, BYTE /*expected*/) {
  LPCSTR name = reinterpret_cast<LPCSTR>(CmpNode(CmpNodeWord(node, ptn::Link1)));
  int position = CmpNodeWord(node, ptn::Position);
  SymbolInfo s;
  HITEM where = 0;
  if (CmpNodeWord(node, ptn::Link2) || !CmpSearchScopeChain(name, &s, &where))
    CmpErrorAtLong(position, kUndefinedSymbol, reinterpret_cast<LPARAM>(name));
  // Tested before constants and variables so that a function name used as a value gets its own
  // error rather than "undefined symbol".
  if ((s.flags & kSymBuiltin) || s.itemType == kBuiltinFunctionType || s.itemType == kIntFunName)
    CmpErrorAtLong(position, kFunctionName, reinterpret_cast<LPARAM>(name));
  if (s.flags & kSymConstant) {
    WORD leaf = Fold(node, s);
    if (!leaf) CmpErrorAtLong(position, kUndefinedSymbol, reinterpret_cast<LPARAM>(name));
    return leaf;
  }
  WORD code = ReadCode(s.valueKind);
  int mode = ModeIndex(s.SymClass());
  // A symbol found in scope still ends as undefined here if its kind has no read code, its class
  // has no addressing mode, or it is an array.
  if (!code || mode < 0 || (s.flags & kSymArray))
    CmpErrorAtLong(position, kUndefinedSymbol, reinterpret_cast<LPARAM>(name));
  WORD access = CmpNewOperatorNoClass(1, static_cast<WORD>(code + mode));
  CmpSetNodeWord(access, ptn::Position, static_cast<WORD>(position));
  // The operand is the symbol's value cut to a word; the addressing mode is already part of the
  // operator code.
  CmpSetNodeWord(access, ptn::Operands, CmpNewWordConstant(static_cast<WORD>(s.value)));
  CmpSetValueKind(access, s.valueKind);
  if (s.flags & kSymBoolean) CmpSetNodeByte(access, ptn::RefFlags, kRefBoolean);
  return access;
}
