// Operand values of a node as handlers read them: from the code block for
// a constant leaf, from the frame for a computed node.
#pragma once

#include "engine/evaluator.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

inline const BYTE* OperandValue(const BYTE* node, int slot) { return RunNodeValue(CmpNodeOperand(node, slot)); }
inline const NUMBER* OperandNumber(const BYTE* node, int slot) {
  return reinterpret_cast<const NUMBER*>(OperandValue(node, slot));
}
inline WORD OperandWord(const BYTE* node, int slot) { return tarn::get16(OperandValue(node, slot)); }
inline DWORD OperandDword(const BYTE* node, int slot) { return tarn::get32(OperandValue(node, slot)); }
inline HWND OperandWindow(const BYTE* node, int slot) { return static_cast<HWND>(OperandWord(node, slot)); }
// The value slot of a store: the last operand.
inline const BYTE* LastOperand(const BYTE* node) { return CmpNodeOperand(node, NodeOperandCount(node) - 1); }
inline NUMBER* ResultNumber(const BYTE* node) { return reinterpret_cast<NUMBER*>(RunNodeResult(node)); }
