// Random text as a report template, as a template file brings it: what the
// reader refuses names a line of the text; what it accepts writes back as
// a template that reads the same, and a run over a few records lays every
// record out once, with the fields where the template places them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"
#include "platform/report/report_run.h"
#include "platform/report/template_file.h"

using namespace tarn::report;

namespace {

constexpr int kRecords = 3;
int fed = 0;
int32_t indent = 0;

BOOL FetchRecord(HWND, WORD, WORD code) {
  if (code == 1) fed = 0;
  return fed++ < kRecords;
}

// Every input gets a value of its type; strings share one block.
BOOL FetchInput(HWND, WORD, WORD, BYTE* value, WORD) {
  static HGLOBAL text = [] {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    std::strcpy(static_cast<char*>(GlobalLock(h)), "text");
    GlobalUnlock(h);
    return h;
  }();
  switch (tarn::get16(value)) {
    case RPT_TYPE_STRING: tarn::put16(value + 2, text); break;
    case RPT_TYPE_NUMBER: {
      NUMBER n;
      NumFromLong(&n, 7);
      std::memcpy(value + 2, n.b, NUMBER_SIZE);
      break;
    }
    default: break;  // no date digits, no object
  }
  return TRUE;
}

bool SameFields(const std::vector<Field>& a, const std::vector<Field>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Field& x, const Field& y) { return x.name == y.name && x.type == y.type; });
}

bool Same(const Template& a, const Template& b) {
  auto sameObject = [](const TemplateObject& x, const TemplateObject& y) {
    return x.kind == y.kind && x.name == y.name && x.x == y.x && x.indentVariable == y.indentVariable &&
           (x.indentVariable.empty() || x.step == y.step);
  };
  return SameFields(a.inputs, b.inputs) && SameFields(a.variables, b.variables) &&
         std::equal(a.objects.begin(), a.objects.end(), b.objects.begin(), b.objects.end(), sameObject) &&
         a.title == b.title && a.header == b.header && a.detail == b.detail && a.footer == b.footer &&
         a.pageFooter == b.pageFooter && a.lines == b.lines;
}

void RunOverRecords(const Template& t) {
  Report r;
  r.tpl = t;
  r.loaded = true;
  r.objectFonts.assign(t.objects.size(), ObjectFont{});
  for (size_t v = 0; v < t.variables.size(); ++v) {
    Value value;
    value.type = t.variables[v].type;
    if (value.type == RPT_TYPE_NUMBER) {
      NUMBER n;
      NumFromLong(&n, indent);
      value.bytes.assign(n.b, n.b + NUMBER_SIZE);
    } else if (value.type == RPT_TYPE_STRING) {
      value.bytes.assign({'v', 'a', 'r'});
    }
    if (value.type != RPT_TYPE_OBJECT) r.variables[static_cast<int>(v) + 1] = value;
  }
  r.fetchRecord = FetchRecord;
  r.fetchInput = FetchInput;
  RunReport(&r);
  if (r.pages.empty()) std::abort();
  bool fields = std::any_of(t.objects.begin(), t.objects.end(),
                            [](const TemplateObject& o) { return o.kind == RPT_KIND_FIELD; });
  // The detail lines are the lines with field runs (or, without fields,
  // the lines beyond the bands); every page holds at most `lines` of them.
  int details = 0;
  for (const auto& page : r.pages) {
    int onPage = 0;
    for (const Line& line : page) {
      if (line.runs.empty()) std::abort();
      for (const Run& run : line.runs) {
        if (run.x < 0) std::abort();
        if (run.font >= static_cast<int>(t.objects.size())) std::abort();
        if (run.font >= 0) {
          const TemplateObject& o = t.objects[static_cast<size_t>(run.font)];
          if (o.kind != RPT_KIND_FIELD) std::abort();
          // An indent variable that is no number (or none) moves nothing.
          bool numeric = std::any_of(t.variables.begin(), t.variables.end(), [&](const Field& f) {
            return f.name == o.indentVariable && f.type == RPT_TYPE_NUMBER;
          });
          long long want = o.x + (numeric ? static_cast<long long>(o.step) * indent : 0);
          if (run.x != std::clamp<long long>(want, 0, INT_MAX)) std::abort();
        }
      }
      if (fields && line.runs[0].font >= 0) ++onPage;
    }
    if (onPage > t.lines) std::abort();
    details += onPage;
  }
  if (fields && details != kRecords) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // The first four bytes are the indent the program sets, the rest the text.
  indent = size >= 4 ? static_cast<int32_t>(tarn::get32(data)) : 0;
  std::string text(reinterpret_cast<const char*>(data) + std::min<size_t>(size, 4), size - std::min<size_t>(size, 4));
  Template t;
  int bad = 0;
  if (!ParseTemplate(text, &t, &bad)) {
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (bad < 1 || bad > lines) std::abort();
    return 0;
  }
  std::string written = WriteTemplate(t);
  Template again;
  if (!ParseTemplate(written, &again, &bad) || !Same(t, again) || WriteTemplate(again) != written) std::abort();
  RunOverRecords(t);
  return 0;
}
