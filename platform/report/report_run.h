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

// One piece of a laid-out line: x in thousandths of an inch from the left
// margin (left-aligned parts), or a part centred on the page or aligned
// to the right margin; font is the template object whose font it takes
// (-1 the report's own).
enum RunAlign { kAlignLeft, kAlignCentre, kAlignRight };
struct Run {
  std::string text;
  int x = 0;
  RunAlign align = kAlignLeft;
  int font = -1;
};
struct Line {
  std::vector<Run> runs;
  bool pageFooter = false;  // stands at the bottom margin, however full the page
  // The parts as one text, two blanks between them.
  std::string Text() const;
};

// What the program set of a template object: its font (size in hundredths
// of a point, 0 the report's own font).
struct ObjectFont {
  int size = 0;
  std::string face;
};

// Margins in thousandths of an inch.
struct Margins {
  int left = 500, top = 500, right = 500, bottom = 500;
};

struct Report {
  HWND window = 0;
  bool loaded = false;
  Template tpl;
  RPTNOTIFYPROC notify = nullptr;
  RPTFETCHRECORDPROC fetchRecord = nullptr;
  RPTFETCHINPUTPROC fetchInput = nullptr;
  std::map<int, Value> variables;  // by variable id (index + 1)
  std::vector<ObjectFont> objectFonts;  // by template object
  Margins margins;
  std::vector<std::vector<Line>> pages;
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

// The texts the last print drew, in order: its page (from 1, counting
// copies), where it went in printer pixels, and the text.
struct PrintedText {
  int page = 0;
  int x = 0, y = 0;
  std::string text;
};
const std::vector<PrintedText>& LastPrintedTexts();

}  // namespace tarn::report
