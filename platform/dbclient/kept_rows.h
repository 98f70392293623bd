// The rows a result set has read, packed one after another in blocks that
// never move: a row costs about its values' bytes, and viewing a kept row
// copies nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

class KeptRows {
 public:
  // Appends a copy of the row's first `columns` values.
  void add(const RowView& row, int columns);
  size_t size() const { return count_; }
  void clear();
  // Makes `out` view row `index` (< size()); the views stay valid until
  // clear().
  void view(size_t index, FieldRow& out) const;

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };
  struct Place {
    size_t block = 0;
    size_t offset = 0;
  };
  char* room(size_t need);
  // Decodes the row at `at` into `out` and moves `at` past it.
  void read(Place& at, FieldRow& out) const;

  std::vector<Block> blocks_;
  size_t used_ = 0;  // bytes used of the last block
  size_t count_ = 0;
  int columns_ = 0;
  std::vector<Place> marks_;  // where every kMarkEvery-th row starts
  std::vector<Field> scratch_;  // the row being added: kinds and bytes
  // The row after the one viewed last, so that fetching in order reads
  // each row once.
  mutable size_t after_index_ = 0;
  mutable Place after_;
};

}  // namespace tarn::dbclient
