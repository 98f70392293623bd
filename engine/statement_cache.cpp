/*
 * Keeps one record per outline item in an open-addressing hash table whose slots point into a pool
 * of reusable records. The outermost RunRecordScope empties both by raising the generation number,
 * so old slots simply stop matching. A lookup builds a missing record from the item tree, while
 * its code block is copied only on request.
 */
#include "engine/statement_cache.h"

#include <cstring>
#include <memory>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_nav.h"

namespace {

struct Slot {
  HITEM item = 0;
  DWORD generation = 0;  // a slot of an older generation is empty
  RunItemRecord* record = nullptr;
};

// Records are reused from one generation to the next; they never move
// while one generation lasts, since running code points into them.
std::vector<std::unique_ptr<RunItemRecord>> pool;
size_t used = 0;
std::vector<Slot> table;
size_t live = 0;
DWORD generation = 1;
int depth = 0;

constexpr DWORD kCodeSlack = 16;  // zeros behind a block, as the evaluator's copies have

// Masking works because the table size is a power of two: 1024, then doubled.
size_t Home(HITEM item, size_t mask) { return (static_cast<size_t>(item) * 0x9E3779B1u >> 7) & mask; }

// Only slots move, so record pointers already handed out stay valid.
void Grow() {
  std::vector<Slot> old;
  old.swap(table);
  table.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  size_t mask = table.size() - 1;
  for (const Slot& s : old) {
    if (s.generation != generation) continue;
    size_t i = Home(s.item, mask);
    while (table[i].generation == generation) i = (i + 1) & mask;
    table[i] = s;
  }
}

// A pooled record may have served another item, so what it had loaded or compiled is dropped here.
RunItemRecord* Build(HITEM item) {
  if (used == pool.size()) pool.push_back(std::make_unique<RunItemRecord>());
  RunItemRecord* r = pool[used++].get();
  r->item = item;
  r->type = ItemGetType(item);
  r->next = ItemNextRealSibling(item);
  r->firstChild = ItemFirstRealChild(item);
  r->parent = ItemParent(item);
  r->value = ItemGetLong(item);
  r->codeLoaded = false;
  r->hasCode = false;
  r->codeLength = 0;
  r->code.clear();
  r->check = RunCheckMemo{};
  r->flat = FlatExprSlot{};
  r->walk.reset();
  r->walkStart = FlatTarget{};
  r->compiled.reset();
  r->compileTried = false;
  r->callLoaded = false;
  r->callSound = false;
  r->params.clear();
  r->locals.clear();
  return r;
}

}  // namespace

RunItemRecord* RunItemRecordOf(HITEM item) {
  if (!item) return nullptr;
  // At most half full: 512 records fit in 1024 slots and the 513th doubles the table. The probe
  // below relies on meeting an empty slot.
  if ((live + 1) * 2 > table.size()) Grow();
  size_t mask = table.size() - 1;
  for (size_t i = Home(item, mask);; i = (i + 1) & mask) {
    Slot& s = table[i];
    if (s.generation != generation) {
      s = Slot{item, generation, Build(item)};
      ++live;
      return s.record;
    }
    if (s.item == item) return s.record;
  }
}

void RunLoadItemCode(RunItemRecord* r) {
  if (r->codeLoaded) return;
  r->codeLoaded = true;
  WORD len = 0;
  const BYTE* rec = ItemFindAttr(r->item, DK_CODE, &len);
  r->hasCode = rec != nullptr;
  r->codeLength = rec ? len : 0;
  r->code.assign(r->codeLength + kCodeSlack, 0);
  if (rec) std::memcpy(r->code.data(), rec, len);
}

RunRecordScope::RunRecordScope() {
  if (depth++ == 0) {
    // On wrap-around, old slots could match again and 0 would match default slots, hence the
    // cleared table and the restart at 1.
    if (++generation == 0) {
      table.clear();
      generation = 1;
    }
    used = 0;
    live = 0;
  }
}

RunRecordScope::~RunRecordScope() { --depth; }

void RunForgetItemRecords() {
  // Inside a scope this does nothing, as running code still holds record pointers.
  if (depth) return;
  pool.clear();
  used = 0;
  table.clear();
  live = 0;
}
