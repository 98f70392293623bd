// Hand-built code blocks: a tree of nodes written out in the compiler's
// layout (slot 0 inline after the operand words, constants right after
// their leaves, results at fresh offsets of the temporaries).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "compiler/code_block.h"
#include "compiler/opcodes.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

namespace enginetest {

struct N {
  BYTE op = 0;
  BYTE flags = 0;
  int width = 13;  // bytes of the result in the frame
  std::vector<N> ops;
  std::vector<BYTE> value;  // a constant leaf's bytes
  int result = -1;          // a fixed result offset (shared slots); -1 = a fresh one
  bool empty = false;       // an empty operand slot (offset 0)
};

inline N Num(const char* text) {
  NUMBER n;
  if (text) NumFromText(&n, text);
  else NumSetNull(&n);
  N c;
  c.value.assign(n.b, n.b + 13);
  return c;
}
inline N Bytes(std::vector<BYTE> v) {
  N c;
  c.value = std::move(v);
  return c;
}
inline N Word(WORD w) { return Bytes({BYTE(w), BYTE(w >> 8)}); }
inline N Dword(DWORD d) { return Bytes({BYTE(d), BYTE(d >> 8), BYTE(d >> 16), BYTE(d >> 24)}); }
inline N Op(BYTE op, std::vector<N> ops, int width = 13, BYTE flags = 0) {
  N n;
  n.op = op;
  n.flags = flags;
  n.width = width;
  n.ops = std::move(ops);
  return n;
}

class CodeBuilder {
 public:
  // The block of the tree, header filled in.
  std::vector<BYTE> Build(const N& root) {
    b_.assign(codeblk::kHeaderBytes, 0);
    temps_ = 0;
    fixedEnd_ = 0;
    WORD r = Emit(root);
    tarn::put16(&b_[codeblk::Root], r);
    tarn::put16(&b_[codeblk::Size], static_cast<WORD>(b_.size()));
    tarn::put16(&b_[codeblk::Temps], temps_ > fixedEnd_ ? temps_ : fixedEnd_);
    return b_;
  }
  // The result offset of the last node emitted with this tag.
  std::vector<WORD> results;

 private:
  WORD Emit(const N& n) {
    WORD at = static_cast<WORD>(b_.size());
    if (n.op == 0 && !n.value.empty()) {
      b_.resize(at + 3);
      tarn::put16(&b_[at], static_cast<WORD>(at + 3));
      b_.insert(b_.end(), n.value.begin(), n.value.end());
      return at;
    }
    WORD result = temps_;
    if (n.result >= 0) {
      result = static_cast<WORD>(n.result);
      // Fixed slots lie apart from the fresh ones, which keep counting up.
      if (result + n.width > fixedEnd_) fixedEnd_ = static_cast<WORD>(result + n.width);
    } else {
      temps_ = static_cast<WORD>(temps_ + n.width);
    }
    results.push_back(result);
    int count = static_cast<int>(n.ops.size());
    b_.resize(at + NodeHeadBytes(count));
    tarn::put16(&b_[at], result);
    b_[at + 2] = n.op;
    b_[at + 3] = n.flags;
    b_[at + 4] = static_cast<BYTE>(count);
    if (count > 0) Emit(n.ops[0]);
    for (int i = 1; i < count; ++i) {
      WORD o = n.ops[i].empty ? 0 : Emit(n.ops[i]);
      tarn::put16(&b_[at + 5 + 2 * (i - 1)], o);
    }
    return at;
  }
  std::vector<BYTE> b_;
  WORD temps_ = 0;
  WORD fixedEnd_ = 0;
};

inline std::vector<BYTE> Block(const N& root) { return CodeBuilder().Build(root); }

}  // namespace enginetest
