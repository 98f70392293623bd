// What the debugger evaluates in the stopped context: the Eval button's
// expression and the watch list of the Watch Variables window.
#pragma once

#include <string>
#include <vector>

#include "engine/run_context.h"
#include "model/string_handles.h"

// One watched expression and what it last gave.
struct DebugWatch {
  std::string expression;  // at most 40 characters
  HSTRING string = 0;      // the value when it is a String (one reference)
  std::string value;       // the value's text otherwise
  RunContext context{};    // where it was evaluated last
};
constexpr size_t kDbgWatchTextMax = 40;
constexpr size_t kDbgEvalTextMax = 300;

extern std::vector<DebugWatch> DbgWatches;

// The text the Eval button shows for an expression evaluated in the stop
// context ("Compile error # %d, position %d", "Number: %s" and the others).
std::string DbgEvalText(const char* expression, const RunContext* context);

// Evaluates one watch in the context (its value "Cannot Evaluate!" when it
// cannot be), and every watch in the stop context.
void DbgEvaluateWatch(DebugWatch* w, const RunContext* context);
void DbgEvaluateWatches();
// The value's text (its string's text when it holds one).
std::string DbgWatchText(const DebugWatch& w);
// Watches of the expressions, in order (their strings released first).
void DbgSetWatches(const std::vector<std::string>& expressions);
// A first opening with an empty list watches the five system variables.
void DbgSetDefaultWatches();
