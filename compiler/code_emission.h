// Code emission: a checked parse tree becomes a code block in the compile
// buffer. Operators become code nodes with their opcode and flag byte,
// literals constant leaves with their value bytes; a subtree linked in
// twice is emitted once, and nodes sharing one value area share one slot.
// Also the value slots and constant leaves the checker builds.
#pragma once

#include "model/item.h"

constexpr UINT kTooComplexToCompile = 3019;

// Reserves the node's value area for its value kind (a String slot holds
// one reference to the empty string).
void CmpSetValueKind(WORD node, BYTE kind);
// A constant leaf holding the bytes, and one holding a word.
WORD CmpNewConstantBytes(const void* bytes, BYTE size, BYTE kind);
WORD CmpNewWordConstant(WORD value);

// Emits the tree whose header is at the compile buffer's start; the
// compile buffer's handle with the code block in it, or 0 when the
// statement is too complex (3019 reported at the item being compiled).
HGLOBAL CmpEmitCode();
// Emission's work areas (the tree copy and the memo).
BOOL CmpAllocEmitBuffers();
void CmpFreeEmitBuffers();

// A block's value when its tree is constant: only literals and the pure
// operators. The value is copied to dest (13 bytes for Number and
// Date/Time, 4 for String, else *size as given); FALSE otherwise.
BOOL CmpEvalConstExpr(const BYTE* block, DWORD length, BYTE valueKind, LPVOID dest, WORD* size);
