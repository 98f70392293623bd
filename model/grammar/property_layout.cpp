/*
 * Turns an owner type's attribute list into offsets for its property record. Builder walks the
 * list depth first, appending a field per type and a slot per data kind, while fieldsEnd carries
 * the next free offset. Build then places one or two flag sets behind the fields and checks the
 * total size. The earlier layout takes the same path with some attributes skipped, so both stay
 * consistent.
 */
#include "model/grammar/property_layout.h"

#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"

namespace {

struct Builder {
  PropLayoutPlan& plan;
  const PropLayoutLimits& limits;
  PropLayoutStatus status = kPropLayoutOk;
  const WORD* skip = nullptr;  // owner attributes left out (an earlier layout)

  bool Skipped(WORD b) const {
    for (const WORD* s = skip; s && *s; ++s)
      if (*s == b) return true;
    return false;
  }

  // The status is shared by all levels of the recursion, so the first exceeded limit stops every
  // list still being walked. Skipping applies only to the owner's own list; the same type met
  // deeper is still laid out.
  void AddList(const BYTE* list, bool top = false) {
    for (int i = 0; status == kPropLayoutOk; ++i) {
      WORD b = ItemTypeListEntry(list, i);
      if (!b) break;
      if (top && Skipped(b)) continue;
      Add(b);
    }
  }

  // Every addition appends a field, so the field limit also ends a walk
  // round a cycle of attribute lists.
  void Add(WORD a) {
    if (static_cast<int>(plan.fields.size()) >= limits.fields) {
      status = kPropLayoutTooManyFields;
      return;
    }
    // A type without data kinds still gets a field, and so counts towards the flag bits; a type
    // reached twice gets two fields.
    plan.fields.push_back({a, plan.fieldsEnd});
    if (const BYTE* k = ItemTypeDataKinds(a)) {
      for (; *k; ++k) {
        WORD offset = plan.fieldsEnd;
        plan.slots.push_back({a, *k, offset});
        // A variable kind takes a 2-byte slot here: two of them starting at offset 2 sit at 2 and
        // 4 and move fieldsEnd to 6.
        if (DataKindFixedSize(*k) == 0) {
          if (static_cast<int>(plan.variableSlots.size()) >= limits.variableSlots) {
            status = kPropLayoutTooManyVariable;
            return;
          }
          plan.variableSlots.push_back(offset);
        }
        if (*k == DK_RESOURCE) {
          if (static_cast<int>(plan.resourceSlots.size()) >= limits.resourceSlots) {
            status = kPropLayoutTooManyResources;
            return;
          }
          plan.resourceSlots.push_back({a, offset});
        }
        // The sum is formed in 32 bits so that it cannot wrap before the limit test.
        DWORD end = static_cast<DWORD>(offset) + PropLayoutSlotSize(*k);
        if (end > static_cast<DWORD>(limits.recordBytes)) {
          status = kPropLayoutTooLarge;
          return;
        }
        plan.fieldsEnd = static_cast<WORD>(end);
      }
    }
    AddList(ItemTypeAttrList(a));
    AddList(ItemTypeFixedList(a));
  }
};

}  // namespace

WORD PropLayoutSlotSize(BYTE kind) {
  BYTE fixed = DataKindFixedSize(kind);
  return fixed ? fixed : 2;
}

BOOL PropLayoutHasSecondFlagSet(WORD owner) {
  return ItemTypeIsClassDef(owner) || owner == itype::FormToolBar ||
         ItemTypeListHas(itype::FormContents, owner, TRUE) || ItemTypeListHas(itype::TableContents, owner, TRUE);
}

namespace {

constexpr WORD kMdiAdded[] = {itype::StatusBarVisible, 0};
constexpr WORD kComboAdded[] = {itype::Format, itype::InputMask, 0};

PropLayoutStatus Build(WORD owner, PropLayoutPlan& plan, const PropLayoutLimits& limits, const WORD* skip) {
  plan = PropLayoutPlan{};
  plan.owner = owner;
  if (!ItemTypeHasPropertyRecord(owner)) return kPropLayoutNoRecord;
  Builder b{plan, limits};
  b.skip = skip;
  b.AddList(ItemTypeAttrList(owner), true);
  if (b.status != kPropLayoutOk) return b.status;
  // With 20 fields a set takes 20 / 8 + 1 = 3 bytes. If fieldsEnd is 100, the sets start at 100
  // and 103 and the size is 106; without a second set it is 103.
  plan.flagSetBytes = static_cast<WORD>(plan.fields.size() / 8 + 1);
  plan.firstFlagSet = plan.fieldsEnd;
  DWORD size = static_cast<DWORD>(plan.fieldsEnd) + plan.flagSetBytes;
  if (PropLayoutHasSecondFlagSet(owner)) {
    plan.secondFlagSet = static_cast<WORD>(size);
    size += plan.flagSetBytes;
  }
  // On any failure the size stays 0 although the vectors may be partly filled, so callers must
  // test the status before using the plan.
  if (size > static_cast<DWORD>(limits.recordBytes)) return kPropLayoutTooLarge;
  plan.size = static_cast<WORD>(size);
  return kPropLayoutOk;
}

}  // namespace

PropLayoutStatus PropLayoutBuild(WORD owner, PropLayoutPlan& plan, const PropLayoutLimits& limits) {
  return Build(owner, plan, limits, nullptr);
}

const WORD* PropLayoutAddedAttrs(WORD owner) {
  switch (owner) {
    case itype::MDIWindow:
    case itype::ClassMDIWindow: return kMdiAdded;
    case itype::ComboBox:
    case itype::ClassComboBox: return kComboAdded;
    default: return nullptr;
  }
}

PropLayoutStatus PropLayoutBuildEarlier(WORD owner, PropLayoutPlan& plan, const PropLayoutLimits& limits) {
  const WORD* added = PropLayoutAddedAttrs(owner);
  if (!added) {
    plan = PropLayoutPlan{};
    plan.owner = owner;
    return kPropLayoutNoRecord;
  }
  return Build(owner, plan, limits, added);
}
