// The item-type grammar: one read-only block of 456 type records of 18
// bytes (type code 0..455), followed by the child lists, data-kind lists and
// keyword texts that the records point to by 16-bit offsets. Every query
// here reads the loaded block; the by-code predicates answer FALSE for codes
// outside 1..455.
#pragma once

#include "model/grammar/grammar_tables.h"
#include "model/grammar/item_type_codes.h"
#include "platform/kernel/wintypes.h"

// Field offsets of a type record.
enum : int {
  kTypeRecKeywordLen = 0,
  kTypeRecKeyword = 1,
  kTypeRecChoiceList = 3,
  kTypeRecDefault = 4,
  kTypeRecSyntax = 5,
  kTypeRecFixed = 6,
  kTypeRecAddable = 8,
  kTypeRecFlagsA = 10,
  kTypeRecFlagsB = 11,
  kTypeRecFlagsC = 12,
  kTypeRecAttrs = 14,
  kTypeRecKinds = 16,
};

// Flags A (byte +10).
enum : BYTE {
  kTypeADesignObject = 0x01,
  kTypeAOwnSegment = 0x02,
  kTypeAMultiline = 0x04,
  kTypeAWindowObject = 0x08,
  kTypeAVertical = 0x10,
  kTypeAActions = 0x20,
  kTypeAClassDef = 0x40,
  kTypeAScope = 0x80,
};
// Flags B (byte +11).
enum : BYTE {
  kTypeBPropertyRecord = 0x01,
  kTypeBCodeLine = 0x02,
  kTypeBPacked = 0x04,
  kTypeBResourceId = 0x08,
  kTypeBDisplay = 0x10,
  kTypeBObjFunction = 0x20,
  kTypeBInheritable = 0x40,
  kTypeBTemplate = 0x80,
};
// Flags C (word +12).
enum : WORD {
  kTypeCWeightMask = 0x03,
  kTypeCGlobalSection = 0x04,
  kTypeCContents = 0x08,
  kTypeCActionBlock = 0x10,
  kTypeCInstVarMap = 0x20,
};

// Syntax classes (byte +5).
enum : BYTE {
  kSyntaxPlain = 0,
  kSyntaxExtParam = 2,
  kSyntaxStatement = 4,
  kSyntaxDeclaration = 5,
  kSyntaxFormat = 6,
};

// The pseudo-type that stands for an item's own type in property access.
inline constexpr WORD kOwnTypeProperty = 0xF00;

// The loaded block. Until the shell attaches the block it loaded at
// start-up, the queries use a private copy of the resource.
BYTE* GrammarBlock();
void GrammarAttach(BYTE* block);

inline bool ItemTypeIsValid(WORD type) { return type >= 1 && type < kGrammarTypeCount; }

// Address of the record of a type code 0..455 (null outside).
const BYTE* ItemTypeRecord(WORD type);

// Child lists (fixed, addable, attributes) are runs of 3-byte entries
// {type word, condition byte} ended by a zero type word.
const BYTE* ItemTypeFixedList(WORD type);
const BYTE* ItemTypeAddableList(WORD type);
const BYTE* ItemTypeAttrList(WORD type);
inline constexpr int kChildListEntrySize = 3;
WORD ItemTypeListEntry(const BYTE* list, int index);  // 0 past the end
int ItemTypeListCount(const BYTE* list);
// The zero-ended data-kind list.
const BYTE* ItemTypeDataKinds(WORD type);

const char* ItemTypeLabel(WORD type);
BYTE ItemTypeLabelLengthOfType(WORD type);
BYTE ItemTypeChoiceList(WORD type);
BYTE ItemTypeDefaultValue(WORD type);
BYTE ItemTypeSyntaxClass(WORD type);
BYTE ItemTypeFlagsA(WORD type);
BYTE ItemTypeFlagsB(WORD type);
WORD ItemTypeFlagsC(WORD type);
// Data kind of the type's displayable value: 0, DK_TEXT, DK_INT or DK_LIST.
BYTE ItemTypeValueKind(WORD type);

// Children.
BOOL ItemTypeListHas(WORD parentType, WORD childType, BOOL addable);
BOOL ItemTypeAllowsChild(WORD parentType, WORD childType);
BOOL ItemTypeHasSection(WORD parentType, WORD childType);
BOOL ItemTypeCanContain(WORD ancestorType, WORD type);

// Flag tests by type code.
BOOL ItemTypeIsDesignObject(WORD type);
BOOL ItemTypeIsWindowObject(WORD type);
BOOL ItemTypeHasActions(WORD type);  // the by-code form of ItemTypeHasCode
BOOL ItemTypeIsScope(WORD type);
BOOL ItemTypeIsClassDef(WORD type);
BOOL ItemTypeHasPropertyRecord(WORD type);
BOOL ItemTypeIsMultiline(WORD type);
BOOL ItemTypeOwnsSegment(WORD type);
BOOL ItemTypeIsVerticalMeasure(WORD type);
BOOL ItemTypeIsCodeLine(WORD type);
BOOL ItemTypeIsPacked(WORD type);
BOOL ItemTypeHasResourceId(WORD type);
BOOL ItemTypeIsTemplate(WORD type);
BOOL ItemTypeIsObjectOrObjFunction(WORD type);
BOOL ItemTypeIsInheritableAttr(WORD type);
BOOL ItemTypeIsPositionAttr(WORD type);
BOOL ItemTypeIsClassInheritable(WORD type);
int ItemTypeCompileWeight(WORD type);
BOOL ItemTypeIsGlobalSection(WORD type);
BOOL ItemTypeIsContentsSection(WORD type);
BOOL ItemTypeIsActionBlock(WORD type);
BOOL ItemTypeIsInstVarMap(WORD type);

// Gives a type of compile weight 0 the weight 1 for the rest of the run.
// TRUE when the weight was 0 (the caller then counts the item).
BOOL GrammarMarkTypeCompiled(WORD type);

// The first data kind of the type's list that is not LIST (for ScaleHeight
// and ScaleWidth not COORD either); the last kind when there is no such
// kind; 0 for an empty list.
BYTE ItemTypeFirstValueKind(WORD type);

// Empty-value placeholders of TEXT-valued types, by default byte 1..5.
inline constexpr int kPlaceholderCount = 5;
const char* ItemTypePlaceholderText(BYTE defaultByte);  // null: shows nothing
void GrammarSetPlaceholderText(BYTE defaultByte, const char* text);
