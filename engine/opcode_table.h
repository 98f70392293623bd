// The opcode table: one entry per opcode 0..163 with its handler, the
// three comparison flags (the result of a comparison is the flag matching
// the order of operand 0 to operand 1) and the by-reference size that the
// external-call conversions leave. Read-only once made at start-up.
#pragma once

#include "compiler/opcodes.h"
#include "platform/kernel/wintypes.h"

// A handler reads its operands' values, writes the node's result in the
// frame and reports failures through RunFatalError or a throw.
using RunHandler = void (*)(const BYTE* node);

struct OpcodeEntry {
  RunHandler handler;  // null for opcode 0 (constant leaf) and 148
  BYTE less, equal, greater;
  BYTE byRefSize;
};

// The table (kOpcodeCount entries), null outside the start-up chain's life.
extern OpcodeEntry* OpcodeTable;
BOOL RunInitOpcodeTable();
void RunFreeOpcodeTable();
void RunSetOpcode(BYTE opcode, RunHandler handler, BYTE less, BYTE equal, BYTE greater, BYTE size);

// The opcode's name as the opcode-name resource (type 266, id 266) holds it.
const char* RunOpcodeName(BYTE opcode);
constexpr WORD RT_OPCODENAMES = 266;
constexpr int kOpcodeNameBytes = 26;

// The size byte of an operand node's opcode; 0 for a constant leaf.
BYTE RunByRefSize(const BYTE* operand);

// The handler of the opcodes whose work is not part of this engine yet:
// the run stops with a clear error instead of calling an empty slot.
void RunNoHandler(const BYTE* node);

// Handler families, each registering its opcodes.
void RunSetNumberHandlers();
void RunSetCompareHandlers();
void RunSetVariableHandlers();
void RunSetStringHandlers();
void RunSetDateHandlers();
void RunSetFieldHandlers();
void RunSetWindowHandlers();
void RunSetCheckHandlers();
void RunSetTruthHandlers();
void RunSetArrayHandlers();
void RunSetInternalCallHandlers();
void RunSetReturnHandlers();
void RunSetObjectCallHandlers();
void RunSetExternalCallHandlers();
void RunSetConvertHandlers();
