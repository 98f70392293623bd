// What the statement walk and calls read of outline items, taken from the
// item heap once and kept while the engine runs: an item's type, its links
// to the next real sibling, first real child and parent, its value and its
// code block. Nothing of the outline changes while statements run, so the
// records hold until the engine is next entered from outside (the
// outermost walk or code evaluation starts afresh).
#pragma once

#include <memory>
#include <vector>

#include "engine/code_check.h"
#include "engine/flat_expr.h"
#include "engine/flat_target.h"
#include "model/item.h"
#include "platform/kernel/wintypes.h"

struct RunItemRecord {
  HITEM item = 0;
  WORD type = 0;
  HITEM next = 0;        // the next real sibling
  HITEM firstChild = 0;  // the first real child
  HITEM parent = 0;
  LONG value = 0;        // the item's long value (Case values, Break targets)
  bool codeLoaded = false;
  bool hasCode = false;  // a CODE record, even an empty one
  DWORD codeLength = 0;
  std::vector<BYTE> code;  // the block with zero bytes behind it
  RunCheckMemo check;
  FlatExprSlot flat;  // the block's flat form
  // The flat form of the walk of the item's statements, made on its first
  // walk.
  std::shared_ptr<FlatWalk> walk;
  FlatTarget walkStart;
  // The statements compiled together, made on their first run.
  std::shared_ptr<struct CompiledActions> compiled;
  bool compileTried = false;
  // A Function item's call record and the items its calls set up, read
  // once (internal calls).
  struct Param {
    HITEM item;
    BYTE kind;
    WORD offset;
    WORD width;
  };
  bool callLoaded = false;
  bool callSound = false;  // the item has its function record
  BYTE callRecord[18] = {};
  std::vector<Param> params;
  std::vector<HITEM> locals;
};

// The record of an item, built on first use; null for item 0. Stays put
// until the engine is next entered from outside.
RunItemRecord* RunItemRecordOf(HITEM item);
// Loads the item's code block into its record once.
void RunLoadItemCode(RunItemRecord* r);

// Marks engine work that may use records: the outermost one starts with
// no records, so an outline changed between runs (or between calls from
// outside) is read again.
class RunRecordScope {
 public:
  RunRecordScope();
  ~RunRecordScope();
  RunRecordScope(const RunRecordScope&) = delete;
  RunRecordScope& operator=(const RunRecordScope&) = delete;
};

// Drops every record at once (run start and stop); only while no record
// is in use.
void RunForgetItemRecords();
