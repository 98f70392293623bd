// Code blocks: the compiled form of one statement or expression item (its
// CODE record, saved with the application), a tree of code nodes. Words
// are little-endian; offsets count from the first byte of the block.
//
// Header (7 bytes): byte 0 = 0; word root node offset; word code size (the
// whole block); word temporaries size (frame bytes for results, < 1120).
// Constant leaf (3 bytes): word value offset in the block; byte 0.
// Operator node: word result offset in the frame; byte opcode; byte flags;
// byte n, the operand count; n - 1 words, the offsets of the nodes of
// operand slots 1 .. n-1 (0 = an empty slot, INTFUN only); then the node of
// operand slot 0 itself.
#pragma once

#include "platform/kernel/bytes.h"
#include "platform/kernel/wintypes.h"

namespace codeblk {
constexpr int Zero = 0;
constexpr int Root = 1;
constexpr int Size = 3;
constexpr int Temps = 5;
constexpr int kHeaderBytes = 7;
}  // namespace codeblk

constexpr WORD kEvalFrameBytes = 1120;
constexpr int kEvalFrameCount = 56;
constexpr DWORD kEvalStackBytes = kEvalFrameBytes * kEvalFrameCount;  // 62720

// Flags of variable-access nodes: the addressing mode and whether an offset
// operand follows.
constexpr BYTE kModeMask = 0x0F;
constexpr BYTE kHasOffset = 0x80;
enum AddressMode : BYTE {
  AM_LOCALS = 1,
  AM_PARAMS = 2,
  AM_CALLER_PARAMS = 3,
  AM_FORM = 4,
  AM_GLOBALS = 5,
  AM_BINDING = 6,
  AM_INSTANCE1 = 7,
  AM_WINDOW_INSTANCE = 8,
  AM_INSTANCE2 = 9,
  AM_INDIRECT = 10,
  AM_CLASS_INSTANCE = 11,
};
// A mode whose base is one of the engine's registers (not the window
// instance, which is looked up, nor an indirect or class instance).
inline bool AddressFromRegister(BYTE mode) {
  return (mode >= AM_LOCALS && mode <= AM_INSTANCE1) || mode == AM_INSTANCE2;
}
// Field nodes choose their window with the low 3 bits.
constexpr BYTE kFieldSelectorMask = 0x07;

inline WORD NodeResultOffset(const BYTE* node) { return tarn::get16(node); }
inline BYTE NodeOpcode(const BYTE* node) { return node[2]; }
inline BYTE NodeFlags(const BYTE* node) { return node[3]; }
inline BYTE NodeOperandCount(const BYTE* node) { return node[4]; }
inline bool NodeIsConstant(const BYTE* node) { return node[2] == 0; }
// Bytes of an operator node up to its slot-0 node.
inline int NodeHeadBytes(int n) { return n == 0 ? 5 : 3 + 2 * n; }
// The block offset of operand slot i's node (0 for an empty slot).
inline WORD NodeOperandWord(const BYTE* node, int i) { return tarn::get16(node + 5 + 2 * (i - 1)); }

// Reads the constant value of a block's root as a 32-bit integer without
// running anything. With constantOnly set, a root that is not a constant
// leaf gives 0 and FALSE.
BOOL RunGetNumberAsInt(HGLOBAL block, LONG* out, BOOL constantOnly);
