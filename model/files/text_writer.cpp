#include "model/files/text_writer.h"

#include <cstdio>
#include <cstring>

#include "model/class_props.h"
#include "model/files/blob_store.h"
#include "model/keyword_index.h"
#include "model/property_records.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_attr.h"
#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/text_lines.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/dcl/crc32.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/resource.h"

BOOL SaveTextIndented = FALSE;

namespace {

class Writer {
 public:
  Writer(std::string* out, const TextWriteOptions& o) : out_(*out), o_(o) {}

  void Item(HITEM h, int depth) {
    WORD type = ItemGetType(h);
    // Stale object data goes before anything is written, so that none of
    // it is dumped.
    WORD objectType = type == itype::Remark || type == itype::TextItem ? CommentObject(h) : 0;
    std::string keyword = KeywordOf(h, type);
    std::string value = ValueOf(h, kOwnTypeProperty, type);
    Line(depth, HasLineChild(h), keyword, value);
    DataBlocks(h);
    ResourceIdLine(h, type, depth);
    if (ItemTypeHasPropertyRecord(type)) Attributes(h, type, depth);
    else if (objectType) ObjectBlock(h, type, objectType, depth);
  }

 private:
  static bool HasLineChild(HITEM h) {
    for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
      if (ItemIsLine(c)) return true;
    return false;
  }

  std::string KeywordOf(HITEM h, WORD type) const {
    // A functional-class variable's keyword is its class name.
    if (o_.clipboard || type == itype::ExtUDVMap || (type == itype::ClsObjFunction && ItemIsClassDerived(h))) {
      int len = 0;
      LPCSTR label = ItemGetLabelText(h, &len, nullptr, nullptr);
      return label ? std::string(label, len > 0 ? len : 0) : std::string();
    }
    return ItemTypeLabel(type);
  }

  // The item's value text for a property, or the class-default placeholder
  // when the value comes from the class.
  // A LIST property that holds the inherit placeholder itself (the class
  // defaults of a class definition and of a class window's tool bar) has
  // no choice text of its own: it is written as the class default too, so
  // that the reader stores the placeholder again.
  static std::string ValueOf(HITEM h, WORD propType, WORD ownType) {
    WORD t = propType == kOwnTypeProperty ? ownType : propType;
    bool list = ItemTypeValueKind(t) == DK_LIST;
    bool placeholder = list && ItemCarriesInheritableProperty(h, t) && ItemPropList(h, t) == kInheritListValue;
    if ((ItemInheritsProperty(h, t) && ItemPropIsInherited(h, t)) || placeholder) {
      if (!list) return std::string();
      return TextFormClassDefaultText();
    }
    int len = 0;
    LPCSTR text = ItemGetValueText(h, propType, FALSE, &len, nullptr);
    return text && len > 0 ? std::string(text, len) : std::string();
  }

  void Line(int depth, bool lineChild, const std::string& keyword, const std::string& value) {
    if (o_.indented) TextFormIndentedLine(&out_, depth, keyword, value);
    else TextFormHeadLine(&out_, depth, lineChild, keyword, value);
  }

  void Block(BYTE kind, const BYTE* data, WORD len) {
    if (!len || !data || !DataKindWrittenAsData(kind)) return;
    if (kind == DK_RESOURCE) return ResourceBlock(data, len);
    out_ += ".data ";
    out_ += DataKindName(kind);
    TextFormHexBytes(&out_, data, len);
    out_ += "\r\n.enddata\r\n";
  }

  // A RESOURCE record names an entry of the blob store: the entry's stored
  // record (header and stored bytes) is dumped with its type, user value
  // and CRC. Named entries, unknown handles and empty entries are left out.
  void ResourceBlock(const BYTE* data, WORD len) {
    if (len != 2) return;
    WORD handle = tarn::get16(data);
    WORD type = 0;
    DWORD user = 0;
    BOOL named = FALSE;
    WORD index = OutlCurrentIndex();
    if (!handle || !BlobGetInfo(index, handle, &type, &user, &named) || named) return;
    DWORD size = 0;
    LPVOID image = BlobGetImage(index, handle, &size);
    if (!image) return;
    if (size > blob::kDataHeader) {
      const auto* bytes = static_cast<const BYTE*>(image);
      char head[96];
      std::snprintf(head, sizeof head, ".data %s %u %lu 1 %lu", DataKindName(DK_RESOURCE), type,
                    static_cast<unsigned long>(user), static_cast<unsigned long>(Crc32(bytes, size)));
      out_ += head;
      TextFormHexBytes(&out_, bytes, size);
      out_ += "\r\n.enddata\r\n";
    }
    BlobFreeCopy(image);
  }

  // The object type that a comment keeps the properties of, when they are
  // to be written; stale object data (no such type, or a text that no
  // longer begins with its keyword) is removed and 0 answered.
  static WORD CommentObject(HITEM h) {
    WORD len = 0;
    const BYTE* record = ItemFindAttr(h, DK_WINATTR, &len);
    if (!record || len < 2) return 0;
    WORD objectType = tarn::get16(record);
    if (!objectType) return 0;
    WORD textLen = 0;
    const BYTE* text = ItemFindAttr(h, DK_TEXT, &textLen);
    std::string t = text ? std::string(reinterpret_cast<const char*>(text), textLen) : std::string();
    if (ItemTypeIsValid(objectType) && ItemTypeHasPropertyRecord(objectType) && !t.empty() &&
        ItemKeywordMatch(t.c_str(), objectType, TRUE) >= 0)
      return objectType;
    WORD index = OutlCurrentIndex();
    ItemReleasePictures(index, h);
    ItemRemoveAttr(index, h, DK_WINATTR);
    ItemRemoveAttr(index, h, DK_RESOURCE);
    return 0;
  }

  // ".winattr" (" class" for a class reference), the attribute lines of
  // the object the comment was, ".end". The comment stands as that object
  // while its values are read.
  void ObjectBlock(HITEM h, WORD ownType, WORD objectType, int depth) {
    // A comment answers no class reference of its own: the flag shows
    // once it stands as the object.
    ItemSetType(h, objectType);
    out_ += ItemIsClassRef(h) ? ".winattr class\r\n" : ".winattr\r\n";
    Attributes(h, objectType, depth);
    ItemSetType(h, ownType);
    out_ += ".end\r\n";
  }

  // The item's own records, in stored order.
  void DataBlocks(HITEM h) {
    WORD size = ItemAttrBlockSize(h);
    const BYTE* p = ItemAttrBlockData(h);
    if (!p) return;
    const BYTE* end = p + size;
    while (p < end) {
      BYTE kind = p[0];
      BYTE fixed = ModelDataKindFixedSize(kind);
      WORD len;
      const BYTE* data;
      if (fixed) {
        len = fixed;
        data = p + 1;
      } else {
        if (p + 3 > end) return;
        len = tarn::get16(p + 1);
        data = p + 3;
      }
      if (data + len > end) return;
      // Copy first: nothing may move the segment while the block is
      // formatted, but the copy keeps that an assumption of nobody's.
      std::string copy(reinterpret_cast<const char*>(data), len);
      Block(kind, reinterpret_cast<const BYTE*>(copy.data()), len);
      p = data + len;
    }
  }

  void ResourceIdLine(HITEM h, WORD type, int depth) {
    if (!ItemTypeHasResourceId(type)) return;
    WORD len = 0;
    const BYTE* rec = ItemFindAttr(h, DK_RESOURCEID, &len);
    if (!rec || len < 2) return;
    WORD id = tarn::get16(rec);
    if (!id) return;
    Line(depth + 1, false, ItemTypeLabel(itype::ResourceId), std::to_string(id));
  }

  void Attributes(HITEM h, WORD objectType, int depth) {
    const BYTE* list = ItemTypeAttrList(objectType);
    for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i) {
      // A functional-class variable's line label names its class already.
      if (objectType == itype::ClsObjFunction && t == itype::ClassName && ItemIsClassDerived(h)) continue;
      Attribute(h, t, depth + 1, 0);
    }
  }

  void Attribute(HITEM h, WORD t, int depth, int nesting) {
    // The grammar's lists may name each other; a chain deeper than the
    // depths a file can hold is a loop.
    if (nesting > 90) return;
    Line(depth, false, ItemTypeLabel(t), ValueOf(h, t, t));
    for (const BYTE* k = ItemTypeDataKinds(t); k && *k; ++k) {
      if (!DataKindWrittenAsData(*k)) continue;
      WORD len = 0;
      const BYTE* data = ItemFindAttrOfType(h, t, *k, &len);
      if (!data || !len) continue;
      std::string copy(reinterpret_cast<const char*>(data), len);
      Block(*k, reinterpret_cast<const BYTE*>(copy.data()), len);
    }
    for (const BYTE* list : {ItemTypeFixedList(t), ItemTypeAttrList(t)})
      for (int i = 0; WORD c = ItemTypeListEntry(list, i); ++i) Attribute(h, c, depth + 1, nesting + 1);
  }

  std::string& out_;
  TextWriteOptions o_;
};

HITEM RootItem() {
  BYTE* header = OutlCurrentHeader();
  return header ? tarn::get32(header) : 0;
}

}  // namespace

std::string TextFormClassDefaultText() {
  char buffer[64] = "";
  LoadString(tarn::ProgramInstance(), kClassDefaultTextId, buffer, sizeof buffer);
  return buffer[0] ? buffer : "Class Default";
}

void TextFormWrite(std::string* out, const TextWriteOptions& options) {
  HITEM root = RootItem();
  if (!root || !out) return;
  int base = ItemLevel(root) + 1;
  Writer writer(out, options);
  for (HITEM h = ItemNextInTree(root); h; h = ItemNextInTree(h)) {
    if (!options.clipboard && ItemIsIncluded(h)) continue;
    writer.Item(h, ItemLevel(h) - base);
  }
}

BOOL TextFormWriteFile(HFILE f) {
  std::string text;
  TextWriteOptions options;
  options.indented = SaveTextIndented;
  TextFormWrite(&text, options);
  for (size_t at = 0; at < text.size();) {
    UINT chunk = static_cast<UINT>(std::min<size_t>(text.size() - at, 0x7000));
    if (_lwrite(f, text.data() + at, chunk) != chunk) return FALSE;
    at += chunk;
  }
  return _lwrite(f, "", 0) != static_cast<UINT>(HFILE_ERROR);
}
