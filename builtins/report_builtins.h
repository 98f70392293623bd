// The report built-ins: view, print and print to file a report, write a
// template, table reports, report commands, dialog texts and the report's
// own variables.
#pragma once

#include <string>

#include "model/string_handles.h"
#include "platform/kernel/wintypes.h"

HWND TevReportView(HWND owner, HWND parent, LPCSTR tpl, LPCSTR variables, LPCSTR inputs, LONG* error);
BOOL TevReportPrint(HWND owner, LPCSTR tpl, LPCSTR variables, LPCSTR inputs, LONG copies, LONG flags, LONG first,
                    LONG last, LONG* error);
BOOL TevReportPrintToFile(HWND owner, LPCSTR tpl, LPCSTR file, LPCSTR variables, LPCSTR inputs, LONG copies,
                          LONG flags, LONG first, LONG last, BOOL format, LONG* error);
BOOL TevReportCreate(LPCSTR tpl, LPCSTR variables, LPCSTR inputs, BOOL defaultLayout, LONG* error);
BOOL TevReportTableCreate(LPCSTR tpl, HWND table, LONG* error);
HWND TevReportTableView(HWND table, HWND parent, LPCSTR tpl, LONG* error);
BOOL TevReportTablePrint(HWND table, LPCSTR tpl, LONG options, LONG* error);
BOOL TevReportClose(HWND window);
BOOL TevReportCmd(HWND window, LONG command);
BOOL TevReportReset(HWND window);
BOOL TevReportDlgOptions(HWND window, LPCSTR caption, LPCSTR text1, LPCSTR text2, LPCSTR text3);
LONG TevReportSetPrintParameter(HWND window, LONG parameter, LONG value);
BOOL TevReportGetDateTimeVar(HWND window, LPCSTR name, BYTE* value);
BOOL TevReportSetDateTimeVar(HWND window, LPCSTR name, const BYTE* value);
BOOL TevReportGetNumberVar(HWND window, LPCSTR name, BYTE* value);
BOOL TevReportSetNumberVar(HWND window, LPCSTR name, const BYTE* value);
BOOL TevReportGetStringVar(HWND window, LPCSTR name, HSTRING* value);
BOOL TevReportSetStringVar(HWND window, LPCSTR name, LPCSTR value);
// An object variable as the object's bytes in a String.
BOOL TevReportGetObjectVar(HWND window, LPCSTR name, HSTRING* value);
// The bytes become an object (none for an empty string) that the report
// takes; the string is released.
BOOL TevReportSetObjectVar(HWND window, LPCSTR name, HSTRING value);

// A column title as an input name: trimmed, "A<n>" when it does not start
// with a letter, cut at the first character that is no letter, digit or
// "_", with the running number appended.
std::string RptMakeIdentifier(LPCSTR title, int number);
// The inputs and variables texts of a table report from its visible
// columns; FALSE when the table's name is not known.
BOOL RptTableLists(HWND table, std::string* inputs, std::string* variables);
