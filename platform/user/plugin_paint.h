// The painting that plug-in hosts (object servers, VBX controls) offer their
// plug-ins: a rectangle filled or framed in a colour, a line of text
// centred in a rectangle.
#pragma once

#include "platform/user/user.h"

namespace tarn {

void PluginFill(HDC dc, const RECT* r, DWORD colour);
void PluginFrame(HDC dc, const RECT* r, DWORD colour);
void PluginCentredText(HDC dc, const RECT* r, const char* text, DWORD colour);

}  // namespace tarn
