// A table of objects addressed by 16-bit handles. Handle 0 is never given
// out; a freed slot is reused only once every value has been given out, so a
// stale handle rarely names a new object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tarn {

template <class T>
class HandleTable {
 public:
  // first: the lowest handle value given out; step: the spacing of values
  // (Windows handles are often multiples of 2 or 4); last: the highest
  // value that may be given out.
  explicit HandleTable(uint16_t first = 1, uint16_t step = 1, uint16_t last = 0xFFFF)
      : first_(first), step_(step), last_(last) {}

  // Returns 0 when the table is full. Slots after the last one given out
  // come first, then new slots, and only then freed ones from the start.
  uint16_t add(std::unique_ptr<T> obj) {
    size_t n = slots_.size();
    for (size_t idx = next_; idx < n; ++idx)
      if (!slots_[idx]) return place(idx, std::move(obj));
    if (n < max_slots()) {
      slots_.push_back(nullptr);
      return place(n, std::move(obj));
    }
    for (size_t idx = 0; idx < next_ && idx < n; ++idx)
      if (!slots_[idx]) return place(idx, std::move(obj));
    return 0;
  }

  T* get(uint16_t h) const {
    size_t idx;
    if (!index(h, idx)) return nullptr;
    return slots_[idx].get();
  }

  // Takes the object out; the handle becomes invalid.
  std::unique_ptr<T> remove(uint16_t h) {
    size_t idx;
    if (!index(h, idx)) return nullptr;
    return std::move(slots_[idx]);
  }

  template <class F>
  void for_each(F&& f) const {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i]) f(value(i), *slots_[i]);
  }

  void clear() { slots_.clear(); next_ = 0; }

 private:
  uint16_t place(size_t idx, std::unique_ptr<T> obj) {
    slots_[idx] = std::move(obj);
    next_ = idx + 1;
    return value(idx);
  }
  size_t max_slots() const { return (last_ - first_) / step_ + 1u; }
  uint16_t value(size_t idx) const { return static_cast<uint16_t>(first_ + idx * step_); }
  bool index(uint16_t h, size_t& idx) const {
    if (h < first_ || (h - first_) % step_) return false;
    idx = (h - first_) / step_;
    return idx < slots_.size() && slots_[idx];
  }

  uint16_t first_, step_, last_;
  size_t next_ = 0;
  std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace tarn
