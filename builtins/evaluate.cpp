/*
 * Compiles and runs text inside a saved run context, and hands out the strings that name such
 * contexts. Issuing a string copies the context into a fixed table under a fresh id; evaluation
 * turns the string back into that record, loads a copy, then parses, checks, emits and executes
 * the text. The previous context is pushed first and popped last, also when the evaluation throws.
 */
#include "builtins/evaluate.h"

#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "compiler/code_emission.h"
#include "compiler/compile_errors.h"
#include "compiler/expression_check.h"
#include "compiler/item_scope.h"
#include "compiler/parse_tree.h"
#include "compiler/parser.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "compiler/code_block.h"
#include "engine/debug_state.h"
#include "engine/evaluator.h"
#include "engine/run_context.h"
#include "model/run_state.h"
#include "engine/strings.h"
#include "engine/tools_library.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kContextTag[] = "TQ:Context:";

// A context string names a record of this table by id; the application
// never hands the engine an address, only an id that is looked up here.
constexpr size_t kSavedContexts = 64;
// An id of 0 marks an empty slot, which no string can match.
struct SavedContext {
  DWORD id = 0;
  RunContext context{};
};
SavedContext saved[kSavedContexts];
DWORD nextContextId = 1;

// The table is used as a ring: ids 1 and 65 both fall in slot 1, so issuing 65 ends the life of
// string 1. A null context gives handle 0.
HSTRING ContextString(const RunContext* context) {
  char text[kRunContextBytes] = {};
  if (context) {
    DWORD id = nextContextId++;
    // After wrapping, the count skips 0, the id ContextOf refuses.
    if (nextContextId == 0) nextContextId = 1;
    SavedContext& slot = saved[id % kSavedContexts];
    slot.id = id;
    slot.context = *context;
    std::snprintf(text, sizeof text, "%s%08lX%08lX", kContextTag, static_cast<unsigned long>(id),
                  static_cast<unsigned long>(context->currentStatement));
  }
  // 39 characters and the terminator: 40 bytes, or zero bytes for none.
  DWORD n = static_cast<DWORD>(std::strlen(text));
  HSTRING h = n ? LibStrFromText(text, kRunContextBytes - 1) : 0;
  if (h) HstrAddRef(h);
  return h;
}

// Only the eight hex digits after the tag are read; the statement that follows them is not.
// "TQ:Context:00000041" gives id 65, slot 1, and resolves only while that slot still holds 65.
const RunContext* ContextOf(LPCSTR text) {
  if (!text) return nullptr;
  size_t tag = sizeof kContextTag - 1;
  if (std::strncmp(text, kContextTag, tag) != 0 || std::strlen(text) < tag + 8) return nullptr;
  char hex[9] = {};
  std::memcpy(hex, text + tag, 8);
  char* end = nullptr;
  DWORD id = static_cast<DWORD>(std::strtoul(hex, &end, 16));
  if (!id || *end) return nullptr;
  const SavedContext& slot = saved[id % kSavedContexts];
  return slot.id == id ? &slot.context : nullptr;
}

// "SET " and "IF " open the text in any case.
bool Opens(LPCSTR text, LPCSTR word) {
  // The word must be in capitals, since only the text is raised. A shorter text fails at its
  // terminator, so nothing past it is read.
  for (; *word; ++word, ++text)
    if (std::toupper(static_cast<unsigned char>(*text)) != *word) return false;
  return true;
}

void NumberFromLong(BYTE* number, LONG value) { Tools().fromLong(reinterpret_cast<NUMBER*>(number), value); }

enum EvalResult : LONG { kEvalNumber = 1, kEvalString = 2, kEvalDate = 3, kEvalHandle = 4, kEvalTemplate = 5,
                         kEvalOther = 10, kEvalSet = 99, kEvalIf = 100 };

}  // namespace

LONG TevCompileAndEvaluate(LPCSTR text, LONG* error, LONG* errorPos, BYTE* number, HSTRING* string,
                           BYTE* dateTime, HWND* window, BOOL inhibitErrors, LPCSTR context) {
  const RunContext* ctx = ContextOf(context);
  if (!ctx || !text) return 0;  // no valid context

  // A copy, because a context string issued during the evaluation may reuse the table slot.
  RunContext record = *ctx;
  RunPushContext();
  RunLoadContext(&record);
  BOOL savedQuiet = RunState.quietEvaluation;
  RunState.quietEvaluation = inhibitErrors ? TRUE : FALSE;

  LONG answer = 0;
  std::vector<BYTE> block;
  // Cleared first, so that a position reported after a throw does not come from an earlier text.
  CmpClearLastErrorPosition();
  int thrown = RunGuarded([&] {
    CmpEnterItemScope(record.currentStatement);
    BYTE kind = 0;
    LONG as = 0;
    // The offsets skip the opening word: "set x = 1" is parsed from "x = 1". Only the plain
    // expression form yields a value kind.
    if (Opens(text, "SET ")) {
      CmpParseAs290(text + 4);
      CmpCheckTree(FALSE);
      as = kEvalSet;
    } else if (Opens(text, "IF ")) {
      CmpParseAs288b(text + 3);
      CmpCheckTree(TRUE);
      as = kEvalIf;
    } else {
      CmpParseAs288(text);
      kind = CmpCheckTree(FALSE);
    }
    if (!CmpEmitCode()) RunThrow(3019);
    LPBYTE base = CmpTreeBase();
    DWORD size = tarn::get16(base + codeblk::Size);
    // The code runs from this call's own copy; the root and value pointers below point into it.
    block.assign(base, base + size);
    BOOL truth = RunExecCode(block.data(), size, as == kEvalIf);
    if (as == kEvalIf) {
      if (number) NumberFromLong(number, truth ? 1 : 0);
      answer = kEvalIf;
      return;
    }
    if (as == kEvalSet) {
      answer = kEvalSet;
      return;
    }
    const BYTE* root = block.data() + tarn::get16(block.data() + codeblk::Root);
    const BYTE* value = RunRootValue(block.data());
    switch (kind) {
      case kValueNumber:
        if (number) std::memcpy(number, value, 13);
        answer = kEvalNumber;
        break;
      case kValueString: {
        // The temporary's reference moves to the caller; a constant's stays.
        HSTRING h = tarn::get32(value);
        // The copy is taken and referenced before the temporary is released, as the source must
        // live until then.
        HSTRING copy = h ? RunCopyString(h) : 0;
        if (copy) HstrAddRef(copy);
        if (h && !NodeIsConstant(root)) HstrRelease(h);
        if (string) {
          if (HSTRING old = LibSlotGet(string)) HstrRelease(old);
          LibSlotPut(string, copy);
        } else if (copy) {
          // With no slot to receive it, the new reference is dropped here.
          HstrRelease(copy);
        }
        answer = kEvalString;
        break;
      }
      case kValueDateTime:
        if (dateTime) std::memcpy(dateTime, value, 13);
        answer = kEvalDate;
        break;
      case kValueHandle:
        if (window) LibPutHandle(window, static_cast<HWND>(tarn::get16(value)));
        answer = kEvalHandle;
        break;
      case kValueTemplate:
        if (number) NumberFromLong(number, static_cast<LONG>(tarn::get32(value)));
        answer = kEvalTemplate;
        break;
      default: answer = kEvalOther; break;
    }
  });
  // The error outputs are written only after a throw; on success the caller's values stay as they
  // were.
  if (thrown) {
    answer = 0;
    if (error) LibPutLong(error, thrown);
    if (errorPos) LibPutLong(errorPos, CmpLastErrorPosition());
  }

  RunState.quietEvaluation = savedQuiet;
  RunPopContext();
  RunStoreSystemVars();
  return answer;
}

HSTRING TevContextCurrent() {
  RunContext now{};
  RunSaveContext(&now);
  now.currentStatement = RunState.currentStatement;
  return ContextString(&now);
}

// Zero bytes until a debugger stop has saved a context.
HSTRING TevContextBreak() { return ContextString(DbgLastStopContext()); }

HSTRING LibContextString(const RunContext* context) { return context ? ContextString(context) : 0; }

// Ids go on counting, so a string from before the clearing finds an empty slot or a different id.
void LibForgetContexts() {
  for (SavedContext& s : saved) s = SavedContext{};
}
