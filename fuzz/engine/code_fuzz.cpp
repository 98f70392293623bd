// Random bytes as a code block from an application file: the check must
// refuse what the evaluator cannot run safely, and a block it lets through
// must run without reading or writing outside the block, its frame and the
// variable blocks, and end normally or by a throw to its guard.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/catch_frame.h"
#include "compiler/code_block.h"
#include "platform/kernel/bytes.h"
#include "engine/code_check.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FARADDR vars = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT type) {
      return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    RunAllocEvalStack();
    RunInitOpcodeTable();
    HstrFreeSegments();
    return GlobalLockFar(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 512));
  }();
  if (size < 1 || size > 4096) return 0;
  // The first byte picks the truth test; the rest is the block, copied so
  // that nothing past it is readable.
  BOOL wantTruth = data[0] & 1;
  std::vector<BYTE> block(data + 1, data + size);
  RunState = RunStateRecord{};
  RunRegs = EngineRegisters{};
  RunRegs.locals = RunRegs.params = RunRegs.globals = RunRegs.formData = vars;
  RunRegs.binding = FarAdd(vars, 256);
  BOOL sound = RunCheckCode(block.data(), static_cast<DWORD>(block.size()), wantTruth);
  RunGuarded([&] { RunExecCode(block.data(), static_cast<DWORD>(block.size()), wantTruth); });
  if (!sound && !RunState.halted) __builtin_trap();  // a refused block must never run quietly
  if (RunStackOffset != -1120 || RunInCatchFrame()) __builtin_trap();
  if (!sound) return 0;
  // Again in the last frame, whose bytes past the temporaries are marked:
  // no handler may write outside the room the block gives its results.
  BYTE* stack = static_cast<BYTE*>(GlobalLock(RunEvalStack));
  constexpr LONG kLast = kEvalStackBytes - kEvalFrameBytes;
  WORD temps = tarn::get16(block.data() + codeblk::Temps);
  std::memset(stack + kLast, 0xA5, kEvalFrameBytes);
  RunState = RunStateRecord{};
  RunStackOffset = kLast - kEvalFrameBytes;
  RunGuarded([&] { RunExecCode(block.data(), static_cast<DWORD>(block.size()), wantTruth); });
  RunStackOffset = -1120;
  for (DWORD i = temps; i < kEvalFrameBytes; ++i)
    if (stack[kLast + i] != 0xA5) __builtin_trap();
  GlobalUnlock(RunEvalStack);
  return 0;
}
