// What the model's records read of the item-type grammar and the data-kind
// table. The grammar block is the one start-up loads (456 type records of
// 18 bytes); without one every flag reads 0.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kTypeCodeMax = 455;
constexpr int kTypeRecordBytes = 18;

void ModelUseTypeGrammar(BYTE* block);
BYTE* ModelTypeGrammar();

BYTE ModelTypeFlagsA(WORD type);
BYTE ModelTypeFlagsB(WORD type);
WORD ModelTypeFlagsC(WORD type);
BYTE ModelTypeSyntaxClass(WORD type);
inline WORD ModelTypeCompileWeight(WORD type) { return ModelTypeFlagsC(type) & 3; }
// Gives a type compile weight 1 (bit 0 set, bit 1 cleared) for the rest
// of the program's life.
void ModelTypeSetCompileWeight1(WORD type);

constexpr BYTE kTypeAOwnSegment = 0x02;
constexpr BYTE kTypeAMultiLine = 0x04;
constexpr BYTE kTypeAWindowObject = 0x08;
constexpr BYTE kTypeBResourceId = 0x08;
constexpr BYTE kSyntaxStatement = 4;
constexpr BYTE kSyntaxVariable = 5;

// Fixed data size of a data kind; 0 for variable-length kinds.
BYTE ModelDataKindFixedSize(BYTE kind);
constexpr BYTE kDataKindCount = 38;
