#include "engine/external_call.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/argument_strings.h"
#include "engine/builtin_table.h"
#include "model/catch_frame.h"
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/opcode_table.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "platform/ffi/native_call.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/module.h"

namespace {

constexpr BYTE kStructListKind = 7;
// Bounds both the stack array in Lay and the space reserved for bounce copies, so neither can be
// outgrown by a call that Lay accepts.
constexpr int kMaxArgs = 128;

// How an argument's bytes become a C value, by its conversion.
enum ArgClass { AC_SIGNED, AC_UNSIGNED, AC_FLOAT, AC_DOUBLE, AC_POINTER, AC_VALUE13, AC_RAW4 };

// The conversion opcode decides first, the tag only where the opcode settles nothing. A tag of 8
// then means a double, except under OP_CNVUDVREFUDVREF, whose eight bytes stay an integer.
// Whatever is left is signed: the two bytes FFFF become -1 here, but 65535 under OP_CNVNUMWORD.
ArgClass ClassOf(BYTE op, BYTE tag) {
  switch (op) {
    case OP_CNVHANHAN:
    case OP_CNVNUMBYTE:
    case OP_CNVNUMDWORD:
    case OP_CNVNUMWORD:
    case OP_CNVSTRHSTRING:
    case OP_CNVTEMPTEMP: return AC_UNSIGNED;
    case OP_CNVNUMFLOAT: return AC_FLOAT;
    case OP_CNVNUMDOUBLE: return AC_DOUBLE;
    case OP_CNVHSTRINGHSTRING: return AC_RAW4;
    case OP_CNVSTRLPSTR:
    case OP_CNVSTRLPVOID: return AC_POINTER;
    default: break;
  }
  if (op >= OP_CNVRHANLPHAN && op <= OP_CNVRSTRLPVOID) return AC_POINTER;
  if (tag == 13) return AC_VALUE13;
  if (tag == 8 && op != OP_CNVUDVREFUDVREF) return AC_DOUBLE;
  return AC_SIGNED;
}

// Relies on the by-reference conversions being numbered in one run. An unrelated opcode given a
// number between these two would be treated as by-reference here and as a pointer in ClassOf.
bool IsByRef(BYTE op) { return op >= OP_CNVRHANLPHAN && op <= OP_CNVRSTRLPVOID; }
bool IsTextBuffer(BYTE op) { return op == OP_CNVRSTRLPSTR || op == OP_CNVRSTRLPVOID; }

// One converted argument as it lies in the frame.
struct Arg {
  const BYTE* node;
  BYTE op;
  BYTE tag;
  const BYTE* value;  // the value bytes after the tag
  ArgClass cls;
};

// A value begins with a tag byte that gives its length, except under OP_CNVHSTRINGHSTRING, which
// leaves four bare bytes; its tag is supplied here and value is not moved past one. Other tags are
// refused because later steps use the tag as a byte count. The Arg only borrows the node's bytes.
bool ReadArg(const BYTE* node, Arg* a) {
  a->node = node;
  a->op = NodeOpcode(node);
  const BYTE* v = RunNodeValue(node);
  if (a->op == OP_CNVHSTRINGHSTRING) {
    a->tag = 4;
    a->value = v;
  } else {
    a->tag = v[0];
    a->value = v + 1;
    if (a->tag != 1 && a->tag != 2 && a->tag != 4 && a->tag != 8 && a->tag != 13) return false;
  }
  a->cls = ClassOf(a->op, a->tag);
  return true;
}

// Widens to 64 bits by signedness: the single byte FF gives 255 when unsigned and -1 otherwise. Of
// the 4-byte values only AC_SIGNED extends the sign, so an AC_RAW4 value of 80000000 hex stays
// positive.
int64_t Integer(const Arg& a) {
  switch (a.tag) {
    case 1: return a.cls == AC_UNSIGNED ? int64_t(a.value[0]) : int64_t(int8_t(a.value[0]));
    case 2: {
      WORD w = tarn::get16(a.value);
      return a.cls == AC_UNSIGNED ? int64_t(w) : int64_t(int16_t(w));
    }
    case 4: {
      DWORD d = tarn::get32(a.value);
      return a.cls == AC_SIGNED ? int64_t(int32_t(d)) : int64_t(d);
    }
    default: {
      int64_t q = 0;
      std::memmove(&q, a.value, 8);
      return q;
    }
  }
}

// A far pointer argument as the native pointer the callee uses; a far
// address into nothing is the fault box, never a wild pointer.
bool Pointer(const Arg& a, void** out, DWORD bytes = 1) {
  FARADDR at = tarn::get32(a.value);
  *out = nullptr;
  // A zero address is a legitimate null argument and succeeds; false is kept for a nonzero address
  // that does not resolve.
  if (!at) return true;
  *out = FarResolve(at, bytes);
  return *out != nullptr;
}

struct Member {
  // An offset and not a pointer, because the structure's bytes may move each time another member
  // is added.
  DWORD offset;
  WORD size;
  bool text;
  void* copyBack;  // the by-reference storage to take the callee's bytes back into
};
struct Structure {
  std::vector<BYTE> bytes;
  std::vector<Member> members;
  bool byPointer;
};

// The stack layout of one value inside a block of window parameters.
void AppendStackValue(std::vector<BYTE>& out, const Arg& a) {
  // Each value fills whole 16-bit words. A byte is widened by its signedness, so a signed FE is
  // laid down as FE FF, and a 13-byte value gets a pad byte to make 14. Tags 2, 4 and 8 are even
  // already.
  switch (a.tag) {
    case 1: {
      int16_t w = a.cls == AC_UNSIGNED ? int16_t(a.value[0]) : int16_t(int8_t(a.value[0]));
      out.push_back(BYTE(w));
      out.push_back(BYTE(w >> 8));
      break;
    }
    case 13:
      out.insert(out.end(), a.value, a.value + 13);
      out.push_back(0);
      break;
    default: out.insert(out.end(), a.value, a.value + a.tag);
  }
}

// Lay packs the arguments of these built-ins from the third on into one block, and
// RunIsNumberBuiltin rules them out of the short call.
bool ReverseOrder(WORD number) { return number == 28 || number == 46 || number == 546 || number == 560; }

// The order is also an index: kBytes in RunCResultBytes has one size per name, so a new width
// needs its size at the same position there.
enum ResultWidth { RW_NONE, RW_8, RW_16, RW_32, RW_POINTER, RW_FLOAT, RW_DOUBLE, RW_VALUE13 };

ResultWidth WidthOf(BYTE type) {
  switch (type) {
    case 0: case CT_BOOL: case CT_INT: case CT_WORD: case CT_HWND: case CT_HSQLHANDLE: case CT_HFILE:
      return RW_16;
    // Nothing reads a VOID function's value, and its node has no room for one.
    case CT_VOID: return RW_NONE;
    case CT_CHAR: case CT_BYTE: return RW_8;
    case CT_LONG: case CT_DWORD: case CT_HSTRING: case CT_TEMPLATE: return RW_32;
    case CT_FLOAT: return RW_FLOAT;
    case CT_DOUBLE: return RW_DOUBLE;
    case CT_NUMBER: case CT_DATETIME: return RW_VALUE13;
    default:
      // The range from CT_LPBOOL to CT_LPHSQLHANDLE, 38 to 52, also takes in codes that CType
      // gives no name. A code that fits no test gets RW_NONE, and Invoke then stores nothing.
      if (type == CT_LPSTR || (type >= CT_LPBOOL && type <= CT_LPHSQLHANDLE) || type == CT_LPHFILE || type == CT_LPVOID)
        return RW_POINTER;
      return RW_NONE;
  }
}

// Built-ins are the system's own C++ functions: called directly, so that a
// throw inside one (a stop of the run) unwinds through ordinary frames.
using I = intptr_t;
// Each argument travels as a pointer-sized integer, which suits integers and pointers but not
// floating point, so Invoke sends calls with floats elsewhere. n must be 0 to 12: the default
// branch takes any other count for 12.
I CallDirect(FARPROC fn, const I* a, int n) {
  switch (n) {
    case 0: return tarn::FromFarProc<I (*)()>(fn)();
    case 1: return tarn::FromFarProc<I (*)(I)>(fn)(a[0]);
    case 2: return tarn::FromFarProc<I (*)(I, I)>(fn)(a[0], a[1]);
    case 3: return tarn::FromFarProc<I (*)(I, I, I)>(fn)(a[0], a[1], a[2]);
    case 4: return tarn::FromFarProc<I (*)(I, I, I, I)>(fn)(a[0], a[1], a[2], a[3]);
    case 5: return tarn::FromFarProc<I (*)(I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4]);
    case 6: return tarn::FromFarProc<I (*)(I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7: return tarn::FromFarProc<I (*)(I, I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8: return tarn::FromFarProc<I (*)(I, I, I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9:
      return tarn::FromFarProc<I (*)(I, I, I, I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                                                       a[8]);
    case 10:
      return tarn::FromFarProc<I (*)(I, I, I, I, I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                          a[7], a[8], a[9]);
    case 11:
      return tarn::FromFarProc<I (*)(I, I, I, I, I, I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                             a[7], a[8], a[9], a[10]);
    default:
      return tarn::FromFarProc<I (*)(I, I, I, I, I, I, I, I, I, I, I, I)>(fn)(a[0], a[1], a[2], a[3], a[4], a[5],
                                                                                a[6], a[7], a[8], a[9], a[10], a[11]);
  }
}
// Must match the longest call in CallDirect. The address of a 13-byte result counts as an
// argument, which leaves eleven for the caller in that case.
constexpr int kMaxDirectArgs = 12;

// The C values of one call: most calls have few, kept without allocation.
class ArgList {
 public:
  void push_back(const NativeValue& v) {
    if (count_ < kInline) {
      inline_[count_++] = v;
      return;
    }
    // Reached with more_ empty only by the ninth value: the eight inline ones are copied over
    // first, so that data() still gives one unbroken array. A pointer taken from data() earlier
    // then no longer shows the current values.
    if (more_.empty()) more_.assign(inline_, inline_ + kInline);
    more_.push_back(v);
    ++count_;
  }
  size_t size() const { return count_; }
  NativeValue* data() { return count_ <= kInline ? inline_ : more_.data(); }
  NativeValue& operator[](size_t k) { return data()[k]; }

 private:
  static constexpr size_t kInline = 8;
  NativeValue inline_[kInline];
  std::vector<NativeValue> more_;
  size_t count_ = 0;
};

class Call {
 public:
  explicit Call(const BYTE* node) : node_(node), n_(NodeOperandCount(node)), mark_(RunStringBufferMark()) {}

  void Run() {
    const BYTE* descNode = CmpNodeOperand(node_, 0);
    DWORD at = NodeResultOffset(descNode);
    if (!NodeIsConstant(descNode) || at + extdesc::kBytes > tarn::get16(RunRegs.codeBase + 3)) {
      for (int i = 1; i < n_; i += 2) RunEvalNode(CmpNodeOperand(node_, i));
      return Damaged();
    }
    const BYTE* desc = RunRegs.codeBase + at;
    library_ = tarn::get32(desc + extdesc::Library);
    number_ = tarn::get16(desc + extdesc::Number);
    returnType_ = desc[extdesc::ReturnType];
    builtin_ = library_ == 0;
    {
      RunArgumentsFor lend(builtin_);
      for (int i = 1; i < n_; i += 2) RunEvalNode(CmpNodeOperand(node_, i));
    }
    if (desc[extdesc::Flags] & kDescHasStructures) {
      WORD len = 0;
      const BYTE* list = ItemFindAttr(tarn::get32(desc + extdesc::Function), kStructListKind, &len);
      if (list) structList_.assign(list, list + len);
    }
    if (!Lay()) return;
    FARPROC fn = RunGetFunctionAddress(library_, number_);
    if (!fn) {
      RunFatalError(kErrExternalNotFound, TRUE);
      return;
    }
    if (!Invoke(fn)) return;
    if (builtin_) RunStringBufferEndLends(mark_);
    for (const Bounce& b : bounces_) std::memmove(b.target, b.bytes, b.size);
    CopyBack();
    for (int i = 2; i < n_; i += 2)
      if (const BYTE* w = CmpNodeOperandOrNull(node_, i)) RunEvalNode(w);
  }

 private:
  void Damaged() { RunFatalError(kErrDamagedCode, TRUE); }
  // Unlike Damaged, which passes quit, this leaves the user a choice. The run may go on
  // afterwards, so callers still have to give up the call by answering false.
  void Fault() { RunFatalError(kErrCodeExecution, FALSE); }

  bool Push(const Arg& a) {
    NativeValue v;
    switch (a.cls) {
      case AC_FLOAT:
        v.kind = NATIVE_FLOAT;
        std::memmove(&v.f, a.value, 4);
        // One floating point argument is enough to keep the whole call off CallDirect.
        floats_ = true;
        break;
      case AC_DOUBLE:
        v.kind = NATIVE_DOUBLE;
        std::memmove(&v.d, a.value, 8);
        floats_ = true;
        break;
      case AC_POINTER:
        v.kind = NATIVE_POINTER;
        if (!Pointer(a, &v.p)) {
          Fault();
          return false;
        }
        // External functions get the slot's own address, aligned or not. Text buffers are left out
        // because they are addressed byte by byte.
        if (builtin_ && IsByRef(a.op) && !IsTextBuffer(a.op)) v.p = Aligned(v.p, RunByRefSize(a.node));
        break;
      case AC_VALUE13:
        // Built-ins take a Number by its address; external functions by value.
        if (builtin_) {
          v.kind = NATIVE_POINTER;
          // The address leads into the node's own value, just past its tag, and not to a copy.
          v.p = const_cast<BYTE*>(a.value);
        } else {
          v.kind = NATIVE_BYTES;
          v.bytes = a.value;
          v.size = 14;  // 13 value bytes and the pad byte
        }
        break;
      default:
        v.kind = NATIVE_INT;
        v.i = Integer(a);
    }
    args_.push_back(v);
    return true;
  }

  // The arguments in calling order, structures packed.
  bool Lay() {
    // Five operands give two arguments, in slots 1 and 3; a lone descriptor gives none.
    const size_t count = n_ > 1 ? static_cast<size_t>(n_ / 2) : 0;  // argument slots 1, 3, 5, ...
    bool reverse = builtin_ && ReverseOrder(number_);
    // Must come before the reading loop, which fills a fixed array of kMaxArgs entries.
    if (count > static_cast<size_t>(kMaxArgs)) {
      Damaged();
      return false;
    }
    Arg all[kMaxArgs];
    for (size_t k = 0; k < count; ++k)
      if (!ReadArg(CmpNodeOperand(node_, static_cast<int>(2 * k + 1)), &all[k])) {
        Damaged();
        return false;
      }
    if (reverse) {
      // The first two arguments as they are, the window parameters as one
      // block with the first at the lowest address.
      for (size_t k = 0; k < count && k < 2; ++k)
        if (!Push(all[k])) return false;
      // A 2-byte argument followed by a 4-byte one makes a block of six bytes, with the second at
      // offset 2.
      for (size_t k = 2; k < count; ++k) AppendStackValue(windowParams_, all[k]);
      // Number 546 is called without the block's address. For the others it is taken only now,
      // after the last append, because a growing block can move; with no window parameters it is
      // null.
      if (number_ != 546) {
        NativeValue v;
        v.kind = NATIVE_POINTER;
        v.p = windowParams_.empty() ? nullptr : windowParams_.data();
        args_.push_back(v);
      }
      return true;
    }
    Structure* open = nullptr;
    for (size_t k = 0; k < count; ++k) {
      // The list has two bytes per argument, flags and then declared size, so the third argument
      // (k = 2) uses bytes 4 and 5. Arguments beyond the end of the list read as having no flags
      // and no declared size.
      BYTE flags = 2 * k < structList_.size() ? structList_[2 * k] : 0;
      BYTE declared = 2 * k + 1 < structList_.size() ? structList_[2 * k + 1] : 0;
      // While a structure is open, a further first flag has no effect, so structures do not nest.
      if (!open && (flags & (kStructFirst | kStructFirstByPointer))) {
        // Growing this vector moves the earlier Structure objects, but a moved byte vector keeps
        // its heap block, so addresses already in args_ stay good. No open structure is disturbed,
        // as a new one starts only when none is open.
        structures_.emplace_back();
        open = &structures_.back();
        open->byPointer = (flags & kStructFirstByPointer) != 0;
      }
      if (!open) {
        if (!Push(all[k])) return false;
        continue;
      }
      if (!AddMember(*open, all[k], declared)) return false;
      // One argument may carry both a first and the last flag, making a structure of a single
      // member. The address of the bytes is taken only at this point, when no member can follow
      // and move them. A structure passed by value is first padded to even length, so 5 bytes
      // become 6.
      if (flags & kStructLast) {
        NativeValue v;
        if (open->byPointer) {
          v.kind = NATIVE_POINTER;
          v.p = open->bytes.data();
        } else {
          if (open->bytes.size() & 1) open->bytes.push_back(0);
          v.kind = NATIVE_BYTES;
          v.bytes = open->bytes.data();
          v.size = static_cast<WORD>(open->bytes.size());
        }
        args_.push_back(v);
        open = nullptr;
      }
    }
    if (open) {
      Damaged();  // a structure that never ends
      return false;
    }
    return true;
  }

  bool AddMember(Structure& s, const Arg& a, BYTE declared) {
    // The declared size wins, then the node's by-reference size, then the tag. A declared size
    // also marks the member as text, so its value is taken as the address of a string whatever its
    // conversion.
    WORD size = declared ? declared : RunByRefSize(a.node) ? RunByRefSize(a.node) : a.tag;
    if (s.bytes.size() + size > 0xFFFF) {
      Damaged();
      return false;
    }
    Member m{static_cast<DWORD>(s.bytes.size()), size, declared != 0, nullptr};
    // The new bytes start as zeros, which is what a null pointer or a value shorter than the
    // member leaves behind. The member begins where the last one ended, with no alignment gap.
    s.bytes.resize(s.bytes.size() + size);
    BYTE* to = s.bytes.data() + m.offset;
    if (m.text || a.cls == AC_POINTER) {
      // The member's bytes are read from (and copied back to) what the
      // pointer addresses: all of them must lie there.
      void* p = nullptr;
      if (!Pointer(a, &p, size)) {
        Fault();
        return false;
      }
      if (m.text) {
        const char* text = static_cast<const char*>(p);
        // Leaves room for the terminator: a declared size of 4 and the text ABCDE give A, B, C and
        // a zero. A null pointer gives an empty string.
        size_t len = text ? strnlen(text, size - 1) : 0;
        std::memmove(to, text, len);
        to[len] = 0;
        // A string passed by value is input only, so it gets no address to copy back to.
        if (IsTextBuffer(a.op)) m.copyBack = p;
      } else if (p) {
        std::memmove(to, p, size);
        if (IsByRef(a.op)) m.copyBack = p;
      }
    } else {
      std::memmove(to, a.value, size < a.tag ? size : a.tag);
    }
    s.members.push_back(m);
    return true;
  }

  bool Invoke(FARPROC fn) {
    ResultWidth w = WidthOf(returnType_);
    BYTE area[13] = {};
    // A 13-byte result takes one more argument, the address of local storage, placed last. What is
    // stored afterwards comes from the pointer the function returns, and it must be copied before
    // this method ends and area with it.
    if (w == RW_VALUE13) {
      NativeValue v;
      v.kind = NATIVE_POINTER;
      v.p = area;
      args_.push_back(v);
    }
    NativeValue r;
    bool direct = builtin_ && !floats_ && w != RW_FLOAT && w != RW_DOUBLE &&
                  static_cast<int>(args_.size()) <= kMaxDirectArgs;
    if (direct) {
      I a[kMaxDirectArgs] = {};
      for (size_t k = 0; k < args_.size(); ++k)
        a[k] = args_[k].kind == NATIVE_POINTER ? reinterpret_cast<I>(args_[k].p) : static_cast<I>(args_[k].i);
      I got = CallDirect(fn, a, static_cast<int>(args_.size()));
      // Both views are filled because the stores below read r.p for pointer and 13-byte results
      // and r.i for integers.
      r.i = got;
      r.p = reinterpret_cast<void*>(got);
    } else {
      NativeKind kind = w == RW_FLOAT ? NATIVE_FLOAT : w == RW_DOUBLE ? NATIVE_DOUBLE
                        : w == RW_POINTER || w == RW_VALUE13 ? NATIVE_POINTER : w == RW_NONE ? NATIVE_VOID : NATIVE_INT;
      if (!NativeCall(fn, args_.data(), static_cast<int>(args_.size()), kind, &r)) {
        Damaged();
        return false;
      }
    }
    BYTE* out = RunNodeResult(node_);
    // The integer cases narrow what came back: a register holding FFFF1234 hex is stored as 1234
    // for a 16-bit result, since the callee vouches only for the low part.
    switch (w) {
      case RW_8: out[0] = static_cast<BYTE>(r.i); break;
      case RW_16: tarn::put16(out, static_cast<WORD>(r.i)); break;
      case RW_32: tarn::put32(out, static_cast<DWORD>(r.i)); break;
      // The node has four bytes for a pointer, so its far address is stored, with 0 for null.
      case RW_POINTER: tarn::put32(out, r.p ? FarAddrFromPtr(r.p) : 0); break;
      case RW_FLOAT: std::memmove(out, &r.f, 4); break;
      case RW_DOUBLE: std::memmove(out, &r.d, 8); break;
      case RW_VALUE13:
        if (r.p) std::memmove(out, r.p, 13);
        else std::memset(out, 0, 13);
        break;
      default: break;
    }
    return true;
  }

  // Frame slots lie at any byte; a built-in writes through a typed pointer,
  // so a misaligned one goes by way of an aligned copy.
  void* Aligned(void* p, BYTE size) {
    // A 4-byte slot at an address ending in 6 is bounced, as 6 % 4 is 2; one ending in 8 is passed
    // as it is. The bounce's own bytes become the argument, and target remembers where Run must
    // return them.
    if (!p || (size != 2 && size != 4 && size != 8) || reinterpret_cast<uintptr_t>(p) % size == 0) return p;
    if (bounces_.empty()) bounces_.reserve(kMaxArgs);  // one per argument at most: addresses stay put
    Bounce& b = bounces_.emplace_back();
    b.target = p;
    b.size = size;
    std::memmove(b.bytes, p, size);
    return b.bytes;
  }

  void CopyBack() {
    for (Structure& s : structures_) {
      // A callee changes only its own copy of a structure passed by value.
      if (!s.byPointer) continue;
      for (const Member& m : s.members) {
        if (!m.copyBack) continue;
        const BYTE* from = s.bytes.data() + m.offset;
        if (m.text) {
          size_t len = strnlen(reinterpret_cast<const char*>(from), m.size);
          std::memmove(m.copyBack, from, len);
          static_cast<BYTE*>(m.copyBack)[len] = 0;
        } else {
          // The full size is in order here: AddMember resolved the address for this many bytes.
          std::memmove(m.copyBack, from, m.size);
        }
      }
    }
  }

  const BYTE* node_;
  int n_;
  size_t mark_;
  HITEM library_ = 0;
  WORD number_ = 0;
  BYTE returnType_ = 0;
  bool builtin_ = false;
  bool floats_ = false;
  std::vector<BYTE> structList_;
  ArgList args_;
  struct Bounce {
    void* target;
    BYTE size;
    alignas(8) BYTE bytes[8];
  };
  // args_ holds raw addresses into this vector and the two after it, so all three must live,
  // unmoved, until the call is over.
  std::vector<Bounce> bounces_;
  std::vector<BYTE> windowParams_;
  std::vector<Structure> structures_;
};

void ExtFun(const BYTE* node) {
  // Taken before the arguments are evaluated, so string buffers made for this call go when it ends
  // while those of an enclosing call remain.
  size_t mark = RunStringBufferMark();
  RunPassingThrough([&] { Call(node).Run(); }, [&] { RunStringBufferFreeTo(mark); });
  RunStringBufferFreeTo(mark);
}

}  // namespace

bool RunIsNumberBuiltin(const BYTE* desc) {
  // Looks at the descriptor alone. Whether the arguments really are Numbers is for the caller to
  // check, as Builder::Builtin does.
  WORD number = tarn::get16(desc + extdesc::Number);
  return tarn::get32(desc + extdesc::Library) == 0 && !(desc[extdesc::Flags] & kDescHasStructures) &&
         !ReverseOrder(number) && WidthOf(desc[extdesc::ReturnType]) == RW_VALUE13;
}

bool RunIsPlainBuiltin(const BYTE* desc, int argCount) {
  WORD number = tarn::get16(desc + extdesc::Number);
  ResultWidth w = WidthOf(desc[extdesc::ReturnType]);
  return tarn::get32(desc + extdesc::Library) == 0 && !(desc[extdesc::Flags] & kDescHasStructures) &&
         !ReverseOrder(number) && argCount <= kMaxDirectArgs &&
         (w == RW_NONE || w == RW_8 || w == RW_16 || w == RW_32);
}

bool RunCallPlainBuiltin(WORD number, const intptr_t* args, int count, intptr_t* result) {
  size_t mark = RunStringBufferMark();
  bool called = false;
  RunPassingThrough(
      [&] {
        FARPROC fn = RunGetFunctionAddress(0, number);
        if (!fn) {
          RunFatalError(kErrExternalNotFound, TRUE);
          return;
        }
        *result = CallDirect(fn, args, count);
        called = true;
      },
      [&] { RunStringBufferFreeTo(mark); });
  RunStringBufferFreeTo(mark);
  return called;
}

void RunCallNumberBuiltin(WORD number, const BYTE* const* args, int count, BYTE* out) {
  size_t mark = RunStringBufferMark();
  RunPassingThrough(
      [&] {
        FARPROC fn = RunGetFunctionAddress(0, number);
        if (!fn) {
          RunFatalError(kErrExternalNotFound, TRUE);
          return;
        }
        BYTE area[13] = {};
        I a[kMaxDirectArgs] = {};
        for (int k = 0; k < count; ++k) a[k] = reinterpret_cast<I>(args[k]);
        // The result address follows the last argument: with two arguments it sits in a[2] and
        // three values are passed. count may therefore be 11 at most.
        a[count] = reinterpret_cast<I>(area);
        auto* r = reinterpret_cast<const BYTE*>(CallDirect(fn, a, count + 1));
        if (r) std::memmove(out, r, 13);
        else std::memset(out, 0, 13);
      },
      [&] { RunStringBufferFreeTo(mark); });
  RunStringBufferFreeTo(mark);
}

BYTE RunCResultBytes(BYTE returnType) {
  // CT_INT, for example, maps to RW_16, which is index 2 and gives 2 bytes; CT_NUMBER maps to
  // index 7 and gives 13.
  static constexpr BYTE kBytes[] = {0, 1, 2, 4, 4, 4, 8, 13};  // by ResultWidth
  return kBytes[WidthOf(returnType)];
}

// Has to run before any code with an EXTFUN node is evaluated, since this is what ties the opcode
// to ExtFun.
void RunSetExternalCallHandlers() { RunSetOpcode(OP_EXTFUN, ExtFun, 0, 0, 0, 0); }
