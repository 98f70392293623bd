/*
 * Turns application names into compiled code blocks and moves bind and INTO values through them.
 * Compiling sorts a name into one of two forms: a plain variable, whose block yields an address,
 * or a field or array element, which has one block to read it and another to assign it. The read
 * and write functions first hand add-on names to the add-on, then pick the path by that form. Both
 * paths work against the engine's current registers, so the running context must be in place at
 * each access. Names tied to the running action first pass a context check, once DbAddContextCheck
 * has given them one.
 */
#include "data/sql_variables.h"

#include <cstring>

#include "compiler/code_emission.h"
#include "data/sql_add_on.h"
#include "compiler/compile_scopes.h"
#include "compiler/expression_check.h"
#include "compiler/item_scope.h"
#include "compiler/parse_tree.h"
#include "compiler/parser.h"
#include "compiler/references.h"
#include "compiler/symbol_table.h"
#include "model/catch_frame.h"
#include "engine/code_check.h"
#include "compiler/code_block.h"
#include "engine/evaluator.h"
#include "compiler/opcodes.h"
#include "model/run_state.h"
#include "engine/strings.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "model/string_handles.h"

namespace {
constexpr UINT kUndefinedSymbol = 3111;
constexpr WORD kDtBoolean = 1, kDtDateTime = 2, kDtNumber = 3, kDtString = 5, kDtLongString = 7;
}  // namespace

// The two numberings differ except for strings: value kind 1 becomes data kind 11, 4 becomes 12, 2
// stays 2. Any other kind gives 0.
BYTE DbValueKindToDataKind(BYTE valueKind) {
  switch (valueKind) {
    case kDbValueNumber: return kDbKindNumber;
    case kDbValueString: return kDbKindString;
    case kDbValueDateTime: return kDbKindDateTime;
    default: return 0;
  }
}

// Several types share a kind: 1 and 3 both give the Number kind, 5 and 7 both the String kind, so
// whether a string is long cannot be told from the result.
BYTE DbTypeToValueKind(WORD dataType) {
  switch (dataType) {
    case kDtBoolean:
    case kDtNumber: return kDbValueNumber;
    case kDtDateTime: return kDbValueDateTime;
    case kDtString:
    case kDtLongString: return kDbValueString;
    default: return 0;
  }
}

namespace {

constexpr const char* kIntoPlaceholder = "__I";

// The assignment of the INTO placeholder to a field: the field's own
// format and mask apply as for any assignment.
BOOL CompileFieldPut(LPCSTR name, HITEM scope, BYTE valueKind, std::vector<BYTE>* put) {
  std::string text = std::string(name) + " = " + kIntoPlaceholder;
  // The placeholder must be known before the parse, or its name in the text would not resolve. Its
  // offset 0 is where PutField later stores the value. The block's length is read from its own
  // header, and the bytes are copied out of the compiler's tree.
  int code = RunGuarded([&] {
    CmpPresetPlaceholder(kIntoPlaceholder, 0, valueKind);
    CmpEnterItemScope(scope);
    CmpParseAs290(text.c_str());
    CmpCheckTree(FALSE);
    if (!CmpEmitCode()) RunThrow(3019);
    LPBYTE base = CmpTreeBase();
    put->assign(base, base + tarn::get16(base + codeblk::Size));
  });
  // Outside the guarded part, so the placeholder is also cleared when the compile throws.
  CmpClearPlaceholders();
  return !code && RunCheckCode(put->data(), static_cast<DWORD>(put->size()), FALSE);
}

// The value of the INTO placeholder while a field's assignment runs.
class PlaceholderValue {
 public:
  // Points the binding register at a zeroed block of 16 bytes, enough for the widest value here,
  // 13 bytes. The old binding comes back in the destructor before the block is freed, so the
  // register never names freed memory.
  PlaceholderValue() : saved_(RunRegs.binding) {
    block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    RunRegs.binding = block_ ? GlobalLockFar(block_) : 0;
  }
  ~PlaceholderValue() {
    RunRegs.binding = saved_;
    if (block_) GlobalUnlock(block_), GlobalFree(block_);
  }
  BYTE* bytes() const { return RunRegs.binding ? static_cast<BYTE*>(FarResolve(RunRegs.binding, 13)) : nullptr; }

 private:
  FARADDR saved_;
  HGLOBAL block_;
};

// The width is 13 for numbers and dates or 4 for a string handle. The slot must stay alive until
// the assignment has run, because the block reads the value through the binding register.
BOOL PutField(const DbVariableRef& var, const BYTE* value, DWORD width) {
  PlaceholderValue slot;
  BYTE* p = slot.bytes();
  if (!p) return FALSE;
  std::memcpy(p, value, width);
  return RunExecCode(var.put.data(), static_cast<DWORD>(var.put.size()), FALSE);
}

}  // namespace

// Compiles the name as an expression and judges it by the opcode at the root, so the text itself
// needs no analysis. On failure *error holds the thrown code, or kUndefinedSymbol when the result
// is no usable variable.
BOOL DbCompileVariable(LPCSTR name, HITEM scope, DbVariableRef* out, UINT* error) {
  *out = {};
  *error = 0;
  std::vector<BYTE> block;
  int code = RunGuarded([&] {
    CmpEnterItemScope(scope);
    CmpParseAs288(name);
    CmpCheckTree(FALSE);
    if (!CmpEmitCode()) RunThrow(3019);
    LPBYTE base = CmpTreeBase();
    block.assign(base, base + tarn::get16(base + codeblk::Size));
  });
  if (code) {
    *error = static_cast<UINT>(code);
    return FALSE;
  }
  BYTE* root = block.data() + tarn::get16(block.data() + codeblk::Root);
  // A constant root has no opcode to compare, so it is mapped to 0 and ends in the default case.
  switch (NodeIsConstant(root) ? 0 : NodeOpcode(root)) {
    case OP_GETVNUM: out->valueKind = kDbValueNumber; out->size = 13; break;
    case OP_GETVDAT: out->valueKind = kDbValueDateTime; out->size = 13; break;
    case OP_GETVSTR: out->valueKind = kDbValueString; out->size = 4; break;
    case OP_GETFNUM: out->valueKind = kDbValueNumber; out->size = 13; out->field = TRUE; break;
    case OP_GETFDAT: out->valueKind = kDbValueDateTime; out->size = 13; out->field = TRUE; break;
    case OP_GETFSTR: out->valueKind = kDbValueString; out->size = 4; out->field = TRUE; break;
    // An array element is reached as a field is: its index is evaluated at
    // each access and a fetched value is assigned to it (the array grows).
    case OP_GETARRAYNUM: out->valueKind = kDbValueNumber; out->size = 13; out->field = TRUE; break;
    case OP_GETARRAYDAT: out->valueKind = kDbValueDateTime; out->size = 13; out->field = TRUE; break;
    case OP_GETARRAYSTR: out->valueKind = kDbValueString; out->size = 4; out->field = TRUE; break;
    default: *error = kUndefinedSymbol; return FALSE;  // a constant, a handle or an expression
  }
  // The block keeps its reading opcode here, and the assignment is compiled beside it. Both must
  // succeed, otherwise *out is emptied so that no half-usable reference remains.
  if (out->field) {
    if (!RunCheckCode(block.data(), static_cast<DWORD>(block.size()), FALSE) ||
        !CompileFieldPut(name, scope, out->valueKind, &out->put)) {
      *out = {};
      *error = kUndefinedSymbol;
      return FALSE;
    }
    out->code = std::move(block);
    return TRUE;
  }
  SymbolInfo s;
  HITEM where = 0;
  if (out->valueKind == kDbValueString && CmpSearchScopeChain(name, &s, &where))
    out->longString = (s.flags & kSymLongString) != 0;
  // Changing only the opcode turns "read this variable" into "give its address", with the operands
  // left as they are. It must come after the switch, which needs the old opcode, and before the
  // check, which then covers the block as it will run.
  root[2] = OP_GETVADDR;
  if (!RunCheckCode(block.data(), static_cast<DWORD>(block.size()), FALSE)) {
    *error = kUndefinedSymbol;
    return FALSE;
  }
  out->direct = TRUE;
  int n = NodeOperandCount(root);
  for (int i = 0; i < n; ++i) {
    // The first operand follows the node's head directly; later ones are found through offset
    // words counted from the start of the block. One operand that is not constant is enough to
    // require evaluation at each access.
    const BYTE* operand = i == 0 ? root + NodeHeadBytes(n) : block.data() + NodeOperandWord(root, i);
    if (!NodeIsConstant(operand)) out->direct = FALSE;
  }
  out->global = out->direct && (NodeFlags(root) & kModeMask) == AM_GLOBALS;
  out->code = std::move(block);
  return TRUE;
}

// Compile and run are guarded separately, and a FALSE from the run is turned into a throw so that
// both kinds of failure end the same way. *kind may already be set when the run fails, so callers
// must go by the result.
BOOL DbEvaluateExpression(LPCSTR text, HITEM scope, BYTE* kind, BYTE value[13]) {
  std::memset(value, 0, 13);
  *kind = 0;
  std::vector<BYTE> block;
  int code = RunGuarded([&] {
    CmpEnterItemScope(scope);
    CmpParseAs288(text);
    *kind = CmpCheckTree(FALSE);
    if (!CmpEmitCode()) RunThrow(3019);
    LPBYTE base = CmpTreeBase();
    block.assign(base, base + tarn::get16(base + codeblk::Size));
  });
  if (code) return FALSE;
  code = RunGuarded([&] {
    if (!RunExecCode(block.data(), static_cast<DWORD>(block.size()), FALSE)) RunThrow(-1);
  });
  if (code) return FALSE;
  const BYTE* root = block.data() + tarn::get16(block.data() + codeblk::Root);
  const BYTE* result = RunRootValue(block.data());
  if (*kind != kDbValueString) {
    std::memcpy(value, result, 13);
    return TRUE;
  }
  // A copy of its own: the temporary's reference goes, a constant stays.
  HSTRING h = tarn::get32(result);
  // The copy is made before the temporary is released, since that release may drop its last
  // reference. The handle fills four bytes of value; the other nine stay zero from the start.
  HSTRING copy = h ? RunCopyString(h) : 0;
  if (copy) HstrAddRef(copy);
  if (h && !NodeIsConstant(root)) HstrRelease(h);
  tarn::put32(value, copy);
  return TRUE;
}

BOOL DbIsVariableName(LPCSTR text, HITEM scope, BOOL* isArray) {
  *isArray = FALSE;
  SymbolInfo s;
  HITEM where = 0;
  BOOL found = FALSE;
  // A throw during the search leaves found FALSE, so the guard's code needs no look of its own.
  RunGuarded([&] {
    CmpEnterItemScope(scope);
    found = CmpSearchScopeChain(text, &s, &where);
  });
  if (!found || (s.flags & (kSymConstant | kSymBuiltin | kSymSystemConstant))) return FALSE;
  *isArray = (s.flags & kSymArray) != 0;
  return TRUE;
}

namespace {

// The root reaches its variable through the registers of the running
// action: its frame, its window or its object. Globals and windows named
// by their item are the same from every action.
bool DependsOnAction(const BYTE* block) {
  const BYTE* root = block + tarn::get16(block + codeblk::Root);
  // An array element: where its array's handle lives.
  BYTE op = NodeOpcode(root);
  // Steps from the element's node to its first operand, the array, because the addressing mode
  // that matters is the array's.
  if (op == OP_GETARRAYNUM || op == OP_GETARRAYDAT || op == OP_GETARRAYSTR) root += NodeHeadBytes(NodeOperandCount(root));
  switch (NodeFlags(root) & kModeMask) {
    case AM_GLOBALS:
    case AM_BINDING: return false;
    case AM_WINDOW_INSTANCE: {
      const BYTE* window = root + NodeHeadBytes(NodeOperandCount(root));
      // Only a window looked up from a single constant item is the same for every action; a window
      // found in another way counts as dependent.
      return !(NodeOpcode(window) == OP_GETHITEMHND && NodeOperandCount(window) == 1 &&
               NodeIsConstant(window + NodeHeadBytes(1)));
    }
    default: return true;
  }
}

// CHECKSQLCONTEXT(context, 0) as a code block of its own.
std::vector<BYTE> ContextCheckBlock(HITEM context) {
  // Offsets from the block's start: the root takes 7 bytes (5 of head, 2 for the second operand's
  // offset), the item constant 7 (3 and a 4-byte value), the word constant 5 (3 and a 2-byte
  // value), 19 after the header. The word's value is the check's second argument, left 0 by the
  // zero fill.
  constexpr WORD kRoot = codeblk::kHeaderBytes, kItem = kRoot + 7, kWord = kItem + 7, kSize = kWord + 5;
  std::vector<BYTE> b(kSize, 0);
  tarn::put16(&b[codeblk::Root], kRoot);
  tarn::put16(&b[codeblk::Size], kSize);
  tarn::put16(&b[codeblk::Temps], 2);
  b[kRoot + 2] = OP_CHECKSQLCONTEXT;
  b[kRoot + 4] = 2;
  tarn::put16(&b[kRoot + 5], kWord);
  tarn::put16(&b[kItem], kItem + 3);
  tarn::put32(&b[kItem + 3], context);
  tarn::put16(&b[kWord], kWord + 3);
  return b;
}

}  // namespace

void DbAddContextCheck(DbVariableRef* var, HITEM context) {
  // Cleared first, so a repeated call replaces the old check and a name that does not depend on
  // the action ends up with none.
  var->check.clear();
  if (!var->code.empty() && DependsOnAction(var->code.data())) var->check = ContextCheckBlock(context);
}

namespace {

// A failed context check has shown its box and halted or stopped the run.
BOOL PassesCheck(const DbVariableRef& var) {
  if (var.check.empty()) return TRUE;
  BOOL halted = RunState.halted;
  RunExecCode(var.check.data(), static_cast<DWORD>(var.check.size()), FALSE);
  // Only a halt that came about during the check counts as failure; a run that was halted before
  // it passes.
  return !(RunState.halted && !halted);
}

}  // namespace

BYTE* DbVariableAddress(const DbVariableRef& var, DWORD width) {
  if (var.code.empty()) return nullptr;
  if (!PassesCheck(var)) return nullptr;
  // The remembered address holds only for the globals block it was found in; when the register
  // names another, it is resolved again.
  if (var.global && var.resolved && var.resolvedFor == RunRegs.globals) return var.resolved;
  if (var.direct) {
    // The engine's addressing of the running context, without a frame.
    const BYTE* saved = RunRegs.codeBase;
    // Operand offsets count from the code base, so it must name this block while the address is
    // worked out, and the caller's base is put back straight after.
    RunRegs.codeBase = var.code.data();
    FARADDR addr = RunOperandAddress(var.code.data() + tarn::get16(var.code.data() + codeblk::Root));
    RunRegs.codeBase = saved;
    BYTE* p = static_cast<BYTE*>(FarResolve(addr, width));
    // Kept only when the requested width fits the variable's storage.
    if (var.global && p && width <= var.size) {
      var.resolved = p;
      var.resolvedFor = RunRegs.globals;
    }
    return p;
  }
  // The address depends on evaluated operands, so the block runs each time and its root value is a
  // far address.
  if (!RunExecCode(var.code.data(), static_cast<DWORD>(var.code.size()), FALSE)) return nullptr;
  FARADDR addr = tarn::get32(RunRootValue(var.code.data()));
  return static_cast<BYTE*>(FarResolve(addr, width));
}

namespace {

std::string TextOf(HSTRING s) {
  if (!s) return {};
  DWORD length = 0;
  LPSTR p = HstrLock(s, &length);
  std::string text = p ? std::string(p) : std::string();
  if (p) HstrUnlock(s);
  return text;
}

// A field's value, read by evaluating its name.
const BYTE* FieldValue(const DbVariableRef& var) {
  // The result is a pointer, not a copy, so callers take the bytes out at once.
  if (!PassesCheck(var) || !RunExecCode(var.code.data(), static_cast<DWORD>(var.code.size()), FALSE)) return nullptr;
  return RunRootValue(var.code.data());
}

}  // namespace

// While an add-on is active its answer is final: a name it refuses is not tried with the
// application's compiler.
BOOL DbCompileColumnVariable(LPCSTR name, HITEM scope, BOOL into, DbVariableRef* out, UINT* error) {
  if (!DbAddOnActive()) return DbCompileVariable(name, scope, out, error);
  *error = 0;
  if (DbAddOnCompile(name, into, out)) return TRUE;
  *error = kUndefinedSymbol;
  return FALSE;
}

void DbReleaseVariable(DbVariableRef* var) { DbAddOnRelease(var); }

BOOL DbReadNumber(const DbVariableRef& var, BYTE value[13]) {
  if (var.addOnCode) return DbAddOnReadNumber(var, value);
  if (var.field) {
    const BYTE* v = FieldValue(var);
    if (v) std::memcpy(value, v, 13);
    return v != nullptr;
  }
  BYTE* p = DbVariableAddress(var, 13);
  if (!p) return FALSE;
  std::memcpy(value, p, 13);
  return TRUE;
}
BOOL DbWriteNumber(const DbVariableRef& var, const BYTE value[13]) {
  if (var.addOnCode) return DbAddOnWriteNumber(var, value);
  if (var.field) return PassesCheck(var) && PutField(var, value, 13);
  BYTE* p = DbVariableAddress(var, 13);
  if (!p) return FALSE;
  std::memcpy(p, value, 13);
  return TRUE;
}
BOOL DbReadString(const DbVariableRef& var, DWORD* handle) {
  if (var.addOnCode) return DbAddOnReadString(var, handle);
  // Evaluating a field yields a string whose reference has to be released, which a bare handle
  // could not tell the caller. DbReadText handles fields instead.
  if (var.field) return FALSE;
  BYTE* p = DbVariableAddress(var, 4);
  if (!p) return FALSE;
  *handle = tarn::get32(p);
  return TRUE;
}
BOOL DbReadText(const DbVariableRef& var, std::string* text) {
  text->clear();
  DWORD h = 0;
  if (!var.field) {
    if (!DbReadString(var, &h)) return FALSE;
    *text = TextOf(h);
    return TRUE;
  }
  const BYTE* v = FieldValue(var);
  if (!v) return FALSE;
  // The evaluation's own string: taken as text, then let go.
  if ((h = tarn::get32(v)) != 0) {
    *text = TextOf(h);
    HstrRelease(h);
  }
  return TRUE;
}

BOOL DbWriteString(const DbVariableRef& var, DWORD handle) {
  if (var.addOnCode) return DbAddOnWriteString(var, handle);
  if (var.field) {
    BYTE value[4];
    tarn::put32(value, handle);
    // A field takes the handle through its compiled assignment, four bytes in the placeholder's
    // slot.
    return PassesCheck(var) && PutField(var, value, 4);
  }
  BYTE* p = DbVariableAddress(var, 4);
  if (!p) return FALSE;
  // Goes through the string assignment instead of storing the four bytes, so that references are
  // counted.
  RunHstrAssign(p, handle);
  return TRUE;
}
