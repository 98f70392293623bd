// One report of the display window: its template, the owner's callbacks,
// its variables' values, and the pages a run over the fed records made.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/report/report.h"
#include "platform/report/template_file.h"

namespace tarn::report {

struct Value {
  int type = 0;
  std::vector<BYTE> bytes;  // Date/Time and Number: 13 bytes; String: the text; Object: 4 bytes
};

struct Report {
  HWND window = 0;
  bool loaded = false;
  Template tpl;
  RPTNOTIFYPROC notify = nullptr;
  RPTFETCHRECORDPROC fetchRecord = nullptr;
  RPTFETCHINPUTPROC fetchInput = nullptr;
  std::map<int, Value> variables;  // by variable id (index + 1)
  std::vector<std::vector<std::string>> pages;
  int current = 0;
  bool ran = false;
};

// Runs the template over the records: each page starts with the page
// header, the first with the title; the footer follows the last record.
// Section notifications go to the notify procedure on the way.
void RunReport(Report* r);
// A value as report text.
std::string ValueText(const Value& v);
// A fetched value record as a value of the asked type.
Value ReadValueRecord(const BYTE* record, int type);
// Pages first..last (1-based, 0 = to the end) onto the default printer;
// 0 when printed.
int PrintPages(Report* r, LPCSTR document, int first, int last, int copies, bool draft);
// The pages as text, a form feed between pages; 0 when written.
int WritePages(const Report& r, LPCSTR file, int first, int last);

}  // namespace tarn::report
