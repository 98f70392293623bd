#include "engine/code_check.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "compiler/code_block.h"
#include "engine/external_call.h"
#include "engine/object_call.h"
#include "engine/opcode_table.h"

namespace {

// The kinds of values that nodes leave and take, by their frame width.
enum Kind : BYTE {
  K_ANY,   // not checked: the opcode's handler stops the run before reading
  K_NONE,  // no value
  K_NUM,   // Number or Date/Time, 13 bytes
  K_STR,   // string handle, 4 bytes
  K_HAN,   // 16-bit handle or offset
  K_PTR,   // far address, 4 bytes
  K_REF,   // object reference, 8 bytes
  K_FUN,   // the function a call runs: its item and the call's flags, 5 bytes
  K_BYTE,  // a 1-byte C value
  K_DBL,   // an 8-byte C value
};
constexpr int kWidth[] = {0, 0, 13, 4, 2, 4, 8, 5, 1, 8};

enum Special : BYTE {
  S_NONE,
  S_VARIABLE,  // operands by addressing mode; a store adds its value last
  S_FIELD,     // operands by field selector; a store adds its value last
  S_TRUTH,     // CNVTOBOOLEAN: the operand's kind is in the flags
  S_OBJECT_VAR,  // ARRAYOBJECTVAR: read or write by flags bit 7
  S_EXTERNAL,    // EXTFUN: a descriptor, tagged arguments and write-backs
  S_INTERNAL,    // INTFUN: what it calls, arguments and write-backs
  S_LATE,        // INTFUNSETLATE: a late-bound descriptor, maybe a window and a class
  S_CLASS_OBJECT,  // INTFUNSETCLSOBJECT: the slots its flags name
};

struct Shape {
  Kind result = K_ANY;
  Kind operand = K_ANY;  // every operand slot
  BYTE minOperands = 0;
  BYTE maxOperands = 255;
  Special special = S_NONE;
  Kind stored = K_NONE;  // the value slot of a store (S_VARIABLE, S_FIELD)
  BYTE fixed = 0;        // operands of their own kinds, each in `each`
  Kind each[4] = {};
  BYTE writes = 0;       // bytes the handler writes at its result, whatever the parent reads
  bool computed = false; // operand 0 must be a computed node (a temporary the handler rewrites)
};

struct Shapes {
  Shape s[kOpcodeCount];
  Shapes() {
    auto set = [&](std::initializer_list<int> ops, Kind result, Kind operand, int lo, int hi) {
      for (int op : ops) s[op] = Shape{result, operand, BYTE(lo), BYTE(hi)};
    };
    auto fixed = [&](std::initializer_list<int> ops, Kind result, std::initializer_list<Kind> kinds) {
      for (int op : ops) {
        Shape sh{result, K_ANY, BYTE(kinds.size()), BYTE(kinds.size())};
        sh.fixed = BYTE(kinds.size());
        int i = 0;
        for (Kind k : kinds) sh.each[i++] = k;
        s[op] = sh;
      }
    };
    set({OP_PLUS, OP_SUBTRACT, OP_TIMES, OP_DIVIDE, OP_PLUSDATE, OP_SUBTRACTDATE, OP_SUBTRACTDATEDATE, OP_LOGICALAND,
         OP_LOGICALOR},
        K_NUM, K_NUM, 2, 2);
    set({OP_NEGATE, OP_NOT}, K_NUM, K_NUM, 1, 1);
    set({OP_OR, OP_AND}, K_NUM, K_NUM, 1, 255);
    for (int op = OP_LESSN; op <= OP_NOTEQN; ++op) set({op}, K_NUM, K_NUM, 2, 2);
    for (int op = OP_LESSS; op <= OP_NOTEQS; ++op) set({op}, K_NUM, K_STR, 2, 2);
    for (int op = OP_LESSD; op <= OP_NOTEQD; ++op) set({op}, K_NUM, K_NUM, 2, 2);
    for (int op = OP_LESSH; op <= OP_NOTEQH; ++op) set({op}, K_NUM, K_HAN, 2, 2);
    set({OP_CONCAT}, K_STR, K_STR, 2, 2);
    // A NOOP shares the result slot of another node: it stands for a value
    // of whatever kind its parent reads.
    set({OP_NOOP}, K_ANY, K_ANY, 0, 255);
    auto writes = [&](std::initializer_list<int> ops, int bytes) {
      for (int op : ops) s[op].writes = BYTE(bytes);
    };
    auto special = [&](int op, Kind result, Special sp, Kind stored) {
      Shape sh{result, K_ANY, 0, 255, sp};
      sh.stored = stored;
      s[op] = sh;
    };
    special(OP_EXTFUN, K_ANY, S_EXTERNAL, K_NONE);
    special(OP_INTFUN, K_ANY, S_INTERNAL, K_NONE);
    special(OP_INTFUNSETLATE, K_FUN, S_LATE, K_NONE);
    special(OP_INTFUNSETCLSOBJECT, K_FUN, S_CLASS_OBJECT, K_NONE);
    fixed({OP_INTFUNSETIND}, K_FUN, {K_FUN, K_HAN});
    fixed({OP_INTFUNSETCLSIND}, K_FUN, {K_FUN, K_HAN, K_HAN, K_HAN});
    fixed({OP_INTFUNSETCLSARRAY}, K_FUN, {K_FUN, K_PTR, K_HAN, K_PTR});
    fixed({OP_INTFUNSETUDVREF}, K_FUN, {K_FUN, K_REF, K_HAN});
    fixed({OP_PUTRETURNNUM, OP_PUTRETURNDAT}, K_NONE, {K_NUM});
    fixed({OP_PUTRETURNHAN}, K_NONE, {K_HAN});
    fixed({OP_PUTRETURNSTR}, K_NONE, {K_STR});
    // Arguments of calls: a tag byte with the C size, then the value.
    fixed({OP_CNVNUMBYTE, OP_CNVNUMCHAR}, K_ANY, {K_NUM});
    writes({OP_CNVNUMBYTE, OP_CNVNUMCHAR}, 2);
    fixed({OP_CNVBOOLEANBOOL, OP_CNVNUMINT, OP_CNVNUMWORD}, K_ANY, {K_NUM});
    fixed({OP_CNVHANHAN}, K_ANY, {K_HAN});
    writes({OP_CNVBOOLEANBOOL, OP_CNVNUMINT, OP_CNVNUMWORD, OP_CNVHANHAN}, 3);
    fixed({OP_CNVNUMDWORD, OP_CNVNUMFLOAT, OP_CNVNUMLONG}, K_ANY, {K_NUM});
    fixed({OP_CNVSTRHSTRING, OP_CNVSTRLPSTR, OP_CNVSTRLPVOID}, K_ANY, {K_STR});
    fixed({OP_CNVTEMPTEMP}, K_ANY, {K_PTR});
    writes({OP_CNVNUMDWORD, OP_CNVNUMFLOAT, OP_CNVNUMLONG, OP_CNVSTRHSTRING, OP_CNVSTRLPSTR, OP_CNVSTRLPVOID,
            OP_CNVTEMPTEMP},
           5);
    fixed({OP_CNVNUMDOUBLE}, K_ANY, {K_NUM});
    fixed({OP_CNVUDVREFUDVREF}, K_ANY, {K_REF});
    writes({OP_CNVNUMDOUBLE, OP_CNVUDVREFUDVREF}, 9);
    fixed({OP_CNVDATDAT, OP_CNVNUMNUMBER}, K_ANY, {K_NUM});
    writes({OP_CNVDATDAT, OP_CNVNUMNUMBER}, 14);
    fixed({OP_CNVHSTRINGHSTRING}, K_ANY, {K_STR});
    writes({OP_CNVHSTRINGHSTRING}, 4);
    // By reference: the operand's temporary is rewritten in place into the
    // C value and the argument is a far address to it.
    fixed({OP_CNVRHANLPHAN}, K_ANY, {K_HAN});
    for (int op = OP_CNVRBOOLLPBOOL; op <= OP_CNVRNUMLPWORD; ++op) fixed({op}, K_ANY, {K_NUM});
    for (int op = OP_CNVRSTRHSTRING; op <= OP_CNVRSTRLPVOID; ++op) fixed({op}, K_ANY, {K_STR});
    for (int op = OP_CNVRHANLPHAN; op <= OP_CNVRSTRLPVOID; ++op) {
      s[op].writes = 5;
      s[op].computed = true;
    }
    // Write-backs after a call: the by-reference temporary back to a value.
    fixed({OP_CNVLPHANDLERHAN}, K_HAN, {K_HAN});
    for (int op = OP_CNVLPBOOLRBOOL; op <= OP_CNVLPWORDRNUM; ++op) fixed({op}, K_NUM, {K_NUM});
    for (int op = OP_CNVHSTRINGRSTR; op <= OP_CNVLPVOIDRSTR; ++op) fixed({op}, K_ANY, {K_STR});
    writes({OP_CNVHSTRINGRSTR, OP_CNVLPSTRRSTR, OP_CNVLPHSTRINGRSTR, OP_CNVLPVOIDRSTR}, 4);
    fixed({OP_CNVUNLOCKUNREF, OP_CNVUNREF}, K_NONE, {K_STR});
    // A call's C result back to a value.
    fixed({OP_CNVDOUBLENUM}, K_NUM, {K_DBL});
    fixed({OP_CNVFLOATNUM, OP_CNVLONGNUM, OP_CNVDWORDNUM}, K_NUM, {K_PTR});
    fixed({OP_CNVNUMBERNUM, OP_CNVDATETIMEDAT}, K_NUM, {K_NUM});
    fixed({OP_CNVINTNUM}, K_NUM, {K_HAN});
    fixed({OP_CNVCHARNUM}, K_NUM, {K_BYTE});
    fixed({OP_CNVHANDLEHAN}, K_HAN, {K_HAN});
    fixed({OP_CNVHSTRINGSTR}, K_ANY, {K_STR});
    fixed({OP_CNVTEMPLATEHITEM}, K_ANY, {K_PTR});
    writes({OP_CNVHSTRINGSTR, OP_CNVTEMPLATEHITEM}, 4);
    auto var = [&](int op, Kind result) { special(op, result, S_VARIABLE, K_NONE); };
    special(OP_PUTVDAT, K_ANY, S_VARIABLE, K_NUM);
    special(OP_PUTVNUM, K_ANY, S_VARIABLE, K_NUM);
    special(OP_PUTVHAN, K_ANY, S_VARIABLE, K_HAN);
    special(OP_PUTVSTR, K_ANY, S_VARIABLE, K_STR);
    special(OP_GETFHND, K_HAN, S_FIELD, K_NONE);
    special(OP_GETFNUM, K_NUM, S_FIELD, K_NONE);
    special(OP_GETFDAT, K_NUM, S_FIELD, K_NONE);
    special(OP_GETFSTR, K_STR, S_FIELD, K_NONE);
    special(OP_GETSCROLL, K_NUM, S_FIELD, K_NONE);
    special(OP_GETCHECK, K_NUM, S_FIELD, K_NONE);
    special(OP_PUTFNUM, K_ANY, S_FIELD, K_NUM);
    special(OP_PUTFDAT, K_ANY, S_FIELD, K_NUM);
    special(OP_PUTFSTR, K_ANY, S_FIELD, K_STR);
    special(OP_PUTSCROLL, K_ANY, S_FIELD, K_NUM);
    special(OP_PUTCHECK, K_ANY, S_FIELD, K_NUM);
    special(OP_CNVTOBOOLEAN, K_NUM, S_TRUTH, K_NONE);
    special(OP_ARRAYOBJECTVAR, K_ANY, S_OBJECT_VAR, K_NONE);
    fixed({OP_GETHWNDFORM, OP_GETHWNDMDI, OP_GETPARENTHWNDBYLEVEL, OP_GETDLGID, OP_GETCOLUMNDLGID}, K_HAN, {});
    fixed({OP_GETHITEM}, K_PTR, {K_PTR});
    fixed({OP_GETHITEMHND, OP_GETPARENTHWNDBYHITEM}, K_HAN, {K_PTR});
    fixed({OP_GETPARENTHWNDBYHITEMIND, OP_CHECKWINDOWHITEM}, K_HAN, {K_HAN, K_PTR});
    fixed({OP_GETITEMVIASYMANDHWND}, K_HAN, {K_HAN, K_HAN});
    fixed({OP_CHECKSQLCONTEXT, OP_CHECKSQLOBJECT}, K_HAN, {K_PTR, K_HAN});
    set({OP_GETHITEMOFDLG}, K_PTR, K_HAN, 0, 1);
    fixed({OP_GETARRAYNUM, OP_GETARRAYDAT}, K_NUM, {K_HAN, K_NUM});
    fixed({OP_GETARRAYSTR}, K_STR, {K_HAN, K_NUM});
    fixed({OP_GETARRAYHAN}, K_HAN, {K_HAN, K_NUM});
    fixed({OP_ARRAYUDVADDR}, K_PTR, {K_HAN, K_NUM});
    fixed({OP_PUTARRAYNUM, OP_PUTARRAYDAT}, K_ANY, {K_HAN, K_NUM, K_NUM});
    fixed({OP_PUTARRAYSTR}, K_ANY, {K_HAN, K_NUM, K_STR});
    fixed({OP_PUTARRAYHAN}, K_ANY, {K_HAN, K_NUM, K_HAN});
    var(OP_GETVDAT, K_NUM);
    var(OP_GETVNUM, K_NUM);
    var(OP_GETVHAN, K_HAN);
    var(OP_GETVSTR, K_STR);
    var(OP_GETVPTR, K_PTR);
    var(OP_GETVADDR, K_PTR);
    var(OP_GETVUDVREF, K_REF);
    var(OP_MAKEUDVREF, K_REF);
  }
};
const Shapes kShapes;

struct Slot {
  Kind kind;
  bool computed;
};

class Checker {
 public:
  // A tree of nodes of 3 bytes and more holds at most len / 3 of them: more
  // visits mean shared nodes or a cycle, which would make evaluation loop
  // or take exponential time.
  Checker(const BYTE* b, DWORD len, WORD temps) : b_(b), len_(len), temps_(temps), budget_(len / 3) {}

  bool Node(DWORD off, Kind expect, bool mustCompute, int depth) {
    if (depth > kMaxNodeNesting || off < codeblk::kHeaderBytes || off + 3 > len_) return false;
    const BYTE* node = b_ + off;
    if (NodeIsConstant(node)) return !mustCompute && Fits(NodeResultOffset(node), expect, len_, true);
    BYTE op = NodeOpcode(node);
    if (op >= kOpcodeCount || !OpcodeTable || !OpcodeTable[op].handler) return false;
    if (off + 5 > len_ || budget_ == 0) return false;
    --budget_;
    int n = NodeOperandCount(node);
    DWORD head = NodeHeadBytes(n);
    if (off + head > len_) return false;
    const Shape& shape = kShapes.s[op];
    if (expect != K_ANY && shape.result != K_ANY && shape.result != expect) return false;
    Kind leaves = shape.result == K_ANY ? expect : shape.result;  // what the parent reads
    DWORD width = kWidth[leaves] > shape.writes ? kWidth[leaves] : shape.writes;
    if (NodeResultOffset(node) + width > temps_) return false;
    if (n < shape.minOperands || n > shape.maxOperands) return false;
    switch (shape.special) {
      case S_VARIABLE: return Variable(node, off, head, depth, shape.stored);
      case S_FIELD: return Field(node, off, head, depth, shape.stored);
      case S_TRUTH: return Truth(node, off, head, depth);
      case S_OBJECT_VAR: return ObjectVariable(node, off, head, depth);
      case S_EXTERNAL: return External(node, off, head, depth);
      case S_INTERNAL: return Internal(node, off, head, depth);
      case S_LATE: return Late(node, off, head, depth);
      case S_CLASS_OBJECT: return ClassObject(node, off, head, depth);
      case S_NONE: break;
    }
    for (int i = 0; i < n; ++i) {
      DWORD at = Operand(node, off, head, i);
      if (!at) return false;
      Kind kind = shape.fixed ? shape.each[i] : shape.operand;
      if (!Node(at, kind, shape.computed && i == 0, depth + 1)) return false;
    }
    return true;
  }

 private:
  // A value of the kind at offset `at` of an area of `size` bytes.
  static bool Fits(DWORD at, Kind kind, DWORD size, bool constant) {
    if (constant && at < codeblk::kHeaderBytes) return false;
    return at + kWidth[kind] <= size;
  }

  DWORD Operand(const BYTE* node, DWORD off, DWORD head, int i) const {
    return i == 0 ? off + head : NodeOperandWord(node, i);
  }

  // Operands by addressing mode: a window handle (modes 8, 11) or a far
  // address (mode 10) first, then the offset when flags bit 7 says so;
  // MAKEUDVREF ends with its class item constant.
  bool Variable(const BYTE* node, DWORD off, DWORD head, int depth, Kind stored) {
    BYTE flags = NodeFlags(node);
    BYTE mode = flags & kModeMask;
    if (mode == 0 || mode > AM_CLASS_INSTANCE) return false;
    Slot slots[4];
    int count = 0;
    if (mode == AM_WINDOW_INSTANCE || mode == AM_CLASS_INSTANCE) slots[count++] = {K_HAN, true};
    if (mode == AM_INDIRECT) slots[count++] = {K_PTR, false};
    if (flags & kHasOffset) slots[count++] = {K_HAN, false};
    bool udv = NodeOpcode(node) == OP_MAKEUDVREF;
    if (udv) slots[count++] = {K_PTR, false};
    if (stored != K_NONE) slots[count++] = {stored, false};
    int n = NodeOperandCount(node);
    if (n != count) return false;
    for (int i = 0; i < n; ++i) {
      DWORD at = Operand(node, off, head, i);
      if (!at) return false;
      // MAKEUDVREF's class item is read from the code: a constant inside the block.
      if (udv && i == n - 1 && (at + 3 > len_ || !NodeIsConstant(b_ + at))) return false;
    }
    return Slots(node, off, head, depth, slots, n);
  }

  bool Slots(const BYTE* node, DWORD off, DWORD head, int depth, const Slot* slots, int n) {
    if (NodeOperandCount(node) != n) return false;
    for (int i = 0; i < n; ++i) {
      DWORD at = Operand(node, off, head, i);
      if (!at || !Node(at, slots[i].kind, slots[i].computed, depth + 1)) return false;
    }
    return true;
  }

  // Field selectors: 1 a child of hWndForm, 3 of hWndMDI (an id); 2 a child
  // of a computed window (the window, an id); 4 hWndItem itself.
  bool Field(const BYTE* node, DWORD off, DWORD head, int depth, Kind stored) {
    Slot slots[3];
    int count = 0;
    switch (NodeFlags(node) & kFieldSelectorMask) {
      case 1:
      case 3: slots[count++] = {K_HAN, false}; break;
      case 2:
        slots[count++] = {K_HAN, false};
        slots[count++] = {K_HAN, false};
        break;
      case 4: break;
      default: return false;
    }
    if (stored != K_NONE) slots[count++] = {stored, false};
    return Slots(node, off, head, depth, slots, count);
  }

  // The operand's kind: 2 a string, 3 a handle, 4 a Date/Time.
  bool Truth(const BYTE* node, DWORD off, DWORD head, int depth) {
    BYTE kind = NodeFlags(node) & kModeMask;
    Slot slot = {kind == 2 ? K_STR : kind == 3 ? K_HAN : kind == 4 ? K_NUM : K_ANY, false};
    return Slots(node, off, head, depth, &slot, 1);
  }

  // The array, the index and the member's offset; a write adds its value.
  // The value kind (flags low bits) is 1 Number, 2 String, 3 handle, 4 date.
  bool ObjectVariable(const BYTE* node, DWORD off, DWORD head, int depth) {
    BYTE flags = NodeFlags(node);
    BYTE kind = flags & kModeMask;
    if (kind < 1 || kind > 4) return false;
    Kind value = kind == 2 ? K_STR : kind == 3 ? K_HAN : K_NUM;
    if ((flags & kHasOffset) && !Fits(NodeResultOffset(node), value, temps_, false)) return false;
    Slot slots[4] = {{K_HAN, false}, {K_NUM, false}, {K_HAN, false}, {value, false}};
    return Slots(node, off, head, depth, slots, (flags & kHasOffset) ? 3 : 4);
  }

  // A constant of `bytes` bytes in the block at slot i: what a handler
  // reads from the code itself.
  bool Constant(const BYTE* node, DWORD off, DWORD head, int i, DWORD bytes, DWORD* value) const {
    DWORD at = Operand(node, off, head, i);
    if (!at || at + 3 > len_ || !NodeIsConstant(b_ + at)) return false;
    *value = NodeResultOffset(b_ + at);
    return *value >= codeblk::kHeaderBytes && *value + bytes <= len_;
  }

  // A call's write-back slots (the even ones) may be empty; the rest are
  // nodes of any kind.
  bool WriteBacks(const BYTE* node, DWORD off, DWORD head, int depth) {
    for (int i = 2; i < NodeOperandCount(node); i += 2) {
      DWORD at = Operand(node, off, head, i);
      if (at && !Node(at, K_ANY, false, depth + 1)) return false;
    }
    return true;
  }

  // EXTFUN: slot 0 the 12-byte descriptor (its return type says how many
  // bytes the call leaves), the odd slots argument conversions.
  bool External(const BYTE* node, DWORD off, DWORD head, int depth) {
    int n = NodeOperandCount(node);
    DWORD desc = 0;
    if (n % 2 == 0 || !Constant(node, off, head, 0, extdesc::kBytes, &desc)) return false;
    if (NodeResultOffset(node) + RunCResultBytes(b_[desc + extdesc::ReturnType]) > temps_) return false;
    for (int i = 1; i < n; i += 2) {
      DWORD at = Operand(node, off, head, i);
      if (!at || at + 3 > len_ || !IsArgument(NodeOpcode(b_ + at)) || !Node(at, K_ANY, true, depth + 1)) return false;
    }
    return WriteBacks(node, off, head, depth);
  }
  static bool IsArgument(BYTE op) {
    return (op >= OP_CNVBOOLEANBOOL && op <= OP_CNVTEMPTEMP) || op == OP_CNVHSTRINGHSTRING || op == OP_CNVUDVREFUDVREF;
  }

  // INTFUN: slot 0 the function (a reference or the node that binds the
  // object), the odd slots the arguments (their widths come from the
  // parameters and are checked when they bind).
  bool Internal(const BYTE* node, DWORD off, DWORD head, int depth) {
    int n = NodeOperandCount(node);
    if (n % 2 == 0) return false;
    for (int i = 0; i < n; i += 2 - (i == 0)) {
      DWORD at = Operand(node, off, head, i);
      if (!at || !Node(at, i == 0 ? K_FUN : K_ANY, false, depth + 1)) return false;
    }
    return WriteBacks(node, off, head, depth);
  }

  // INTFUNSETLATE: the late-bound descriptor with its parameter kinds;
  // flags 1 adds the window (computed) and the class constant.
  bool Late(const BYTE* node, DWORD off, DWORD head, int depth) {
    int n = NodeOperandCount(node);
    bool qualified = NodeFlags(node) == 1;
    DWORD desc = 0;
    if (n != (qualified ? 3 : 1) || !Constant(node, off, head, 0, latedesc::Kinds, &desc)) return false;
    if (desc + latedesc::Kinds + b_[desc + latedesc::Count] > len_) return false;
    if (!qualified) return true;
    Slot slots[3] = {{K_FUN, false}, {K_HAN, false}, {K_PTR, false}};
    return Slots(node, off, head, depth, slots, 3);
  }

  // INTFUNSETCLSOBJECT: after the function, by the flags: a window (sub-
  // modes 4, 5, 9), an offset (0x20), a class operand (sub-mode 9) or an
  // item (0x40), a second offset (0x80).
  bool ClassObject(const BYTE* node, DWORD off, DWORD head, int depth) {
    BYTE flags = NodeFlags(node), mode = flags & 0x0F;
    Slot slots[5];
    int count = 0;
    slots[count++] = {K_FUN, false};
    if (mode == 4 || mode == 5 || mode == 9) slots[count++] = {K_HAN, false};
    if (flags & 0x20) slots[count++] = {K_HAN, false};
    if (mode == 9 || (flags & 0x40)) slots[count++] = {K_PTR, false};
    if (flags & 0x80) slots[count++] = {K_HAN, false};
    return Slots(node, off, head, depth, slots, count);
  }

  const BYTE* b_;
  DWORD len_;
  WORD temps_;
  DWORD budget_;
};

}  // namespace

BOOL RunCheckCode(const BYTE* block, DWORD length, BOOL wantTruth) {
  if (!block || length < codeblk::kHeaderBytes || block[codeblk::Zero] != 0) return FALSE;
  WORD size = tarn::get16(block + codeblk::Size);
  WORD temps = tarn::get16(block + codeblk::Temps);
  if (size < codeblk::kHeaderBytes || size > length || temps >= kEvalFrameBytes) return FALSE;
  Checker check(block, size, temps);
  return check.Node(tarn::get16(block + codeblk::Root), wantTruth ? K_NUM : K_ANY, false, 0);
}

namespace {

// Blocks found sound, by where they lie: a statement run again in a loop
// is compared with its checked bytes instead of walked again.
struct Checked {
  const BYTE* at = nullptr;
  BOOL wantTruth = FALSE;
  std::vector<BYTE> bytes;
};
constexpr int kCheckedSlots = 64;
Checked checked[kCheckedSlots];
DWORD epoch = 1;

}  // namespace

BOOL RunCheckCodeCached(const BYTE* block, DWORD length, BOOL wantTruth) {
  Checked& c = checked[(reinterpret_cast<uintptr_t>(block) >> 3) % kCheckedSlots];
  if (block && c.at == block && c.wantTruth == wantTruth && c.bytes.size() == length &&
      std::memcmp(c.bytes.data(), block, length) == 0)
    return TRUE;
  if (!RunCheckCode(block, length, wantTruth)) return FALSE;
  c.at = block;
  c.wantTruth = wantTruth;
  c.bytes.assign(block, block + length);
  return TRUE;
}

void RunForgetCheckedCode() {
  for (Checked& c : checked) c = Checked{};
  if (++epoch == 0) epoch = 1;
}

DWORD RunCheckEpoch() { return epoch; }

BOOL RunNodeLeavesString(const BYTE* node) {
  BYTE op = NodeOpcode(node);
  if (op == OP_CONST || op >= kOpcodeCount) return FALSE;
  if (op == OP_ARRAYOBJECTVAR) return (NodeFlags(node) & kHasOffset) && (NodeFlags(node) & kModeMask) == 2;
  return kShapes.s[op].result == K_STR;
}
