/*
 * Evaluates expressions in a stopped run context and turns the results into text. Evaluate does
 * the work for both users: DbgEvalText builds a labelled message for a single expression, while
 * DbgEvaluateWatch stores a bare value in a watch. A String result arrives as a handle that one
 * side must release, and a watch keeps its handle until it is evaluated again or the list is
 * replaced. DbgWatches is the one list the watch windows share.
 */
#include "shell/debug/watches.h"

#include <cstdio>
#include <cstring>

#include "builtins/evaluate.h"
#include "engine/debug_state.h"
#include "engine/formats.h"
#include "engine/strings.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

std::vector<DebugWatch> DbgWatches;

namespace {

// Compared directly with what TevCompileAndEvaluate returns, so the numbers must stay in step with
// it.
enum : LONG { kCompileError = 0, kNumber = 1, kString = 2, kDate = 3, kHandle = 4, kTemplate = 5, kSet = 99, kIf = 100 };

std::string Res(UINT id) {
  char buf[128] = "";
  LoadString(tarn::ProgramInstance(), id, buf, sizeof buf);
  return buf;
}

std::string Format1(UINT id, const char* arg) {
  char out[kValueTextBytes + 64];
  // The resource text is itself the format, so it must hold exactly one %s and no other
  // conversion.
  std::snprintf(out, sizeof out, Res(id).c_str(), arg);
  return out;
}

std::string NumberText(const BYTE* number) {
  char out[kValueTextBytes] = "";
  FmtFormatNumberAs(FieldFormat{}, out, reinterpret_cast<const NUMBER*>(number), FALSE);
  return out;
}

std::string DateText(const BYTE* date) {
  char out[kValueTextBytes] = "";
  FmtDateToTextAs(FieldFormat{}, out, reinterpret_cast<const NUMBER*>(date));
  return out;
}

std::string StringText(HSTRING h) {
  if (!h) return "";
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  // Copies up to the first zero byte and ignores the locked length; the copy is made before the
  // handle is unlocked.
  std::string s = p ? std::string(p, std::strlen(p)) : "";
  if (p) HstrUnlock(h);
  return s;
}

struct Evaluation {
  LONG kind = 0, error = 0, position = 0;
  BYTE number[13] = {}, date[13] = {};
  HSTRING string = 0;
  HWND handle = 0;
};

// The context goes to the evaluation as a context string; a stop that has
// no context evaluates nothing.
bool Evaluate(const char* text, const RunContext* context, Evaluation* e) {
  if (!context || !text) return false;
  HSTRING ctx = LibContextString(context);
  if (!ctx) return false;
  // Copied out so the context handle can be released whatever the evaluation gives.
  std::string ctxText = StringText(ctx);
  e->kind = TevCompileAndEvaluate(text, &e->error, &e->position, e->number, &e->string, e->date, &e->handle, TRUE,
                                  ctxText.c_str());
  HstrRelease(ctx);
  return true;
}

}  // namespace

std::string DbgEvalText(const char* expression, const RunContext* context) {
  Evaluation e;
  // Without a context the result is an empty text; a failed compile gives a message with its error
  // number and position.
  if (!Evaluate(expression, context, &e)) return "";
  std::string out;
  char buf[96];
  switch (e.kind) {
    case kCompileError:
      std::snprintf(buf, sizeof buf, Res(2729).c_str(), static_cast<int>(e.error), static_cast<int>(e.position));
      out = buf;
      break;
    case kNumber: out = Format1(2731, NumberText(e.number).c_str()); break;
    // Joined directly, not through Format1, whose fixed buffer would cut a long string.
    case kString: out = Res(2733) + StringText(e.string); break;
    case kDate: out = Format1(2728, DateText(e.date).c_str()); break;
    case kHandle:
      std::snprintf(buf, sizeof buf, Res(2730).c_str(), static_cast<unsigned>(e.handle));
      out = buf;
      break;
    case kTemplate: out = Format1(2735, NumberText(e.number).c_str()); break;
    case kSet: out = Res(2732); break;
    case kIf: out = Format1(2734, NumberText(e.number).c_str()); break;
    default: out = Res(2763); break;
  }
  if (e.string) HstrRelease(e.string);
  return out;
}

// Drops the old result first, so a failed evaluation can't leave a stale value. The context is
// copied into the watch, and the evaluation uses that copy.
void DbgEvaluateWatch(DebugWatch* w, const RunContext* context) {
  if (w->string) HstrRelease(w->string);
  w->string = 0;
  w->value.clear();
  if (context) w->context = *context;
  Evaluation e;
  if (!context || !Evaluate(w->expression.c_str(), &w->context, &e)) {
    w->value = Res(2763);
    return;
  }
  switch (e.kind) {
    case kNumber: w->value = NumberText(e.number); break;
    case kString:
      w->string = e.string;
      // The watch now owns the reference; clearing it here keeps the release at the end from
      // taking it away.
      e.string = 0;
      break;
    case kDate: w->value = DateText(e.date); break;
    case kHandle: {
      char buf[16];
      // Hex with a trailing h: 0x1a2c becomes "1a2ch".
      std::snprintf(buf, sizeof buf, "%lxh", static_cast<unsigned long>(e.handle));
      w->value = buf;
      break;
    }
    // Compile errors land here too, so a watch shows one fixed text where DbgEvalText gives
    // details.
    default: w->value = Res(2763); break;
  }
  if (e.string) HstrRelease(e.string);
}

void DbgEvaluateWatches() {
  for (DebugWatch& w : DbgWatches) DbgEvaluateWatch(&w, DbgStopContext());
}

std::string DbgWatchText(const DebugWatch& w) { return w.string ? StringText(w.string) : w.value; }

void DbgSetWatches(const std::vector<std::string>& expressions) {
  // DebugWatch has no destructor to release its string, so clearing the vector alone would leak
  // the references.
  for (DebugWatch& w : DbgWatches)
    if (w.string) HstrRelease(w.string);
  DbgWatches.clear();
  for (const std::string& e : expressions) {
    DebugWatch w;
    w.expression = e.substr(0, kDbgWatchTextMax);
    DbgWatches.push_back(std::move(w));
  }
}

void DbgSetDefaultWatches() { DbgSetWatches({"hWndMDI", "hWndForm", "hWndItem", "wParam", "lParam"}); }
