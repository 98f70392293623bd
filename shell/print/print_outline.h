// Print Outline: the dialog, the print through the report engine with the
// template the program carries, the engine's callbacks that walk the
// outline, and the title codes.
#pragma once

#include "platform/user/user.h"

// Dialog 10; IDOK when the settings were taken and stored.
BOOL DLGPRINTOUTLINE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
constexpr WORD kPrintOutlineDialog = 10;

// Prints the current outline with the record's settings; FALSE when the
// template, the engine or its window cannot be had (nothing is shown then).
BOOL OedPrintOutline(HWND owner);
// The frame command: the dialog, then the print.
void OedPrintOutlineCommand(HWND frame);
// The frame command Printer Setup: the print set-up of the default printer.
void OedPrinterSetup(HWND frame);

// The engine's callbacks.
LRESULT OedReportNotifyProc(HWND engine, UINT code);
BOOL OedReportRecordProc(HWND engine, WORD ignored, WORD what);
BOOL OedReportFieldProc(HWND engine, WORD ignored, WORD field, BYTE* value, WORD ignored2);
BOOL OedReportObjectProc(WORD ignored, WORD object, WORD ignored2, HWND engine);

// %A the application, %P the page, %D the date, %T the time (either case);
// a '%' before any other character drops both. destination holds
// kTitleExpandBytes bytes.
constexpr int kTitleExpandBytes = 300;
void OedExpandTitle(const char* source, char* destination);
