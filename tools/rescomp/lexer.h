// Tokens of a resource script, after the preprocessor: #define (numeric),
// #undef, #include (".h" files give only their #defines), #ifdef, #ifndef,
// #if, #else, #endif; other directives are ignored. Comments are // and /* */.
#pragma once

#include "tools/rescomp/rescomp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarn::rescomp {

struct CompileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Token {
  enum Kind { kEnd, kIdent, kNumber, kString, kPunct } kind = kEnd;
  std::string text;     // identifier (as written), punctuation, or string bytes (ANSI)
  uint32_t value = 0;   // number
  bool is_long = false; // number with an L suffix
  std::string file;
  int line = 0;
};

class Lexer {
 public:
  Lexer(const Options& opt, std::vector<std::string>& deps);

  void push_file(const std::string& path);
  void push_text(const std::string& text, const std::string& name, const std::string& dir);

  Token next();
  const Token& peek();
  void back(const Token& t) { pushed_.push_back(t); }

  // Fails with the position of the last token read.
  [[noreturn]] void fail(const std::string& message) const;
  std::string where() const;

  bool defined(const std::string& name) const;
  uint32_t define_value(const std::string& name) const;
  // The folder of the script being read, for the files it names.
  std::string current_dir() const;
  std::string find_file(const std::string& name, bool quoted_include, const std::string& dir) const;

 private:
  struct Source {
    std::string text;
    std::string name;
    std::string dir;
    size_t pos = 0;
    int line = 1;
    bool at_line_start = true;
    std::vector<bool> conds;  // active state per open #if
  };

  Token lex();
  bool active(const Source& s) const;
  void directive(Source& s);
  void skip_space_and_comments(Source& s);
  std::string read_line(Source& s);
  std::string string_literal(Source& s);
  void headers_only(const std::string& path);
  uint32_t eval_line(const std::string& text, const std::string& file, int line);

  const Options& opt_;
  std::vector<std::string>& deps_;
  std::vector<std::unique_ptr<Source>> stack_;
  std::vector<Token> pushed_;
  std::map<std::string, uint32_t> defines_;
  Token peeked_;
  bool has_peeked_ = false;
  std::string last_file_;
  int last_line_ = 0;
};

// UTF-8 text to the ANSI code page; throws CompileError for a character
// the code page has no place for.
std::string Utf8ToAnsi(const std::string& s);

}  // namespace tarn::rescomp
