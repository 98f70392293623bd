/*
 * Runs a shift-reduce loop over the tokenizer's output and wraps it in entry points that parse one
 * piece of text. CmpParseText makes sure the buffers exist, clears the result globals, pushes the
 * start token back so that it is read first, and calls CmpParse under a guard. CmpParse keeps
 * states and values in two parallel stacks and ends successfully when a reduction's action sets
 * cmpParseDone. Stacks and globals are shared, so one parse must finish before the next begins.
 */
#include "compiler/parser.h"

#include "compiler/compile_errors.h"
#include "model/catch_frame.h"
#include "compiler/parse_tree.h"
#include "compiler/statement_tables.h"
#include "compiler/tokenizer.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"

WORD cmpParseRoot = 0;
LPCSTR cmpParseSource = nullptr;
BOOL cmpParseDone = FALSE;

namespace {

struct ParserStacks {
  HGLOBAL statesHandle = 0, valuesHandle = 0;
  int16_t* states = nullptr;
  CmpValue* values = nullptr;
};
ParserStacks stacks;

constexpr int kNoLookahead = -1;
constexpr int kErrorToken = ERROR_TOKEN;

// The action of the state on the token; FALSE when there is none.
BOOL FindAction(int state, int token, int16_t* value) {
  // A state's actions run up to the start of the next state's, so kActionStart needs one entry
  // beyond the last state.
  for (int i = lalr::kActionStart[state]; i < lalr::kActionStart[state + 1]; ++i) {
    if (lalr::kActions[i].token < token) break;  // descending
    if (lalr::kActions[i].token == token) {
      *value = lalr::kActions[i].value;
      return TRUE;
    }
  }
  return FALSE;
}

// The rule's left-hand side selects a range of kGotos, searched for the state uncovered by the
// pop; a state not listed there takes the default.
int Goto(int state, int rule) {
  int nt = lalr::kRuleLhs[rule];
  for (int i = lalr::kGotoStart[nt]; i < lalr::kGotoStart[nt + 1]; ++i)
    if (lalr::kGotos[i].from == state) return lalr::kGotos[i].to;
  return lalr::kGotoDefault[nt];
}

int NextToken() {
  int t = CmpNextToken();
  // A negative token becomes 0, since -1 would look like kNoLookahead and be fetched again.
  return t < 0 ? 0 : t;
}

}  // namespace

BOOL CmpAllocParserStacks() {
  if (stacks.states) return TRUE;
  stacks.statesHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kParserStackStates * sizeof(int16_t));
  stacks.valuesHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kParserStackStates * sizeof(CmpValue));
  if (stacks.statesHandle && stacks.valuesHandle) {
    stacks.states = static_cast<int16_t*>(GlobalLock(stacks.statesHandle));
    stacks.values = static_cast<CmpValue*>(GlobalLock(stacks.valuesHandle));
  }
  if (stacks.states && stacks.values) return TRUE;
  // Frees whichever block was obtained, so that a later call starts from nothing.
  CmpFreeParserStacks();
  return FALSE;
}

void CmpFreeParserStacks() {
  for (HGLOBAL* h : {&stacks.statesHandle, &stacks.valuesHandle}) {
    if (!*h) continue;
    GlobalUnlock(*h);
    GlobalFree(*h);
    *h = 0;
  }
  stacks.states = nullptr;
  stacks.values = nullptr;
}

int CmpParse() {
  int16_t* states = stacks.states;
  CmpValue* values = stacks.values;
  if (!states || !values) return 1;
  int errorState = 0;  // 3 just after an error, counting down by shifts
  int lookahead = kNoLookahead;
  int top = -1;
  int state = lalr::kStartState;
  CmpValue value{};
  for (;;) {
    // Push the state and the value of what was shifted or reduced.
    if (top + 1 >= kParserStackStates) return 1;
    ++top;
    states[top] = static_cast<int16_t>(state);
    values[top] = value;

    for (;;) {
      int16_t action = 0;
      int rule = -1;
      bool haveAction = false;
      // A state without actions reduces by its default rule without reading a token.
      if (lalr::kActionStart[state] != lalr::kActionStart[state + 1]) {
        if (lookahead == kNoLookahead) lookahead = NextToken();
        haveAction = FindAction(state, lookahead, &action);
      }
      if (haveAction && action == lalr::kAccept) return 0;
      if (haveAction && action >= 0) {
        // Shift.
        state = action;
        value = TokenValue;
        lookahead = kNoLookahead;
        if (errorState > 0) --errorState;
        break;
      }
      // Negative actions encode rules: -1 is rule 0 and -5 is rule 4.
      if (haveAction) rule = -action - 1;
      else rule = lalr::kDefaultRule[state];

      if (rule >= 0) {
        // Reduce: pop the rule's symbols; the result starts as the first one's.
        int n = lalr::kRuleLength[rule];
        // With top 7 and a rule of 3 symbols, the first one is values[5].
        CmpValue result = n > 0 ? values[top - n + 1] : CmpValue{};
        CmpReduceAction(rule, &values[top], &result);
        // CmpParseText accepts only this result; the 0 of the accept action ends there as a syntax
        // error.
        if (cmpParseDone) return static_cast<int>(kParseSucceeded);
        top -= n;
        state = Goto(states[top], rule);
        value = result;
        break;
      }

      // Syntax error: recover by shifting the error token in the nearest
      // state that can; just after an error, skip the offending token.
      if (lookahead == kNoLookahead) lookahead = NextToken();
      // Still 3 means that nothing was shifted since the last recovery, so the token is dropped;
      // at the end of input there is nothing left to drop.
      if (errorState == 3) {
        if (lookahead == END_OF_INPUT) return 1;
        lookahead = kNoLookahead;
        continue;
      }
      errorState = 3;
      while (top >= 0 && !FindAction(states[top], kErrorToken, &action)) --top;
      if (top < 0 || action < 0) return 1;
      state = action;
      value = TokenValue;
      break;
    }
  }
}

HGLOBAL CmpParseText(LPCSTR text, WORD startToken) {
  if (!CmpAllocCompileBuffer() || !CmpAllocTokenBuffer() || !CmpAllocParserStacks()) CmpError(3019);
  cmpParseRoot = 0;
  cmpParseDone = FALSE;
  cmpParseSource = text ? text : "";
  int code = RunGuarded([&] {
    // Keeps the first bytes free for the header, which is written after the parse.
    CmpSetAllocOffset(kTreeHeaderBytes);
    CmpSetSource(cmpParseSource);
    CmpPushBackToken(startToken);
    if (CmpParse() != static_cast<int>(kParseSucceeded)) CmpError(kSyntaxError);
  });
  if (code != 0) RunThrow(code);
  LPBYTE header = CmpTreeBase();
  header[0] = 0;
  // CmpRootValueInfo finds the root through this offset.
  tarn::put16(header + 1, cmpParseRoot);
  tarn::put16(header + 3, CmpAllocOffset());
  tarn::put16(header + 5, 0);
  CmpSetSource(nullptr);
  cmpParseSource = nullptr;
  return CmpCompileBufferHandle();
}

HGLOBAL CmpParseTextWithValue(LPCSTR text, WORD startToken, DWORD value) {
  // Set before the parse, because CmpParse copies TokenValue when it shifts the start token.
  TokenValue = CmpValue{};
  TokenValue.value = value;
  return CmpParseText(text, startToken);
}

HGLOBAL CmpParseAs287(LPCSTR text) { return CmpParseText(text, START_CALL); }
HGLOBAL CmpParseAs288(LPCSTR text) { return CmpParseText(text, START_EXPRESSION); }
HGLOBAL CmpParseAs288b(LPCSTR text) { return CmpParseText(text, START_EXPRESSION); }
HGLOBAL CmpParseAs289(LPCSTR text) { return CmpParseText(text, START_RETURN); }
HGLOBAL CmpParseAs290(LPCSTR text) { return CmpParseText(text, START_SET); }
HGLOBAL CmpParseAs291(LPCSTR text, HITEM declaringItem) {
  return CmpParseTextWithValue(text, START_CONSTANT, declaringItem);
}
