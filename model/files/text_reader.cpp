#include "model/files/text_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/class_props.h"
#include "model/files/text_writer.h"
#include "model/data_records.h"
#include "model/edit_state.h"
#include "model/files/blob_store.h"
#include "model/files/subtree_ops.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/keyword_index.h"
#include "model/line_typing.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/status_box_hooks.h"
#include "model/text_lines.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/dcl/crc32.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/text.h"
#include "platform/user/user.h"
#include "model/window_routines.h"

BOOL appFileReadingText = FALSE;

namespace {

constexpr UINT kCannotReadFile = 2028;
constexpr int kMaxDepth = 99;
constexpr size_t kMaxItemText = 31742;
// A class name in a line label is at most this long (with its ':').
constexpr size_t kMaxClassLabel = 63;
constexpr DWORD kMaxDataLength = 65535;
constexpr UINT kReadingMessage = 2032;  // "Reading application file..."
constexpr int kCancelCommand = 2;
// A finished comment subtree whose records take more than this moves into
// a segment of its own.
constexpr DWORD kCommentSplitBytes = 4000;
constexpr DWORD kItemRecordBytes = 19;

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
    {2104, "Not enough System Resources to create window."},
    {2114, "Not enough memory to read outline."},
    {2201, "Input line is invalid."},
    {2202, "Outline item is too long."},
    {2203, "Outline is not indented correctly."},
};

std::string MessageText(UINT id) {
  char buffer[128] = "";
  if (LoadString(tarn::ProgramInstance(), id, buffer, sizeof buffer) > 0) return buffer;
  for (const Message& m : kMessages)
    if (m.id == id) return m.text;
  return std::string();
}

// Lines of the input: a file's lines end at LF and their text at the
// first CR or Ctrl-Z (which also ends the input); text in memory has its
// lines end at CR, LF or CR LF, and Ctrl-Z ends it too. On a multi-byte
// system a lead byte and its trail byte are one character, so a trail
// byte never ends a line.
class LineSource {
 public:
  LineSource(const char* data, DWORD length, bool memory) : d_(data), n_(length), memory_(memory) {}

  const std::string* Peek() {
    if (!pending_ && !Fetch()) return nullptr;
    return &*pending_;
  }
  void Take() {
    pending_.reset();
    takenStart_ = pendingStart_;
  }
  // Where the line last taken begins in the input.
  DWORD TakenStart() const { return takenStart_; }

 private:
  // The end of the character at e: two bytes for a lead byte that has a
  // trail byte before the end.
  DWORD Step(DWORD e) const {
    if (multiByte_ && TxtIsLeadByte(static_cast<BYTE>(d_[e])) && e + 1 < n_ && d_[e + 1] != 0) return e + 2;
    return e + 1;
  }

  bool Fetch() {
    if (ended_ || pos_ >= n_) return false;
    pendingStart_ = pos_;
    if (memory_) {
      if (d_[pos_] == 0) return false;
      DWORD e = pos_;
      // A lone LF ends a line too: kept in a value, it would split the
      // value's line when the outline is written and read back.
      while (e < n_ && d_[e] != '\r' && d_[e] != '\n' && d_[e] != 0 && d_[e] != 26) e = Step(e);
      if (e > n_) e = n_;
      // Ctrl-Z ends pasted text as it ends a file, where a value holding
      // one would be cut when written and read back.
      if (e < n_ && d_[e] == 26) {
        ended_ = true;
        if (e == pos_) return false;
      }
      pending_.emplace(d_ + pos_, e - pos_);
      TrimEnd(&*pending_);
      pos_ = e;
      if (pos_ < n_ && d_[pos_] == '\r') ++pos_;
      if (pos_ < n_ && d_[pos_] == '\n') ++pos_;
      return true;
    }
    DWORD e = pos_;
    DWORD cut = pos_;
    if (multiByte_) {
      while (e < n_ && d_[e] != '\n') e = Step(e);
      if (e > n_) e = n_;
      while (cut < e && d_[cut] != '\r' && d_[cut] != 26 && d_[cut] != 0) cut = Step(cut);
    } else {
      // Without lead bytes every byte is a character of its own.
      const void* lf = std::memchr(d_ + pos_, '\n', n_ - pos_);
      e = lf ? static_cast<DWORD>(static_cast<const char*>(lf) - d_) : n_;
      while (cut < e && d_[cut] != '\r' && d_[cut] != 26 && d_[cut] != 0) ++cut;
    }
    if (cut > e) cut = e;
    if (cut < e && d_[cut] == 26) {
      ended_ = true;
      if (cut == pos_) return false;
    }
    pending_.emplace(d_ + pos_, cut - pos_);
    pos_ = e + 1;
    return true;
  }

  // Pasted lines lose their trailing blanks (never TABs: an empty
  // continuation line of the indented form is nothing but its TABs).
  void TrimEnd(std::string* line) const {
    size_t keep = 0;
    for (size_t i = 0; i < line->size();) {
      size_t next = multiByte_ && TxtIsLeadByte(static_cast<BYTE>((*line)[i])) && i + 1 < line->size() ? i + 2 : i + 1;
      if (next != i + 1 || (*line)[i] != ' ') keep = next;
      i = next;
    }
    line->resize(keep);
  }

  const char* d_;
  DWORD n_;
  bool memory_;
  bool multiByte_ = TxtIsMultiByte() != FALSE;
  DWORD pos_ = 0;
  DWORD pendingStart_ = 0;
  DWORD takenStart_ = 0;
  bool ended_ = false;
  std::optional<std::string> pending_;
};

struct Level {
  int parentLevel = -1;
  HITEM item = 0;
  HITEM parentItem = 0;
  HITEM insertPoint = 0;
  DWORD lineNumber = 0;
  WORD lineType = 0;
  WORD commentObjectType = 0;
  bool propertyLine = false;
  bool pendingCompletion = false;
  bool converted = false;
};

bool IsComment(WORD type) { return type == itype::Remark || type == itype::TextItem; }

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
  Reader(const char* data, DWORD length, const TextReadOptions& o)
      : src_(data, length, o.memory), o_(o) {
    lenient_ = o.acceptOldVersion || ConversionUnderWay();
  }

  // FALSE when the read ended with failure.
  bool Run(WORD outline, HITEM root) {
    outline_ = outline;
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
    if (lenient_) AddMissingFixedChildren(root_, 0);
    if (!o_.memory) {
      ModelStatusBoxSetProgress(static_cast<LONG>(src_.TakenStart()));
      if (levels_[1].pendingCompletion) CompleteSection();
    }
    if (root_) ItemRecountLines(root_, kLinesExpandOne);
    return true;
  }

  bool indented() const { return indented_; }
  bool oldVersionFound() const { return oldVersionFound_; }
  bool cancelled() const { return cancelled_; }
  DWORD lines() const { return lineNumber_; }

  static bool ConversionUnderWay() { return EditState && EditState->conversionNesting > 0; }

 private:
  // A line error: in memory nothing is shown and the read ends; else the
  // developer skips the line (TRUE) or ends the read.
  bool LineError(UINT id, const std::string& line) {
    if (o_.memory) return false;
    return LineBox(lineNumber_, id, line, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TASKMODAL) == IDOK;
  }
  int LineBox(DWORD number, UINT id, const std::string& line, UINT style) {
    char text[160];
    std::snprintf(text, sizeof text, "Line %lu: %.40s\r\n%.50s", static_cast<unsigned long>(number),
                  MessageText(id).c_str(), line.c_str());
    return MessageBox(o_.owner, text, nullptr, style);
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
    // The status box keeps painting and may cancel; not while the owner
    // (the frame) is minimised.
    if (!o_.memory && !(o_.owner && IsIconic(o_.owner)) && ModelStatusBoxPump() == kCancelCommand) {
      cancelled_ = true;
      return false;
    }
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
    if (depth <= prevDepth_ && prevDepth_ >= 0 && IsComment(levels_[prevDepth_].lineType) &&
        !SplitFinishedComment(depth))
      return Fatal(2103);
    if (!o_.memory && !versionSeen_ && !VersionCheck(line.c_str() + at)) return false;
    if (depth == 1 && levels_[1].pendingCompletion) CompleteSection();
    EnterLevel(depth);
    std::string text = line.substr(at);
    if (!TypedLine(depth, text)) return false;
    if (!o_.memory && depth == 1) {
      levels_[1].pendingCompletion = true;
      ModelStatusBoxSetProgress(static_cast<LONG>(src_.TakenStart()));
    }
    return true;
  }

  // Until the Version line: an older version ends the read (the caller
  // may convert the file) unless the read is lenient, and so do other
  // version lines and Design-time Settings before it.
  bool VersionCheck(LPCSTR text) {
    if (ItemKeywordMatch(text, itype::Version, TRUE) >= 0) {
      versionSeen_ = true;
      return true;
    }
    WORD file = 0, current = 0;
    if (TextFormVersionOf(text, &file, &current)) {
      oldVersionFound_ = true;
      if (lenient_) {
        versionSeen_ = true;
        return true;
      }
      return o_.quietAboutOldVersion ? false : Fatal(2030);
    }
    if (ItemKeywordMatch(text, itype::DesignOptions, TRUE) >= 0 || TxtScan(text, ItemTypeLabel(itype::VersionOld)) == 0)
      return Fatal(2030);
    return true;
  }

  // A top-level section has been read to its end.
  void CompleteSection() {
    Level& l = levels_[1];
    l.pendingCompletion = false;
    HITEM section = l.item;
    if (!section) return;
    if (lenient_) AddMissingFixedChildren(section, 0);
    if (ItemGetType(section) != itype::DesignOptions || ConversionUnderWay() || !o_.forApplication) return;
    HWND active = GetActiveWindow();
    BOOL ok = ItemWindows().onItemInserted(outline_, section);
    if (HWND box = ModelStatusBoxWindow()) BringWindowToTop(box);
    if (active) SetActiveWindow(active);
    if (!ok) LineBox(l.lineNumber, 2104, std::string(), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  }

  // Gives an item the fixed children its type lists and it lacks, then
  // does the same for its children (code blocks and comments excepted).
  void AddMissingFixedChildren(HITEM item, int nesting) {
    if (!item || nesting > kMaxDepth + 2) return;
    WORD type = ItemGetType(item);
    const BYTE* list = ItemTypeIsValid(type) ? ItemTypeFixedList(type) : nullptr;
    HITEM pos = 0;
    for (int i = 0; list; ++i) {
      WORD t = ItemTypeListEntry(list, i);
      if (!t) break;
      HITEM at = pos ? ItemNextSibling(pos) : ItemFirstChild(item);
      if (at && ItemGetType(at) == t) {
        pos = at;
        continue;
      }
      bool elsewhere = false;
      for (HITEM c = ItemFirstChild(item); c && !elsewhere; c = ItemNextSibling(c)) elsewhere = ItemGetType(c) == t;
      if (elsewhere) continue;
      HITEM made = ItemInsert(item, pos, t, nullptr, TRUE, TRUE, FALSE);
      if (!made) break;
      if (o_.memory) ItemToggleMarkTree(made);
      pos = made;
    }
    for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
      WORD t = ItemGetType(c);
      if (t == itype::Insert || t == itype::AppActions || t == itype::DoActions || t == itype::MenuActions ||
          t == itype::OnActions || t == itype::Remark)
        continue;
      AddMissingFixedChildren(c, nesting + 1);
    }
  }

  // Bytes that the records of a subtree take, counted until `limit` is
  // passed.
  static DWORD SubtreeBytes(HITEM h, DWORD limit) {
    DWORD bytes = kItemRecordBytes + ItemAttrBlockSize(h);
    HITEM parent = ItemParent(h);
    if (parent && HITEM_SEG(parent) != HITEM_SEG(h)) bytes += kItemRecordBytes;  // its link node
    for (HITEM c = ItemFirstChild(h); c && bytes <= limit; c = ItemNextSibling(c))
      bytes += SubtreeBytes(c, limit - bytes);
    return bytes;
  }

  // The shallowest comment from `depth` to the previous depth is complete.
  // A large one is copied behind itself into a segment of its own, so
  // that it does not crowd its parent's segment, and the first copy goes.
  bool SplitFinishedComment(int depth) {
    if (objectBlock_) return true;
    for (int d = depth; d <= prevDepth_; ++d) {
      Level& l = levels_[d];
      if (!IsComment(l.lineType)) continue;
      if (!l.item || SubtreeBytes(l.item, kCommentSplitBytes) <= kCommentSplitBytes) return true;
      // Near the segment limit the comment stays where it is (outline.h).
      if (OutlSegDescriptorsLeftUpTo(kSegDescriptorsKeptForData + 1) <= kSegDescriptorsKeptForData) return true;
      HITEM copy = OutlCopySubtree(outline_, l.parentItem, l.item, OutlCurrentHeaderHandle(), l.item, FALSE, FALSE,
                                   TRUE);
      if (!copy) return false;
      ItemRemoveSubtree(l.item);
      if (l.insertPoint == l.item) l.insertPoint = copy;
      l.item = copy;
      return true;
    }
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
      l.pendingCompletion = false;
      l.lineType = 0;
    }
    // A substitution belongs to its own line, not to the siblings after it.
    l.converted = false;
    l.lineNumber = lineNumber_;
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

  enum class Typed { Item, Ignore, Skip, Untypable };

  // The type of an item line that is not a property line, with the
  // repairs of a lenient read.
  Typed ItemType(int depth, const std::string& text, WORD* type, int* valueAt) {
    Level& l = levels_[depth];
    HITEM parent = l.parentItem;
    WORD parentType = ItemGetType(parent);
    *type = AppFileTextLineItemType(parent, text.c_str(), valueAt);
    objectClass_.clear();
    if ((!*type || *type == itype::TextItem) && ClassObjectLine(parent, text, valueAt)) *type = itype::ClsObjFunction;
    if (*type && *type != itype::ResourceId && !IsComment(parentType) && !ItemCanAddChild(parent, *type, TRUE)) {
      if (lenient_) return Typed::Ignore;
      if (*type == itype::FormToolBarSize && parentType == itype::FormToolBar) *type = 0;
    }
    if (*type || !lenient_) return *type ? Typed::Item : Typed::Untypable;
    LPCSTR t = text.c_str();
    struct Substitute {
      WORD keyword, type;
      bool converted;
    };
    static constexpr Substitute kSubstitutes[] = {
        {itype::TableWindow, itype::ChildTable, true},
        {itype::IncludedObjects, itype::Libraries, true},
        {itype::VersionOld, itype::Version, false},
    };
    for (const Substitute& s : kSubstitutes) {
      int at = ItemKeywordMatch(t, s.keyword, TRUE);
      if (at < 0 || !ItemCanAddChild(parent, s.type, TRUE)) continue;
      *type = s.type;
      // An old version line becomes an empty Version line.
      *valueAt = s.type == itype::Version ? static_cast<int>(text.size()) : at;
      l.converted = s.converted;
      return Typed::Item;
    }
    if (l.parentLevel >= 0 && levels_[l.parentLevel].converted) return Typed::Skip;
    if (parentType == itype::TableWindow && ItemKeywordMatch(t, itype::Visible, TRUE) >= 0) return Typed::Ignore;
    if (ItemCanAddChild(parent, itype::Remark, FALSE)) {
      // A Remark's text never begins with a blank: the blanks after its
      // "!" are not part of it when it is read again.
      *type = itype::Remark;
      *valueAt = static_cast<int>(std::min(text.size(), text.find_first_not_of(" \t")));
      return Typed::Item;
    }
    return Typed::Untypable;
  }

  // A variable of a functional class is written "<class>: <name>": the
  // label names the class, which may be defined further down, so any name
  // of one word is taken where such a variable may stand.
  bool ClassObjectLine(HITEM parent, const std::string& text, int* valueAt) {
    if (!ItemCanAddChild(parent, itype::ClsObjFunction, TRUE)) return false;
    size_t colon = text.find(':');
    if (colon == 0 || colon == std::string::npos || colon > kMaxClassLabel) return false;
    for (size_t i = 0; i < colon; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (!(std::isalnum(c) || c == '_')) return false;
    }
    size_t v = text.find_first_not_of(" \t", colon + 1);
    *valueAt = static_cast<int>(v == std::string::npos ? text.size() : v);
    objectClass_ = text.substr(0, colon);
    return true;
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
      switch (ItemType(depth, text, &type, &valueAt)) {
        case Typed::Item:
          break;
        case Typed::Ignore:
          return true;
        case Typed::Skip:
          skipDepth_ = depth;
          return true;
        case Typed::Untypable:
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
    if (IsComment(type)) {
      WORD owner = 0;
      if (l.parentLevel >= 0) owner = levels_[l.parentLevel].commentObjectType;
      if (!owner) owner = ItemGetType(l.parentItem);
      l.commentObjectType = ItemCommentObjectType(owner, value.c_str());
    } else {
      l.commentObjectType = 0;
    }
    if (type == itype::ClsObjFunction && !objectClass_.empty() && !l.propertyLine) {
      if (!ItemSetDataFromTextImported(target, itype::ClassName, objectClass_.c_str(), 1, FALSE))
        return LineError(2016, text);
      ItemSetClassRef(target, TRUE);
    }
    if (type == itype::ClassName) {
      size_t b = value.find_first_not_of(" \t");
      if (b != std::string::npos && !ItemIsClassChildRef(target)) ItemSetClassRef(target, TRUE);
    } else if (type == itype::ClassChildRefKey && value != "0") {
      ItemSetClassChildRef(target, TRUE);
    }
    WORD propType = l.propertyLine ? type : kOwnTypeProperty;
    bool inheritable = ItemCarriesInheritableProperty(target, type);
    if (value.empty() && !inheritable) return true;
    // A LIST property that the target may take from its class stores the
    // inherit placeholder for "Class Default", as the writer wrote it, and
    // for an empty value, as writers before it wrote the placeholder.
    if (inheritable && ItemTypeValueKind(type) == DK_LIST &&
        (value.empty() || lstrcmpi(value.c_str(), TextFormClassDefaultText().c_str()) == 0)) {
      if (!ItemStoreInheritValue(target, type)) return LineError(2016, text);
      return true;
    }
    if (!ItemSetDataFromTextImported(target, propType, value.c_str(), lineCount, FALSE))
      return LineError(2016, text);
    if (type == itype::ClassName) RestoreDerivedOwnText(target);
    return true;
  }

  // A group box or background text that has just become class-derived
  // stores its empty own text again, now under the class's rules.
  static void RestoreDerivedOwnText(HITEM target) {
    WORD t = ItemGetType(target);
    if ((t != itype::GroupBox && t != itype::BkgdText) || !ItemIsClassDerived(target)) return;
    int len = 0;
    ItemGetValueText(target, kOwnTypeProperty, FALSE, &len, nullptr);
    if (len == 0) ItemSetDataFromTextImported(target, kOwnTypeProperty, "", 1, FALSE);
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
  // Offsets and lengths stay below 65,535, except in a RESOURCE dump,
  // whose lines must follow on one another: an offset beyond the bytes
  // read so far is refused, so that no offset can make the block larger
  // than the text that fills it.
  static bool HexLine(const std::string& line, std::vector<BYTE>* bytes, bool resource) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    DWORD offset = 0;
    size_t digits = i;
    DWORD limit = resource ? static_cast<DWORD>(bytes->size()) : kMaxDataLength - 1;
    for (; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
      offset = offset * 16 + static_cast<DWORD>(HexDigit(line[i]));
      if (offset > limit) return false;
    }
    if (i == digits || i >= line.size() || line[i] != ':') return false;
    for (++i;;) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size()) return true;
      int hi = HexDigit(line[i]), lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
      if (hi < 0 || lo < 0 || (!resource && offset >= kMaxDataLength)) return false;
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
    if (kind <= 0 || !DataKindWrittenAsData(kind)) return SkipToEndData();
    bool resource = kind == DK_RESOURCE;
    // RESOURCE: blob type, user value, format and CRC; missing ones are 0.
    unsigned long numbers[4] = {0, 0, 0, 0};
    if (resource) {
      const char* p = header.c_str() + i;
      for (unsigned long& n : numbers) {
        char* end = nullptr;
        while (IsBlank(*p)) ++p;
        if (*p < '0' || *p > '9') break;
        n = std::strtoul(p, &end, 10) & 0xFFFFFFFFul;
        p = end;
      }
    }
    std::vector<BYTE> bytes;
    for (;;) {
      const std::string* next = src_.Peek();
      if (!next) return;
      std::string line = *next;
      src_.Take();
      ++lineNumber_;
      if (StartsWith(line, ".enddata")) break;
      if (!HexLine(line, &bytes, resource)) return SkipToEndData();
    }
    if (skipDepth_ >= 0 || prevDepth_ < 0 || bytes.empty()) return;
    const Level& l = levels_[prevDepth_];
    HITEM target = l.propertyLine ? l.parentItem : l.item;
    if (!target) return;
    if (resource) {
      StoreResource(target, l.propertyLine ? l.lineType : kOwnTypeProperty, numbers, bytes);
      return;
    }
    if (l.propertyLine) ItemSetAttr(target, l.lineType, static_cast<BYTE>(kind), bytes.data(),
                                    static_cast<WORD>(bytes.size()));
    else ItemStoreAttr(target, static_cast<BYTE>(kind), bytes.data(), static_cast<WORD>(bytes.size()));
  }

  // A new unnamed blob entry for a RESOURCE dump: format 0 is plain data,
  // format 1 a stored record whose CRC must match. Nothing is kept when
  // anything fails.
  void StoreResource(HITEM target, WORD propType, const unsigned long* numbers, const std::vector<BYTE>& bytes) {
    WORD type = static_cast<WORD>(numbers[0]);
    DWORD user = numbers[1], format = numbers[2], crc = numbers[3];
    DWORD n = static_cast<DWORD>(bytes.size());
    if (format > 1 || (format == 1 && Crc32(bytes.data(), n) != crc)) return;
    WORD index = OutlCurrentIndex();
    WORD h = BlobAcquire(index, nullptr, type);
    if (!h) return;
    BOOL ok = format == 0 ? BlobSetData(index, h, bytes.data(), n, TRUE) : BlobSetImage(index, h, bytes.data(), n);
    if (ok) ok = BlobSetLong(index, h, user);
    WORD len = 0;
    const BYTE* had = ok ? ItemFindAttrOfType(target, propType, DK_RESOURCE, &len) : nullptr;
    WORD old = had && len == 2 ? tarn::get16(had) : 0;
    BYTE word[2];
    tarn::put16(word, h);
    if (ok) ok = ItemSetAttr(target, propType, DK_RESOURCE, word, 2);
    if (!ok) {
      BlobRelease(index, h);
      return;
    }
    if (old && old != h) BlobRelease(index, old);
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
  WORD outline_ = 0;
  HITEM root_ = 0;
  Level levels_[kMaxDepth + 1];
  DWORD lineNumber_ = 0;
  int prevDepth_ = -1;
  int base_ = 0;
  int skipDepth_ = -1;
  bool lenient_ = false;
  std::string objectClass_;  // the class of a functional-class variable line
  bool formKnown_ = false;
  bool firstItemSeen_ = false;
  bool indented_ = false;
  bool objectBlock_ = false;
  bool versionSeen_ = false;
  bool oldVersionFound_ = false;
  bool cancelled_ = false;
  HITEM blockItem_ = 0;
  int blockLevel_ = 0;
  WORD savedType_ = 0;
};

}  // namespace

TextReadResult TextFormRead(const char* data, DWORD length, const TextReadOptions& options) {
  TextReadResult result;
  WORD before = OutlCurrentIndex();
  bool file = !options.memory;
  if (file) {
    if (!ModelStatusBoxCreate(options.owner)) {
      MessageBox(options.owner, MessageText(2114).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
      return result;
    }
    if (ModelUnattendedBuild())
      if (HWND cancel = GetDlgItem(ModelStatusBoxWindow(), kCancelCommand)) ShowWindow(cancel, SW_HIDE);
    ModelStatusBoxSetLine1(kReadingMessage);
    ModelStatusBoxShow(static_cast<LONG>(length));
  }
  BOOL wasReading = appFileReadingText;
  appFileReadingText = TRUE;
  WORD outline = OutlCreate(0, TRUE, FALSE);
  BYTE* header = outline && OutlMakeCurrent(outline) ? OutlCurrentHeader() : nullptr;
  HITEM root = header ? tarn::get32(header) : 0;
  Reader reader(data ? data : "", data ? length : 0, options);
  bool ok = false;
  if (!root) {
    if (file) MessageBox(options.owner, MessageText(2114).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
  } else {
    ok = reader.Run(outline, root);
  }
  appFileReadingText = wasReading;
  if (file) {
    WORD read = OutlCurrentIndex();
    OutlRestoreCurrent(before);
    ModelStatusBoxDestroy();
    OutlRestoreCurrent(read);
  }
  result.oldVersionFound = reader.oldVersionFound();
  result.cancelled = reader.cancelled();
  if (!ok) {
    if (outline) OutlFree(OutlHeaderHandle(outline));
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
