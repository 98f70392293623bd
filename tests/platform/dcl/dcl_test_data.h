// Inputs for the compression tests, made from a fixed seed so every run
// sees the same bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace dcl_test {

using Bytes = std::vector<uint8_t>;

inline Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

// Word salad with punctuation and line breaks: repeats at many distances.
inline Bytes TextBytes(size_t n, uint32_t seed) {
  static const char* const kWords[] = {
      "the", "outline", "item", "window", "segment", "value", "of", "and", "a", "to",
      "string", "handle", "save", "file", "is", "in", "compression", "heap", "data", "open"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += kWords[rng() % 20];
    unsigned r = rng() % 16;
    s += r == 0 ? ".\r\n" : r == 1 ? ", " : " ";
  }
  s.resize(n);
  return Bytes(s.begin(), s.end());
}

inline Bytes Repeat(const Bytes& unit, size_t n) {
  Bytes b;
  while (b.size() < n) b.insert(b.end(), unit.begin(), unit.end());
  b.resize(n);
  return b;
}

}  // namespace dcl_test
