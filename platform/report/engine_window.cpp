/*
 * Runs two window classes: one loads, shows and prints a report, the other builds a report
 * template and writes it to a file. Each window has its own object in a map keyed by its handle,
 * made in WM_CREATE and erased in WM_DESTROY, and the messages between read or change that object.
 * EngineStart must register the classes before such windows can be created. Callers pass many
 * arguments as byte blocks with fixed offsets, which are read with the get16 family or memcpy.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/numlib/number.h"
#include "platform/oleobj/oleobj.h"
#include "platform/report/report.h"
#include "platform/report/report_run.h"
#include "platform/report/template_objects.h"
#include "platform/user/user.h"

namespace tarn::report {

namespace {

// Owns the reports. A pointer from Find is good until WM_DESTROY erases the entry.
std::map<HWND, std::unique_ptr<Report>> reports;
std::map<HWND, std::unique_ptr<Template>> writers;

Report* Find(HWND w) {
  auto it = reports.find(w);
  return it == reports.end() ? nullptr : it->second.get();
}

// The template text from the file the owner opened for the engine.
void Load(Report* r, const BYTE* params) {
  HFILE file = static_cast<HFILE>(gets16(params + RPT_CREATE_FILE));
  std::string text;
  char buf[4096];
  // Reads blocks of 4096 bytes until the end (0) or an error. _lread reports an error as -1, which
  // is a large positive number in a UINT and so needs its own test.
  for (UINT n; file != HFILE_ERROR && (n = _lread(file, buf, sizeof buf)) > 0 && n != static_cast<UINT>(-1);)
    text.append(buf, n);
  if (file != HFILE_ERROR) _lclose(file);
  int bad = 0;
  r->loaded = ParseTemplate(text, &r->tpl, &bad);
  // One font entry per template object, so both lists can be indexed alike.
  r->objectFonts.assign(r->tpl.objects.size(), ObjectFont{});
}

// Ids are the position plus one, which leaves 0 for "not found". Case is ignored, the first match
// wins, and a null name finds nothing.
int VariableId(const Report* r, LPCSTR name) {
  for (size_t i = 0; name && i < r->tpl.variables.size(); ++i)
    if (!strcasecmp(r->tpl.variables[i].name.c_str(), name)) return static_cast<int>(i) + 1;
  return 0;
}

int InputId(const Report* r, LPCSTR name) {
  for (size_t i = 0; name && i < r->tpl.inputs.size(); ++i)
    if (!strcasecmp(r->tpl.inputs[i].name.c_str(), name)) return static_cast<int>(i) + 1;
  return 0;
}

// Answers 0 for an id out of range; SetVariable, GetVariable and VariableSize use that as their
// validity check.
int VariableType(const Report* r, WPARAM id) {
  return id >= 1 && id <= r->tpl.variables.size() ? r->tpl.variables[id - 1].type : 0;
}

// An object variable holds its handle as four bytes. Anything else answers 0, meaning no object.
DWORD ObjectOf(const Value& v) { return v.type == RPT_TYPE_OBJECT && v.bytes.size() >= 4 ? get32(v.bytes.data()) : 0; }

// The engine owns the objects its variables are given.
void DropObjects(Report* r) {
  for (auto& [id, v] : r->variables)
    if (DWORD o = ObjectOf(v)) KOOMDELETEOBJECT(o);
}

// The template decides the type, and so how many bytes are read from value: up to the zero for a
// string, 4 for an object handle, NUMBER_SIZE for the rest. The report takes over an object given
// here, so the caller must not delete it.
LRESULT SetVariable(Report* r, WPARAM id, const BYTE* value) {
  int type = VariableType(r, id);
  if (!type || !value) return 0;
  // The object held before is deleted, unless the same handle is being set again: deleting it then
  // would leave the variable with a dead handle.
  if (auto old = r->variables.find(static_cast<int>(id)); old != r->variables.end())
    if (DWORD o = ObjectOf(old->second); o && (type != RPT_TYPE_OBJECT || o != get32(value))) KOOMDELETEOBJECT(o);
  Value v;
  v.type = type;
  if (type == RPT_TYPE_STRING)
    v.bytes.assign(value, value + std::strlen(reinterpret_cast<const char*>(value)));
  else if (type == RPT_TYPE_OBJECT)
    v.bytes.assign(value, value + 4);
  else
    v.bytes.assign(value, value + NUMBER_SIZE);
  r->variables[static_cast<int>(id)] = v;
  return 1;
}

// The buffer size GetVariable needs. Strings are stored without their terminator, so "abc" takes 4
// bytes and an unset string 1.
size_t VariableSize(const Report* r, WPARAM id) {
  int type = VariableType(r, id);
  auto it = r->variables.find(static_cast<int>(id));
  if (type == RPT_TYPE_STRING) return (it == r->variables.end() ? 0 : it->second.bytes.size()) + 1;
  // An object is read as its bytes.
  if (type == RPT_TYPE_OBJECT) return it == r->variables.end() ? 0 : KOOMGETOBJECTSIZE(ObjectOf(it->second));
  return type ? NUMBER_SIZE : 0;
}

// The caller's buffer must hold VariableSize bytes.
LRESULT GetVariable(const Report* r, WPARAM id, BYTE* out) {
  int type = VariableType(r, id);
  if (!type || !out) return 0;
  auto it = r->variables.find(static_cast<int>(id));
  size_t size = VariableSize(r, id);
  // An unset object has size 0, so the test stops there and never follows the end iterator. It
  // counts as success with nothing written.
  if (type == RPT_TYPE_OBJECT) return !size || KOOMGETOBJECTBYTES(ObjectOf(it->second), out, static_cast<DWORD>(size)) == size;
  // The cleared buffer supplies the terminator of a string, since only the stored characters are
  // copied over it.
  std::memset(out, 0, size);
  if (it != r->variables.end()) std::memcpy(out, it->second.bytes.data(), std::min(size, it->second.bytes.size()));
  else if (type == RPT_TYPE_NUMBER || type == RPT_TYPE_DATE) NumSetNull(reinterpret_cast<NUMBER*>(out));
  return 1;
}

// BeginPaint and EndPaint run even without a report or page, because otherwise the area would stay
// invalid and WM_PAINT would keep coming. Lines are 16 pixels apart from 4 down, so the third is
// at 36.
void Paint(HWND w, Report* r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  if (r && r->current < static_cast<int>(r->pages.size())) {
    int y = 4;
    SetBkMode(dc, TRANSPARENT);
    for (const Line& line : r->pages[static_cast<size_t>(r->current)]) {
      std::string text = line.Text();
      TextOut(dc, 4, y, text.c_str(), static_cast<int>(text.size()));
      y += 16;
    }
  }
  EndPaint(w, &ps);
}

LRESULT Command(HWND w, Report* r, WPARAM code) {
  // Index of the last page, or 0 when there are none, so that the moves below never make current
  // negative.
  int last = std::max(0, static_cast<int>(r->pages.size()) - 1);
  switch (code) {
    case RPT_CODE_START: RunReport(r); break;
    case RPT_CODE_FIRST: r->current = 0; break;
    case RPT_CODE_LAST: r->current = last; break;
    case RPT_CODE_NEXT: r->current = std::min(last, r->current + 1); break;
    case RPT_CODE_PREV: r->current = std::max(0, r->current - 1); break;
    case RPT_CODE_PRINT:
      // Printing by command reuses pages already made, whereas the print messages run the report
      // again. It returns directly, without repainting.
      if (!r->ran) RunReport(r);
      return PrintPages(r, "Report", 1, 0, 1, false) == 0;
    default: break;
  }
  // Reached by unknown codes too, which just repaint and answer 1.
  InvalidateRect(w, nullptr, TRUE);
  return 1;
}

// Print block: +0 owner, +2 all, +4 first, +6 last, +8 draft, +12 copies,
// +14 result.
void Print(Report* r, BYTE* block) {
  RunReport(r);
  bool all = get16(block + 2) != 0;
  int first = all ? 1 : gets16(block + 4), last = all ? 0 : gets16(block + 6);
  put16(block + 14, static_cast<WORD>(
                        PrintPages(r, "Report", first, last, std::max<int>(1, gets16(block + 12)), get16(block + 8) != 0)));
}

// Print-to-file block: +2 all, +4 first, +6 last, +8 result, +12 the name.
void PrintToFile(Report* r, BYTE* block) {
  RunReport(r);
  bool all = get16(block + 2) != 0;
  int first = all ? 1 : gets16(block + 4), last = all ? 0 : gets16(block + 6);
  put16(block + 8, static_cast<WORD>(WritePages(*r, reinterpret_cast<LPCSTR>(block + 12), first, last)));
}

// Creation, painting and destruction come first, since they must work without a report. After that
// ObjectMessage may claim a message, and only what it declines reaches the second switch.
LRESULT DisplayProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  Report* r = Find(w);
  auto* block = reinterpret_cast<BYTE*>(lp);
  switch (msg) {
    case WM_CREATE: {
      auto report = std::make_unique<Report>();
      report->window = w;
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      if (cs && cs->lpCreateParams) {
        const auto* params = static_cast<const BYTE*>(cs->lpCreateParams);
        // Copied bytewise because the pointer sits in a packed block and may not be aligned.
        std::memcpy(&report->notify, params + RPT_CREATE_NOTIFY, sizeof report->notify);
        Load(report.get(), params);
      }
      reports[w] = std::move(report);
      return 0;
    }
    case WM_PAINT: Paint(w, r); return 0;
    case WM_DESTROY: {
      // Fetched before the erase, which destroys the report that holds it. The owner is called
      // last, when Find no longer knows the window.
      RPTNOTIFYPROC notify = r ? r->notify : nullptr;
      if (r) DropObjects(r);
      reports.erase(w);
      // The report has ended: its owner releases what it kept for it.
      if (notify) notify(w, RPT_NOTE_END);
      return 0;
    }
    default: break;
  }
  // Covers messages that arrive before WM_CREATE or after WM_DESTROY.
  if (!r) return DefWindowProc(w, msg, wp, lp);
  if (LRESULT result = 0; ObjectMessage(r, msg, wp, lp, &result)) return result;
  switch (msg) {
    // The window is its own engine: the handle returned is the one to send further messages to.
    case RPT_MSG_ENGINE: return MAKELONG(w, 0);
    case RPT_MSG_INFO:
      if (!block) return 0;
      put16(block + 16, static_cast<WORD>(r->tpl.inputs.size()));
      return 1;
    case RPT_MSG_INPUTAT: return wp >= 1 && wp <= r->tpl.inputs.size() ? wp : 0;
    case RPT_MSG_INPUTBYNAME: return InputId(r, reinterpret_cast<LPCSTR>(lp));
    case RPT_MSG_INPUTINFO:
      if (!block || wp < 1 || wp > r->tpl.inputs.size()) return 0;
      put16(block + 4, static_cast<WORD>(r->tpl.inputs[wp - 1].type));
      put16(block + 6, wp);
      return 1;
    case RPT_MSG_SETFETCH:
      if (wp == 1) r->fetchRecord = reinterpret_cast<RPTFETCHRECORDPROC>(lp);
      if (wp == 2) r->fetchInput = reinterpret_cast<RPTFETCHINPUTPROC>(lp);
      return 1;
    case RPT_MSG_COMMAND: return Command(w, r, wp);
    // Its menu's entries carry the command codes.
    case WM_COMMAND:
      // lp is zero for menu entries and holds the control's window otherwise, so notices from
      // controls are ignored.
      if (!lp) SendMessage(w, RPT_MSG_COMMAND, LOWORD(wp), 0);
      return 0;
    case RPT_MSG_OPENPRINT: return r->loaded;
    case RPT_MSG_PRINT:
      if (block) Print(r, block);
      return 1;
    case RPT_MSG_PRINTFILE:
      if (block) PrintToFile(r, block);
      return 1;
    case RPT_MSG_CAPTION: SetWindowText(w, reinterpret_cast<LPCSTR>(lp)); return 1;
    case RPT_MSG_TEXT:
    case RPT_MSG_DLGTEXT: return lp != 0;
    case RPT_MSG_VARBYNAME: return VariableId(r, reinterpret_cast<LPCSTR>(lp));
    case RPT_MSG_VARTYPE: return VariableType(r, wp);
    case RPT_MSG_VARSET: return SetVariable(r, wp, block);
    case RPT_MSG_VARSIZE: return static_cast<LRESULT>(VariableSize(r, wp));
    case RPT_MSG_VARGET: return GetVariable(r, wp, block);
    default: return DefWindowProc(w, msg, wp, lp);
  }
}

// Table layout block: +0 title, +148 input count, from +150 records of 208
// bytes: +6 the column's title.
void TableLayout(Template* t, const BYTE* block) {
  t->title = reinterpret_cast<const char*>(block);
  int count = get16(block + 148);
  std::string header, detail;
  for (int i = 0; i < count && i < static_cast<int>(t->inputs.size()); ++i) {
    // The second record starts at 150 + 208 = 358, with its title at 364.
    const BYTE* rec = block + 150 + 208 * i;
    header += (i ? "  " : "") + std::string(reinterpret_cast<const char*>(rec + 6));
    detail += (i ? "  {" : "{") + t->inputs[static_cast<size_t>(i)].name + "}";
  }
  t->header = header;
  t->detail = detail;
}

// A template is built up over several messages: inputs first, then a layout that refers to them by
// name, then the write. A layout message replaces the detail line made before.
LRESULT WriterProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = writers.find(w);
  Template* t = it == writers.end() ? nullptr : it->second.get();
  switch (msg) {
    case WM_CREATE: writers[w] = std::make_unique<Template>(); return 0;
    case WM_DESTROY: writers.erase(w); return 0;
    default: break;
  }
  if (!t) return DefWindowProc(w, msg, wp, lp);
  switch (msg) {
    case RPT_MSG_PAGE:
    case RPT_MSG_SELECT: return 1;
    case RPT_MSG_NEWREPORT: *t = Template{}; return 1;
    case RPT_MSG_NEWINPUT: {
      const auto* rec = reinterpret_cast<const BYTE*>(lp);
      if (!rec) return 0;
      // The record has the type at +2 and the name at +6. The answer is the new count, which is
      // also the input's id counted from 1.
      t->inputs.push_back({reinterpret_cast<const char*>(rec + 6), get16(rec + 2)});
      return static_cast<LRESULT>(t->inputs.size());
    }
    case RPT_MSG_ENUMOBJECTS: {
      const auto* rec = reinterpret_cast<const BYTE*>(lp);
      if (!rec) return 0;
      RPTENUMOBJECTSPROC proc;
      WORD* found;
      // Two pointers lie unaligned at +2 and +10, so they are copied out rather than read in
      // place.
      std::memcpy(&proc, rec + 2, sizeof proc);
      std::memcpy(&found, rec + 10, sizeof found);
      // One detail band: the only object of kind 32.
      if (proc) proc(0, 1, 32, found);
      return 1;
    }
    case RPT_MSG_DEFAULTLAYOUT: {
      std::string detail;
      for (const Field& f : t->inputs) detail += (detail.empty() ? "{" : "  {") + f.name + "}";
      t->detail = detail;
      return 1;
    }
    case RPT_MSG_TABLELAYOUT:
      if (lp) TableLayout(t, reinterpret_cast<const BYTE*>(lp));
      return 1;
    case RPT_MSG_WRITE: {
      std::string text = WriteTemplate(*t);
      HFILE h = _lcreat(reinterpret_cast<LPCSTR>(lp), 0);
      if (h == HFILE_ERROR) return 0;
      UINT n = _lwrite(h, text.data(), static_cast<UINT>(text.size()));
      _lclose(h);
      // Success only if every byte was written. The file is closed either way, and a partly
      // written one stays on disk.
      return n == text.size();
    }
    default: return DefWindowProc(w, msg, wp, lp);
  }
}

}  // namespace

// A class that already exists is skipped, so the call can be repeated, also after a failure that
// left just the first class registered.
BOOL EngineStart() {
  WNDCLASS wc{};
  if (!GetClassInfo(0, kDisplayClass, &wc)) {
    wc.lpfnWndProc = DisplayProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kDisplayClass;
    if (!RegisterClass(&wc)) return FALSE;
  }
  WNDCLASS ec{};
  if (!GetClassInfo(0, kEngineClass, &ec)) {
    ec.lpfnWndProc = WriterProc;
    ec.lpszClassName = kEngineClass;
    if (!RegisterClass(&ec)) return FALSE;
  }
  return TRUE;
}

// UnregisterClass fails while a window of the class exists, so report windows have to be destroyed
// before this.
void EngineEnd() {
  UnregisterClass(kDisplayClass, 0);
  UnregisterClass(kEngineClass, 0);
}

void RegisterEngine() {
  static const PlatformExport kExports[] = {
      {"ENGINESTART", 1, AsFarProc(EngineStart)},
      {"ENGINEEND", 2, AsFarProc(EngineEnd)},
  };
  // The static initialiser runs on the first call only, so repeated calls do not register the
  // module twice.
  static HMODULE module = RegisterPlatformModule(kModule, kExports, std::size(kExports), "PGN21.DLL");
  (void)module;
}

}  // namespace tarn::report
