/*
 * Answers questions about item types by reading fixed-size records, and the lists and texts they
 * point to, straight out of one byte block. All reads go through GrammarBlock, which picks the
 * attached block or a private copy, and range checks in the public queries guard the raw address
 * helpers. The list readers share one convention, a zero entry as the end, and the containment
 * queries are built on them. The block is not purely constant: GrammarMarkTypeCompiled changes
 * weight bits in it, and later weight queries see the change.
 */
#include "model/grammar/item_type_grammar.h"

#include <cstring>
#include <vector>

#include "model/grammar/data_kinds.h"
#include "platform/kernel/bytes.h"

using tarn::get16;
using tarn::put16;

namespace {

BYTE* g_attached = nullptr;

// The copy is filled on first use and is writable, because GrammarMarkTypeCompiled stores into
// whichever block is current; the resource itself is const.
BYTE* OwnCopy() {
  static BYTE copy[kGrammarBlockSize];
  static bool loaded = false;
  if (!loaded) {
    std::memcpy(copy, kGrammarResource, sizeof copy);
    loaded = true;
  }
  return copy;
}

// Does no range check; callers must have checked the type against kGrammarTypeCount.
const BYTE* Rec(WORD type) { return GrammarBlock() + kGrammarRecordSize * type; }

const BYTE* At(WORD offset) { return GrammarBlock() + offset; }

const char* g_placeholders[kPlaceholderCount] = {
    "(untitled)", "(none)", "(no name)", "(prompt)", "Standard",
};

}  // namespace

BYTE* GrammarBlock() { return g_attached ? g_attached : OwnCopy(); }

// Only the pointer is kept, so the block must outlive its use. Record and list pointers obtained
// earlier still point into the former block, and weights marked there do not carry over. Null
// returns the queries to the private copy.
void GrammarAttach(BYTE* block) { g_attached = block; }

const BYTE* ItemTypeRecord(WORD type) { return type < kGrammarTypeCount ? Rec(type) : nullptr; }

// Record 0 is all zero: its lists are read as empty.
static const BYTE kEmptyList[kChildListEntrySize] = {0, 0, 0};

// Offset 0 means no list. The three zero bytes returned then serve both as the end entry of a
// child list and as the end of a data-kind list, so callers need no null test. For type 5 the
// fixed list's offset is read at byte 18 * 5 + 6 = 96.
static const BYTE* ListAt(WORD type, int field) {
  if (type >= kGrammarTypeCount) return kEmptyList;
  WORD off = get16(Rec(type) + field);
  return off ? At(off) : kEmptyList;
}

const BYTE* ItemTypeFixedList(WORD type) { return ListAt(type, kTypeRecFixed); }
const BYTE* ItemTypeAddableList(WORD type) { return ListAt(type, kTypeRecAddable); }
const BYTE* ItemTypeAttrList(WORD type) { return ListAt(type, kTypeRecAttrs); }
const BYTE* ItemTypeDataKinds(WORD type) { return ListAt(type, kTypeRecKinds); }

// The end is tested before the index can pass it, so an index that is too large, or negative,
// yields 0.
WORD ItemTypeListEntry(const BYTE* list, int index) {
  for (int i = 0;; ++i) {
    WORD t = get16(list + kChildListEntrySize * i);
    if (t == 0 || i == index) return t;
  }
}

int ItemTypeListCount(const BYTE* list) {
  int n = 0;
  while (get16(list + kChildListEntrySize * n) != 0) ++n;
  return n;
}

const char* ItemTypeLabel(WORD type) {
  if (type >= kGrammarTypeCount) return "";
  WORD off = get16(Rec(type) + kTypeRecKeyword);
  return off ? reinterpret_cast<const char*>(At(off)) : "";
}

static BYTE Byte(WORD type, int field) { return type < kGrammarTypeCount ? Rec(type)[field] : 0; }

BYTE ItemTypeLabelLengthOfType(WORD type) { return Byte(type, kTypeRecKeywordLen); }
BYTE ItemTypeChoiceList(WORD type) { return Byte(type, kTypeRecChoiceList); }
BYTE ItemTypeDefaultValue(WORD type) { return Byte(type, kTypeRecDefault); }
BYTE ItemTypeSyntaxClass(WORD type) { return Byte(type, kTypeRecSyntax); }
BYTE ItemTypeFlagsA(WORD type) { return Byte(type, kTypeRecFlagsA); }
BYTE ItemTypeFlagsB(WORD type) { return Byte(type, kTypeRecFlagsB); }
WORD ItemTypeFlagsC(WORD type) { return type < kGrammarTypeCount ? get16(Rec(type) + kTypeRecFlagsC) : 0; }
BYTE ItemTypeValueKind(WORD type) { return type < kGrammarTypeCount ? kItemValueKind[type] : 0; }

static bool ListContains(const BYTE* list, WORD type) {
  for (int i = 0;; ++i) {
    WORD t = get16(list + kChildListEntrySize * i);
    if (t == 0) return false;
    if (t == type) return true;
  }
}

BOOL ItemTypeListHas(WORD parentType, WORD childType, BOOL addable) {
  if (!ItemTypeIsValid(parentType) || childType == 0) return FALSE;
  return ListContains(addable ? ItemTypeAddableList(parentType) : ItemTypeFixedList(parentType), childType);
}

// A remark may go under any valid type, and an insert under any type whose addable list is not
// empty; neither needs an entry of its own.
BOOL ItemTypeAllowsChild(WORD parentType, WORD childType) {
  if (!ItemTypeIsValid(parentType)) return FALSE;
  if (childType == itype::Remark) return TRUE;
  if (childType == itype::Insert) return get16(ItemTypeAddableList(parentType)) != 0;
  return ItemTypeListHas(parentType, childType, TRUE);
}

BOOL ItemTypeHasSection(WORD parentType, WORD childType) {
  if (childType == itype::Remark || childType == itype::Insert) return FALSE;
  return ItemTypeListHas(parentType, childType, FALSE);
}

// Depth first through the addable, fixed and attribute lists, entering no
// type twice: several types list themselves or each other.
BOOL ItemTypeCanContain(WORD ancestorType, WORD type) {
  // The ancestor itself does not count as contained: asking for a type within itself is TRUE only
  // when some list reached from it names it again.
  if (!ItemTypeIsValid(ancestorType) || !ItemTypeIsValid(type)) return FALSE;
  std::vector<bool> entered(kGrammarTypeCount, false);
  std::vector<WORD> stack{ancestorType};
  entered[ancestorType] = true;
  while (!stack.empty()) {
    WORD t = stack.back();
    stack.pop_back();
    for (const BYTE* list : {ItemTypeAddableList(t), ItemTypeFixedList(t), ItemTypeAttrList(t)}) {
      for (int i = 0;; ++i) {
        WORD e = get16(list + kChildListEntrySize * i);
        if (e == 0) break;
        if (e == type) return TRUE;
        // Marking on push keeps a type from being stacked twice, and the range test keeps a code
        // beyond the table from indexing entered.
        if (e < kGrammarTypeCount && !entered[e]) {
          entered[e] = true;
          stack.push_back(e);
        }
      }
    }
  }
  return FALSE;
}

// The && reduces the masked bit to 1 or 0, so a test of bit 0x80 gives 1, not 128.
static BOOL FlagA(WORD type, BYTE bit) { return ItemTypeIsValid(type) && (Rec(type)[kTypeRecFlagsA] & bit); }
static BOOL FlagB(WORD type, BYTE bit) { return ItemTypeIsValid(type) && (Rec(type)[kTypeRecFlagsB] & bit); }
static BOOL FlagC(WORD type, WORD bit) { return ItemTypeIsValid(type) && (get16(Rec(type) + kTypeRecFlagsC) & bit); }

BOOL ItemTypeIsDesignObject(WORD type) { return FlagA(type, kTypeADesignObject); }
BOOL ItemTypeIsWindowObject(WORD type) { return FlagA(type, kTypeAWindowObject); }
BOOL ItemTypeHasActions(WORD type) { return FlagA(type, kTypeAActions); }
BOOL ItemTypeIsScope(WORD type) { return FlagA(type, kTypeAScope); }
BOOL ItemTypeIsClassDef(WORD type) { return FlagA(type, kTypeAClassDef); }
BOOL ItemTypeIsMultiline(WORD type) { return FlagA(type, kTypeAMultiline); }
BOOL ItemTypeOwnsSegment(WORD type) { return FlagA(type, kTypeAOwnSegment); }
BOOL ItemTypeIsVerticalMeasure(WORD type) { return FlagA(type, kTypeAVertical); }
BOOL ItemTypeHasPropertyRecord(WORD type) { return FlagB(type, kTypeBPropertyRecord); }
BOOL ItemTypeIsCodeLine(WORD type) { return FlagB(type, kTypeBCodeLine); }
BOOL ItemTypeIsPacked(WORD type) { return FlagB(type, kTypeBPacked); }
BOOL ItemTypeHasResourceId(WORD type) { return FlagB(type, kTypeBResourceId); }
BOOL ItemTypeIsTemplate(WORD type) { return FlagB(type, kTypeBTemplate); }
BOOL ItemTypeIsGlobalSection(WORD type) { return FlagC(type, kTypeCGlobalSection); }
BOOL ItemTypeIsContentsSection(WORD type) { return FlagC(type, kTypeCContents); }
BOOL ItemTypeIsActionBlock(WORD type) { return FlagC(type, kTypeCActionBlock); }
BOOL ItemTypeIsInstVarMap(WORD type) { return FlagC(type, kTypeCInstVarMap); }

BOOL ItemTypeIsObjectOrObjFunction(WORD type) {
  return FlagA(type, kTypeADesignObject) || FlagB(type, kTypeBObjFunction);
}

// Group boxes and background texts count as inheritable whatever their flag says.
BOOL ItemTypeIsInheritableAttr(WORD type) {
  return FlagB(type, kTypeBInheritable) || type == itype::GroupBox || type == itype::BkgdText;
}

BOOL ItemTypeIsPositionAttr(WORD type) {
  switch (type) {
    case itype::BeginX:
    case itype::BeginY:
    case itype::EndX:
    case itype::EndY:
    case itype::WindowLeft:
    case itype::WindowTop:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL ItemTypeIsClassInheritable(WORD type) { return ItemTypeIsInheritableAttr(type) || ItemTypeIsPositionAttr(type); }

int ItemTypeCompileWeight(WORD type) {
  return ItemTypeIsValid(type) ? get16(Rec(type) + kTypeRecFlagsC) & kTypeCWeightMask : 0;
}

// Only the two weight bits change: a flags word of 0x0C becomes 0x0D and the call returns TRUE. A
// second call finds weight 1 and returns FALSE, so the caller counts the type once. An attached
// block must therefore be writable.
BOOL GrammarMarkTypeCompiled(WORD type) {
  if (!ItemTypeIsValid(type) || ItemTypeCompileWeight(type) != 0) return FALSE;
  BYTE* c = GrammarBlock() + kGrammarRecordSize * type + kTypeRecFlagsC;
  put16(c, static_cast<WORD>((get16(c) & ~kTypeCWeightMask) | 1));
  return TRUE;
}

// Kinds LIST, TEXT give TEXT, and LIST alone gives LIST. For the scale types LIST, COORD, INT give
// INT, where another type would stop at COORD.
BYTE ItemTypeFirstValueKind(WORD type) {
  const BYTE* kinds = ItemTypeDataKinds(type);
  bool scale = type == itype::ScaleHeight || type == itype::ScaleWidth;
  BYTE last = 0;
  for (; *kinds; ++kinds) {
    last = *kinds;
    if (last != DK_LIST && !(scale && last == DK_COORD)) return last;
  }
  return last;
}

const char* ItemTypePlaceholderText(BYTE defaultByte) {
  if (defaultByte < 1 || defaultByte > kPlaceholderCount) return nullptr;
  return g_placeholders[defaultByte - 1];
}

// Stores the pointer without copying, so the text must stay valid while placeholders are in use;
// bytes outside 1..5 are ignored.
void GrammarSetPlaceholderText(BYTE defaultByte, const char* text) {
  if (defaultByte >= 1 && defaultByte <= kPlaceholderCount) g_placeholders[defaultByte - 1] = text;
}
