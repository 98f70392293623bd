// Class message sends (TevSendClassMessage, TevSendClassMessageNamed):
// the handler is found at compile time and passed ahead of the message.
#pragma once

#include <vector>

#include "compiler/call_check.h"

// Rewrites the arguments and descriptors of a send to the handler's item,
// its instance offset, then the message, wParam and lParam; the function
// number may become the engine's own send (589). Errors 2059, 3024, 3107,
// 3110, 3130, 3131, 3133, 3136, 3137.
void CmpRewriteClassMessage(WORD callNode, WORD* number, std::vector<ParamDescriptor>* descriptors,
                            std::vector<WORD>* arguments);
