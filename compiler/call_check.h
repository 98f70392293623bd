// The call checker: a call node becomes an INTFUN node (internal
// functions) or an EXTFUN node (external and built-in functions) with its
// arguments checked and converted and its receive parameters written back.
#pragma once

#include <vector>

#include "model/item.h"

constexpr int kMaxCallParameters = 75;

struct ParamDescriptor {
  HITEM item = 0;
  BYTE valueKind = 0;
  BYTE cType = 0;
  WORD itemType = 0;
  WORD offset = 0;
  BYTE flags = 0;
};
constexpr BYTE kParamArray = 0x01;
constexpr BYTE kParamReceive = 0x02;
constexpr BYTE kParamBoolean = 0x04;

WORD CmpCheckCall(WORD callNode);
// The descriptors of the called function and its checked arguments.
void CmpBuildParamList(WORD callNode, std::vector<ParamDescriptor>* descriptors, std::vector<WORD>* arguments);
// Converts the argument in place; its write-back code, 0 for none.
WORD CmpBindArgument(WORD* argument, const ParamDescriptor& d, BOOL internal, BOOL windowParameter, int index);
// The conversion node over the argument, 0 when the kinds do not convert.
WORD CmpChooseConversion(WORD argument, BYTE cType, BOOL receive, BOOL windowParameter);
WORD CmpBindInternalCall(WORD callNode);
