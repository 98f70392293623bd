/*
 * Runs a report template over records pulled from the owner's callbacks, then prints the resulting
 * pages or writes them as text. RunReport builds the pages as lines of text runs with every
 * placeholder already filled in, so PrintPages and WritePages work from the stored pages and fetch
 * nothing. A run therefore has to come before either of them, and a changed variable shows only
 * after another run. Printing also records each text it draws in a list shared by the whole
 * program, which LastPrintedTexts hands out.
 */
#include "platform/report/report_run.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"
#include "platform/oleobj/oleobj.h"
#include "platform/printer/printer.h"

namespace tarn::report {

namespace {

LRESULT Note(Report* r, UINT code) { return r->notify ? r->notify(r->window, code) : 0; }

constexpr char kSplit[] = "{|}";

// Replaces {name} by the record's input or a variable, {PAGE} by the page.
std::string Fill(const Report& r, const std::string& text, const std::map<std::string, std::string>& record,
                 int page) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A brace with no closing one after it counts as ordinary text and is copied as it stands.
    size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (close == std::string::npos) {
      out += text[i];
      continue;
    }
    std::string name = text.substr(i + 1, close - i - 1);
    // Scanning goes on after the closing brace, so inserted text is not expanded again: an input
    // whose value is "{PAGE}" prints those six characters. PAGE wins over an input of that name,
    // and an input wins over a variable.
    i = close;
    if (name == "PAGE") {
      out += std::to_string(page);
    } else if (auto it = record.find(name); it != record.end()) {
      out += it->second;
    } else {
      // Variable values are keyed by index + 1. A name that matches nothing, or a variable without
      // a value, adds no text.
      for (size_t v = 0; v < r.tpl.variables.size(); ++v)
        if (r.tpl.variables[v].name == name)
          if (auto value = r.variables.find(static_cast<int>(v) + 1); value != r.variables.end())
            out += ValueText(value->second);
    }
  }
  return out;
}

// A band's text filled in, split into its left, centred and right parts.
Line FillLine(const Report& r, const std::string& text, const std::map<std::string, std::string>& record, int page) {
  Line line;
  size_t from = 0;
  // The part's index doubles as its RunAlign value. The split comes before filling, so a "{|}"
  // inside a value cannot move text to another part. The left part is kept even when empty:
  // "{|}Sales" gives an empty left run and a centred "Sales".
  for (int part = 0; part < 3; ++part) {
    size_t split = part < 2 ? text.find(kSplit, from) : std::string::npos;
    std::string piece = text.substr(from, split == std::string::npos ? std::string::npos : split - from);
    if (part == 0 || !piece.empty()) {
      line.runs.push_back({Fill(r, piece, record, page), 0, static_cast<RunAlign>(part), -1});
    }
    if (split == std::string::npos) break;
    from = split + std::strlen(kSplit);
  }
  return line;
}

// A variable's value as an integer; 0 when it is unknown, unset, too short, null or does not
// convert, which leaves a field at its unindented place.
int NumberVariable(const Report& r, const std::string& name) {
  for (size_t v = 0; v < r.tpl.variables.size(); ++v)
    if (r.tpl.variables[v].name == name)
      if (auto value = r.variables.find(static_cast<int>(v) + 1);
          value != r.variables.end() && value->second.bytes.size() >= NUMBER_SIZE) {
        NUMBER n;
        std::memcpy(n.b, value->second.bytes.data(), NUMBER_SIZE);
        int32_t out = 0;
        return NumIsNull(&n) || NumToLong(&n, &out) != 0 ? 0 : out;
      }
  return 0;
}

// The detail line: the template's field objects where it has them.
Line DetailLine(const Report& r, const std::map<std::string, std::string>& record, int page) {
  Line line;
  for (size_t i = 0; i < r.tpl.objects.size(); ++i) {
    const TemplateObject& o = r.tpl.objects[i];
    if (o.kind != RPT_KIND_FIELD) continue;
    auto it = record.find(o.name);
    // Worked out wide: a large indent moves the field off the page, never
    // round to somewhere on it.
    long long moved = o.indentVariable.empty() ? 0 : NumberVariable(r, o.indentVariable);
    // With x 500, step 250 and a variable of 2 the field lands at 1000, one inch from the left
    // margin.
    long long x = o.x + o.step * moved;
    // An input missing from the record still gets a run, with empty text, so its font keeps
    // counting towards the line's height. The object's index goes along as the key to its font.
    line.runs.push_back({it == record.end() ? "" : it->second, static_cast<int>(std::clamp<long long>(x, 0, INT_MAX)),
                         kAlignLeft, static_cast<int>(i)});
  }
  // The DETAIL text serves only templates without a single field object.
  return line.runs.empty() ? FillLine(r, r.tpl.detail, record, page) : line;
}

// Emptied at the start of PrintPages and appended to by DrawPage.
std::vector<PrintedText> lastPrinted;

}  // namespace

// Too few bytes, a null number, a date that cannot be broken down and an object all give empty
// text. Dates come out as year-month-day, such as 1994-03-07.
std::string ValueText(const Value& v) {
  switch (v.type) {
    case RPT_TYPE_NUMBER: {
      if (v.bytes.size() < NUMBER_SIZE) return "";
      NUMBER n;
      std::memcpy(n.b, v.bytes.data(), NUMBER_SIZE);
      if (NumIsNull(&n)) return "";
      char buf[64] = "";
      NumToText(&n, buf, sizeof buf);
      return buf;
    }
    case RPT_TYPE_DATE: {
      if (v.bytes.size() < NUMBER_SIZE) return "";
      NUMBER n;
      std::memcpy(n.b, v.bytes.data(), NUMBER_SIZE);
      DATEREC d{};
      if (!DateBreak(&n, &d)) return "";
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", d.year, d.month, d.day);
      return buf;
    }
    case RPT_TYPE_STRING: return std::string(v.bytes.begin(), std::find(v.bytes.begin(), v.bytes.end(), 0));
    default: return "";
  }
}

// The asked type decides how the record is read; the type word in its first two bytes is not
// looked at.
Value ReadValueRecord(const BYTE* record, int type) {
  Value v;
  v.type = type;
  switch (type) {
    case RPT_TYPE_DATE: {
      v.bytes.assign(NUMBER_SIZE, 0);
      // The digit count comes from the callback, so it is capped to what fits after the count
      // byte.
      int count = std::min<int>(record[2], NUMBER_SIZE - 1);
      v.bytes[0] = static_cast<BYTE>(count);
      std::memcpy(v.bytes.data() + 1, record + 3, static_cast<size_t>(count));
      break;
    }
    case RPT_TYPE_NUMBER: v.bytes.assign(record + 2, record + 2 + NUMBER_SIZE); break;
    case RPT_TYPE_STRING: {
      HGLOBAL h = get16(record + 2);
      const char* text = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
      // The text is copied while the block is locked, as the pointer is good only until the
      // unlock.
      if (text) v.bytes.assign(text, text + std::strlen(text));
      if (h) GlobalUnlock(h);
      break;
    }
    case RPT_TYPE_OBJECT: v.bytes.assign(record + 2, record + 6); break;
    default: break;
  }
  return v;
}

void RunReport(Report* r) {
  r->pages.clear();
  r->current = 0;
  Note(r, RPT_NOTE_START);
  std::map<std::string, std::string> empty;
  std::vector<Line> page;
  int lines = 0;
  // A page joins r->pages only in endPage, after its footer is filled, so the size + 1 is the
  // right number for the header, details and footer alike.
  auto number = [&] { return static_cast<int>(r->pages.size()) + 1; };
  auto startPage = [&] {
    // The note goes out before the text is filled, so a variable the procedure changes during it
    // already shows in this header. The other sections keep the same order.
    Note(r, RPT_NOTE_PAGEHEADER);
    page.clear();
    if (!r->tpl.header.empty()) page.push_back(FillLine(*r, r->tpl.header, empty, number()));
    lines = 0;
  };
  auto endPage = [&] {
    Note(r, RPT_NOTE_PAGEFOOTER);
    if (!r->tpl.pageFooter.empty()) {
      page.push_back(FillLine(*r, r->tpl.pageFooter, empty, number()));
      page.back().pageFooter = true;
    }
    r->pages.push_back(page);
  };
  startPage();
  Note(r, RPT_NOTE_REPORTHEADER);
  if (!r->tpl.title.empty()) page.push_back(FillLine(*r, r->tpl.title, empty, 1));
  // The code is 1 for the first record and 2 for those after it; a zero answer ends the run.
  // Without a fetch procedure the report is still one page, with its title and footers.
  for (WORD code = 1; r->fetchRecord && r->fetchRecord(r->window, 0, code); code = 2) {
    std::map<std::string, std::string> record;
    for (size_t i = 0; i < r->tpl.inputs.size(); ++i) {
      BYTE value[32] = {};
      const Field& f = r->tpl.inputs[i];
      put16(value, static_cast<WORD>(f.type));
      // The input's number goes in both places callers read it from.
      WORD input = static_cast<WORD>(i + 1);
      // An input the callback declines stays out of the record, so its name in a text can still be
      // met by a variable.
      if (r->fetchInput && r->fetchInput(r->window, 0, input, value, input)) {
        Value v = ReadValueRecord(value, f.type);
        record[f.name] = ValueText(v);
        // An object the record gave is the engine's, and done with.
        if (f.type == RPT_TYPE_OBJECT && v.bytes.size() >= 4)
          if (DWORD o = get32(v.bytes.data())) KOOMDELETEOBJECT(o);
      }
    }
    // Checked only once another record has arrived, so a full last page is not followed by an
    // empty one: 100 records at 50 lines make two pages. Title, header and footers do not count as
    // lines.
    if (lines == r->tpl.lines) {
      endPage();
      startPage();
    }
    Note(r, RPT_NOTE_DETAIL);
    page.push_back(DetailLine(*r, record, number()));
    ++lines;
  }
  Note(r, RPT_NOTE_REPORTFOOTER);
  if (!r->tpl.footer.empty()) page.push_back(FillLine(*r, r->tpl.footer, empty, number()));
  endPage();
  r->ran = true;
}

std::string Line::Text() const {
  std::string text;
  for (const Run& run : runs)
    if (!run.text.empty()) text += (text.empty() ? "" : "  ") + run.text;
  return text;
}

const std::vector<PrintedText>& LastPrintedTexts() { return lastPrinted; }

namespace {

// Multiplies in 64 bits so that the product cannot overflow before the division. 500 thousandths
// of an inch at 600 dpi give 300 pixels.
int Scale(int value, int num, int den) { return static_cast<int>(static_cast<long long>(value) * num / den); }

// The report's fonts made for the printer: its own, then one per object.
struct PrinterFonts {
  HFONT own = 0;
  std::vector<HFONT> objects;
  PrinterFonts(const Report& r, HDC dc) {
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // A sixth of an inch is 12 points, 100 pixels at 600 dpi; the negative height asks for
    // character height, not cell height. Object sizes are hundredths of a point, hence 7200 to the
    // inch.
    own = CreateFont(-dpi / 6, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    for (const ObjectFont& f : r.objectFonts)
      objects.push_back(f.size > 0 ? CreateFont(-Scale(f.size, dpi, 7200), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                                0, 0, 0, 0, f.face.empty() ? "Courier New" : f.face.c_str())
                                   : 0);
  }
  ~PrinterFonts() {
    DeleteObject(own);
    for (HFONT f : objects)
      if (f) DeleteObject(f);
  }
  // Objects without a size of their own, and the index -1, take the report's font.
  HFONT Of(int object) const {
    return object >= 0 && object < static_cast<int>(objects.size()) && objects[static_cast<size_t>(object)]
               ? objects[static_cast<size_t>(object)]
               : own;
  }
};

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// One page's lines, each as tall as its tallest font, from the top margin.
void DrawPage(HDC dc, const std::vector<Line>& lines, const Margins& m, const PrinterFonts& fonts, int number) {
  int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  int left = Scale(m.left, dpiX, 1000), right = GetDeviceCaps(dc, HORZRES) - Scale(m.right, dpiX, 1000);
  int y = Scale(m.top, dpiY, 1000);
  int bottom = GetDeviceCaps(dc, VERTRES) - Scale(m.bottom, dpiY, 1000);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, fonts.own);
  for (const Line& line : lines) {
    int height = dpiY / 5;
    // The height must be known before drawing, since the runs share one y and the footer is placed
    // by it. It is at least a fifth of an inch. A footer on an overfull page follows the last line
    // instead of printing over it.
    for (const Run& run : line.runs) {
      SelectObject(dc, fonts.Of(run.font));
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      height = std::max(height, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    }
    // The page footer ends at the bottom margin, on a short last page too.
    if (line.pageFooter) y = std::max(y, bottom - height);
    for (const Run& run : line.runs) {
      // TextWidth measures in the selected font, so this has to precede the centred and
      // right-aligned positions.
      SelectObject(dc, fonts.Of(run.font));
      if (run.text.empty()) continue;
      int x = left + Scale(run.x, dpiX, 1000);
      if (run.align == kAlignCentre) x = (left + right - TextWidth(dc, run.text)) / 2;
      if (run.align == kAlignRight) x = right - TextWidth(dc, run.text);
      TextOut(dc, x, y, run.text.c_str(), static_cast<int>(run.text.size()));
      lastPrinted.push_back({number, x, y, run.text});
    }
    y += height;
  }
  // Takes the report's fonts out of the context, so that PrinterFonts can delete them.
  SelectObject(dc, old);
}

}  // namespace

// Answers 8 when there is no default printer, no device context, or the document or a page fails.
// The document name must not be null.
int PrintPages(Report* r, LPCSTR document, int first, int last, int copies, bool draft) {
  lastPrinted.clear();
  std::string device, driver, port;
  if (!printer::DefaultPrinter(device, driver, port)) return 8;
  HDC dc = CreateDC(driver.c_str(), device.c_str(), port.c_str(), nullptr);
  if (!dc) return 8;
  int d = draft ? 1 : 0;
  Escape(dc, DRAFTMODE, sizeof d, reinterpret_cast<LPCSTR>(&d), nullptr);
  int result = Escape(dc, STARTDOC, static_cast<int>(std::strlen(document)), document, nullptr) > 0 ? 0 : 8;
  int count = static_cast<int>(r->pages.size()), printed = 0;
  // For a five-page report, first 0 and last 9 become 1 and 5.
  int from = std::max(1, first), to = last <= 0 || last > count ? count : last;
  {
    PrinterFonts fonts(*r, dc);
    for (int copy = 0; result == 0 && copy < std::max(1, copies); ++copy)
      for (int p = from; result == 0 && p <= to; ++p) {
        // The number runs on through the copies: two copies of three pages are recorded as pages 1
        // to 6.
        DrawPage(dc, r->pages[static_cast<size_t>(p - 1)], r->margins, fonts, ++printed);
        if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) <= 0) result = 8;
      }
  }
  if (result == 0)
    Escape(dc, ENDDOC, 0, nullptr, nullptr);
  else
    Escape(dc, ABORTDOC, 0, nullptr, nullptr);
  DeleteDC(dc);
  return result;
}

// Keeps only each line's text; positions and fonts are dropped. Answers 1 when the file cannot be
// created or is not written in full.
int WritePages(const Report& r, LPCSTR file, int first, int last) {
  std::string text;
  int count = static_cast<int>(r.pages.size());
  int from = std::max(1, first), to = last <= 0 || last > count ? count : last;
  for (int p = from; p <= to; ++p) {
    if (p > from) text += '\f';
    for (const Line& line : r.pages[static_cast<size_t>(p - 1)]) text += line.Text() + "\r\n";
  }
  HFILE h = _lcreat(file, 0);
  if (h == HFILE_ERROR) return 1;
  UINT written = _lwrite(h, text.data(), static_cast<UINT>(text.size()));
  _lclose(h);
  return written == text.size() ? 0 : 1;
}

}  // namespace tarn::report
