#include "model/files/text_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/class_props.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_attr.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/keyword_index.h"
#include "model/line_typing.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/text_lines.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"

namespace {

constexpr UINT kCannotReadFile = 2028;
constexpr int kMaxDepth = 99;
constexpr size_t kMaxItemText = 31742;
constexpr DWORD kMaxDataLength = 65535;

struct Message {
  UINT id;
  const char* text;
};
// The reader's messages, for a string table that lacks them.
constexpr Message kMessages[] = {
    {2015, "This item type is not allowed here."},
    {2016, "This item value is not allowed here."},
    {2030, "Incorrect outline file version."},
    {2045, "Invalid application file specified."},
    {2103, "Not enough memory to create outline item."},
    {2114, "Not enough memory to read outline."},
    {2201, "Input line is invalid."},
    {2202, "Outline item is too long."},
    {2203, "Outline is not indented correctly."},
};

std::string MessageText(UINT id) {
  char buffer[128] = "";
  if (LoadString(0, id, buffer, sizeof buffer) > 0) return buffer;
  for (const Message& m : kMessages)
    if (m.id == id) return m.text;
  return std::string();
}

// Lines of the input: a file's lines end at LF and their text at the
// first CR or Ctrl-Z (which also ends the input); text in memory has its
// lines end at CR, LF or CR LF, and Ctrl-Z ends it too.
class LineSource {
 public:
  LineSource(const char* data, DWORD length, bool memory) : d_(data), n_(length), memory_(memory) {}

  const std::string* Peek() {
    if (!pending_ && !Fetch()) return nullptr;
    return &*pending_;
  }
  void Take() { pending_.reset(); }

 private:
  bool Fetch() {
    if (ended_ || pos_ >= n_) return false;
    if (memory_) {
      if (d_[pos_] == 0) return false;
      DWORD e = pos_;
      // A lone LF ends a line too: kept in a value, it would split the
      // value's line when the outline is written and read back.
      while (e < n_ && d_[e] != '\r' && d_[e] != '\n' && d_[e] != 0 && d_[e] != 26) ++e;
      // Ctrl-Z ends pasted text as it ends a file, where a value holding
      // one would be cut when written and read back.
      if (e < n_ && d_[e] == 26) {
        ended_ = true;
        if (e == pos_) return false;
      }
      pending_.emplace(d_ + pos_, e - pos_);
      pos_ = e;
      if (pos_ < n_ && d_[pos_] == '\r') ++pos_;
      if (pos_ < n_ && d_[pos_] == '\n') ++pos_;
      return true;
    }
    DWORD e = pos_;
    while (e < n_ && d_[e] != '\n') ++e;
    DWORD cut = pos_;
    while (cut < e && d_[cut] != '\r' && d_[cut] != 26 && d_[cut] != 0) ++cut;
    if (cut < e && d_[cut] == 26) {
      ended_ = true;
      if (cut == pos_) return false;
    }
    pending_.emplace(d_ + pos_, cut - pos_);
    pos_ = e + 1;
    return true;
  }

  const char* d_;
  DWORD n_;
  bool memory_;
  DWORD pos_ = 0;
  bool ended_ = false;
  std::optional<std::string> pending_;
};

struct Level {
  int parentLevel = -1;
  HITEM item = 0;
  HITEM parentItem = 0;
  HITEM insertPoint = 0;
  WORD lineType = 0;
  WORD commentObjectType = 0;
  bool propertyLine = false;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A head line: ".head", the depth, a blank, '+' or '-', two blanks, the
// text. FALSE when the line is not one.
bool ParseHeadLine(const std::string& line, int* depth, size_t* textAt) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  size_t token = i;
  while (i < line.size() && !IsBlank(line[i])) ++i;
  if (i - token > 10 || line.compare(token, i - token, ".head") != 0) return false;
  while (i < line.size() && line[i] == ' ') ++i;
  size_t digits = i;
  long value = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - digits < 6) value = value * 10 + (line[i++] - '0');
  if (i == digits || i + 1 >= line.size() || (line[i + 1] != '+' && line[i + 1] != '-')) return false;
  *depth = static_cast<int>(value);
  *textAt = std::min(line.size(), i + 4);
  return true;
}

class Reader {
 public:
  Reader(const char* data, DWORD length, const TextReadOptions& o) : src_(data, length, o.memory), o_(o) {}

  // FALSE when the read ended with failure.
  bool Run(HITEM root) {
    root_ = root;
    while (const std::string* peek = src_.Peek()) {
      std::string line = *peek;
      src_.Take();
      ++lineNumber_;
      if (StartsWith(line, ".data")) {
        DataBlock(line);
        continue;
      }
      if (StartsWith(line, ".winattr")) {
        BeginObjectBlock(line);
        continue;
      }
      if (objectBlock_ && StartsWith(line, ".end")) {
        EndObjectBlock();
        continue;
      }
      if (objectBlock_ && !blockItem_) continue;
      if (!ItemLine(line)) return false;
    }
    if (!firstItemSeen_ && !o_.memory) return Fatal(2045);
    if (root_) ItemRecountLines(root_, kLinesExpandOne);
    return true;
  }

  bool indented() const { return indented_; }
  bool oldVersionFound() const { return oldVersionFound_; }
  DWORD lines() const { return lineNumber_; }

 private:
  // A line error: in memory nothing is shown and the read ends; else the
  // developer skips the line (TRUE) or ends the read.
  bool LineError(UINT id, const std::string& line) {
    if (o_.memory) return false;
    char text[160];
    std::snprintf(text, sizeof text, "Line %lu: %.40s\r\n%.50s", static_cast<unsigned long>(lineNumber_),
                  MessageText(id).c_str(), line.c_str());
    return MessageBox(o_.owner, text, nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TASKMODAL) ==
           IDOK;
  }
  bool Fatal(UINT id) {
    if (!o_.memory) MessageBox(o_.owner, MessageText(id).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  // Depth and text of an item line; 0 and an error id when the line's
  // form is wrong.
  UINT ParseLine(const std::string& line, int* depth, size_t* textAt) {
    if (!formKnown_) {
      formKnown_ = true;
      int d;
      size_t at;
      indented_ = !ParseHeadLine(line, &d, &at);
      if (indented_ && o_.memory)
        while (static_cast<size_t>(base_) < line.size() && line[base_] == '\t') ++base_;
    }
    if (!indented_) return ParseHeadLine(line, depth, textAt) ? 0 : 2201;
    int limit = prevDepth_ + base_ + 2, tabs = 0;
    while (tabs < limit && static_cast<size_t>(tabs) < line.size() && line[tabs] == '\t') ++tabs;
    *depth = tabs - base_;
    *textAt = tabs;
    return 0;
  }

  bool ItemLine(const std::string& line) {
    int depth = 0;
    size_t at = 0;
    if (UINT error = ParseLine(line, &depth, &at)) return LineError(error, line);
    if (depth < 0 || depth > kMaxDepth || depth > prevDepth_ + 1) return LineError(2203, line);
    if (!firstItemSeen_) {
      firstItemSeen_ = true;
      // Only an application makes a file; the lines of a paste may be
      // anything.
      if (!o_.memory && ItemKeywordMatch(line.c_str() + at, itype::Application, TRUE) < 0) return Fatal(2045);
    }
    if (skipDepth_ >= 0) {
      if (depth > skipDepth_) return true;
      skipDepth_ = -1;
    }
    if (!o_.memory && !versionSeen_ && !VersionCheck(line.c_str() + at)) return false;
    EnterLevel(depth);
    std::string text = line.substr(at);
    return TypedLine(depth, text);
  }

  // Until the Version line: an older version ends the read (the caller
  // may convert the file), and so do Design-time Settings before it.
  bool VersionCheck(LPCSTR text) {
    if (ItemKeywordMatch(text, itype::Version, TRUE) >= 0) {
      versionSeen_ = true;
      return true;
    }
    WORD file = 0, current = 0;
    if (TextFormVersionOf(text, &file, &current)) {
      oldVersionFound_ = true;
      return o_.quietAboutOldVersion ? false : Fatal(2030);
    }
    const char* old = ItemTypeLabel(itype::VersionOld);
    if (ItemKeywordMatch(text, itype::DesignOptions, TRUE) >= 0 || std::strncmp(text, old, std::strlen(old)) == 0)
      return Fatal(2030);
    return true;
  }

  void EnterLevel(int depth) {
    Level& l = levels_[depth];
    if (depth == prevDepth_ + 1) {
      l = Level{};
      if (depth == 0) {
        l.parentItem = root_;
      } else {
        const Level& up = levels_[depth - 1];
        if (up.item) {
          l.parentItem = up.item;
          l.parentLevel = depth - 1;
        } else {
          l.parentItem = up.parentItem;
          l.parentLevel = up.parentLevel;
        }
      }
    } else {
      l.item = 0;
      l.propertyLine = false;
      l.lineType = 0;
    }
    prevDepth_ = depth;
  }

  // The attribute type that a line under an object names, or 0.
  WORD PropertyType(int depth, const std::string& text) {
    const Level& l = levels_[depth];
    WORD parentType = l.parentLevel >= 0 ? levels_[l.parentLevel].lineType : 0;
    if (!objectBlock_ && !(depth > 0 && ItemTypeHasPropertyRecord(parentType))) return 0;
    if (depth == 0) return 0;
    const Level& above = levels_[depth - 1];
    for (int p = ItemKeywordFind(text.c_str()); p; ++p) {
      WORD t = ItemKeywordIndexEntry(p);
      if (!t || ItemKeywordMatch(text.c_str(), t, TRUE) < 0) break;
      if (ItemTypeIsAttrOf(above.lineType, t) || (above.propertyLine && ItemTypeIsFixedChildOf(above.lineType, t)))
        return t;
    }
    return 0;
  }

  HITEM Insert(Level& l, WORD type) {
    HITEM parent = l.parentItem;
    WORD parentType = ItemGetType(parent);
    HITEM at = l.insertPoint;
    if (at && ItemTypeIsFixedChildOf(parentType, type) && !ItemTypeIsFixedChildOf(parentType, ItemGetType(at))) {
      // Fixed sections stand before the other children.
      while (at && !ItemTypeIsFixedChildOf(parentType, ItemGetType(at))) at = ItemPrevRealSibling(at);
      return ItemInsert(parent, at, type, nullptr, FALSE, TRUE, FALSE);
    }
    HITEM h = ItemInsert(parent, at, type, nullptr, FALSE, TRUE, FALSE);
    if (h) l.insertPoint = h;
    return h;
  }

  bool TypedLine(int depth, std::string text) {
    Level& l = levels_[depth];
    WORD type = PropertyType(depth, text);
    int valueAt = -1;
    HITEM target = 0;
    if (type) {
      valueAt = ItemKeywordMatch(text.c_str(), type, TRUE);
      l.propertyLine = true;
      target = l.parentItem;
    } else {
      if (objectBlock_) return true;
      type = AppFileTextLineItemType(l.parentItem, text.c_str(), &valueAt);
      if (!type) {
        skipDepth_ = depth;
        return LineError(2015, text);
      }
      // The indented form puts a blank before every value, also behind an
      // empty keyword; without taking it off again each read would add one.
      if (indented_ && !ItemTypeLabel(type)[0] && text[static_cast<size_t>(valueAt)] == ' ') ++valueAt;
    }
    l.lineType = type;
    if (type == itype::ResourceId && !l.propertyLine) {
      if (ItemTypeHasResourceId(ItemGetType(l.parentItem))) {
        const char* v = text.c_str() + valueAt;
        while (IsBlank(*v)) ++v;
        std::string digits(v, std::min<size_t>(std::strlen(v), 29));
        WORD id = static_cast<WORD>(std::strtol(digits.c_str(), nullptr, 0));
        BYTE word[2];
        tarn::put16(word, id);
        ItemStoreAttr(l.parentItem, DK_RESOURCEID, word, 2);
      }
      return true;
    }
    if (!l.propertyLine) {
      target = Insert(l, type);
      if (!target) return Fatal(2103);
      l.item = target;
      if (o_.memory) ItemToggleMarkTree(target);
    }
    std::string value = text.substr(static_cast<size_t>(valueAt));
    int lineCount = 1;
    if (ItemTypeIsMultiline(type) && !Continuation(depth, &value, &lineCount)) return Fatal(2202);
    if (type == itype::Remark || type == itype::TextItem) {
      WORD owner = 0;
      if (l.parentLevel >= 0) owner = levels_[l.parentLevel].commentObjectType;
      if (!owner) owner = ItemGetType(l.parentItem);
      l.commentObjectType = ItemCommentObjectType(owner, value.c_str());
    } else {
      l.commentObjectType = 0;
    }
    if (type == itype::ClassName) {
      size_t b = value.find_first_not_of(" \t");
      if (b != std::string::npos && !ItemIsClassChildRef(target)) ItemSetClassRef(target, TRUE);
    } else if (type == itype::ClassChildRefKey && value != "0") {
      ItemSetClassChildRef(target, TRUE);
    }
    WORD propType = l.propertyLine ? type : kOwnTypeProperty;
    if (value.empty() && !ItemCarriesInheritableProperty(target, type)) return true;
    if (!ItemSetDataFromTextImported(target, propType, value.c_str(), lineCount, FALSE))
      return LineError(2016, text);
    return true;
  }

  // Appends the lines that continue a multi-line value; FALSE when the
  // value grows too long.
  bool Continuation(int depth, std::string* value, int* lineCount) {
    while (const std::string* next = src_.Peek()) {
      const char* rest = nullptr;
      if (indented_) {
        int want = depth + base_ + 2, tabs = 0;
        while (tabs < want && static_cast<size_t>(tabs) < next->size() && (*next)[tabs] == '\t') ++tabs;
        if (tabs != want) return true;
        rest = next->c_str() + tabs;
      } else if (!TextFormHeadContinuation(next->c_str(), &rest)) {
        return true;
      }
      std::string piece = rest;
      src_.Take();
      ++lineNumber_;
      ++*lineCount;
      *value += "\r\n";
      *value += piece;
      if (value->size() > kMaxItemText) return false;
    }
    return true;
  }

  void SkipToEndData() {
    while (const std::string* next = src_.Peek()) {
      bool end = StartsWith(*next, ".enddata");
      src_.Take();
      ++lineNumber_;
      if (end) return;
    }
  }

  // One line of hexadecimal bytes into `bytes`; FALSE on a malformed line.
  static bool HexLine(const std::string& line, std::vector<BYTE>* bytes) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    DWORD offset = 0;
    size_t digits = i;
    for (; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
      offset = offset * 16 + static_cast<DWORD>(HexDigit(line[i]));
      if (offset >= kMaxDataLength) return false;
    }
    if (i == digits || i >= line.size() || line[i] != ':') return false;
    for (++i;;) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size()) return true;
      int hi = HexDigit(line[i]), lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
      if (hi < 0 || lo < 0 || offset >= kMaxDataLength) return false;
      if (bytes->size() <= offset) bytes->resize(offset + 1, 0);
      (*bytes)[offset++] = static_cast<BYTE>(hi * 16 + lo);
      i += 2;
    }
  }

  void DataBlock(const std::string& header) {
    size_t i = 5;
    while (i < header.size() && IsBlank(header[i])) ++i;
    size_t nameAt = i;
    while (i < header.size() && (std::isalnum(static_cast<unsigned char>(header[i])) || header[i] == '_')) ++i;
    std::string name = header.substr(nameAt, i - nameAt);
    int kind = -1;
    for (int k = 0; k < kDataKindCount; ++k)
      if (DataKindName(k) && name == DataKindName(k)) kind = k;
    // RESOURCE blocks need the blob store, which this reader does not
    // fill yet; they are passed over like unknown kinds.
    if (kind <= 0 || !DataKindWrittenAsData(kind) || kind == DK_RESOURCE) return SkipToEndData();
    std::vector<BYTE> bytes;
    for (;;) {
      const std::string* next = src_.Peek();
      if (!next) return;
      std::string line = *next;
      src_.Take();
      ++lineNumber_;
      if (StartsWith(line, ".enddata")) break;
      if (!HexLine(line, &bytes)) return SkipToEndData();
    }
    if (skipDepth_ >= 0 || prevDepth_ < 0 || bytes.empty()) return;
    const Level& l = levels_[prevDepth_];
    if (l.propertyLine) ItemSetAttr(l.parentItem, l.lineType, static_cast<BYTE>(kind), bytes.data(),
                                    static_cast<WORD>(bytes.size()));
    else if (l.item) ItemStoreAttr(l.item, static_cast<BYTE>(kind), bytes.data(), static_cast<WORD>(bytes.size()));
  }

  void BeginObjectBlock(const std::string& line) {
    objectBlock_ = true;
    blockItem_ = 0;
    if (skipDepth_ >= 0 || prevDepth_ < 0) return;
    Level& l = levels_[prevDepth_];
    if (!l.commentObjectType || !l.item) return;
    blockItem_ = l.item;
    blockLevel_ = prevDepth_;
    savedType_ = ItemGetType(blockItem_);
    ItemSetType(blockItem_, l.commentObjectType);
    l.lineType = l.commentObjectType;
    size_t i = 8;
    while (i < line.size() && IsBlank(line[i])) ++i;
    ItemSetClassRef(blockItem_, line.compare(i, 5, "class") == 0);
    if (!ItemCreatePropertyRecord(blockItem_)) {
      ItemSetType(blockItem_, savedType_);
      l.lineType = savedType_;
      blockItem_ = 0;
    }
  }

  void EndObjectBlock() {
    objectBlock_ = false;
    if (!blockItem_) return;
    ItemSetType(blockItem_, savedType_);
    levels_[blockLevel_].lineType = savedType_;
    blockItem_ = 0;
  }

  LineSource src_;
  TextReadOptions o_;
  HITEM root_ = 0;
  Level levels_[kMaxDepth + 1];
  DWORD lineNumber_ = 0;
  int prevDepth_ = -1;
  int base_ = 0;
  int skipDepth_ = -1;
  bool formKnown_ = false;
  bool firstItemSeen_ = false;
  bool indented_ = false;
  bool objectBlock_ = false;
  bool versionSeen_ = false;
  bool oldVersionFound_ = false;
  HITEM blockItem_ = 0;
  int blockLevel_ = 0;
  WORD savedType_ = 0;
};

}  // namespace

TextReadResult TextFormRead(const char* data, DWORD length, const TextReadOptions& options) {
  TextReadResult result;
  WORD before = OutlCurrentIndex();
  WORD outline = OutlCreate(0, TRUE, FALSE);
  if (!outline) {
    if (!options.memory) MessageBox(options.owner, MessageText(2114).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    OutlRestoreCurrent(before);
    return result;
  }
  OutlMakeCurrent(outline);
  BYTE* header = OutlCurrentHeader();
  HITEM root = header ? tarn::get32(header) : 0;
  Reader reader(data ? data : "", data ? length : 0, options);
  if (!root || !reader.Run(root)) {
    result.oldVersionFound = reader.oldVersionFound();
    OutlFree(OutlHeaderHandle(outline));
    OutlRestoreCurrent(before);
    return result;
  }
  result.outline = outline;
  result.indented = reader.indented();
  result.lines = reader.lines();
  return result;
}

TextReadResult TextFormReadFile(HFILE f, const TextReadOptions& options) {
  std::string text;
  char chunk[0x4000];
  for (;;) {
    UINT n = _lread(f, chunk, sizeof chunk);
    if (n == static_cast<UINT>(HFILE_ERROR)) {
      _lclose(f);
      if (!options.memory) ErrBox(options.owner, kCannotReadFile);
      return TextReadResult{};
    }
    text.append(chunk, n);
    if (n < sizeof chunk) break;
  }
  _lclose(f);
  return TextFormRead(text.data(), static_cast<DWORD>(text.size()), options);
}

WORD TextFormVersionNumber(LPCSTR text) {
  if (!text) return 0;
  while (*text && !(*text >= '0' && *text <= '9')) ++text;
  if (!*text) return 0;
  unsigned number = 0;
  int read = 0;
  for (; read < 4; ++read) {
    if (*text == '.') ++text;
    char c = *text;
    int value;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
    else break;
    number = number * 10 + static_cast<unsigned>(value);
    ++text;
  }
  for (; read < 4; ++read) number *= 10;
  return static_cast<WORD>(number);
}

BOOL TextFormVersionOf(LPCSTR text, WORD* fileVersion, WORD* currentVersion) {
  WORD current = TextFormVersionNumber(ItemTypeLabel(itype::Version));
  if (currentVersion) *currentVersion = current;
  if (fileVersion) *fileVersion = 0;
  int at = text ? ItemKeywordMatch(text, itype::VersionOld, TRUE) : -1;
  if (at < 0) return FALSE;
  WORD file = TextFormVersionNumber(text + at);
  if (fileVersion) *fileVersion = file;
  return file >= 3000 && file <= current;
}
