// The least world of a compiler test: the model's (string handles, boxes
// recorded), the compiler's buffers, and helpers that run the tokenizer or
// the parser inside a guard and print what came out.
#pragma once

#include <string>

#include "model/catch_frame.h"
#include "compiler/compiler.h"
#include "compiler/parser.h"
#include "compiler/tokenizer.h"
#include "model/string_handles.h"
#include "tests/model/support/model_world.h"

namespace cmptest {

class CompilerTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    HstrFreeSegments();
    CmpPrepareBuffers();
  }
  void TearDown() override {
    CmpFreeBuffers();
    HstrFreeSegments();
    ModelTest::TearDown();
  }
};

// "IDENTIFIER(x) PLUS NUMBER(1) END"; a scanning error ends the list
// with "!id".
std::string Tokens(const char* text, int limit = 64);
// The printed tree, or "!id@position" for an error thrown at a position.
std::string Parse(WORD startToken, const char* text);
const char* TokenName(int token);

}  // namespace cmptest
