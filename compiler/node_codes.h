// The node codes of checked trees: each maps to an opcode and a flag byte
// (its own mode byte, or a fixed addressing mode), tells whether it may
// stand in a constant expression, and names its partner, the opposite
// access (a read's write and back).
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kNodeCodeCount = 295;

// Filled once at compiler start from the table rows.
void CmpFillNodeCodeTable();
// FALSE for a node code outside the table. With `usesMode` the flag byte is
// the node's mode byte.
BOOL CmpNodeOpcode(WORD nodeCode, BYTE* opcode, BYTE* flags, BOOL* usesMode);
BOOL CmpConstantAllowed(WORD nodeCode);
WORD CmpNodePartner(WORD nodeCode);
// The conversion or run-time window node code of an opcode (0 when none).
WORD CmpConversionCode(BYTE opcode);
