// The script parser: one resource statement after the other, each compiled
// into its binary layout (docs/resources.md).
#include "tools/rescomp/lexer.h"
#include "tools/rescomp/rescomp.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarn::rescomp {

namespace {

// Turns resource scripts into a list of typed, named byte blocks. CompileFiles and CompileText
// load a Lexer and pass it to Run, which drives one Parser to the end of the input and turns a
// CompileError into out.error and false. Most statements are compiled at once and handed to add,
// which refuses a second resource of the same type and name. Strings instead gather in strings_
// and become resources in finish_strings, after the last statement. That map and next_image_id_
// span all scripts of a run.
constexpr uint16_t RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_MENU = 4, RT_DIALOG = 5, RT_STRING = 6,
                   RT_ACCELERATOR = 9, RT_RCDATA = 10, RT_GROUP_CURSOR = 12, RT_GROUP_ICON = 14;

constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                   WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000,
                   WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, DS_SETFONT = 0x40;

class Bytes {
 public:
  // Keeps the low 8 bits and drops the rest without a check, so ranges have to be checked before a
  // value gets here. The wider writers build on it, low byte first: dw(0x12345678) appends 78 56
  // 34 12.
  void b(uint32_t v) { d_.push_back(static_cast<uint8_t>(v)); }
  void w(uint32_t v) { b(v); b(v >> 8); }
  void dw(uint32_t v) { w(v); w(v >> 16); }
  void sz(const std::string& s) {
    d_.insert(d_.end(), s.begin(), s.end());
    b(0);
  }
  void raw(const std::string& s) { d_.insert(d_.end(), s.begin(), s.end()); }
  void raw(const uint8_t* p, size_t n) { d_.insert(d_.end(), p, p + n); }
  std::vector<uint8_t>& data() { return d_; }
  size_t size() const { return d_.size(); }

 private:
  std::vector<uint8_t> d_;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Reads low byte first: 34 12 gives 0x1234. The unsigned casts keep bytes from 0x80 up from being
// sign-extended. Nothing is bounds-checked, so the caller must know that at + 1 is inside the
// string, or at + 3 for Get32.
uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}
uint32_t Get32(const std::string& s, size_t at) {
  return Get16(s, at) | (static_cast<uint32_t>(Get16(s, at + 2)) << 16);
}

// A text or an ordinal, as dialog and menu names are written.
struct TextOrId {
  // Tells which of the two members below counts. The default, no id and empty text, is what an
  // omitted dialog menu keeps, and it is written as a single zero byte.
  bool is_id = false;
  uint16_t id = 0;
  std::string text;
};

class Parser {
 public:
  Parser(Lexer& lx, Output& out) : lx_(lx), out_(out) {}

  void run() {
    while (lx_.peek().kind != Token::kEnd) statement();
    finish_strings();
  }

 private:
  // --- tokens -------------------------------------------------------------
  bool is_word(const Token& t, const char* w) const { return t.kind == Token::kIdent && Upper(t.text) == w; }
  bool is_punct(const Token& t, char c) const { return t.kind == Token::kPunct && t.text[0] == c; }
  // Takes the next token only if it matches and otherwise leaves it for the next test, which is
  // how the parser picks between alternatives. w must be in upper case, because is_word raises the
  // token's text but not w. Quoted text never matches, since only identifiers count.
  bool accept_word(const char* w) {
    if (is_word(lx_.peek(), w)) return lx_.next(), true;
    return false;
  }
  bool accept_punct(char c) {
    if (is_punct(lx_.peek(), c)) return lx_.next(), true;
    return false;
  }
  void expect_word(const char* w) {
    Token t = lx_.next();
    if (!is_word(t, w)) lx_.fail(std::string(w) + " expected");
  }
  // A comma is taken if present, and its absence is no error. Where a comma decides whether
  // another value follows, the code tests accept_punct(',') instead.
  void comma() { accept_punct(','); }
  std::string string() {
    Token t = lx_.next();
    if (t.kind != Token::kString) lx_.fail("text in double quotes expected");
    return t.text;
  }
  // Tells a number from a name without reading the token. An identifier counts as a number only if
  // it is a #define or a builtin, so a word that is a resource name in one script becomes an id in
  // a script that defines it.
  bool starts_number(const Token& t) const {
    if (t.kind == Token::kNumber || is_punct(t, '(') || is_punct(t, '-') || is_punct(t, '~')) return true;
    return t.kind == Token::kIdent && (lx_.defined(t.text) || BuiltinNames().count(t.text));
  }

  // --- expressions --------------------------------------------------------
  uint32_t primary(bool* is_long = nullptr) {
    Token t = lx_.next();
    if (t.kind == Token::kNumber) {
      // The flag is set but never cleared, so one L number marks the whole expression. Values that
      // come from names do not set it.
      if (is_long && t.is_long) *is_long = true;
      return t.value;
    }
    if (is_punct(t, '(')) {
      uint32_t v = expr(is_long);
      if (!accept_punct(')')) lx_.fail("')' expected");
      return v;
    }
    // Arithmetic is unsigned and wraps, so -1 becomes 0xFFFFFFFF. The range checks elsewhere treat
    // the top of the range as negative numbers.
    if (is_punct(t, '-')) return 0u - primary(is_long);
    if (is_punct(t, '~')) return ~primary(is_long);
    if (t.kind == Token::kIdent) {
      // Defines are looked up before the builtin names, so a script's own value wins over a
      // builtin one.
      if (lx_.defined(t.text)) return lx_.define_value(t.text);
      if (auto it = BuiltinNames().find(t.text); it != BuiltinNames().end()) return it->second;
      lx_.fail("unknown name " + t.text);
    }
    // fail does not return, which is why this path needs no value.
    lx_.fail("number expected");
  }
  // These four operators share one level and apply from left to right, so 2 + 3 * 4 gives 20. Only
  // | binds more loosely, in expr: 1 | 2 + 4 is 1 | 6, or 7.
  uint32_t additive(bool* is_long) {
    uint32_t v = primary(is_long);
    for (;;) {
      if (accept_punct('+')) v += primary(is_long);
      else if (accept_punct('-')) v -= primary(is_long);
      else if (accept_punct('*')) v *= primary(is_long);
      else if (accept_punct('&')) v &= primary(is_long);
      else return v;
    }
  }
  uint32_t expr(bool* is_long = nullptr) {
    uint32_t v = additive(is_long);
    while (accept_punct('|')) v |= additive(is_long);
    return v;
  }
  uint16_t word_expr(const char* what) {
    uint32_t v = expr();
    // Accepts 0 to 65535 and, as wrapped values, -32768 to -1. So -1 passes and is stored as
    // 0xFFFF, while -32769, which is 0xFFFF7FFF, fails.
    if (v > 0xFFFF && v < 0xFFFF8000u) lx_.fail(std::string(what) + " does not fit 16 bits");
    return static_cast<uint16_t>(v);
  }
  // Styles: the defaults, then "| x" adds bits and "| NOT x" takes them away.
  uint32_t style(uint32_t v) {
    do {
      // Terms are read with additive because expr would also take the | and what follows it, and
      // NOT would then cover more than its own term. Starting from 0x50000000, "NOT 0x10000000"
      // leaves 0x40000000.
      if (accept_word("NOT")) v &= ~additive(nullptr);
      else v |= additive(nullptr);
    } while (accept_punct('|'));
    return v;
  }

  // --- names --------------------------------------------------------------
  ResId res_id() {
    const Token& t = lx_.peek();
    ResId id;
    if (starts_number(t)) {
      id.id = word_expr("a resource id");
      if (!id.id) lx_.fail("resource id 0");
      return id;
    }
    Token n = lx_.next();
    if (n.kind != Token::kIdent && n.kind != Token::kString) lx_.fail("resource name expected");
    id.is_name = true;
    // Quoted names are raised to upper case too, so the comparison in add does not depend on how a
    // script spells them.
    id.name = Upper(n.text);
    if (id.name.empty()) lx_.fail("empty resource name");
    return id;
  }
  TextOrId text_or_id() {
    TextOrId r;
    if (lx_.peek().kind == Token::kString) {
      r.text = string();
    } else if (starts_number(lx_.peek())) {
      r.is_id = true;
      r.id = word_expr("an id");
    } else {
      Token t = lx_.next();
      if (t.kind != Token::kIdent) lx_.fail("name or number expected");
      // A bare word is raised to upper case like a resource name, while quoted text keeps its
      // case.
      r.text = Upper(t.text);
    }
    return r;
  }
  void put_text_or_id(Bytes& b, const TextOrId& t) {
    if (t.is_id) {
      // The 0xFF byte announces an ordinal instead of text: id 100 is written as FF 64 00.
      b.b(0xFF);
      b.w(t.id);
    } else {
      b.sz(t.text);
    }
  }
  void memory_options() {
    static const char* const kOpts[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE"};
    for (;;) {
      bool any = false;
      // Once a word is taken, || skips the remaining tests, so each outer pass takes at most one
      // word and then tries the whole list again. The options may thus come in any order; they
      // leave no trace in the output.
      for (const char* o : kOpts) any = any || accept_word(o);
      if (!any) return;
    }
  }

  void add(uint16_t type, const ResId& name, std::vector<uint8_t> data) {
    ResId t;
    t.id = type;
    add(t, name, std::move(data));
  }
  void add(const ResId& type, const ResId& name, std::vector<uint8_t> data) {
    // Compares with everything added so far, including numbered images and string blocks. A script
    // that stores its own resource under type 6 can therefore collide with a block from
    // finish_strings.
    for (const Resource& r : out_.resources)
      if (r.type == type && r.name == name) lx_.fail("resource defined twice");
    out_.resources.push_back(Resource{type, name, std::move(data)});
  }

  std::string file_bytes() {
    Token t = lx_.next();
    if (t.kind != Token::kString && t.kind != Token::kIdent) lx_.fail("file name expected");
    std::string path = lx_.find_file(t.text, true, lx_.current_dir());
    if (path.empty()) lx_.fail("cannot find file " + t.text);
    // This is the same list the lexer was given, so data files are reported as dependencies along
    // with the scripts.
    out_.dependencies.push_back(path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // --- statements ---------------------------------------------------------
  void statement() {
    // Has to come before res_id, because a string table has no name in front of it.
    if (accept_word("STRINGTABLE")) return string_table();
    ResId name = res_id();
    Token type = lx_.next();
    if (is_word(type, "DIALOG")) return dialog(name);
    if (is_word(type, "MENU")) return menu(name);
    if (is_word(type, "ACCELERATORS")) return accelerators(name);
    if (is_word(type, "RCDATA")) return data(RT_RCDATA, name);
    if (is_word(type, "BITMAP")) return bitmap(name);
    if (is_word(type, "ICON")) return icon_group(name, false);
    if (is_word(type, "CURSOR")) return icon_group(name, true);
    ResId custom;
    // A numeric type is not matched against the keywords above. Type 5 with a file or a BEGIN
    // block stores those bytes as they are, without any dialog parsing.
    if (type.kind == Token::kNumber) {
      if (type.value == 0 || type.value > 0xFFFF) lx_.fail("resource type out of range");
      custom.id = static_cast<uint16_t>(type.value);
    } else if (type.kind == Token::kIdent && lx_.defined(type.text)) {
      custom.id = static_cast<uint16_t>(lx_.define_value(type.text));
    } else if (type.kind == Token::kIdent || type.kind == Token::kString) {
      custom.is_name = true;
      custom.name = Upper(type.text);
    } else {
      lx_.fail("resource type expected");
    }
    memory_options();
    // Quoted text at this point names a file; inside BEGIN and END it is data.
    if (lx_.peek().kind == Token::kString) {
      std::string bytes = file_bytes();
      add(custom, name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      return;
    }
    add(custom, name, data_block());
  }

  void string_table() {
    memory_options();
    expect_word("BEGIN");
    while (!accept_word("END")) {
      if (lx_.peek().kind == Token::kEnd) lx_.fail("END expected");
      uint16_t id = word_expr("a string id");
      comma();
      std::string s = string();
      if (s.size() > 255) lx_.fail("string longer than 255 characters");
      // strings_ covers the whole run, so an id repeated in another table or another script is
      // caught as well. The 255 limit above comes from the single length byte that finish_strings
      // writes.
      if (!strings_.emplace(id, s).second) lx_.fail("string " + std::to_string(id) + " defined twice");
    }
  }

  // Blocks of 16 strings: block (id >> 4) + 1, each entry a length byte
  // and that many characters; missing entries have length 0.
  void finish_strings() {
    std::map<uint16_t, std::vector<const std::string*>> blocks;
    for (const auto& [id, s] : strings_) {
      // Id 20 goes to block 2, slot 4. The resize only has an effect on a block's first string,
      // and slots left null are written as length 0.
      auto& b = blocks[static_cast<uint16_t>((id >> 4) + 1)];
      b.resize(16, nullptr);
      // Points into strings_, which must not change until the blocks are written.
      b[id & 15] = &s;
    }
    for (const auto& [block, entries] : blocks) {
      Bytes b;
      for (const std::string* s : entries) {
        b.b(s ? s->size() : 0);
        if (s) b.raw(*s);
      }
      ResId name;
      name.id = block;
      add(RT_STRING, name, std::move(b.data()));
    }
  }

  std::vector<uint8_t> data_block() {
    memory_options();
    expect_word("BEGIN");
    Bytes b;
    while (!accept_word("END")) {
      const Token& t = lx_.peek();
      if (t.kind == Token::kEnd) lx_.fail("END expected");
      if (t.kind == Token::kString) {
        // Only the characters go in, with no zero after them.
        b.raw(string());
      } else if (accept_word("BYTE")) {
        uint32_t v = expr();
        // Accepts 0 to 255 and -128 to -1, the latter as wrapped 32-bit values.
        if (v > 0xFF && v < 0xFFFFFF80u) lx_.fail("BYTE value out of range");
        b.b(v);
      } else if (accept_word("WORD")) {
        b.w(word_expr("a WORD value"));
      } else if (accept_word("DWORD")) {
        b.dw(expr());
      } else {
        bool is_long = false;
        uint32_t v = expr(&is_long);
        // One L number widens the whole expression to four bytes: 1 gives 01 00, while 1 + 2L
        // gives 03 00 00 00.
        if (is_long) {
          b.dw(v);
        } else {
          if (v > 0xFFFF && v < 0xFFFF8000u) lx_.fail("value does not fit 16 bits (write it with L)");
          b.w(v);
        }
      }
      comma();
    }
    // data() returns a reference, so without the move the buffer would be copied.
    return std::move(b.data());
  }

  void data(uint16_t type, const ResId& name) {
    memory_options();
    if (lx_.peek().kind == Token::kString) {
      std::string bytes = file_bytes();
      add(type, name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      return;
    }
    add(type, name, data_block());
  }

  void bitmap(const ResId& name) {
    memory_options();
    std::string f = file_bytes();
    // The file's 14-byte header goes; the resource is the DIB.
    if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M') lx_.fail("not a bitmap file");
    // The size check leaves at least 12 bytes here, the length of a BITMAPCOREHEADER, the smallest
    // DIB header.
    add(RT_BITMAP, name, std::vector<uint8_t>(f.begin() + 14, f.end()));
  }

  // An icon or cursor file becomes one resource per image (RT_ICON or
  // RT_CURSOR, numbered by the compiler) and a group directory under the
  // given name.
  void icon_group(const ResId& name, bool cursor) {
    memory_options();
    std::string f = file_bytes();
    if (f.size() < 6 || Get16(f, 0) != 0 || Get16(f, 2) != (cursor ? 2 : 1))
      lx_.fail(cursor ? "not a cursor file" : "not an icon file");
    uint16_t count = Get16(f, 4);
    // The header takes 6 bytes and each entry 16, so two images need at least 38. The entry reads
    // in the loop rely on this check.
    if (count == 0 || f.size() < 6 + 16u * count) lx_.fail("icon directory cut short");
    Bytes group;
    group.w(0);
    group.w(cursor ? 2 : 1);
    group.w(count);
    for (uint16_t i = 0; i < count; ++i) {
      size_t e = 6 + 16u * i;
      uint8_t width = static_cast<uint8_t>(f[e]), height = static_cast<uint8_t>(f[e + 1]);
      uint8_t colors = static_cast<uint8_t>(f[e + 2]);
      uint16_t planes_or_x = Get16(f, e + 4), bits_or_y = Get16(f, e + 6);
      uint32_t size = Get32(f, e + 8), offset = Get32(f, e + 12);
      // The offset is tested first so that f.size() - offset cannot wrap around. The minimum of 16
      // bytes keeps the reads at 12 and 14 inside the image.
      if (offset > f.size() || size > f.size() - offset || size < 16) lx_.fail("icon image outside the file");
      std::string image = f.substr(offset, size);
      uint16_t planes = Get16(image, 12), bits = Get16(image, 14);  // from its BITMAPINFOHEADER
      // One counter serves icons and cursors in all scripts of the run. The same number goes into
      // the group entry below, which ties the entry to its image.
      uint16_t id = next_image_id_++;
      Bytes img;
      if (cursor) {
        // A cursor's directory entry holds the hot spot where an icon's holds planes and bit
        // count. It is moved to the front of the image, and these four bytes are why the group
        // entry gives size + 4.
        img.w(planes_or_x);  // hot spot
        img.w(bits_or_y);
      }
      img.raw(image);
      ResId img_name;
      img_name.id = id;
      add(cursor ? RT_CURSOR : RT_ICON, img_name, std::move(img.data()));
      if (cursor) {
        group.w(width);
        // Cursor entries have word-sized dimensions and count the height twice, for the image and
        // its mask: 32 is written as 64. With the id, either kind of entry takes 14 bytes.
        group.w(height * 2u);
        group.w(planes);
        group.w(bits);
        group.dw(size + 4);
      } else {
        group.b(width);
        group.b(height);
        group.b(colors);
        group.b(0);
        group.w(planes);
        group.w(bits);
        group.dw(size);
      }
      group.w(id);
    }
    add(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name, std::move(group.data()));
  }

  // --- dialogs ------------------------------------------------------------
  struct Item {
    uint16_t x, y, cx, cy, id;
    uint32_t style;
    std::string cls;      // "" when predefined
    uint8_t cls_byte = 0; // 0x80.. for the predefined classes
    TextOrId text;
  };

  // Gives 0x80 for BUTTON up to 0x85 for COMBOBOX in any letter case, so the order of kNames is
  // part of the output format. Zero means another class, which is written by name.
  static uint8_t PredefinedClass(const std::string& name) {
    static const char* const kNames[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    for (int i = 0; i < 6; ++i)
      if (Upper(name) == kNames[i]) return static_cast<uint8_t>(0x80 + i);
    return 0;
  }

  void rect(Item& it) {
    it.x = word_expr("x");
    comma();
    it.y = word_expr("y");
    comma();
    it.cx = word_expr("width");
    comma();
    it.cy = word_expr("height");
  }

  Item control() {
    struct Short {
      const char* word;
      const char* cls;
      uint32_t style;
      bool has_text;
    };
    // The styles list only what is particular to each word; WS_CHILD and WS_VISIBLE are added when
    // an entry is used. Where has_text is false, the statement goes straight to the id.
    static const Short kShort[] = {
        {"LTEXT", "STATIC", 0x0 | WS_GROUP, true},
        {"RTEXT", "STATIC", 0x2 | WS_GROUP, true},
        {"CTEXT", "STATIC", 0x1 | WS_GROUP, true},
        {"PUSHBUTTON", "BUTTON", 0x0 | WS_TABSTOP, true},
        {"DEFPUSHBUTTON", "BUTTON", 0x1 | WS_TABSTOP, true},
        {"CHECKBOX", "BUTTON", 0x2 | WS_TABSTOP, true},
        {"AUTOCHECKBOX", "BUTTON", 0x3 | WS_TABSTOP, true},
        {"RADIOBUTTON", "BUTTON", 0x4, true},
        {"STATE3", "BUTTON", 0x5 | WS_TABSTOP, true},
        {"AUTO3STATE", "BUTTON", 0x6 | WS_TABSTOP, true},
        {"GROUPBOX", "BUTTON", 0x7, true},
        {"AUTORADIOBUTTON", "BUTTON", 0x9, true},
        {"EDITTEXT", "EDIT", 0x0 | WS_BORDER | WS_TABSTOP, false},
        {"LISTBOX", "LISTBOX", 0x1 | WS_BORDER, false},
        {"COMBOBOX", "COMBOBOX", 0x1 | WS_TABSTOP, false},
        {"SCROLLBAR", "SCROLLBAR", 0x0, false},
    };
    // Value initialization matters: an ICON statement without a size leaves cx and cy at zero.
    Item it{};
    Token t = lx_.next();
    if (is_word(t, "CONTROL")) {
      it.text = text_or_id();
      comma();
      it.id = word_expr("a control id");
      comma();
      Token c = lx_.next();
      if (c.kind != Token::kString && c.kind != Token::kIdent) lx_.fail("control class expected");
      set_class(it, c.text);
      comma();
      it.style = style(WS_CHILD | WS_VISIBLE);
      comma();
      rect(it);
      return it;
    }
    if (is_word(t, "ICON")) {
      it.text = text_or_id();
      comma();
      it.id = word_expr("a control id");
      comma();
      it.x = word_expr("x");
      comma();
      it.y = word_expr("y");
      it.style = WS_CHILD | WS_VISIBLE | 0x3;  // SS_ICON
      // The comma decides whether a size follows, and a style can come only after the size.
      if (accept_punct(',')) {
        it.cx = word_expr("width");
        comma();
        it.cy = word_expr("height");
        if (accept_punct(',')) it.style = style(it.style);
      }
      set_class(it, "STATIC");
      return it;
    }
    for (const Short& s : kShort) {
      if (!is_word(t, s.word)) continue;
      if (s.has_text) {
        it.text.text = string();
        comma();
      }
      it.id = word_expr("a control id");
      comma();
      rect(it);
      it.style = WS_CHILD | WS_VISIBLE | s.style;
      // Further terms adjust the default style and do not replace it, so only NOT can take a
      // default bit away.
      if (accept_punct(',')) it.style = style(it.style);
      set_class(it, s.cls);
      return it;
    }
    lx_.fail("control statement expected, not " + t.text);
  }

  void set_class(Item& it, const std::string& name) {
    it.cls_byte = PredefinedClass(name);
    // Exactly one of the two identifies the class: dialog writes the byte if it is not zero and
    // the name otherwise.
    it.cls = it.cls_byte ? "" : name;
    if (!it.cls_byte && name.empty()) lx_.fail("empty control class");
  }

  void dialog(const ResId& name) {
    memory_options();
    Item frame{};
    rect(frame);
    bool has_style = false, has_caption = false, has_font = false;
    uint32_t st = 0;
    TextOrId menu;
    std::string cls, caption, face;
    uint16_t points = 0;
    // The options may come in any order, and a repeated one replaces the earlier. The first other
    // word ends the loop and must be BEGIN.
    for (;;) {
      if (accept_word("STYLE")) {
        st = style(0);
        has_style = true;
      } else if (accept_word("CAPTION")) {
        caption = string();
        has_caption = true;
      } else if (accept_word("MENU")) {
        menu = text_or_id();
      } else if (accept_word("CLASS")) {
        cls = string();
      } else if (accept_word("FONT")) {
        points = word_expr("a point size");
        comma();
        face = string();
        has_font = true;
      } else {
        break;
      }
    }
    // The default is 0x80880000, which a caption turns into 0x80C80000. The caption and font bits
    // are also added to a style the script gives itself.
    if (!has_style) st = WS_POPUP | WS_BORDER | WS_SYSMENU;
    if (has_caption) st |= WS_CAPTION;
    if (has_font) st |= DS_SETFONT;
    expect_word("BEGIN");
    std::vector<Item> items;
    while (!accept_word("END")) {
      if (lx_.peek().kind == Token::kEnd) lx_.fail("END expected");
      items.push_back(control());
    }
    // The count is written as a single byte ahead of the items.
    if (items.size() > 255) lx_.fail("a dialog holds at most 255 controls");
    Bytes b;
    b.dw(st);
    b.b(items.size());
    b.w(frame.x);
    b.w(frame.y);
    b.w(frame.cx);
    b.w(frame.cy);
    put_text_or_id(b, menu);
    b.sz(cls);
    b.sz(caption);
    // Tests the style bit and not has_font, because the bit announces these fields. A STYLE that
    // sets it without a FONT line still gets them, as size 0 and an empty face.
    if (st & DS_SETFONT) {
      b.w(points);
      b.sz(face);
    }
    for (const Item& it : items) {
      b.w(it.x);
      b.w(it.y);
      b.w(it.cx);
      b.w(it.cy);
      b.w(it.id);
      b.dw(it.style);
      if (it.cls_byte) b.b(it.cls_byte);
      else b.sz(it.cls);
      put_text_or_id(b, it.text);
      b.b(0);  // no creation data
    }
    add(RT_DIALOG, name, std::move(b.data()));
  }

  // --- menus --------------------------------------------------------------
  static constexpr uint16_t MF_GRAYED = 0x01, MF_DISABLED = 0x02, MF_CHECKED = 0x08, MF_POPUP = 0x10,
                            MF_MENUBARBREAK = 0x20, MF_MENUBREAK = 0x40, MF_END = 0x80, MF_HELP = 0x4000;

  // Collects flags until a word that is not one, which stays unread: BEGIN after a popup, the next
  // entry or END after an item. "GRAYED, CHECKED" gives 0x09.
  uint16_t menu_flags() {
    uint16_t f = 0;
    for (;;) {
      comma();
      if (accept_word("GRAYED")) f |= MF_GRAYED;
      else if (accept_word("INACTIVE")) f |= MF_DISABLED;
      else if (accept_word("CHECKED")) f |= MF_CHECKED;
      else if (accept_word("MENUBARBREAK")) f |= MF_MENUBARBREAK;
      else if (accept_word("MENUBREAK")) f |= MF_MENUBREAK;
      else if (accept_word("HELP")) f |= MF_HELP;
      else return f;
    }
  }

  void menu_items(Bytes& b) {
    expect_word("BEGIN");
    // Holds offsets and not pointers, because b grows and may move its data. Each nested call has
    // its own list, so each level marks its own last item.
    std::vector<size_t> starts;  // where each item's flags word is
    while (!accept_word("END")) {
      if (lx_.peek().kind == Token::kEnd) lx_.fail("END expected");
      starts.push_back(b.size());
      if (accept_word("POPUP")) {
        std::string text = string();
        uint16_t f = menu_flags() | MF_POPUP;
        // A popup has no id word: its flags and text are followed directly by its items in the
        // same buffer.
        b.w(f);
        b.sz(text);
        menu_items(b);
      } else if (accept_word("MENUITEM")) {
        if (accept_word("SEPARATOR")) {
          b.w(0);
          b.w(0);
          b.sz("");
          continue;
        }
        std::string text = string();
        comma();
        uint16_t id = word_expr("a menu id");
        uint16_t f = menu_flags();
        b.w(f);
        b.w(id);
        b.sz(text);
      } else {
        lx_.fail("MENUITEM or POPUP expected");
      }
    }
    if (starts.empty()) lx_.fail("a menu or popup needs at least one item");
    auto& d = b.data();
    // Which item is last is known only after END. MF_END fits the low byte, which is stored first,
    // so changing one byte is enough: a popup in last place goes from 0x10 to 0x90. The check for
    // an empty list must come before back().
    d[starts.back()] |= MF_END;
  }

  void menu(const ResId& name) {
    memory_options();
    Bytes b;
    b.w(0);  // version
    b.w(0);  // header size
    menu_items(b);
    add(RT_MENU, name, std::move(b.data()));
  }

  // --- accelerators -------------------------------------------------------
  void accelerators(const ResId& name) {
    constexpr uint8_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10,
                      FLAST = 0x80;
    memory_options();
    expect_word("BEGIN");
    Bytes b;
    size_t last = 0;
    bool any = false;
    while (!accept_word("END")) {
      if (lx_.peek().kind == Token::kEnd) lx_.fail("END expected");
      uint16_t key;
      bool from_text = lx_.peek().kind == Token::kString;
      std::string text;
      if (from_text) {
        text = string();
        // "^C" becomes 'C' - '@', which is 3, the control character; the letter's case makes no
        // difference.
        if (text.size() == 2 && text[0] == '^' && std::isalpha(static_cast<unsigned char>(text[1])))
          key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(text[1])) - '@');
        else if (text.size() == 1)
          key = static_cast<uint8_t>(text[0]);
        else
          lx_.fail("an accelerator key is one character or ^ and a letter");
      } else {
        key = word_expr("a key");
      }
      comma();
      uint16_t cmd = word_expr("a command id");
      uint8_t flags = 0;
      for (;;) {
        comma();
        if (accept_word("VIRTKEY")) flags |= FVIRTKEY;
        else if (accept_word("ASCII")) flags &= static_cast<uint8_t>(~FVIRTKEY);
        else if (accept_word("NOINVERT")) flags |= FNOINVERT;
        else if (accept_word("SHIFT")) flags |= FSHIFT;
        else if (accept_word("CONTROL")) flags |= FCONTROL;
        else if (accept_word("ALT")) flags |= FALT;
        else break;
      }
      // This has to wait until the flags are read. A quoted key with VIRTKEY is raised to upper
      // case, so "a" becomes 0x41; without VIRTKEY its case is kept.
      if ((flags & FVIRTKEY) && from_text) {
        if (text[0] == '^') lx_.fail("^ keys are ASCII keys");
        key = static_cast<uint16_t>(std::toupper(key));
      }
      last = b.size();
      any = true;
      b.b(flags);
      b.w(key);
      b.w(cmd);
    }
    // Each entry is 5 bytes with its flags first, so last points at the flags of the final one. An
    // empty table has no byte to mark, which is what any guards against.
    if (any) b.data()[last] |= FLAST;
    add(RT_ACCELERATOR, name, std::move(b.data()));
  }

  Lexer& lx_;
  Output& out_;
  std::map<uint16_t, std::string> strings_;
  uint16_t next_image_id_ = 1;
};

bool Run(Lexer& lx, Output& out) {
  try {
    Parser(lx, out).run();
    return true;
  } catch (const CompileError& e) {
    out.error = e.what();
    return false;
  }
}

}  // namespace

// push_file can throw before there is a parser, so it needs a try of its own outside Run. All
// scripts share one Lexer and one Parser, which is how duplicates are found across files.
bool CompileFiles(const std::vector<std::string>& scripts, const Options& opt, Output& out) {
  Lexer lx(opt, out.dependencies);
  try {
    // Read as one text: the last script is read first off the stack.
    for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) lx.push_file(*it);
  } catch (const CompileError& e) {
    out.error = e.what();
    return false;
  }
  return Run(lx, out);
}

bool CompileText(const std::string& text, const std::string& base_dir, const Options& opt, Output& out) {
  Lexer lx(opt, out.dependencies);
  lx.push_text(text, "<text>", base_dir);
  return Run(lx, out);
}

}  // namespace tarn::rescomp
