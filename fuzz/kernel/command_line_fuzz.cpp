// Command lines come from applications: any text must split without harm,
// and words quoted by the documented rule must split back to themselves.
#include "platform/kernel/exec.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::string Quote(const std::string& w) {
  if (!w.empty() && w.find_first_of(" \t\"") == std::string::npos) return w;
  std::string q = "\"";
  for (char c : w) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string line = text.substr(0, text.find('\0'));
  std::vector<std::string> words = tarn::SplitCommandLine(line.c_str());

  // Words made of the input's pieces (split at newlines), quoted and joined.
  std::vector<std::string> pieces;
  size_t pos = 0;
  while (pos <= line.size()) {
    size_t nl = line.find('\n', pos);
    pieces.push_back(line.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  std::string joined;
  for (const std::string& p : pieces) joined += (joined.empty() ? "" : " ") + Quote(p);
  if (tarn::SplitCommandLine(joined.c_str()) != pieces) std::abort();
  return 0;
}
