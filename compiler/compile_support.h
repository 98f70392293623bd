// Small services of the compile phases: errors reported at items, the
// flags byte of code nodes, size totals and the string-constant area.
#pragma once

#include <vector>

#include "model/item.h"

int CmpReportError(HITEM item, int position, UINT id);
int CmpReportErrorText(HITEM item, int position, UINT id, LPCSTR text);
int CmpReportErrorText2(HITEM item, int position, UINT id, LPARAM value, LPARAM text);
int CmpReportErrorChar(HITEM item, int position, UINT id, int ch);
int CmpReportErrorInt(HITEM item, int position, UINT id, int value);

BYTE CmpOperandMode(const BYTE* codeNode);
BOOL CmpNodeOffsetFlag(const BYTE* codeNode);
void CmpSetNodeKindBits(BYTE* codeNode, BYTE kind);
void CmpSetNodeOffsetFlag(BYTE* codeNode);
void CmpClearNodeOffsetFlag(BYTE* codeNode);

// Adds size to a 16-bit total; FALSE (total unchanged) when the sum would
// reach 0xFFFF, the mark of a size not yet computed, or pass it.
BOOL CmpAddSize(WORD* total, WORD size);

// The constant area of a compile: appended bytes and their count.
BOOL CmpAppendConstants(const void* data, DWORD length);
const std::vector<BYTE>& CmpConstantArea();
DWORD CmpConstantCount();
void CmpClearConstantArea();
// Empties the area but for `reserved` zero bytes at its start (not counted).
void CmpResetConstantArea(DWORD reserved);
void CmpSetConstantAreaWord(DWORD at, WORD value);
