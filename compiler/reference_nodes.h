// Small node builders of the reference and call checkers.
#pragma once

#include <initializer_list>

#include "model/item.h"

// An operator node of the code over the operands, with a result slot of
// the value kind.
WORD CmpNewRefOp(WORD nodeCode, BYTE kind, std::initializer_list<WORD> operands = {});
inline WORD CmpNewRefOp(WORD nodeCode, BYTE kind, WORD a) { return CmpNewRefOp(nodeCode, kind, {a}); }
inline WORD CmpNewRefOp(WORD nodeCode, BYTE kind, WORD a, WORD b) { return CmpNewRefOp(nodeCode, kind, {a, b}); }
// An operator node with a result slot of that many bytes.
WORD CmpNewSizedOp(WORD nodeCode, int operands, BYTE kind, BYTE slotBytes);
// 4-byte and 1-byte constant leaves.
WORD CmpNewItemConstant(HITEM item);
WORD CmpNewLongConstant(DWORD value);
