// Any command line: the parser stays inside its text, and it removes
// exactly the switch words from the vector built by the same tokenizer.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.c_str();  // the command line ends at its first zero
  int count = 0;
  char** base = MaiBuildArgVector("tarnwick", line.c_str(), &count);
  nArgCount = count;
  strArgArray = base;
  char* p = line.data();
  BOOL run = FALSE;
  char* rest = MaiParseSwitches(&p, &run);
  if (rest < line.data() || rest > line.data() + line.size()) std::abort();
  // What is left of the text splits into exactly the words left in the vector.
  int left = 0;
  char** words = MaiBuildArgVector("", rest, &left);
  if (left - 1 != nArgCount) std::abort();
  MaiFreeArgVector(words);
  MaiFreeArgVector(base);
  MaiResetSwitches();
  MaiDbLibraryFields f;
  MaiSplitDbFields(line.c_str(), &f);
  MaiWipeDbFields(&f);
  return 0;
}
