#include "engine/compiled_actions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/upper_routines.h"
#include "engine/builtin_call_form.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/flat_runner.h"
#include "engine/flat_walk.h"
#include "engine/fraction_form.h"
#include "engine/internal_call.h"
#include "engine/register_form.h"
#include "engine/return_slots.h"
#include "model/run_state.h"
#include "engine/statement_cache.h"
#include "engine/statements.h"
#include "engine/string_append.h"
#include "engine/strings.h"
#include "engine/tools_library.h"
#include "model/item_attr.h"
#include "model/item_flags.h"
#include "model/type_info.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/local_heap_serial.h"

namespace {

constexpr int kMaxVars = kRegVars;
constexpr BYTE kNoVar = 0xFF;
constexpr WORD kNoCall = 0xFFFF;
// Statements between two yield tests; the pump itself lets most tests
// pass too, so a stop is seen within a few thousand statements.
constexpr int kYieldEvery = 256;
// Steps of a Set or While whose code runs in the register form alone (no
// calls, no append), an If of such a condition and no Else If, a Return
// of such a value or of whole values and direct calls: the run goes to it
// without asking the plan. Numbered on from the walk's kinds, so that one
// jump table takes them all.
constexpr BYTE kStepWhole = FW_ADVANCE + 1, kWhileWhole = FW_ADVANCE + 2, kIfWhole = FW_ADVANCE + 3,
               kReturnWhole = FW_ADVANCE + 4, kReturnCalls = FW_ADVANCE + 5;
// An If of that kind whose body starts with a Return of that kind: the
// Return follows in the same turn.
constexpr BYTE kIfReturnWhole = FW_ADVANCE + 6;
// A Set of no register form whose form of decimal places is a fused store.
constexpr BYTE kStepFused = FW_ADVANCE + 7;

int yieldCountdown = kYieldEvery;
constexpr LONG kLastFrameOffset = kEvalStackBytes - kEvalFrameBytes;
bool animating = false;  // seen at the outermost entry and each yield test

struct DirectCall {
  const BYTE* node = nullptr;  // the INTFUN
  bool resolved = false;
  bool direct = false;
  HITEM fn = 0;
  RunItemRecord* f = nullptr;
  struct CompiledActions* callee = nullptr;
  WORD localsSize = 0, paramsSize = 0;
  WORD returnKind = 0;
  DWORD areaBytes = 0;          // the locals' and the parameters'
  bool hasLocals = false;
  int count = 0;                // parameters bound
  std::vector<BYTE> paramVar;   // the callee's variable of each
  std::vector<WORD> paramAt;    // each one's offset in the parameters
  // The callee's masks once every parameter it reads is bound to a value
  // of the register form (ProgramVars::Place).
  uint32_t presetBound = 0;
  uint64_t presetState = 0, presetReady = 0;
};

struct ExprPlan {
  RunItemRecord* r = nullptr;  // null: no code
  BOOL truth = FALSE;
  const FlatExpr* flat = nullptr;  // null: the code runs outside the compiled form
  const BYTE* block = nullptr;
  const BYTE* root = nullptr;
  WORD temps = 0;
  std::vector<BYTE> var;   // by operation: the list's variable
  std::vector<WORD> call;  // by operation: its DirectCall
  bool callsResolved = false;
  bool clear = false;  // a call made the usual way finds its temporaries cleared
  // Every operation one of whole Numbers (no call, no tree-walked node):
  // tried first without a frame, in the register form.
  RegCode reg;
  // Every operation one of Numbers of few decimal places: tried next.
  FracCode frac;
  // Set s = s || 'text' of a String variable: the text is appended to the
  // variable's string when nothing else holds it.
  bool append = false;
  BYTE appendMode = 0;
  WORD appendOffset = 0;
  std::string tail;
  // A statement that is one built-in call of plain variables: made
  // without the tree walk of its nodes.
  BuiltinCallForm builtin;
  const BYTE* builtinBlock = nullptr;
};

}  // namespace

struct CompiledActions {
  RunItemRecord* owner = nullptr;
  FlatWalk* walk = nullptr;
  int start = kFlatEnd;
  std::vector<ExprPlan> stmt;  // by walk entry
  std::vector<ExprPlan> arm;   // by walk arm
  struct Key {
    BYTE mode;
    WORD offset;
    BYTE width;  // a Number's 13 bytes or an array's 2-byte handle
  };
  Key vars[kMaxVars];
  int varCount = 0;
  // By variable: one of the list's own locals or parameters, whose bytes
  // stay where they are for the whole of a call.
  uint32_t frameVars = 0;
  std::deque<DirectCall> calls;
  // Only its own locals and parameters, nothing run outside the compiled
  // form: a call of it needs no context record.
  bool frameLocal = true;
  bool hasBreaks = false;
  DWORD breakSerial = 0;
  std::vector<int64_t> consts;  // the register form's constant slots
  // By walk entry, what the run reads of it, in one place.
  struct Step {
    BYTE kind;
    HITEM item;
    ExprPlan* plan;
    int next, body, other;  // entries; below 0 the walk ends
    int armBegin, armCount;
  };
  std::vector<Step> steps;
  std::vector<int> armTo;  // by walk arm: its entry
  // By call level: the slot array of a direct call of the list, its
  // constants in place (one call of a list runs at a level at a time).
  struct Level {
    std::unique_ptr<int64_t[]> slots;
    int64_t* free = nullptr;  // slots while no call of the list runs at the level
    // The far address of the call area where the last call at the level
    // took it: calls nest alike, so most take the same place again.
    DWORD areaAt = ~0u;
    FARADDR areaBase = 0, areaFar = 0, paramsFar = 0;
  };
  Level levels[kReturnLevels];

  // A fresh slot array with the constants in place.
  std::unique_ptr<int64_t[]> NewSlots() const {
    auto s = std::make_unique<int64_t[]>(kRegSlots);
    std::copy(consts.begin(), consts.end(), s.get() + kRegVars);
    return s;
  }

  BYTE VarOf(BYTE mode, WORD offset, BYTE width = NUMBER_SIZE) {
    if (BYTE x = FindVar(mode, offset, width); x != kNoVar) return x;
    if (varCount == kMaxVars) return kNoVar;
    vars[varCount] = Key{mode, offset, width};
    return static_cast<BYTE>(varCount++);
  }
  BYTE FindVar(BYTE mode, WORD offset, BYTE width = NUMBER_SIZE) const {
    for (int i = 0; i < varCount; ++i)
      if (vars[i].mode == mode && vars[i].offset == offset && vars[i].width == width) return static_cast<BYTE>(i);
    return kNoVar;
  }
};

namespace {

// The variables of one run of a compiled list. A value is in memory, held
// fast and equal to memory, or held fast only (masks by variable). Every
// run in progress is on one chain, so that whatever runs outside finds
// every variable written.
class ProgramVars {
 public:
  // slots: the run's slot array, the list's constants in place.
  ProgramVars(CompiledActions& c, int64_t* slots) : c_(c), up_(top), slots_(slots) { top = this; }
  // A direct call of fn, its whole Return going to *ret.
  ProgramVars(CompiledActions& c, int64_t* slots, HITEM fn, int64_t* ret)
      : retTo(ret), yieldItem(fn), direct(true), c_(c), up_(top), slots_(slots) {
    top = this;
  }
  // A direct call's variables are its own locals and parameters, given
  // back with its area right after: nothing is left to see them.
  ~ProgramVars() {
    if (!direct) Flush();
    top = up_;
  }
  ProgramVars(const ProgramVars&) = delete;
  ProgramVars& operator=(const ProgramVars&) = delete;

  static void FlushChain() {
    for (ProgramVars* v = top; v; v = v->up_) v->Flush();
  }
  static void ForgetChain() {
    for (ProgramVars* v = top; v; v = v->up_) v->Forget();
  }

  // A parameter bound by a direct call: its value held fast only.
  void Preset(BYTE x, BYTE* p, int64_t v) {
    const uint32_t b = 1u << x;
    at_[x] = p;
    bound_ |= b;
    state_ |= kHeldOnly << x;
    ready_ |= kBound << x;
    Hold(x, v);
  }

  // A parameter bound by a direct call to a value of the register form:
  // its bytes and value; PresetMasks then holds every such one at once.
  void Place(BYTE x, BYTE* p, int64_t v) {
    at_[x] = p;
    slots_[x] = v;
  }
  void PresetMasks(const DirectCall& d) {
    bound_ |= d.presetBound;
    state_ |= d.presetState;
    ready_ |= d.presetReady;
  }
  static void MasksOf(DirectCall& d) {
    for (BYTE x : d.paramVar) {
      if (x == kNoVar) continue;
      d.presetBound |= 1u << x;
      d.presetState |= kHeldOnly << x;
      d.presetReady |= (kBound | 1) << x;
    }
  }

  // The policy of FlatRunner.
  bool Get(WORD k, const FlatOp& op, int64_t* out) {
    BYTE x = plan->var[k];
    if (x == kNoVar || noCache_) {
      const BYTE* p = Resolve(op.mode, op.offset);
      return p && FlatExact(p, out);
    }
    const uint32_t b = 1u << x;
    if (state_ & b) {
      if (!(frac_ & b)) {
        *out = slots_[x];
        return true;
      }
      Unhold(x);  // the flat form reads fractions from their bytes
    }
    const BYTE* p = (bound_ & b) ? at_[x] : Bind(x);
    if (!p || !FlatExact(p, out)) return false;
    if (noCache_) return true;
    state_ |= b;
    Hold(x, *out);
    return true;
  }
  BYTE* Address(WORD k, const FlatOp& op) {
    BYTE x = plan->var[k];
    if (x == kNoVar || noCache_) return Resolve(op.mode, op.offset);
    return (bound_ & (1u << x)) ? at_[x] : Bind(x);
  }
  void Put(WORD k, const FlatOp&, BYTE* at, int64_t v) {
    BYTE x = plan->var[k];
    if (x == kNoVar || noCache_) {
      NumFastWrite(reinterpret_cast<NUMBER*>(at), v);
      return;
    }
    state_ |= kHeldOnly << x;
    frac_ &= ~(1u << x);
    Hold(x, v);
  }
  void PutBytes(WORD k, const FlatOp&, BYTE* at, const BYTE* bytes) {
    std::memmove(at, bytes, NUMBER_SIZE);
    BYTE x = plan->var[k];
    if (x != kNoVar && !noCache_) {
      state_ &= ~(kHeldOnly << x);
      ready_ &= ~(uint64_t{1} << x);
      frac_ &= ~(1u << x);
    }
  }
  void BeforeForeign() { FlushChain(); }
  void AfterForeign() { ForgetChain(); }
  void AfterBuiltin() {}
  bool ShowRoot() { return false; }
  // A Return of a direct call: a whole value goes straight to the caller's
  // slot; any other the level's return slot holds.
  bool Return(bool fast, int64_t v) {
    if (!direct) return false;
    if (!fast) {
      wroteSlot = true;
      return false;
    }
    hasReturn = true;
    *retTo = v;
    return true;
  }
  bool Call(FlatRunner<ProgramVars>& runner, WORD k, const FlatOp& op);
  // whole: args places values of the register form alone.
  template <bool whole, class Args>
  bool Enter(DirectCall& d, Args args, int64_t* value, BYTE* bytes);
  int RegCalls(CompiledActions& c, ExprPlan& e);
  __attribute__((noinline)) int TakeOver(ExprPlan& e, const RegOp* op, size_t from, bool fastResult,
                                         const BYTE* bytes);

  // The statement in its register form: 1 or 0 (its truth; 1 for a store
  // or Return), -1 when some value is not whole, having changed nothing:
  // the ordinary way then gives the same answer from the same operands.
  __attribute__((always_inline)) int Reg(const RegCode& rc) {
    if ((ready_ & rc.need) != rc.need && !Load(rc)) return -1;
    int64_t* s = slots_;
    for (const RegOp& op : rc.ops)
      if (!RegStep(op, s, at_)) return -1;
    return RegEnd(rc);
  }
  // The statement's end, once its operations have run.
  __attribute__((always_inline)) int RegEnd(const RegCode& rc) {
    int64_t* s = slots_;
    // Conditions first: they end most statements.
    if (rc.end == RE_COMPARE) return RegOrder(rc.order, s[rc.a], s[rc.b]) ? 1 : 0;
    switch (rc.end) {
      case RE_TRUTH: return s[rc.a] != 0;
      case RE_STORE:
        s[rc.var] = s[rc.a];
        state_ |= kHeldOnly << rc.var;
        ready_ |= uint64_t{1} << rc.var;
        return 1;
      case RE_ELEMENT: {
        // Never after a call (no statement has both): giving up here
        // runs the statement again the ordinary way.
        BYTE* slot = RegElement(rc.var, rc.array, s[rc.b], at_);
        if (!slot) return -1;
        tarn::put16(slot, NUMBER_SIZE);
        NumFastWrite(reinterpret_cast<NUMBER*>(slot + 2), s[rc.a]);
        return 1;
      }
      default:
        if (direct) {
          hasReturn = true;
          *retTo = s[rc.a];
        } else {
          NumFastWrite(reinterpret_cast<NUMBER*>(RunCurrentReturnSlots().number), s[rc.a]);
        }
        return 1;
    }
  }

  // The statement in its form of decimal places, as Reg answers: values
  // m × 10^-scale only, then, when one is not of the form, again with
  // 13-byte values (scale below 0) that the library takes.
  __attribute__((always_inline)) int Frac(const FracCode& fc) {
    if (fc.fused != FF_NONE && FracFused(fc)) return 1;
    const int r = FracRun<false>(fc);
    return r >= 0 ? r : FracRun<true>(fc);
  }
  // A store of a fused shape from values of the form: false, nothing
  // stored, when one is not or a result does not fit.
  __attribute__((always_inline)) bool FracFused(const FracCode& fc) {
    const BYTE x = fc.var;
    if (noCache_ || (!(bound_ & (1u << x)) && (!Bind(x) || noCache_))) return false;
    int64_t a, v;
    int sa, scale;
    if (!FracGet(fc.fx, &a, &sa)) return false;
    if (fc.fused == FF_MUL_ADD) {
      int64_t b;
      int sb;
      if (!FracGet(fc.fy, &b, &sb) || !FracMulAdd(a, sa, b, sb, fc.km, fc.ks, &v, &scale)) return false;
    } else if (!NumScaledSum(a, sa, fc.km, fc.ks, &v, &scale)) {
      return false;
    }
    if (noCache_) return false;  // two names for one variable's bytes turned up
    FracStore(x, v, scale);
    return true;
  }
  template <bool kBytes>
  int FracRun(const FracCode& fc) {
    if (noCache_) return -1;
    if (fc.end == FE_STORE && !(bound_ & (1u << fc.var)) && (!Bind(fc.var) || noCache_)) return -1;
    int64_t m[kFlatMaxOps];
    int sc[kFlatMaxOps];
    NUMBER nb[kFlatMaxOps];
    m[0] = 0;  // every form has an operation; this tells the compiler so
    sc[0] = 0;
    // Operation j's value in its 13-byte form.
    auto bytes = [&](BYTE j) -> const NUMBER* {
      if (sc[j] >= 0) {
        NumScaledWrite(&nb[j], m[j], sc[j]);
        sc[j] = -1;
      }
      return &nb[j];
    };
    const FracOp* const ops = fc.ops.data();
    const size_t n = fc.ops.size();
    for (size_t k = 0; k < n; ++k) {
      const FracOp& op = ops[k];
      bool ok;
      switch (op.code) {
        case FR_GET:
          if (FracGet(op.var, &m[k], &sc[k])) continue;
          if constexpr (kBytes) {
            if (!VarBytes(op.var, &nb[k])) return -1;
            sc[k] = -1;
            continue;
          }
          return -1;
        case FR_CONST:
          m[k] = op.m;
          sc[k] = op.scale;
          continue;
        case FR_BYTES:
          if constexpr (kBytes) {
            nb[k] = fc.bytes[static_cast<size_t>(op.m)];
            sc[k] = -1;
            continue;
          }
          return -1;
        case FR_ADD:
          ok = (!kBytes || (sc[op.a] | sc[op.b]) >= 0) &&
               NumScaledSum(m[op.a], sc[op.a], m[op.b], sc[op.b], &m[k], &sc[k]);
          break;
        case FR_SUB:
          ok = (!kBytes || (sc[op.a] | sc[op.b]) >= 0) &&
               NumScaledDifference(m[op.a], sc[op.a], m[op.b], sc[op.b], &m[k], &sc[k]);
          break;
        default:
          ok = (!kBytes || (sc[op.a] | sc[op.b]) >= 0) &&
               NumScaledProduct(m[op.a], sc[op.a], m[op.b], sc[op.b], &m[k], &sc[k]);
          break;
      }
      if (ok) continue;
      if constexpr (kBytes) {
        const NUMBER* x = bytes(op.a);
        FracLibrary(op.code, &nb[k], x, bytes(op.b));
        sc[k] = -1;
      } else {
        return -1;
      }
    }
    if (noCache_) return -1;  // two names for one variable's bytes turned up
    const BYTE a = fc.a;
    int64_t v = m[a];
    int scale = sc[a];
    switch (fc.end) {
      case FE_COMPARE: {
        bool known = false;
        const bool r = scale >= 0 && sc[fc.b] >= 0 && FracOrder(fc.order, v, scale, m[fc.b], sc[fc.b], &known);
        if (known) return r;
        if constexpr (kBytes) {
          const NUMBER* x = bytes(a);
          const int order = Tools().compare(x, bytes(fc.b));
          return (fc.order & (order < 0 ? 1 : order == 0 ? 2 : 4)) != 0;
        } else {
          return -1;
        }
      }
      case FE_TRUTH: return scale >= 0 ? v != 0 : -1;
      case FE_STORE: {
        const BYTE x = fc.var;
        if (scale < 0) {
          std::memcpy(at_[x], &nb[a], NUMBER_SIZE);
          state_ &= ~(kHeldOnly << x);
          ready_ &= ~(uint64_t{1} << x);
          frac_ &= ~(1u << x);
          return 1;
        }
        FracStore(x, v, scale);
        return 1;
      }
      default: {
        BYTE* slot = RunCurrentReturnSlots().number;
        if (scale >= 0) {
          FracTrim(&v, &scale);
          if (direct && scale == 0) {
            hasReturn = true;
            *retTo = v;
            return 1;
          }
          NumScaledWrite(reinterpret_cast<NUMBER*>(slot), v, scale);
        } else {
          std::memcpy(slot, &nb[a], NUMBER_SIZE);
        }
        if (direct) wroteSlot = true;
        return 1;
      }
    }
  }

  // An append of a constant text to a String variable that nothing else
  // holds: the texts wait here until anything else may look (FALSE when
  // the statement must run the ordinary way).
  __attribute__((always_inline)) bool Append(const ExprPlan& e) {
    if (str_ && str_->active && str_->mode == e.appendMode && str_->offset == e.appendOffset) {
      str_->pending += e.tail;
      return true;
    }
    FlushString();
    FARADDR base = FlatModeBase(e.appendMode);
    BYTE* slot = static_cast<BYTE*>(FarResolve(e.appendOffset ? FarAdd(base, e.appendOffset) : base, 4));
    if (!slot) return false;
    HSTRING h = tarn::get32(slot);
    if (!h || HstrIsConstant(h) || HSGetRef(h) != 1) return false;
    if (!str_) str_ = std::make_unique<PendingAppend>();
    str_->active = true;
    str_->mode = e.appendMode;
    str_->offset = e.appendOffset;
    str_->slot = slot;
    str_->h = h;
    str_->pending.assign(e.tail);
    return true;
  }

  const ExprPlan* plan = nullptr;  // the expression running
  int64_t* retTo = nullptr;
  HITEM yieldItem = 0;  // the function whose yield context a direct call skipped
  bool direct = false;     // called directly: a Return keeps its value fast
  // Only whole values ran since the statement's tests: nothing else can
  // have halted the run, set a break or moved a variable.
  bool quiet = false;
  bool hasReturn = false;  // a whole value went to *retTo
  bool wroteSlot = false;  // a Return wrote the level's Number slot

 private:
  // The value of a held variable; the register form reads it only while
  // it fits.
  void Hold(BYTE x, int64_t v) {
    slots_[x] = v;
    if (RegFits(v)) ready_ |= uint64_t{1} << x;
    else ready_ &= ~(uint64_t{1} << x);
  }

  // A stored value of the form held, trimmed as its bytes are.
  __attribute__((always_inline)) void FracStore(BYTE x, int64_t v, int scale) {
    FracTrim(&v, &scale);
    slots_[x] = v;
    state_ |= kHeldOnly << x;
    if (scale) {
      frac_ |= 1u << x;
      scale_[x] = static_cast<int8_t>(scale);
      ready_ &= ~(kReadyAndBound << x);
    } else {
      frac_ &= ~(1u << x);
      Hold(x, v);
    }
  }

  // A variable's value as m × 10^-scale: held, or read from its bytes and
  // held from then on; false when it is not of the form.
  bool FracGet(BYTE x, int64_t* m, int* scale) {
    const uint32_t b = 1u << x;
    if (frac_ & b) {
      *m = slots_[x];
      *scale = scale_[x];
      return true;
    }
    if (state_ & b) {
      *m = slots_[x];
      *scale = 0;
      return numfast::Fits(*m);
    }
    const BYTE* p = (bound_ & b) ? at_[x] : Bind(x);
    if (!p || noCache_ || !NumScaledRead(reinterpret_cast<const NUMBER*>(p), m, scale)) return false;
    state_ |= b;
    if (*scale) {
      slots_[x] = *m;
      frac_ |= b;
      scale_[x] = static_cast<int8_t>(*scale);
      ready_ &= ~(kReadyAndBound << x);
    } else {
      Hold(x, *m);
    }
    return true;
  }
  // The library's sum, difference or product of 13-byte values.
  __attribute__((noinline)) static void FracLibrary(BYTE code, NUMBER* r, const NUMBER* x, const NUMBER* y) {
    if (code == FR_ADD) Tools().add(r, x, y);
    else if (code == FR_SUB) Tools().subtract(r, x, y);
    else Tools().multiply(r, x, y);
  }
  // A variable's value in its 13-byte form, held or from its bytes.
  bool VarBytes(BYTE x, NUMBER* out) {
    const uint32_t b = 1u << x;
    if (state_ & b) {
      if (frac_ & b) NumScaledWrite(out, slots_[x], scale_[x]);
      else NumFastWrite(out, slots_[x]);
      return true;
    }
    const BYTE* p = (bound_ & b) ? at_[x] : Bind(x);
    if (!p || noCache_) return false;
    std::memcpy(out, p, NUMBER_SIZE);
    return true;
  }
  // The variable no longer held: its bytes written when only held.
  void Unhold(BYTE x) {
    if (state_ & (uint64_t{1} << (32 + x))) Write(x);
    state_ &= ~(kHeldOnly << x);
    ready_ &= ~(uint64_t{1} << x);
    frac_ &= ~(1u << x);
  }
  void Write(int i) {
    if (frac_ & (1u << i)) NumScaledWrite(reinterpret_cast<NUMBER*>(at_[i]), slots_[i], scale_[i]);
    else NumFastWrite(reinterpret_cast<NUMBER*>(at_[i]), slots_[i]);
  }

  // Reads and binds what the register form needs; false when a value is
  // not whole or a variable cannot be reached. Again after a call (same):
  // false too when a variable no longer holds the value its slot has.
  bool Load(const RegCode& rc, bool same = false) {
    if (noCache_) return false;
    for (uint32_t need = rc.reads & ~static_cast<uint32_t>(ready_); need; need &= need - 1) {
      const BYTE x = static_cast<BYTE>(__builtin_ctz(need));
      const uint32_t b = 1u << x;
      if (state_ & b) return false;  // held, but past 15 digits
      const BYTE* p = (bound_ & b) ? at_[x] : Bind(x);
      int64_t v;
      if (!p || noCache_ || !FlatExact(p, &v) || (same && v != slots_[x])) return false;
      state_ |= b;
      Hold(x, v);
    }
    for (uint32_t need = (rc.writes | rc.handles) & ~static_cast<uint32_t>(ready_ >> 32); need; need &= need - 1) {
      const BYTE x = static_cast<BYTE>(__builtin_ctz(need));
      if ((rc.writes & frac_) & (1u << x)) Unhold(x);  // a whole store may follow
      if (!Bind(x)) return false;
    }
    return !noCache_;
  }

  static BYTE* Resolve(BYTE mode, WORD offset, DWORD width = NUMBER_SIZE) {
    FARADDR base = FlatModeBase(mode);
    return static_cast<BYTE*>(FarResolve(offset ? FarAdd(base, offset) : base, width));
  }
  // The variable's bytes, taken once while the list's registers are
  // current. Two names for overlapping bytes end holding values fast.
  BYTE* Bind(BYTE x) {
    const BYTE width = c_.vars[x].width;
    BYTE* p = Resolve(c_.vars[x].mode, c_.vars[x].offset, width);
    if (!p) return nullptr;
    for (uint32_t others = bound_ & ~(1u << x); others; others &= others - 1) {
      const int y = __builtin_ctz(others);
      const BYTE* q = at_[y];
      if (p < q + c_.vars[y].width && q < p + width) {
        Flush();
        noCache_ = true;
        ready_ = 0;
        return p;
      }
    }
    if (!bound_) {
      boundSerial_ = LocalHeapSerial();
      boundRegs_ = VariableRegisters();
      keepable_ = true;
    }
    at_[x] = p;
    bound_ |= 1u << x;
    if (!noCache_) ready_ |= kBound << x;
    return p;
  }
  // The registers that variables' addresses start from.
  static std::array<FARADDR, 8> VariableRegisters() {
    const EngineRegisters& r = RunRegs;
    return {r.locals, r.params, r.callerParams, r.formData, r.globals, r.binding, r.instance1, r.instance2};
  }
  void FlushString() {
    if (!str_ || !str_->active) return;
    str_->active = false;
    RunAppendOrJoin(str_->slot, str_->h, true, str_->pending.data(), static_cast<DWORD>(str_->pending.size()));
    str_->pending.clear();
  }
  void Flush() {
    FlushString();
    for (uint32_t dirty = static_cast<uint32_t>(state_ >> 32); dirty; dirty &= dirty - 1) Write(__builtin_ctz(dirty));
    state_ &= 0xFFFFFFFFu;
  }
  // After anything outside ran, values are read again; the addresses stay
  // while no block of memory has moved, grown or gone since they were
  // taken and the registers they start from are the same. A direct call's
  // own locals and parameters lie in its area, which nothing moves while
  // the call runs: their bytes stay bound in any case.
  void Forget() {
    state_ = 0;
    frac_ = 0;
    if (keepable_ && LocalHeapSerial() == boundSerial_ && VariableRegisters() == boundRegs_) {
      ready_ &= ~uint64_t{0xFFFFFFFF};
      return;
    }
    const uint32_t keep = direct && !noCache_ ? bound_ & c_.frameVars : 0;
    bound_ = keep;
    ready_ = uint64_t{keep} << 32;
    keepable_ = false;
  }

  static ProgramVars* top;
  CompiledActions& c_;
  ProgramVars* up_;
  int64_t* slots_;
  bool noCache_ = false;
  // By variable: its value is held and fits the register form (the low
  // 32 bits), its bytes are bound for the register form's stores (the
  // high 32).
  static constexpr uint64_t kBound = uint64_t{1} << 32;
  // A value held with decimal places clears both bits: the register form
  // then neither reads the variable nor stores it without Load, which
  // writes it and lets it go first.
  static constexpr uint64_t kReadyAndBound = 1 | kBound;
  uint64_t ready_ = 0;
  // By variable: its value is held (the low 32 bits), held only, not yet
  // written to its bytes (the high 32).
  static constexpr uint64_t kHeldOnly = 1 | uint64_t{1} << 32;
  uint64_t state_ = 0;
  uint32_t bound_ = 0;  // at_ holds its bytes
  // The memory's serial and the registers when the first address was
  // taken, which every address bound since was taken under (not so for a
  // direct call's parameters, bound before any).
  bool keepable_ = false;
  uint64_t boundSerial_ = 0;
  std::array<FARADDR, 8> boundRegs_{};
  // By variable: its held value has decimal places, slots_ holding m and
  // scale_ the places (whole values have none set; the register form of
  // whole Numbers never reads these).
  uint32_t frac_ = 0;
  int8_t scale_[kMaxVars];
  BYTE* at_[kMaxVars];
  struct PendingAppend {
    bool active = false;
    BYTE mode = 0;
    WORD offset = 0;
    BYTE* slot = nullptr;
    HSTRING h = 0;
    std::string pending;
  };
  std::unique_ptr<PendingAppend> str_;
};

ProgramVars* ProgramVars::top = nullptr;

// ---- building ----


// Set s = s || 'text': the store and the read name one variable by a
// register and a constant offset.
void FindAppend(ExprPlan& e, const BYTE* block) {
  auto operand = [block](const BYTE* node, int i) {
    return i == 0 ? node + NodeHeadBytes(NodeOperandCount(node)) : block + NodeOperandWord(node, i);
  };
  auto constWord = [block](const BYTE* node, WORD* out) {
    if (!NodeIsConstant(node)) return false;
    *out = tarn::get16(block + NodeResultOffset(node));
    return true;
  };
  const BYTE* root = block + tarn::get16(block + codeblk::Root);
  if (NodeOpcode(root) != OP_PUTVSTR) return;
  const BYTE flags = NodeFlags(root);
  const bool hasOffset = (flags & kHasOffset) != 0;
  const int n = NodeOperandCount(root);
  if (!AddressFromRegister(flags & kModeMask) || n != (hasOffset ? 2 : 1)) return;
  WORD offset = 0, readOffset = 0;
  if (hasOffset && !constWord(operand(root, 0), &offset)) return;
  const BYTE* concat = operand(root, n - 1);
  if (NodeOpcode(concat) != OP_CONCAT || NodeOperandCount(concat) != 2) return;
  const BYTE* read = operand(concat, 0);
  if (NodeOpcode(read) != OP_GETVSTR || NodeFlags(read) != flags || NodeOperandCount(read) != n - 1) return;
  if (hasOffset && (!constWord(operand(read, 0), &readOffset) || readOffset != offset)) return;
  const BYTE* tail = operand(concat, 1);
  if (!NodeIsConstant(tail)) return;
  RunLockedString text(tarn::get32(block + NodeResultOffset(tail)));
  if (!text.ok()) return;
  e.tail.assign(text.text(), text.length());
  e.append = true;
  e.appendMode = flags & kModeMask;
  e.appendOffset = offset;
}

// A constant whose bytes a fast write gives back as they stand.
bool ExactConst(const ExprPlan& e, const FlatOp& op) {
  int64_t v;
  return op.kind == FK_CONST && op.fastConst && FlatExact(e.block + NodeResultOffset(op.node), &v);
}

// Stores and Returns only as the last operation, of a computed value (a
// constant's own bytes are copied as they stand, but for an element's
// constant that reads back as its bytes). Elements and calls never in one
// statement: an element that gives up after a call would make it again.
bool AllWhole(const ExprPlan& e) {
  const std::vector<FlatOp>& ops = e.flat->ops;
  bool elements = false, calls = false;
  for (size_t k = 0; k < ops.size(); ++k) {
    const FlatOp& op = ops[k];
    const bool last = k + 1 == ops.size();
    switch (op.kind) {
      case FK_CONST:
        if (!op.fastConst) return false;
        break;
      case FK_GETNUM:
        if (e.var[k] == kNoVar) return false;
        break;
      case FK_PUTNUM:
        if (!last || e.var[k] == kNoVar || ops[op.a].kind == FK_CONST) return false;
        break;
      case FK_RETNUM:
        if (!last || ops[op.a].kind == FK_CONST) return false;
        break;
      case FK_PLUS:
      case FK_SUBTRACT:
      case FK_TIMES:
      case FK_COMPARE:
      case FK_TAG13:
      case FK_BACK13:
      case FK_BUILTIN: break;
      case FK_INTFUN:
        // A constant argument is passed as its very bytes.
        for (WORD i = 0; i < op.argCount; ++i)
          if (ops[e.flat->args[op.argBegin + i]].kind == FK_CONST) return false;
        calls = true;
        break;
      case FK_ARRAY:
        if (op.mode && e.var[k] == kNoVar) return false;
        if (op.opcode == OP_PUTARRAYNUM &&
            (!last || (ops[op.b].kind == FK_CONST && !ExactConst(e, ops[op.b]))))
          return false;
        elements = true;
        break;
      default: return false;
    }
  }
  return !(elements && calls);
}

// Tags and their removal only carry a value on: their readers read the
// value they carry.
void PlanWhole(CompiledActions& c, ExprPlan& e) {
  const std::vector<FlatOp>& ops = e.flat->ops;
  std::vector<BYTE> slot(ops.size());
  std::vector<WholeOp> whole;
  std::vector<BYTE> args;
  for (size_t k = 0; k < ops.size(); ++k) {
    const FlatOp& op = ops[k];
    if (op.kind == FK_TAG13 || op.kind == FK_BACK13) {
      slot[k] = slot[op.a];
      continue;
    }
    WholeOp w{};
    w.kind = op.kind;
    w.a = slot[op.a];
    w.b = slot[op.b];
    w.var = e.var[k];
    w.value = op.value;
    w.flat = static_cast<WORD>(k);
    if (op.kind == FK_COMPARE) {
      const OpcodeEntry& o = OpcodeTable[op.opcode];
      w.order = static_cast<BYTE>((o.less ? 1 : 0) | (o.equal ? 2 : 0) | (o.greater ? 4 : 0));
    } else if (op.kind == FK_BUILTIN) {
      w.number = op.offset;
      w.argCount = static_cast<BYTE>(op.argCount);
      w.argBegin = static_cast<WORD>(args.size());
      for (WORD i = 0; i < op.argCount; ++i) args.push_back(slot[e.flat->args[op.argBegin + i]]);
    } else if (op.kind == FK_INTFUN) {
      w.number = e.call[k];
      w.argCount = static_cast<BYTE>(op.argCount);
      w.argBegin = static_cast<WORD>(args.size());
      for (WORD i = 0; i < op.argCount; ++i) args.push_back(slot[e.flat->args[op.argBegin + i]]);
    } else if (op.kind == FK_ARRAY) {
      w.var = op.mode ? e.var[k] : kRegNoVar;
      w.array = static_cast<WORD>(op.value);
      w.store = op.opcode == OP_PUTARRAYNUM;
    }
    slot[k] = static_cast<BYTE>(whole.size());
    whole.push_back(w);
  }
  std::vector<BYTE> regSlot;
  e.reg = RegBuild(whole, args, &c.consts, &regSlot);
  if (!e.reg.ok) return;
  for (RegOp& op : e.reg.ops)
    if (op.code == RO_CALL) {
      op.target = &c.calls[op.call];  // entries of the deque never move
      op.node = ops[op.flat].node;
    }
  e.reg.flatSlot.resize(ops.size());
  for (size_t k = 0; k < ops.size(); ++k) e.reg.flatSlot[k] = regSlot[slot[k]];
}

void Plan(CompiledActions& c, ExprPlan& e, RunItemRecord* r, BOOL truth) {
  e.r = r;
  e.truth = truth;
  RunLoadItemCode(r);
  const BYTE* block = r->code.data();
  const FlatExpr* flat = r->hasCode && RunKeptCodeSound(block, r->codeLength, truth, &r->check)
                             ? RunFlatExprOf(&r->flat, block)
                             : nullptr;
  for (size_t k = 0; flat && k < flat->ops.size(); ++k)
    if (flat->ops[k].kind == FK_TREE) flat = nullptr;
  if (!truth && r->hasCode && RunKeptCodeSound(block, r->codeLength, truth, &r->check)) FindAppend(e, block);
  if (!flat) {
    c.frameLocal = false;
    if (r->hasCode && RunKeptCodeSound(block, r->codeLength, truth, &r->check)) {
      e.builtin = RunBuiltinCallFormOf(block, truth);
      e.builtinBlock = block;
    }
    return;
  }
  e.flat = flat;
  e.block = block;
  e.root = block + tarn::get16(block + codeblk::Root);
  e.temps = tarn::get16(block + codeblk::Temps);
  e.var.assign(flat->ops.size(), kNoVar);
  e.call.assign(flat->ops.size(), kNoCall);
  for (size_t k = 0; k < flat->ops.size(); ++k) {
    const FlatOp& op = flat->ops[k];
    if (op.kind == FK_GETNUM || op.kind == FK_PUTNUM) {
      e.var[k] = c.VarOf(op.mode, op.offset);
      if (op.mode != AM_LOCALS && op.mode != AM_PARAMS) c.frameLocal = false;
    } else if (op.kind == FK_ARRAY && op.mode) {
      // A handle is only ever read as its bytes, never held: a direct
      // callee reading a global one sees what its caller sees.
      e.var[k] = c.VarOf(op.mode, op.offset, 2);
    } else if (op.kind == FK_INTFUN) {
      e.call[k] = static_cast<WORD>(c.calls.size());
      c.calls.push_back(DirectCall{});
      c.calls.back().node = op.node;
    }
  }
  if (AllWhole(e)) PlanWhole(c, e);
  e.frac = FracBuild(*flat, block, e.var);
}

void ResolveAll(FlatWalk* w, int start) {
  std::vector<int> todo{start};
  std::vector<bool> seen;
  while (!todo.empty()) {
    int i = todo.back();
    todo.pop_back();
    if (i < 0) continue;
    if (seen.size() <= size_t(i)) seen.resize(i + 1);
    if (seen[i]) continue;
    seen[i] = true;
    FlatStmt& s = w->stmts[i];
    for (FlatTarget* t : {&s.next, &s.body, &s.other})
      if (t->item) todo.push_back(RunFlatResolve(w, t));
    for (int k = 0; k < s.armCount; ++k) {
      FlatTarget& t = w->arms[s.armBegin + k].to;
      if (t.item) todo.push_back(RunFlatResolve(w, &t));
    }
  }
}

std::unique_ptr<CompiledActions> Build(RunItemRecord* owner) {
  auto c = std::make_unique<CompiledActions>();
  c->owner = owner;
  c->walk = RunFlatWalkOf(owner);
  c->start = owner->walkStart.index;
  c->breakSerial = ItemBreakSerial;
  ResolveAll(c->walk, c->start);
  FlatWalk* w = c->walk;
  c->stmt.resize(w->stmts.size());
  c->arm.resize(w->arms.size());
  for (size_t i = 0; i < w->stmts.size(); ++i) {
    FlatStmt& s = w->stmts[i];
    RunItemRecord* r = s.r;
    if (ItemHasAnyBreak(r->item)) c->hasBreaks = true;
    switch (s.kind) {
      case FW_EXEC:
      case FW_WHILE: Plan(*c, c->stmt[i], r, s.kind == FW_WHILE); break;
      case FW_RETURN:
        RunLoadItemCode(r);
        if (r->hasCode) Plan(*c, c->stmt[i], r, FALSE);
        break;
      case FW_IF:
        Plan(*c, c->stmt[i], r, TRUE);
        for (int k = 0; k < s.armCount; ++k) Plan(*c, c->arm[s.armBegin + k], w->arms[s.armBegin + k].r, TRUE);
        break;
      case FW_SELECT:
      case FW_BAD_BREAK: c->frameLocal = false; break;
      default: break;
    }
  }
  auto entry = [](const FlatTarget& t) { return t.item ? t.index : kFlatEnd; };
  c->steps.reserve(w->stmts.size());
  for (size_t i = 0; i < w->stmts.size(); ++i) {
    const FlatStmt& s = w->stmts[i];
    const ExprPlan& e = c->stmt[i];
    BYTE kind = s.kind;
    if (e.reg.ok && !e.reg.calls && !e.append && (kind == FW_EXEC || kind == FW_WHILE))
      kind = kind == FW_EXEC ? kStepWhole : kWhileWhole;
    else if (e.reg.ok && !e.reg.calls && kind == FW_IF && s.armCount == 0)
      kind = kIfWhole;
    else if (e.reg.ok && kind == FW_RETURN && e.r)
      kind = e.reg.calls ? kReturnCalls : kReturnWhole;
    else if (kind == FW_EXEC && !e.reg.ok && !e.append && e.frac.ok && e.frac.fused != FF_NONE)
      kind = kStepFused;
    c->steps.push_back(CompiledActions::Step{kind, s.r->item, &c->stmt[i], entry(s.next), entry(s.body),
                                             entry(s.other), s.armBegin, s.armCount});
  }
  for (int x = 0; x < c->varCount; ++x)
    if (c->vars[x].mode == AM_LOCALS || c->vars[x].mode == AM_PARAMS) c->frameVars |= 1u << x;
  for (CompiledActions::Step& s : c->steps)
    if (s.kind == kIfWhole && s.body >= 0 && c->steps[s.body].kind == kReturnWhole) s.kind = kIfReturnWhole;
  c->armTo.reserve(w->arms.size());
  for (const FlatArm& a : w->arms) c->armTo.push_back(entry(a.to));
  return c;
}

CompiledActions* CompiledOf(RunItemRecord* owner) {
  if (!owner->compileTried) {
    owner->compileTried = true;
    owner->compiled = Build(owner);
  }
  return owner->compiled.get();
}

// A breakpoint, a debugger step or Animate wants the walk with every hook.
// Asked before every direct call: the tests are taken together.
inline bool WantsHooks(const CompiledActions& c) {
  if (animating) return true;
  const bool debugging = c.hasBreaks | (c.breakSerial != ItemBreakSerial) | (RunWalk.singleStep != 0) |
                         (RunWalk.stepOver != 0);
  return __builtin_expect(debugging, 0) && !RunState.executeOnly;
}

// ---- running ----

// hooksSeen: the caller has just found the list wants no hooks.
BOOL Body(CompiledActions& c, ProgramVars& vars, bool hooksSeen = false);
void ResolveCall(DirectCall& d);

// The first run of a statement resolves its calls; one made the usual way
// needs the temporaries cleared before each run.
void ResolveCallsOnce(CompiledActions& c, ExprPlan& e) {
  if (e.callsResolved) return;
  e.callsResolved = true;
  for (WORD at : e.call) {
    if (at == kNoCall) continue;
    DirectCall& d = c.calls[at];
    if (!d.resolved) ResolveCall(d);
    if (!d.direct) e.clear = true;
  }
}

struct FrameScope {
  bool ok = RunPushFrame();
  ~FrameScope() {
    if (ok) RunPopFrame();
  }
};

struct YieldContextScope {
  explicit YieldContextScope(HITEM item) : set(item != 0) {
    if (set) saved = RunData().setYieldContext(item);
  }
  ~YieldContextScope() {
    if (set) RunData().setYieldContext(saved);
  }
  bool set;
  HITEM saved = 0;
};

void YieldTest(ProgramVars& vars) {
  yieldCountdown = kYieldEvery;
  if (RunBuiltins().yieldQueryState()) {
    ProgramVars::FlushChain();
    {
      YieldContextScope context(vars.yieldItem);
      RunBuiltins().yieldMessages();
    }
    ProgramVars::ForgetChain();
  }
  animating = RunAnimating();
}

BOOL EvalSlow(CompiledActions& c, ExprPlan& e, ProgramVars& vars, BYTE* value);

// Whole values need no frame, but the depth error comes as before.
__attribute__((always_inline)) inline BOOL Eval(CompiledActions& c, ExprPlan& e, ProgramVars& vars, BYTE* value = nullptr) {
  if (e.reg.ok && RunStackOffset < kLastFrameOffset) {
    const int whole = e.reg.calls ? vars.RegCalls(c, e) : vars.Reg(e.reg);
    if (whole >= 0) return e.truth ? whole : TRUE;
  }
  if (e.frac.ok && RunStackOffset < kLastFrameOffset) {
    const int r = vars.Frac(e.frac);
    if (r >= 0) return e.truth ? r : TRUE;
  }
  return EvalSlow(c, e, vars, value);
}

BOOL EvalSlow(CompiledActions& c, ExprPlan& e, ProgramVars& vars, BYTE* value) {
  if (!e.flat) {
    vars.quiet = false;
    ProgramVars::FlushChain();
    // The built-in may read and write any variable by its address: the
    // variables are in memory around it, as for the tree walk.
    int r = -1;
    if (e.builtin.ok && !value && RunStackOffset < kLastFrameOffset) {
      FrameScope frame;
      if (frame.ok) {
        RunRegs.codeBase = e.builtinBlock;
        r = RunBuiltinCall(e.builtin);
      }
    }
    if (r < 0) r = RunExecRecordCode(e.r, e.truth, value);
    ProgramVars::ForgetChain();
    return r;
  }
  vars.quiet = false;
  FrameScope frame;
  if (!frame.ok) return FALSE;
  RunRegs.codeBase = e.block;
  ResolveCallsOnce(c, e);
  if (e.clear) std::memset(RunRegs.frameBase, 0, e.temps);
  vars.plan = &e;
  FlatRunner<ProgramVars> run(*e.flat, vars);
  int truth = run.Run();
  if (!e.truth) return TRUE;
  return truth >= 0 ? truth : !RunIsFalse(e.root);
}

// The rest of the walk with every hook, from entry i.
BOOL ToWalk(CompiledActions& c, int i) {
  ProgramVars::FlushChain();
  BOOL returned = RunFlatWalkFrom(c.owner, i);
  ProgramVars::ForgetChain();
  return returned;
}

BOOL Body(CompiledActions& c, ProgramVars& vars, bool hooksSeen) {
  const CompiledActions::Step* const steps = c.steps.data();
  int i = c.start;
  if (hooksSeen && (RunState.halted || RunWalk.statementsHeld)) return FALSE;
  vars.quiet = hooksSeen;
  while (i >= 0) {
    if (!vars.quiet) {
      if (RunState.halted || RunWalk.statementsHeld) return FALSE;
      if (WantsHooks(c)) return ToWalk(c, i);
      vars.quiet = true;
    }
    const CompiledActions::Step& s = steps[i];
    RunState.currentStatement = s.item;
    if (--yieldCountdown <= 0) {
      YieldTest(vars);
      if (RunState.halted || RunWalk.statementsHeld) return FALSE;
      if (WantsHooks(c)) return ToWalk(c, i);
    }
    switch (s.kind) {
      case kStepWhole:
        if (RunStackOffset >= kLastFrameOffset || vars.Reg(s.plan->reg) < 0) EvalSlow(c, *s.plan, vars, nullptr);
        i = s.next;
        break;
      case kWhileWhole: {
        int whole = RunStackOffset < kLastFrameOffset ? vars.Reg(s.plan->reg) : -1;
        if (whole < 0) whole = EvalSlow(c, *s.plan, vars, nullptr);
        i = whole ? s.body : s.next;
        break;
      }
      case kIfWhole: {
        int whole = RunStackOffset < kLastFrameOffset ? vars.Reg(s.plan->reg) : -1;
        if (whole < 0) whole = EvalSlow(c, *s.plan, vars, nullptr);
        i = whole ? s.body : s.other;
        break;
      }
      case kIfReturnWhole: {
        int whole = RunStackOffset < kLastFrameOffset ? vars.Reg(s.plan->reg) : -1;
        if (whole < 0) whole = EvalSlow(c, *s.plan, vars, nullptr);
        if (!whole) {
          i = s.other;
          break;
        }
        i = s.body;
        // As the turn of the Return would: the tests first when anything
        // else ran, the yield test when it is due.
        if (!vars.quiet || yieldCountdown <= 1) break;
        --yieldCountdown;
        const CompiledActions::Step& r = steps[i];
        RunState.currentStatement = r.item;
        if (RunStackOffset >= kLastFrameOffset || vars.Reg(r.plan->reg) < 0) EvalSlow(c, *r.plan, vars, nullptr);
        return TRUE;
      }
      case kReturnWhole:
        if (RunStackOffset >= kLastFrameOffset || vars.Reg(s.plan->reg) < 0) EvalSlow(c, *s.plan, vars, nullptr);
        return TRUE;
      case kReturnCalls:
        // Its register form is dropped when a call goes the usual way.
        if (!s.plan->reg.ok || RunStackOffset >= kLastFrameOffset || vars.RegCalls(c, *s.plan) < 0)
          EvalSlow(c, *s.plan, vars, nullptr);
        return TRUE;
      case kStepFused:
        if (RunStackOffset >= kLastFrameOffset || !vars.FracFused(s.plan->frac)) Eval(c, *s.plan, vars);
        i = s.next;
        break;
      case FW_EXEC:
        if (!s.plan->append || !vars.Append(*s.plan)) Eval(c, *s.plan, vars);
        i = s.next;
        break;
      case FW_RETURN:
        if (s.plan->r) Eval(c, *s.plan, vars);
        return TRUE;
      case FW_IF: {
        if (Eval(c, *s.plan, vars)) {
          i = s.body;
          break;
        }
        int k = 0;
        while (k < s.armCount && !Eval(c, c.arm[s.armBegin + k], vars)) ++k;
        i = k < s.armCount ? c.armTo[s.armBegin + k] : s.other;
        break;
      }
      case FW_WHILE: i = Eval(c, *s.plan, vars) ? s.body : s.next; break;
      case FW_ENTER: i = s.body; break;
      case FW_SELECT: {
        vars.quiet = false;
        ProgramVars::FlushChain();
        BYTE v[13];
        RunExecRecordCode(c.walk->stmts[i].r, FALSE, v);
        ProgramVars::ForgetChain();
        int32_t value = 0;
        BOOL known = Tools().toLong(reinterpret_cast<const NUMBER*>(v), &value) == NUM_OK;
        int k = 0;
        while (known && k < s.armCount && c.walk->arms[s.armBegin + k].value != value) ++k;
        i = known && k < s.armCount ? c.armTo[s.armBegin + k] : s.other;
        break;
      }
      case FW_BAD_BREAK:
        ProgramVars::FlushChain();
        RunFatalError(kErrDamagedCode, TRUE);
        return FALSE;
      default: i = s.next; break;
    }
  }
  return FALSE;
}

// ---- direct calls ----

void ResolveCall(DirectCall& d) {
  d.resolved = true;
  const BYTE* node = d.node;
  const int n = NodeOperandCount(node);
  const BYTE* fnNode = CmpNodeOperand(node, 0);
  if (!NodeIsConstant(fnNode) || !RunNodeValueFits(fnNode, 5)) return;
  const BYTE* ref = RunNodeValue(fnNode);
  if (ref[4] & kCallSkip) return;
  for (int i = 2; i < n; i += 2)
    if (NodeOperandWord(node, i)) return;  // write-backs
  RunItemRecord* f = RunItemRecordOf(tarn::get32(ref));
  if (!f) return;
  RunLoadCallRecord(f);
  if (!f->callSound) return;
  const BYTE* rec = f->callRecord;
  d.returnKind = tarn::get16(rec + fnrec::ReturnKind);
  if (d.returnKind != 0 && d.returnKind != RK_NUMBER) return;
  if (d.returnKind == RK_NUMBER && !RunNodeValueFits(node, NUMBER_SIZE)) return;
  d.localsSize = tarn::get16(rec + fnrec::LocalsSize);
  d.paramsSize = tarn::get16(rec + fnrec::ParamsSize);
  int count = 0;
  while (count < static_cast<int>(f->params.size()) && 2 * count + 1 < n) ++count;
  for (int k = 0; k < count; ++k) {
    const RunItemRecord::Param& p = f->params[k];
    if (p.kind != PK_COPY || p.width != NUMBER_SIZE || ItemGetType(p.item) != itype::NumberVar) return;
    if (DWORD(p.offset) + NUMBER_SIZE > d.paramsSize) return;
    if (!RunNodeValueFits(CmpNodeOperand(node, 2 * k + 1), NUMBER_SIZE)) return;
  }
  RunItemRecord* actions = RunItemRecordOf(tarn::get32(rec + fnrec::Actions));
  if (!actions) return;
  CompiledActions* callee = CompiledOf(actions);
  if (!callee->frameLocal) return;
  d.paramVar.resize(count);
  d.paramAt.resize(count);
  for (int k = 0; k < count; ++k) {
    d.paramVar[k] = callee->FindVar(AM_PARAMS, f->params[k].offset);
    d.paramAt[k] = f->params[k].offset;
  }
  ProgramVars::MasksOf(d);
  d.areaBytes = DWORD(d.localsSize) + d.paramsSize;
  d.hasLocals = !f->locals.empty();
  d.fn = f->item;
  d.f = f;
  d.callee = callee;
  d.count = count;
  d.direct = true;
}

// The registers, call level and area as the caller had them, on every way
// out. Only what a direct callee can change is kept: its variable blocks,
// the running block and the current statement. Made once the area is
// taken: it enters the next call level with the level's slot array.
struct CallScope {
  CallScope(const DirectCall& call, CompiledActions::Level& l, DWORD areaMark, FARADDR areaBase, FARADDR paramsBase)
      : d(call),
        level(l),
        base(areaBase),
        locals(RunRegs.locals),
        params(RunRegs.params),
        callerParams(RunRegs.callerParams),
        codeBase(RunRegs.codeBase),
        statement(RunState.currentStatement),
        mark(areaMark) {
    slots = l.free;
    if (__builtin_expect(!slots, 0)) SlowLevel();
    else l.free = nullptr;
    RunRegs.callerParams = params;
    RunRegs.locals = areaBase;
    RunRegs.params = paramsBase;
    ++RunMessageDepth;
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
  const DirectCall& d;
  CompiledActions::Level& level;
  const FARADDR base;
  const FARADDR locals, params, callerParams;
  const BYTE* const codeBase;
  const HITEM statement;
  const DWORD mark;
  int64_t* slots;
  bool spare = false;  // slots of its own: a call of the list already runs at the level

  __attribute__((noinline)) void SlowLevel() {
    try {
      if (level.slots) {
        slots = d.callee->NewSlots().release();
        spare = true;
        return;
      }
      level.slots = d.callee->NewSlots();
      slots = level.slots.get();
    } catch (...) {
      RunCallArea.used = mark;
      throw;
    }
  }
  ~CallScope() {
    if (__builtin_expect(spare, 0)) delete[] slots;
    else level.free = slots;
    if (d.hasLocals)
      for (HITEM v : d.f->locals) RunFreeVariable(base, 0, v);
    --RunMessageDepth;
    RunRegs.locals = locals;
    RunRegs.params = params;
    RunRegs.callerParams = callerParams;
    RunRegs.codeBase = codeBase;
    RunState.currentStatement = statement;
    RunCallArea.used = mark;
  }
};

// The area's box: the call is not made.
__attribute__((noinline)) bool CallAreaFull() {
  ProgramVars::FlushChain();
  RunFatalError(kErrDepth, TRUE);
  return false;
}

// A call one level too deep: the box, as the area runs out or the level
// count is at its end, in that order; the error box let the run go on,
// so the call throws.
__attribute__((noinline)) bool CallTooDeep(DWORD bytes) {
  const DWORD mark = RunCallArea.used;
  if (!RunTakeCallArea(bytes, nullptr)) return CallAreaFull();
  RunCallArea.used = mark;
  ProgramVars::FlushChain();
  RunFatalError(kErrDepth, TRUE);
  RunThrow(-1);
  return false;
}

// The far addresses of an area just taken (small: at its offset at), kept
// by the level for the next call there: calls nest alike, so most take the
// same place again. 0 when the area is full.
__attribute__((noinline)) FARADDR LevelArea(const DirectCall& d, CompiledActions::Level& l, bool small, DWORD at,
                                            BYTE** area, FARADDR* params) {
  FARADDR base;
  if (!small) {
    if (!(base = RunTakeCallArea(d.areaBytes, area))) return 0;
    *params = d.localsSize ? FarAdd(base, d.localsSize) : base;
    return base;
  }
  base = l.areaFar = RunCallAreaFar(at);
  *params = l.paramsFar = d.localsSize ? FarAdd(base, d.localsSize) : base;
  l.areaAt = at;
  l.areaBase = RunCallArea.far;
  return base;
}

// Makes a direct call, args(callee, i, at) binding parameter i at its
// bytes. True when a Number came back fast, straight into *value; a Number
// result that did not is copied to bytes. A function that ends without a
// Return gives zero, as a fresh level's slot holds.
template <bool whole, class Args>
bool ProgramVars::Enter(DirectCall& d, Args args, int64_t* value, BYTE* bytes) {
  RunCheckStackQuick();
  if (__builtin_expect(RunMessageDepth >= kMaxMessageDepth, 0)) return CallTooDeep(d.areaBytes);
  CompiledActions::Level& l = d.callee->levels[RunMessageDepth + 1];
  const DWORD mark = RunCallArea.used;
  DWORD at = 0;
  BYTE* area = nullptr;
  FARADDR base, paramsBase;
  const bool small = RunTakeSmallCallArea(d.areaBytes, &at, &area);
  if (__builtin_expect(small && at == l.areaAt && RunCallArea.far == l.areaBase, 1)) {
    base = l.areaFar;
    paramsBase = l.paramsFar;
  } else if (!(base = LevelArea(d, l, small, at, &area, &paramsBase))) {
    return CallAreaFull();
  }
  bool fast = false;
  {
    CallScope scope(d, l, mark, base, paramsBase);
    ProgramVars callee(*d.callee, scope.slots, d.fn, value);
    if (d.hasLocals)
      for (HITEM v : d.f->locals) RunInitVariable(base, 0, v);
    BYTE* const paramBytes = area + d.localsSize;
    for (int i = 0; i < d.count; ++i) args(callee, i, paramBytes + d.paramAt[i]);
    if constexpr (whole) callee.PresetMasks(d);
    Body(*d.callee, callee, true);
    if (d.returnKind == RK_NUMBER) {
      if (callee.hasReturn) {
        fast = true;
      } else if (callee.wroteSlot) {
        std::memmove(bytes, ReturnSlots[RunMessageDepth].number, NUMBER_SIZE);
      } else {
        *value = 0;
        fast = true;
      }
    }
  }
  return fast;
}

bool ProgramVars::Call(FlatRunner<ProgramVars>& runner, WORD k, const FlatOp& op) {
  WORD at = plan->call[k];
  if (at == kNoCall) return false;
  DirectCall& d = c_.calls[at];
  if (!d.resolved) ResolveCall(d);
  if (!d.direct || WantsHooks(*d.callee)) return false;
  auto args = [&](ProgramVars& callee, int i, BYTE* p) {
    WORD arg = runner.expr().args[op.argBegin + i];
    if (runner.HeldFast(arg)) {
      int64_t v = runner.cell(arg).v;
      if (d.paramVar[i] != kNoVar) callee.Preset(d.paramVar[i], p, v);
      else NumFastWrite(reinterpret_cast<NUMBER*>(p), v);
    } else {
      std::memmove(p, RunNodeValue(runner.expr().ops[arg].node), NUMBER_SIZE);
    }
  };
  int64_t v = 0;
  if (Enter<false>(d, args, &v, RunNodeResult(op.node))) runner.Preset(k, v);
  return true;
}

// A statement of whole Numbers and direct calls. Before its first call it
// gives up as Reg does; after one, whatever is not whole (a result, a
// value past 15 digits, a variable changed by what the callee let run:
// variables only forgotten are read again) is taken over by the flat form
// from that operation, with the values made so far, so no call runs twice.
// Only that takes a frame: the calls themselves need none.
int ProgramVars::RegCalls(CompiledActions& c, ExprPlan& e) {
  quiet = false;
  RunRegs.codeBase = e.block;
  ResolveCallsOnce(c, e);
  if (e.clear) {
    e.reg.ok = false;  // a call made the usual way: the flat form it is
    return -1;
  }
  const RegCode& rc = e.reg;
  if ((ready_ & rc.need) != rc.need && !Load(rc)) return -1;
  plan = &e;
  int64_t* s = slots_;
  bool called = false;
  size_t from = 0;  // where the flat form takes over
  bool fastResult = false;
  BYTE bytes[NUMBER_SIZE] = {};
  const RegOp* op = rc.ops.data();
  const RegOp* end = op + rc.ops.size();
  for (; op != end; ++op) {
    if (op->code != RO_CALL) {
      if (RegStep(*op, s, at_)) continue;
      if (!called) return -1;
      from = op->flat;
      break;
    }
    DirectCall& d = *static_cast<DirectCall*>(op->target);
    if (WantsHooks(*d.callee)) {
      if (!called) return -1;
      from = op->flat;
      break;
    }
    called = true;
    // Every slot's value fits the register form.
    auto args = [&](ProgramVars& callee, int i, BYTE* p) {
      const int64_t v = s[op->arg[i]];
      if (d.paramVar[i] != kNoVar) callee.Place(d.paramVar[i], p, v);
      else NumFastWrite(reinterpret_cast<NUMBER*>(p), v);
    };
    fastResult = Enter<true>(d, args, &s[op->dst], bytes);
    if (fastResult && RegFits(s[op->dst]) && ((ready_ & rc.need) == rc.need || Load(rc, true))) continue;
    from = op->flat + 1u;
    break;
  }
  if (op == end) return RegEnd(rc);
  return TakeOver(e, op, from, fastResult, bytes);
}

// The flat form goes on from operation from of the statement, with the
// values made so far. Apart, so that the runner's cells take no room in
// the frame of each call level.
int ProgramVars::TakeOver(ExprPlan& e, const RegOp* op, size_t from, bool fastResult, const BYTE* bytes) {
  const RegCode& rc = e.reg;
  int64_t* s = slots_;
  // Eval let the statement in with a frame free, and every call gave back
  // what it took.
  FrameScope frame;
  if (!frame.ok) return 0;
  FlatRunner<ProgramVars> run(*e.flat, *this);
  for (size_t k = 0; k < from; ++k) run.Preset(static_cast<WORD>(k), s[rc.flatSlot[k]]);
  if (op->code == RO_CALL && from == op->flat + 1u) {
    FlatCell& cell = run.cell(op->flat);
    cell.fast = fastResult;
    cell.places = -1;
    cell.v = s[op->dst];
    if (!fastResult) std::memcpy(RunNodeResult(op->node), bytes, NUMBER_SIZE);
  }
  int truth = run.Run(from);
  if (!e.truth) return 1;
  return truth >= 0 ? truth : !RunIsFalse(e.root);
}

}  // namespace

BOOL RunCompiledActions(RunItemRecord* owner, BOOL* returned) {
  animating = RunAnimating();
  RunPrimeStackFloor();  // for the direct calls below
  CompiledActions* c = CompiledOf(owner);
  if (WantsHooks(*c)) return FALSE;
  int64_t slots[kRegSlots];
  std::copy(c->consts.begin(), c->consts.end(), slots + kRegVars);
  ProgramVars vars(*c, slots);
  *returned = Body(*c, vars, true);
  return TRUE;
}

void RunFlushFastVariables() {
  ProgramVars::FlushChain();
  ProgramVars::ForgetChain();
}
