/*
 * Turns values into text or owned copies and serves a fixed list of rows through the Statement
 * interface. A MemoryStatement is run with execute, then next is called until it returns 1, and
 * row shows the row that next loaded last. FieldRow::bytes makes text for numbers on demand, and
 * copy_row takes values out of a row view that will move on.
 */
#include <charconv>
#include <cstdio>

#include "platform/dbclient/column_types.h"
#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

std::string number_to_text(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

// The text of a number lives in this row's own slot for its column. All slots are made at once,
// because growing the list later could move texts that earlier views still point to.
std::string_view FieldRow::bytes(int col) const {
  const Field& v = fields[col];
  switch (v.type) {
    case VType::Text:
    case VType::Blob:
      return v.s;
    case VType::Int:
    case VType::Real:
      if (number_text.size() < fields.size()) number_text.resize(fields.size());
      number_text[col] = v.type == VType::Int ? std::to_string(v.i) : number_to_text(v.d);
      return number_text[col];
    case VType::Null:
      break;
  }
  return {};
}

// Only the member that belongs to the type is set, so a reused slot keeps old data in the others:
// read type first.
void copy_row(const RowView& row, int columns, std::vector<Value>& out) {
  out.resize(columns);
  for (int c = 0; c < columns; ++c) {
    Value& v = out[c];
    v.type = row.type(c);
    switch (v.type) {
      case VType::Int: v.i = row.integer(c); break;
      case VType::Real: v.d = row.real(c); break;
      case VType::Text:
      case VType::Blob: v.s.assign(row.bytes(c)); break;
      case VType::Null: break;
    }
  }
}

namespace {

class MemoryStatement final : public Statement {
 public:
  MemoryStatement(std::vector<ColumnDesc> cols, std::vector<std::vector<Value>> rows)
      : cols_(std::move(cols)), rows_(std::move(rows)) {}
  int column_count() const override { return static_cast<int>(cols_.size()); }
  const ColumnDesc& column(int i) const override { return cols_[i]; }
  bool returns_rows() const override { return true; }
  bool read_only() const override { return true; }
  bool execute(const std::vector<Value>&, EngineError&) override {
    next_ = 0;
    return true;
  }
  int next(EngineError&) override {
    if (next_ >= rows_.size()) return 1;
    const std::vector<Value>& values = rows_[next_++];
    cur_.fields.resize(values.size());
    for (size_t c = 0; c < values.size(); ++c) {
      const Value& v = values[c];
      cur_.fields[c] = Field{v.type, v.i, v.d, v.s};
    }
    return 0;
  }
  const RowView& row() const override { return cur_; }
  int64_t rows_affected() const override { return 0; }
  void reset() override { next_ = rows_.size(); }

 private:
  std::vector<ColumnDesc> cols_;
  std::vector<std::vector<Value>> rows_;
  // The largest size_t lies past any row, so next returns 1 until execute sets it to 0.
  size_t next_ = ~size_t{0};
  FieldRow cur_;
};

}  // namespace

std::unique_ptr<Statement> make_memory_statement(std::vector<ColumnDesc> columns,
                                                 std::vector<std::vector<Value>> rows) {
  return std::make_unique<MemoryStatement>(std::move(columns), std::move(rows));
}

}  // namespace tarn::dbclient
