// Files of the source tree that tests read. ctest names the tree's root in
// TARN_SOURCE_DIR; __FILE__ is the fallback, and it can be relative to the
// build tree when the compiler is run through a cache.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline std::string SourcePath(const std::string& rel) {
  if (const char* root = std::getenv("TARN_SOURCE_DIR")) return std::string(root) + "/" + rel;
#ifdef TARN_SOURCE_ROOT
  // Tests whose ctest environment carries other variables too get the root here.
  return std::string(TARN_SOURCE_ROOT) + "/" + rel;
#endif
  std::string here = __FILE__;
  return here.substr(0, here.rfind("tests/support/")) + rel;
}

inline std::string ReadSourceFile(const std::string& rel) {
  std::ifstream in(SourcePath(rel), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
