/*
 * Turns a resource script into tokens, with a small preprocessor built in. Sources sit on a stack:
 * lex() reads the top one, an included script is pushed above the file that includes it, and a
 * source is popped when its text runs out. Lines that start with # go to directive(), which keeps
 * open conditions per source and numeric names in defines_, shared across sources. An included
 * header is not pushed; headers_only() runs its directives and skips its C++ text. Callers push a
 * source first, then take tokens through peek() and next().
 */
#include "tools/rescomp/lexer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include "platform/kernel/code_page.h"

namespace tarn::rescomp {

namespace {

// Binary mode keeps the bytes as they are, so a \r before the newline survives and the lexer skips
// it as white space.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A bare file name has no parent path and gives ".", so the result can be joined with a file name.
std::string DirOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : ".";
}

// The cast matters: isalpha and isalnum are undefined for negative values, which bytes above 0x7F
// are where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// Decodes one code point at a time and looks up its single ANSI byte. The lead byte gives the
// length and top bits, and each following byte adds six: C3 A9 gives (3 << 6) | 0x29 = U+00E9.
// Malformed input or a character without an ANSI place throws, with no file or line;
// string_literal adds those.
std::string Utf8ToAnsi(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) cp = c, len = 1;
    else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, len = 3;
    else if ((c & 0xF8) == 0xF0) cp = c & 0x07, len = 4;
    else throw CompileError("text is not UTF-8");
    // Checked before the loop below, which would otherwise read past the end of a sequence that is
    // cut short.
    if (i + len > s.size()) throw CompileError("text is not UTF-8");
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) throw CompileError("text is not UTF-8");
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    int found = tarn::code_page::UnicodeToAnsi(cp);
    if (found < 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "U+%04X", cp);
      throw CompileError(std::string("character ") + buf + " has no place in the ANSI code page");
    }
    out += static_cast<char>(found);
  }
  return out;
}

Lexer::Lexer(const Options& opt, std::vector<std::string>& deps) : opt_(opt), deps_(deps) {}

// Records the path in deps_ before reading it. push_text records nothing, so text that comes from
// a file should enter here.
void Lexer::push_file(const std::string& path) {
  deps_.push_back(path);
  push_text(ReadFile(path), path, DirOf(path));
}

void Lexer::push_text(const std::string& text, const std::string& name, const std::string& dir) {
  // Sources are held by pointer, so the Source& that lex() and directive() work with stays valid
  // when an include makes the stack grow.
  auto s = std::make_unique<Source>();
  s->text = text;
  s->name = name;
  s->dir = dir;
  stack_.push_back(std::move(s));
}

// Names the token most recently read from the text. After peek() that is the token looked at, not
// the one last taken.
std::string Lexer::where() const {
  return last_file_ + ":" + std::to_string(last_line_);
}

void Lexer::fail(const std::string& message) const { throw CompileError(where() + ": " + message); }

bool Lexer::defined(const std::string& name) const { return defines_.count(name) != 0; }
// Throws std::out_of_range for an unknown name, so ask defined() first. Both look at defines_
// alone, not at the built-in names.
uint32_t Lexer::define_value(const std::string& name) const { return defines_.at(name); }

std::string Lexer::current_dir() const { return stack_.empty() ? "." : stack_.back()->dir; }

// Returns an empty string when nothing matches. A quoted name is tried in dir, the including
// file's directory, and then in the include directories in order; a name in angle brackets skips
// the first step.
std::string Lexer::find_file(const std::string& name, bool quoted, const std::string& dir) const {
  namespace fs = std::filesystem;
  if (fs::path(name).is_absolute()) return fs::exists(name) ? name : "";
  if (quoted) {
    fs::path p = fs::path(dir) / name;
    if (fs::exists(p)) return p.string();
  }
  for (const std::string& d : opt_.include_dirs) {
    fs::path p = fs::path(d) / name;
    if (fs::exists(p)) return p.string();
  }
  return "";
}

// Text counts only if the whole chain of enclosing conditions holds, so a true #if inside a false
// one stays inactive.
bool Lexer::active(const Source& s) const {
  for (bool b : s.conds)
    if (!b) return false;
  return true;
}

const Token& Lexer::peek() {
  if (!has_peeked_) {
    peeked_ = next();
    has_peeked_ = true;
  }
  return peeked_;
}

// Takes the peeked token first, then pushed-back tokens with the latest one first, and only then
// reads new text. Only that last path moves the position where() reports.
Token Lexer::next() {
  if (has_peeked_) {
    has_peeked_ = false;
    return peeked_;
  }
  if (!pushed_.empty()) {
    Token t = pushed_.back();
    pushed_.pop_back();
    return t;
  }
  Token t = lex();
  last_file_ = t.file;
  last_line_ = t.line;
  return t;
}

void Lexer::skip_space_and_comments(Source& s) {
  const std::string& x = s.text;
  for (;;) {
    while (s.pos < x.size() && (x[s.pos] == ' ' || x[s.pos] == '\t' || x[s.pos] == '\r')) ++s.pos;
    if (s.pos + 1 < x.size() && x[s.pos] == '/' && x[s.pos + 1] == '/') {
      while (s.pos < x.size() && x[s.pos] != '\n') ++s.pos;
    } else if (s.pos + 1 < x.size() && x[s.pos] == '/' && x[s.pos + 1] == '*') {
      size_t end = x.find("*/", s.pos + 2);
      if (end == std::string::npos) throw CompileError(s.name + ":" + std::to_string(s.line) + ": unclosed comment");
      // Newlines inside the comment are counted, or later messages would name lines too near the
      // top.
      for (size_t i = s.pos; i < end; ++i)
        if (x[i] == '\n') ++s.line;
      s.pos = end + 2;
    } else if (s.pos < x.size() && x[s.pos] == '\n') {
      ++s.pos;
      ++s.line;
      s.at_line_start = true;
    } else {
      return;
    }
  }
}

// Reads up to the newline but leaves it for the caller, whose own scanning counts the line. A
// backslash right before a newline joins the next line on, and that newline is counted here.
std::string Lexer::read_line(Source& s) {
  std::string line;
  while (s.pos < s.text.size() && s.text[s.pos] != '\n') {
    if (s.text[s.pos] == '\\' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '\n') {
      s.pos += 2;
      ++s.line;
      continue;
    }
    line += s.text[s.pos++];
  }
  // Drop a trailing comment.
  size_t c = line.find("//");
  if (c != std::string::npos) line.erase(c);
  return line;
}

// Evaluates by precedence climbing in 32-bit unsigned arithmetic that wraps, so -1 becomes
// 0xFFFFFFFF. unary reads one operand and expr(n) joins operands with operators of precedence n or
// higher. They call each other through parentheses, which is why expr is declared before it is
// assigned.
uint32_t Lexer::eval_line(const std::string& text, const std::string& file, int line) {
  // A small expression over numbers and defined names: | & + - * / ~ ( ).
  size_t p = 0;
  auto err = [&](const std::string& m) -> uint32_t {
    throw CompileError(file + ":" + std::to_string(line) + ": " + m);
  };
  std::function<uint32_t(int)> expr;
  std::function<uint32_t()> unary = [&]() -> uint32_t {
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    if (p >= text.size()) return err("expression expected");
    char c = text[p];
    if (c == '(') {
      ++p;
      uint32_t v = expr(0);
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size() || text[p] != ')') return err("')' expected");
      ++p;
      return v;
    }
    if (c == '-') return ++p, 0u - unary();
    if (c == '~') return ++p, ~unary();
    if (c == '!') return ++p, static_cast<uint32_t>(!unary());
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t used = 0;
      // Base 0 follows the C prefixes: 0x10 is 16 and 010 is 8. used says how far to move p.
      unsigned long long v = std::stoull(text.substr(p), &used, 0);
      p += used;
      while (p < text.size() && (text[p] == 'L' || text[p] == 'l' || text[p] == 'U' || text[p] == 'u')) ++p;
      return static_cast<uint32_t>(v);
    }
    if (IsIdentStart(c)) {
      size_t b = p;
      while (p < text.size() && IsIdentChar(text[p])) ++p;
      std::string id = text.substr(b, p - b);
      if (id == "defined") {
        while (p < text.size() && (text[p] == ' ' || text[p] == '(')) ++p;
        size_t nb = p;
        while (p < text.size() && IsIdentChar(text[p])) ++p;
        std::string n = text.substr(nb, p - nb);
        while (p < text.size() && (text[p] == ' ' || text[p] == ')')) ++p;
        return defines_.count(n) || BuiltinNames().count(n) ? 1 : 0;
      }
      // Names from #define win over built-in ones.
      if (auto it = defines_.find(id); it != defines_.end()) return it->second;
      if (auto it = BuiltinNames().find(id); it != BuiltinNames().end()) return it->second;
      return err("unknown name " + id);
    }
    return err(std::string("unexpected '") + c + "'");
  };
  // The two-character operators come first because the first match is taken; with "|" ahead of
  // "||" the longer one would never be found.
  static const struct {
    const char* op;
    int prec;
  } kOps[] = {{"||", 1}, {"&&", 2}, {"==", 5}, {"!=", 5}, {"|", 3}, {"&", 4},
              {"+", 6}, {"-", 6}, {"*", 7}, {"/", 7}};
  expr = [&](int min_prec) -> uint32_t {
    uint32_t v = unary();
    for (;;) {
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size()) return v;
      const char* op = nullptr;
      int prec = -1;
      for (const auto& o : kOps)
        if (text.compare(p, std::strlen(o.op), o.op) == 0) {
          op = o.op;
          prec = o.prec;
          break;
        }
      if (!op || prec < min_prec) return v;
      p += std::strlen(op);
      // The right side takes only tighter operators, so equal ones group to the left: 8 - 2 - 1 is
      // 5, not 7.
      uint32_t r = expr(prec + 1);
      std::string o = op;
      if (o == "||") v = v || r;
      else if (o == "&&") v = v && r;
      else if (o == "==") v = v == r;
      else if (o == "!=") v = v != r;
      else if (o == "|") v |= r;
      else if (o == "&") v &= r;
      else if (o == "+") v += r;
      else if (o == "-") v -= r;
      else if (o == "*") v *= r;
      else if (!r) return err("division by zero");
      else v /= r;
    }
  };
  uint32_t v = expr(0);
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  // Leftover text is an error, so "1 2" is refused instead of being read as 1.
  if (p != text.size()) return err("unexpected text after the expression");
  return v;
}

void Lexer::directive(Source& s) {
  // Kept before read_line, which moves s.line on when the directive is continued over several
  // lines.
  int line = s.line;
  ++s.pos;  // '#'
  std::string text = read_line(s);
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return;
  size_t e = b;
  while (e < text.size() && IsIdentChar(text[e])) ++e;
  std::string word = text.substr(b, e - b);
  std::string rest = e < text.size() ? text.substr(e) : "";
  auto trim = [](std::string x) {
    size_t f = x.find_first_not_of(" \t\r");
    if (f == std::string::npos) return std::string();
    size_t l = x.find_last_not_of(" \t\r");
    return x.substr(f, l - f + 1);
  };
  rest = trim(rest);
  auto fail_here = [&](const std::string& m) {
    throw CompileError(s.name + ":" + std::to_string(line) + ": " + m);
  };
  // The conditional directives come before the active() test below. They must be followed in
  // skipped text too, or a nested #endif would close the wrong #if.
  if (word == "endif") {
    if (s.conds.empty()) fail_here("#endif without #if");
    s.conds.pop_back();
    return;
  }
  if (word == "else") {
    if (s.conds.empty()) fail_here("#else without #if");
    s.conds.back() = !s.conds.back();
    return;
  }
  if (word == "ifdef" || word == "ifndef") {
    bool d = defines_.count(rest) || BuiltinNames().count(rest);
    s.conds.push_back(word == "ifdef" ? d : !d);
    return;
  }
  if (word == "if") {
    // In skipped text the expression is not evaluated, so unknown names there cause no error;
    // false is pushed just to pair with its #endif.
    s.conds.push_back(active(s) ? eval_line(rest, s.name, line) != 0 : false);
    return;
  }
  if (!active(s)) return;
  if (word == "define") {
    size_t ne = 0;
    while (ne < rest.size() && IsIdentChar(rest[ne])) ++ne;
    std::string name = rest.substr(0, ne);
    if (name.empty()) fail_here("#define without a name");
    if (ne < rest.size() && rest[ne] == '(') return;  // macros with arguments mean nothing here
    std::string value = trim(rest.substr(ne));
    if (value.empty()) {
      defines_[name] = 1;
      return;
    }
    try {
      // The value is worked out now, not at each use, so a later change to a name it mentions has
      // no effect on it.
      defines_[name] = eval_line(value, s.name, line);
    } catch (const CompileError&) {
      // Not a number (a string or a type): the name stays undefined.
    }
    return;
  }
  if (word == "undef") {
    // Removes a script's own define. A built-in name still counts as defined afterwards.
    defines_.erase(rest);
    return;
  }
  if (word == "include") {
    if (rest.size() < 2 || !((rest[0] == '"' && rest.back() == '"') || (rest[0] == '<' && rest.back() == '>')))
      fail_here("#include needs \"file\" or <file>");
    std::string name = rest.substr(1, rest.size() - 2);
    std::string path = find_file(name, rest[0] == '"', s.dir);
    if (path.empty()) fail_here("cannot find include file " + name);
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".h" || ext == ".hpp") {
      headers_only(path);
    } else {
      deps_.push_back(path);
      push_text(ReadFile(path), path, DirOf(path));
    }
    return;
  }
  // #pragma and the rest: nothing to do.
}

// Runs a header's directives on a local Source, so its defines land in defines_ while none of its
// text becomes tokens. Nested headers come back here through directive().
void Lexer::headers_only(const std::string& path) {
  deps_.push_back(path);
  Source src;
  src.text = ReadFile(path);
  src.name = path;
  src.dir = DirOf(path);
  size_t depth = stack_.size();
  // Directives at line starts only; everything else is C++ we do not read.
  while (src.pos < src.text.size()) {
    size_t b = src.pos;
    while (b < src.text.size() && (src.text[b] == ' ' || src.text[b] == '\t')) ++b;
    if (b < src.text.size() && src.text[b] == '#') {
      src.pos = b;
      directive(src);
      // A file without a header extension would have been pushed on the stack by directive(), and
      // its tokens would then come out of place.
      if (stack_.size() != depth) throw CompileError(path + ": only headers may be included from a header");
    } else {
      while (src.pos < src.text.size() && src.text[src.pos] != '\n') ++src.pos;
    }
    if (src.pos < src.text.size() && src.text[src.pos] == '\n') {
      ++src.pos;
      ++src.line;
    }
  }
  if (!src.conds.empty()) throw CompileError(path + ": #if without #endif");
}

std::string Lexer::string_literal(Source& s) {
  // "..." with "" for a quote and C escapes; UTF-8 text becomes ANSI, \x and
  // octal escapes give bytes as they are.
  ++s.pos;
  std::string out, utf8;
  // Converts the text gathered so far. It must run before a raw byte is added to out, to keep the
  // order and to keep that byte out of the UTF-8 decoding.
  auto flush = [&] {
    if (!utf8.empty()) {
      try {
        out += Utf8ToAnsi(utf8);
      } catch (const CompileError& e) {
        throw CompileError(s.name + ":" + std::to_string(s.line) + ": " + e.what());
      }
      utf8.clear();
    }
  };
  const std::string& x = s.text;
  for (;;) {
    if (s.pos >= x.size() || x[s.pos] == '\n')
      throw CompileError(s.name + ":" + std::to_string(s.line) + ": unclosed string");
    char c = x[s.pos++];
    if (c == '"') {
      if (s.pos < x.size() && x[s.pos] == '"') {
        utf8 += '"';
        ++s.pos;
        continue;
      }
      break;
    }
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    if (s.pos >= x.size()) break;
    char e = x[s.pos++];
    switch (e) {
      case 'n': utf8 += '\n'; break;
      case 't': utf8 += '\t'; break;
      case 'r': utf8 += '\r'; break;
      case 'a': utf8 += '\a'; break;
      case '\\': utf8 += '\\'; break;
      case '"': utf8 += '"'; break;
      case '\'': utf8 += '\''; break;
      case 'x': case 'X': {
        int v = 0, n = 0;
        // Takes at most two digits, so the value fits a byte: \x414 gives the byte 0x41 and then
        // the character 4.
        while (n < 2 && s.pos < x.size() && std::isxdigit(static_cast<unsigned char>(x[s.pos]))) {
          v = v * 16 + std::stoi(std::string(1, x[s.pos++]), nullptr, 16);
          ++n;
        }
        if (!n) throw CompileError(s.name + ":" + std::to_string(s.line) + ": \\x needs hex digits");
        flush();
        out += static_cast<char>(v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int v = e - '0', n = 1;
          while (n < 3 && s.pos < x.size() && x[s.pos] >= '0' && x[s.pos] <= '7') v = v * 8 + (x[s.pos++] - '0'), ++n;
          flush();
          // Three octal digits can reach 511, so the value is cut to a byte: \101 is 65, while
          // \400 becomes 0.
          out += static_cast<char>(v & 0xFF);
        } else {
          // An unknown escape keeps its backslash, so \q stays as two characters.
          utf8 += '\\';
          utf8 += e;
        }
    }
  }
  flush();
  return out;
}

Token Lexer::lex() {
  for (;;) {
    // The end token repeats on further calls and carries the last known position, so an error
    // about a missing token still names a place.
    if (stack_.empty()) {
      Token t;
      t.kind = Token::kEnd;
      t.file = last_file_;
      t.line = last_line_;
      return t;
    }
    Source& s = *stack_.back();
    skip_space_and_comments(s);
    if (s.pos >= s.text.size()) {
      // Conditions belong to one source, so an #if cannot be closed by an #endif in another file.
      if (!s.conds.empty()) throw CompileError(s.name + ": #if without #endif");
      stack_.pop_back();
      continue;
    }
    if (s.text[s.pos] == '#' && s.at_line_start) {
      directive(s);
      continue;
    }
    // Cleared before anything else on the line is read, so a later # on it is not taken for a
    // directive.
    s.at_line_start = false;
    if (!active(s)) {
      while (s.pos < s.text.size() && s.text[s.pos] != '\n') ++s.pos;
      continue;
    }
    Token t;
    t.file = s.name;
    t.line = s.line;
    char c = s.text[s.pos];
    if (c == '"') {
      t.kind = Token::kString;
      t.text = string_literal(s);
      return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t b = s.pos;
      while (s.pos < s.text.size() && std::isalnum(static_cast<unsigned char>(s.text[s.pos]))) ++s.pos;
      std::string num = s.text.substr(b, s.pos - b);
      t.kind = Token::kNumber;
      // Strips C suffixes so that the rest must parse completely; an L is remembered in is_long.
      while (!num.empty() && (num.back() == 'L' || num.back() == 'l' || num.back() == 'U' || num.back() == 'u')) {
        if (num.back() == 'L' || num.back() == 'l') t.is_long = true;
        num.pop_back();
      }
      size_t used = 0;
      unsigned long long v = 0;
      try {
        v = std::stoull(num, &used, 0);
      } catch (...) {
        used = 0;
      }
      // Partly read text and values above 32 bits are both refused. 08 fails because base 0 reads
      // it as octal and stops at the 8; a failed parse leaves used at 0.
      if (used != num.size() || v > 0xFFFFFFFFull)
        throw CompileError(s.name + ":" + std::to_string(s.line) + ": bad number " + s.text.substr(b, s.pos - b));
      t.value = static_cast<uint32_t>(v);
      t.text = num;
      return t;
    }
    if (IsIdentStart(c)) {
      size_t b = s.pos;
      while (s.pos < s.text.size() && (IsIdentChar(s.text[s.pos]) || s.text[s.pos] == '.')) ++s.pos;
      t.kind = Token::kIdent;
      t.text = s.text.substr(b, s.pos - b);
      return t;
    }
    ++s.pos;
    t.kind = Token::kPunct;
    t.text = std::string(1, c);
    // Braces come out as the words BEGIN and END, so a parser needs to know one spelling.
    if (c == '{') t.kind = Token::kIdent, t.text = "BEGIN";
    if (c == '}') t.kind = Token::kIdent, t.text = "END";
    return t;
  }
}

}  // namespace tarn::rescomp
