// The command line the native entry builds must split back into the very
// words the program was given, with the tokenizer the application uses.
#include "platform/afx/afx.h"
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> SplitBack(const std::string& line) {
  int count = 0;
  char** v = MaiBuildArgVector("prog", line.c_str(), &count);
  std::vector<std::string> words(v + 1, v + count);
  MaiFreeArgVector(v);
  return words;
}

TEST(AfxCommandLine, JoinedWordsSplitBackUnchanged) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-b", "app.apt"},
      {"C:\\apps\\my app.apt"},            // blank: quoted, backslashes escaped
      {"C:\\apps\\plain.apt"},             // no blank: left as it is
      {"say \"hi\"", "it's"},              // quotes inside words
      {"'quoted-looking"},                 // a leading quote must not open a token
      {"\"-r\""},                          // a quoted switch stays a word
      {""},                                // an empty word survives
      {"tab\there", "line\nend", "cr\rx"}, // other white space and line ends
      {"trailing\\"},                      // a backslash at the end
      {"ends with\\"},
  };
  for (const auto& words : cases) {
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    std::string line = tarn::afx::JoinCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(SplitBack(line), words) << "line: " << line;
  }
}

TEST(AfxCommandLine, PlainWordsStayReadable) {
  const char* argv[] = {"-e", "sample.apt", "C:\\x\\y"};
  EXPECT_EQ(tarn::afx::JoinCommandLine(3, argv), "-e sample.apt C:\\x\\y");
}

}  // namespace
