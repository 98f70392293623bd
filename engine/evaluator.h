// The evaluator: runs a code block in an evaluation frame of its own on the
// one evaluation stack, node by node through the opcode table.
#pragma once

#include "compiler/code_block.h"
#include "engine/registers.h"
#include "platform/kernel/wintypes.h"

// The evaluation stack: 56 frames of 1120 bytes, allocated once at start-up
// and locked for the program's life.
extern HGLOBAL RunEvalStack;
BOOL RunAllocEvalStack();
void RunFreeEvalStack();

// Runs the block of `length` bytes (its CODE record). The block is checked
// first: a damaged one stops the run with a fatal error (3650) and nothing
// of it runs. Returns TRUE when wantTruth is 0, else the truth of the root's
// value; a throw inside passes on after the frame is released.
BOOL RunExecCode(const BYTE* block, DWORD length, BOOL wantTruth);
// The same for a block kept unchanged in memory with 16 zero bytes behind
// it: the check's answer is kept in memo, so it runs once per check rule.
// With a flat slot the block runs in its flat form, made once it is found
// sound.
struct RunCheckMemo;
struct FlatExprSlot;
BOOL RunExecKeptCode(const BYTE* block, DWORD length, BOOL wantTruth, RunCheckMemo* memo,
                     FlatExprSlot* flat = nullptr);
// The check's answer for a kept block, remembered in memo.
bool RunKeptCodeSound(const BYTE* block, DWORD length, BOOL wantTruth, RunCheckMemo* memo);
// One more evaluation frame, made current (FALSE after the depth error);
// RunPopFrame gives it back.
bool RunPushFrame();
void RunPopFrame();
// Where the root's value of the block that RunExecCode ran last lies: in
// the block for a constant root, else in the frame just released (its
// bytes stay until the next RunExecCode pushes a frame).
const BYTE* RunRootValue(const BYTE* block);
// Evaluates one node and its operand subtree (AND and OR stop at their
// first operand that decides).
void RunEvalNode(const BYTE* node);
// TRUE when the node's value, read as a Number, is NULL or zero.
BOOL RunIsFalse(const BYTE* node);
// The address of the variable a variable-access node names; 0 after a
// fatal error or when the window has no instance data.
FARADDR RunOperandAddress(const BYTE* node);
// The window of a field that a field-access node names, with its parent and
// control id; 0 when there is none.
HWND RunFieldWindow(const BYTE* node, HWND* parent, WORD* id);

// Where a node's value lies: in the code block for a constant leaf, in the
// frame for any other node.
inline const BYTE* RunNodeValue(const BYTE* node) {
  return (NodeIsConstant(node) ? RunRegs.codeBase : RunRegs.frameBase) + NodeResultOffset(node);
}
inline BYTE* RunNodeResult(const BYTE* node) { return RunRegs.frameBase + NodeResultOffset(node); }
// TRUE when `bytes` bytes of the node's value lie inside the running block
// (a constant) or its temporaries (a computed node): for widths that only
// the items a call reaches tell, so the block check cannot.
inline bool RunNodeValueFits(const BYTE* node, DWORD bytes) {
  DWORD limit = tarn::get16(RunRegs.codeBase + (NodeIsConstant(node) ? 3 : 5));
  return DWORD(NodeResultOffset(node)) + bytes <= limit;
}
// Operand slot i's node: slot 0 follows the operand words, slot i > 0 is at
// its word's offset in the block.
inline const BYTE* CmpNodeOperand(const BYTE* node, int i) {
  return i == 0 ? node + NodeHeadBytes(NodeOperandCount(node)) : RunRegs.codeBase + NodeOperandWord(node, i);
}
// The same, null for an empty slot.
inline const BYTE* CmpNodeOperandOrNull(const BYTE* node, int i) {
  if (i > 0 && NodeOperandWord(node, i) == 0) return nullptr;
  return CmpNodeOperand(node, i);
}
