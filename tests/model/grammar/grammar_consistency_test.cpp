// Checks over the whole grammar as generated from its source: every type
// has a place, the fixed lists build finite trees, data kinds agree with
// value kinds and choice lists, and property records fit their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/grammar/item_type_names.h"

namespace {

std::vector<WORD> Entries(const BYTE* list) {
  std::vector<WORD> out;
  for (int i = 0; ItemTypeListEntry(list, i); ++i) out.push_back(ItemTypeListEntry(list, i));
  return out;
}

std::vector<BYTE> Kinds(WORD t) {
  std::vector<BYTE> out;
  for (const BYTE* k = ItemTypeDataKinds(t); *k; ++k) out.push_back(*k);
  return out;
}

std::string Name(WORD t) {
  const char* n = ItemTypeName(t);
  return n ? n : std::to_string(t);
}

// Types that no list below Application names: the comment and the
// placeholder, which the rules allow anywhere; the designer's tracking
// pseudo-types; the version line of old files; the run-time accessory
// frame; the Resource Id line of the text form; the older help, workspace,
// structure and modal-dialog settings; the spin field and its class, which
// the contents and class sections leave out; and the UDV structures, which
// the options box finds below External Functions without that section
// listing them.
const std::set<WORD> kUnplaced = {
    itype::Remark, itype::Insert, itype::Grabber, itype::Duplicator, itype::Selector,
    itype::VersionOld, itype::AccFrame, itype::ResourceId, itype::Helps, itype::LongHelp,
    itype::ShortHelp, itype::WorkspaceSize, itype::Structure, itype::ModalDialog,
    itype::SystemModal, itype::IncludedObjects, itype::SpinField, itype::ClassSpinField,
    itype::UDVMaps,
};
// Exceptions whose subtrees the grammar holds elsewhere too.
const std::set<WORD> kAlsoNested = {itype::Remark, itype::Insert, itype::UDVMaps};

TEST(GrammarConsistency, EveryTypeHasAPlaceBelowApplication) {
  std::vector<bool> seen(kGrammarTypeCount, false);
  std::vector<WORD> todo{itype::Application};
  seen[itype::Application] = true;
  for (WORD t : kUnplaced) {  // their own subtrees still count
    todo.push_back(t);
    seen[t] = true;
  }
  while (!todo.empty()) {
    WORD t = todo.back();
    todo.pop_back();
    for (const BYTE* list : {ItemTypeFixedList(t), ItemTypeAddableList(t), ItemTypeAttrList(t)})
      for (WORD c : Entries(list))
        if (!seen[c]) {
          seen[c] = true;
          todo.push_back(c);
        }
  }
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    EXPECT_TRUE(seen[t]) << Name(t) << " is not reachable from Application";
    if (kUnplaced.count(t) && !kAlsoNested.count(t)) {
      EXPECT_FALSE(ItemTypeCanContain(itype::Application, t)) << Name(t) << " needs no exception";
    }
  }
}

TEST(GrammarConsistency, FixedListsHaveNoCycle) {
  enum { kNew, kOpen, kDone };
  std::vector<int> state(kGrammarTypeCount, kNew);
  std::vector<std::string> path;
  std::function<void(WORD)> visit = [&](WORD t) {
    state[t] = kOpen;
    path.push_back(Name(t));
    for (WORD c : Entries(ItemTypeFixedList(t))) {
      ASSERT_TRUE(ItemTypeIsValid(c));
      if (state[c] == kOpen) {
        std::string p;
        for (const auto& s : path) p += s + " > ";
        ADD_FAILURE() << "fixed cycle: " << p << Name(c);
      } else if (state[c] == kNew) {
        visit(c);
      }
    }
    path.pop_back();
    state[t] = kDone;
  };
  for (WORD t = 1; t < kGrammarTypeCount; ++t)
    if (state[t] == kNew) visit(t);
}

TEST(GrammarConsistency, ListsNameOnlyRealTypesOnce) {
  for (WORD t = 1; t < kGrammarTypeCount; ++t)
    for (const BYTE* list : {ItemTypeFixedList(t), ItemTypeAddableList(t), ItemTypeAttrList(t)}) {
      std::set<WORD> names;
      for (WORD c : Entries(list)) {
        EXPECT_TRUE(ItemTypeIsValid(c)) << Name(t);
        EXPECT_TRUE(names.insert(c).second) << Name(t) << " lists " << Name(c) << " twice";
      }
    }
}

// Every property type that a property record holds, with the owner.
std::vector<std::pair<WORD, WORD>> RecordProperties() {
  std::vector<std::pair<WORD, WORD>> out;
  std::function<void(WORD, WORD, int)> add = [&](WORD owner, WORD a, int depth) {
    ASSERT_LT(depth, 16);
    out.push_back({owner, a});
    for (WORD b : Entries(ItemTypeAttrList(a))) add(owner, b, depth + 1);
    for (WORD b : Entries(ItemTypeFixedList(a))) add(owner, b, depth + 1);
  };
  for (WORD t = 1; t < kGrammarTypeCount; ++t)
    if (ItemTypeHasPropertyRecord(t))
      for (WORD a : Entries(ItemTypeAttrList(t))) add(t, a, 0);
  return out;
}

TEST(GrammarConsistency, DataKindsAgreeWithValueKinds) {
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    std::vector<BYTE> kinds = Kinds(t);
    for (BYTE k : kinds) EXPECT_TRUE(DataKindIsValid(k) && k != DK_NULL && k != DK_WINATTR) << Name(t);
    if (kinds.empty()) continue;
    BYTE vk = ItemTypeValueKind(t);
    if (vk == DK_LIST) {
      EXPECT_EQ(kinds.front(), DK_LIST) << Name(t) << ": a LIST value comes first";
      WORD freeKind = ItemChoiceListFreeKind(ItemTypeChoiceList(t));
      if (freeKind && kinds.size() > 1) {
        EXPECT_EQ(ItemTypeFirstValueKind(t), freeKind) << Name(t) << ": the free value's kind";
      }
    } else if (vk != 0) {
      EXPECT_NE(std::find(kinds.begin(), kinds.end(), vk), kinds.end()) << Name(t) << " lacks its value kind";
    }
  }
  // A property kept in a record needs data kinds for its value.
  for (auto [owner, a] : RecordProperties())
    if (ItemTypeValueKind(a) != 0) {
      EXPECT_FALSE(Kinds(a).empty()) << Name(owner) << ": " << Name(a) << " has no data kinds";
    }
}

TEST(GrammarConsistency, ChoiceListsOfListTypes) {
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    int id = ItemTypeChoiceList(t);
    EXPECT_LT(id, kChoiceListCount) << Name(t);
    if (ItemTypeValueKind(t) != DK_LIST || ItemChoiceListIsBuilt(id)) continue;
    // The default byte is one of the list's choices.
    bool found = false;
    for (ChoiceEntry* e = ItemChoiceList(id); !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e))
      found = found || e->value == ItemTypeDefaultValue(t);
    EXPECT_TRUE(found) << Name(t) << ": default " << int(ItemTypeDefaultValue(t)) << " is not in list " << id;
  }
}

struct Layout {
  int fields = 0, end = 2, variable = 0, resources = 0;
};

void AddField(Layout& l, WORD a) {
  ++l.fields;
  for (BYTE k : Kinds(a)) {
    BYTE size = DataKindFixedSize(k);
    if (size == 0) {
      ++l.variable;
      size = 2;
    }
    if (k == DK_RESOURCE) ++l.resources;
    l.end += size;
  }
  for (WORD b : Entries(ItemTypeAttrList(a))) AddField(l, b);
  for (WORD b : Entries(ItemTypeFixedList(a))) AddField(l, b);
}

bool HasSecondFlagSet(WORD t) {
  return ItemTypeIsClassDef(t) || t == itype::FormToolBar || ItemTypeListHas(itype::FormContents, t, TRUE) ||
         ItemTypeListHas(itype::TableContents, t, TRUE);
}

int RecordSize(WORD t, Layout* out = nullptr) {
  Layout l;
  for (WORD a : Entries(ItemTypeAttrList(t))) AddField(l, a);
  if (out) *out = l;
  return l.end + (l.fields / 8 + 1) * (HasSecondFlagSet(t) ? 2 : 1);
}

TEST(GrammarConsistency, PropertyRecordsFitTheirLimits) {
  Layout largest;
  int largestSize = 0;
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    if (!ItemTypeHasPropertyRecord(t)) continue;
    Layout l;
    int size = RecordSize(t, &l);
    EXPECT_LE(l.fields, 256) << Name(t);
    EXPECT_LE(l.variable, 8) << Name(t);
    EXPECT_LE(l.resources, 4) << Name(t);
    EXPECT_LE(size, 512) << Name(t);
    largest.fields = std::max(largest.fields, l.fields);
    largest.variable = std::max(largest.variable, l.variable);
    largest.resources = std::max(largest.resources, l.resources);
    largestSize = std::max(largestSize, size);
    // A field type occurs once per record.
    std::multiset<WORD> types;
    std::function<void(WORD)> collect = [&](WORD a) {
      types.insert(a);
      for (WORD b : Entries(ItemTypeAttrList(a))) collect(b);
      for (WORD b : Entries(ItemTypeFixedList(a))) collect(b);
    };
    for (WORD a : Entries(ItemTypeAttrList(t))) collect(a);
    for (WORD a : types) EXPECT_EQ(types.count(a), 1u) << Name(t) << " holds " << Name(a) << " twice";
  }
  EXPECT_EQ(largest.fields, 32);
  EXPECT_EQ(largest.variable, 7);
  EXPECT_EQ(largest.resources, 1);
  EXPECT_EQ(largestSize, 120);

  Layout form;
  EXPECT_EQ(RecordSize(itype::FormWindow, &form), 118);
  EXPECT_EQ(form.fields, 31);
  Layout cust;
  EXPECT_EQ(RecordSize(itype::CustControl, &cust), 120);
  EXPECT_EQ(cust.fields, 31);
}

}  // namespace
