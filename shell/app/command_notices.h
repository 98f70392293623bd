// What the status bar says once a long command is done: the compile, a
// print job, a written runtime or executable file. The text stays until
// the next help text or item path takes the bar.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

void OedSayInStatusBar(const std::string& text);
// "Finished compiling." when the compile made the code current.
void OedNoticeCompiled(BOOL wasCurrent);
// "Printed to <file>": the PDF file the print job wrote.
void OedNoticePrinted();
// "<file> written."
void OedNoticeWritten(const std::string& path);
