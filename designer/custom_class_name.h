// The layer's window class name of a custom control class, as the designer
// forms it to find a control's registered class.
#pragma once

#include "platform/user/user.h"

// "TarnCC:<number in hex>:<class>" into buffer (at most size bytes); the
// number is the library's module plus the outline index. Its length.
int FedCustomClassName(LPSTR buffer, int size, WORD number, LPCSTR className);
