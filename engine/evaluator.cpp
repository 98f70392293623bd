#include "engine/evaluator.h"
#include "engine/string_append.h"

#include <cstring>
#include <vector>

#include "model/catch_frame.h"
#include "engine/code_check.h"
#include "engine/fatal_error.h"
#include "engine/flat_expr.h"
#include "engine/frame_strings.h"
#include "engine/number_fast.h"
#include "engine/opcode_table.h"
#include "engine/tools_library.h"
#include "engine/window_services.h"
#include "model/data_records.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/window_maps.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

EngineRegisters RunRegs;
// One frame below the start means that none is in use: the first push moves it to 0, the second to
// 1120.
LONG RunStackOffset = -static_cast<LONG>(kEvalFrameBytes);
HGLOBAL RunEvalStack = 0;

namespace {

BYTE* stackBase = nullptr;

constexpr LONG kLastFrame = kEvalStackBytes - kEvalFrameBytes;  // 61600
constexpr WORD kClassNameProperty = 287;
constexpr BYTE kVarOffsetKind = 10;

BYTE* FrameAt(LONG offset) { return offset < 0 ? nullptr : stackBase + offset; }

// A window handle in a frame slot, checked: 3621 when it is not a window.
HWND WindowOperand(const BYTE* node, int slot) {
  HWND w = static_cast<HWND>(tarn::get16(RunNodeValue(CmpNodeOperand(node, slot))));
  if (RunWindows().isWindow(w)) return w;
  RunFatalError(kErrWindowHandle, TRUE);
  return 0;
}

}  // namespace

// A repeated call changes nothing: the block is locked only while stackBase is null, which keeps
// the single GlobalUnlock in RunFreeEvalStack matched.
BOOL RunAllocEvalStack() {
  // Slack behind the last frame: a value of up to 14 bytes whose slot
  // starts inside a frame stays inside the block.
  if (!RunEvalStack) RunEvalStack = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kEvalStackBytes + 16);
  if (RunEvalStack && !stackBase) stackBase = static_cast<BYTE*>(GlobalLock(RunEvalStack));
  return stackBase != nullptr;
}

// No frame may be in use here, since frameBase would point into freed memory and RunStackOffset is
// not reset.
void RunFreeEvalStack() {
  if (!RunEvalStack) return;
  GlobalUnlock(RunEvalStack);
  GlobalFree(RunEvalStack);
  RunEvalStack = 0;
  stackBase = nullptr;
}

BOOL RunIsFalse(const BYTE* node) {
  const NUMBER* v = reinterpret_cast<const NUMBER*>(RunNodeValue(node));
  int64_t x;
  if (NumFastRead(v, &x)) return x == 0;
  return Tools().isNull(v) || Tools().isZero(v);
}

// Works from the leaves up: for 2 + 3 * 4 the constants are skipped, the product's handler leaves
// 12 in the frame, and the sum's handler then reads it.
void RunEvalNode(const BYTE* node) {
  BYTE op = NodeOpcode(node);
  if (op == OP_CONST) return;
  if (op == OP_PUTVSTR && RunAppendInPlace(node)) return;
  if (op != OP_EXTFUN && op != OP_INTFUN) {
    // A window found by name through a handle shares the handle node with
    // the access it places, which has just evaluated it: a handle that a
    // call gives runs the call once.
    int n = op == OP_GETITEMVIASYMANDHWND ? 1 : NodeOperandCount(node);
    for (int i = 0; i < n; ++i) {
      const BYTE* operand = CmpNodeOperand(node, i);
      if (!NodeIsConstant(operand)) RunEvalNode(operand);
      // The handler below still runs after an early stop, with the operands past the deciding one
      // unevaluated.
      if (op == OP_OR && !RunIsFalse(operand)) break;
      if (op == OP_AND && RunIsFalse(operand)) break;
    }
  }
  OpcodeTable[op].handler(node);
}

namespace {

// The stack and opcode table exist and one more frame fits.
bool ReadyForFrame() {
  if ((!stackBase && !RunAllocEvalStack()) || (!OpcodeTable && !RunInitOpcodeTable())) return false;
  // At 61600 all 56 frames are in use; another would start at 62720, the end of the stack.
  if (RunStackOffset >= kLastFrame) {
    RunFatalError(kErrDepth, TRUE);
    return false;
  }
  return true;
}

// Runs a sound block that has zero bytes behind it in a frame of its own.
BOOL RunSound(const BYTE* block, BOOL wantTruth, const FlatExpr* flat = nullptr) {
  // A nested run replaces codeBase, so the outer one is kept; frameBase needs no copy, as it
  // follows from RunStackOffset.
  const BYTE* savedCode = RunRegs.codeBase;
  RunRegs.codeBase = block;
  RunStackOffset += kEvalFrameBytes;
  RunRegs.frameBase = FrameAt(RunStackOffset);
  if (!flat || flat->clearFrame) std::memset(RunRegs.frameBase, 0, tarn::get16(block + codeblk::Temps));
  const BYTE* root = block + tarn::get16(block + codeblk::Root);
  int truth = -1;
  auto pop = [&] {
    RunStackOffset -= kEvalFrameBytes;
    RunRegs.frameBase = FrameAt(RunStackOffset);
    RunRegs.codeBase = savedCode;
  };
  // On a throw the frame's strings are released while the frame is still current, and only then is
  // it popped.
  RunPassingThrough([&] {
                      if (flat) truth = RunFlatEval(*flat);
                      else RunEvalNode(root);
                    },
                    [&] {
                      RunReleaseFrameStrings(block);
                      pop();
                    });
  // Must come before pop, since RunIsFalse finds the root's value through frameBase and codeBase.
  BOOL result = !wantTruth ? TRUE : truth >= 0 ? truth : !RunIsFalse(root);
  pop();
  return result;
}

}  // namespace

// FALSE can mean a false value, no frame to run in or a damaged block, so the result alone does
// not tell them apart.
BOOL RunExecCode(const BYTE* block, DWORD length, BOOL wantTruth) {
  if (!ReadyForFrame()) return FALSE;
  if (!RunCheckCodeCached(block, length, wantTruth)) {
    RunFatalError(kErrDamagedCode, TRUE);
    return FALSE;
  }
  // Handlers read a constant by their own width; the block runs from a copy
  // with zeros behind it, so a constant that ends a damaged block is never
  // read past its end.
  constexpr DWORD kCodeSlack = 16;
  // Blocks of up to 1008 bytes fit here with their 16 zeros; from 1009 on the vector holds the
  // copy.
  BYTE local[1024];
  std::vector<BYTE> large;
  BYTE* copy = local;
  if (length + kCodeSlack > sizeof local) {
    large.resize(length + kCodeSlack);
    copy = large.data();
  }
  std::memcpy(copy, block, length);
  std::memset(copy + length, 0, kCodeSlack);
  return RunSound(copy, wantTruth);
}

// The block must not change between calls, because only a new epoch makes the check run again.
// Answers with and without wantTruth are kept apart.
bool RunKeptCodeSound(const BYTE* block, DWORD length, BOOL wantTruth, RunCheckMemo* memo) {
  int way = wantTruth ? 1 : 0;
  DWORD epoch = RunCheckEpoch();
  if (memo->epoch[way] != epoch) {
    memo->sound[way] = RunCheckCode(block, length, wantTruth) != FALSE;
    memo->epoch[way] = epoch;
  }
  return memo->sound[way];
}

// Unlike RunSound, this neither clears the frame nor changes codeBase; each true answer needs one
// RunPopFrame.
bool RunPushFrame() {
  if (!ReadyForFrame()) return false;
  RunStackOffset += kEvalFrameBytes;
  RunRegs.frameBase = FrameAt(RunStackOffset);
  return true;
}

void RunPopFrame() {
  RunStackOffset -= kEvalFrameBytes;
  RunRegs.frameBase = FrameAt(RunStackOffset);
}

BOOL RunExecKeptCode(const BYTE* block, DWORD length, BOOL wantTruth, RunCheckMemo* memo, FlatExprSlot* flat) {
  if (!ReadyForFrame()) return FALSE;
  if (!RunKeptCodeSound(block, length, wantTruth, memo)) {
    RunFatalError(kErrDamagedCode, TRUE);
    return FALSE;
  }
  return RunSound(block, wantTruth, flat ? RunFlatExprOf(flat, block) : nullptr);
}

// The released frame lies just above the current offset: after an outermost run that is -1120, so
// the value is read from offset 0. A constant comes from the caller's block, as RunExecCode's copy
// is gone.
const BYTE* RunRootValue(const BYTE* block) {
  const BYTE* root = block + tarn::get16(block + codeblk::Root);
  if (NodeIsConstant(root)) return block + NodeResultOffset(root);
  return stackBase + (RunStackOffset + kEvalFrameBytes) + NodeResultOffset(root);
}

FARADDR RunOperandAddress(const BYTE* node) {
  BYTE flags = NodeFlags(node);
  // The operand that holds the offset: 0 when a register gives the base, 1 when operand 0 already
  // names a window or pointer.
  int slot = 0;
  FARADDR base = 0;
  switch (flags & kModeMask) {
    case AM_LOCALS: base = RunRegs.locals; break;
    case AM_PARAMS: base = RunRegs.params; break;
    case AM_CALLER_PARAMS: base = RunRegs.callerParams; break;
    case AM_FORM: base = RunRegs.formData; break;
    case AM_GLOBALS: base = RunRegs.globals; break;
    case AM_BINDING: base = RunRegs.binding; break;
    case AM_INSTANCE1: base = RunRegs.instance1; break;
    case AM_INSTANCE2: base = RunRegs.instance2; break;
    case AM_WINDOW_INSTANCE: {
      HWND w = WindowOperand(node, 0);
      if (!w || !(base = RunWindows().instanceData(w))) return 0;
      slot = 1;
      break;
    }
    case AM_INDIRECT:
      base = tarn::get32(RunNodeValue(CmpNodeOperand(node, 0)));
      slot = 1;
      break;
    // The data belongs to the parent window, and the child's part starts at an offset in it: 40
    // for the child and 6 in the node give the parent's data plus 46.
    case AM_CLASS_INSTANCE: {
      HWND w = WindowOperand(node, 0);
      if (!w) return 0;
      HITEM item = ItemOfWindow(w);
      HWND parent = RunWindows().parentNoOwner(w);
      if (!RunWindows().isWindow(parent)) {
        RunFatalError(kErrWindowHandle, TRUE);
        return 0;
      }
      if (!(base = RunWindows().instanceData(parent))) return 0;
      WORD offset = 0;
      if (ItemIsClassChildRef(item)) offset = RunWindows().classChildOffset(item);
      else ItemGetAttrDefault(item, kClassNameProperty, kVarOffsetKind, &offset);
      base = FarAdd(base, offset);
      slot = 1;
      break;
    }
    default: RunFatalError(kErrDamagedCode, TRUE); return 0;
  }
  if (flags & kHasOffset) base = FarAdd(base, tarn::get16(RunNodeValue(CmpNodeOperand(node, slot))));
  return base;
}

HWND RunFieldWindow(const BYTE* node, HWND* parent, WORD* id) {
  *parent = 0;
  *id = 0;
  int slot = 0;
  switch (NodeFlags(node) & kFieldSelectorMask) {
    case 1: *parent = RunRegs.hWndForm; break;
    case 2:
      *parent = static_cast<HWND>(tarn::get16(RunNodeValue(CmpNodeOperand(node, 0))));
      slot = 1;
      break;
    case 3: *parent = RunRegs.hWndMDI; break;
    case 4:
      if (!RunRegs.hWndItem || !RunWindows().itemIdentity(RunRegs.hWndItem, parent, id)) {
        RunFatalError(kErrWindowHandle, TRUE);
        return 0;
      }
      return RunRegs.hWndItem;
    default: return 0;
  }
  *id = tarn::get16(RunNodeValue(CmpNodeOperand(node, slot)));
  return RunWindows().childById(*parent, *id);
}

