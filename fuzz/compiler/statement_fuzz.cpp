// Random statement texts through the tokenizer and the parser: the first
// byte chooses the construct, the character stepping and whether errors
// show boxes; the rest is the text. Every error must end in a throw to the
// guard, with every buffer and stack kept in bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/compile_errors.h"
#include "model/catch_frame.h"
#include "model/run_state.h"
#include "compiler/compiler.h"
#include "compiler/parser.h"
#include "compiler/tokenizer.h"
#include "model/string_handles.h"
#include "platform/kernel/msgbox.h"
#include "platform/numlib/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    CmpPrepareBuffers();
    return true;
  }();
  static int parses = 0;
  if (!ready || size < 1 || size > 20000) return 0;
  BYTE mode = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.c_str();  // a statement text ends at its first zero
  TxtSetMultiByte(mode & 0x08 ? TRUE : FALSE);
  RunState.quietEvaluation = mode & 0x10 ? TRUE : FALSE;
  static const WORD kStarts[] = {START_CALL, START_EXPRESSION, START_RETURN, START_SET, START_CONSTANT};
  WORD start = kStarts[(mode & 0x07) % 5];
  RunGuarded([&] {
    if (start == START_CONSTANT) CmpParseAs291(text.c_str(), 1);
    else CmpParseText(text.c_str(), start);
  });
  // The condition reader's road: tokens until the end or the first error.
  WORD error = 0;
  CmpSetSource(text.c_str());
  for (int i = 0; i < 10000; ++i) {
    int t = CmpNextTokenMb(&error);
    if (t == 0 || t == END) break;
  }
  // String literals take string handles; start afresh now and then.
  if (++parses % 256 == 0) HstrFreeSegments();
  return 0;
}
