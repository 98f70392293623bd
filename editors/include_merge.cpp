// Merging a library into the application: its sections, internal
// functions and top-level objects copied in as included items.
#include <cstring>

#include "data/lib_store.h"
#include "editors/editors.h"
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kNoMatch = 2713;

// The sections of Global Declarations that a library hands on.
const WORD kMergedSections[] = {itype::ExtFunctions, itype::Constants,          itype::Variables, itype::Formats,
                                itype::ClassDefines, itype::NamedPopupMenuList, itype::Resources};

bool IsMergedSection(WORD type) {
  for (WORD t : kMergedSections)
    if (t == type) return true;
  return false;
}

// The application's section of the type, made when its file left it out.
HITEM SectionIn(HITEM parent, WORD type) {
  // The insertion can fail too, so callers check the result for 0 before they copy into the
  // section.
  if (HITEM h = ItemFindChildOfType(parent, type, FALSE)) return h;
  WORD line = 0;
  return ItemInsert(parent, 0, type, &line, TRUE, FALSE, FALSE);
}

bool IsTopLevelObject(WORD type) {
  return type == itype::FormWindow || type == itype::TableWindow || type == itype::MDIWindow ||
         type == itype::DialogBox;
}

// Flags the item and all its descendants in whichever outline is current, one level of recursion
// for each level of nesting.
void SetIncludedTree(HITEM item) {
  ItemSetIncluded(item, TRUE);
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) SetIncludedTree(c);
}

// State of one merge between two outlines. An item handle means something only while its own
// outline is current, so each method gathers what it needs from the library first, then switches
// to the application and leaves it current on return.
struct Merge {
  HITEM library;     // L in the application
  HITEM asked;       // the selector the merge was asked for, or 0
  bool whole;        // a File or Database Include
  WORD app;
  inc::Library lib;
  // Set by Functions and Objects when a selector finds its name in the library; IncMergeLibrary
  // reads it to decide on the kNoMatch message.
  bool matched = false;

  // Copies srcItem of the library with its subtree to the end of dstParent.
  HITEM CopyIn(HITEM srcItem, HITEM dstParent) {
    OutlMakeCurrent(lib.outline);
    // The flag and the owner are written on the library's item before the copy, so the copy
    // arrives carrying both. The change to the library is of no account, since its outline is
    // freed after the merge.
    SetIncludedTree(srcItem);
    BYTE record[4];
    // Just the root of the copied tree records which library item it came from. HoldsIncluded and
    // the removal code look at roots, so descendants need no more than the included flag.
    tarn::put32(record, library);
    ItemStoreAttr(srcItem, DK_INCLUDEHITEM, record, sizeof record);
    OutlMakeCurrent(app);
    HITEM copy = OutlCopySubtree(app, dstParent, ItemLastChild(dstParent), OutlHeaderHandle(lib.outline), srcItem,
                                 TRUE, FALSE, FALSE);
    // Selected again so that the copy's mark is looked up in the application, whatever outline the
    // copying left current.
    OutlMakeCurrent(app);
    if (copy && ItemIsMarked(copy)) ItemSetMarkTree(copy, FALSE, 0);
    return copy;
  }

  // The selectors of L (or only the asked one) of a type.
  bool HasSelector(WORD selectorType, const std::string* name) const {
    // With an asked selector its siblings do not count. If FormA was asked for and FormB is also
    // selected, FormB gets no match in this merge. A null name accepts any selector of the type.
    if (asked) return ItemGetType(asked) == selectorType && (!name || inc::Text(asked) == *name);
    for (HITEM s = ItemFirstChild(library); s; s = ItemNextSibling(s))
      if (ItemGetType(s) == selectorType && (!name || inc::Text(s) == *name)) return true;
    return false;
  }

  // An included item from L of the type (and name) under parent.
  bool HoldsIncluded(HITEM parent, WORD type, const std::string* name) const {
    // Type 0 and a null name act as wildcards, so both together ask whether parent holds anything
    // at all from this library.
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (ItemIsIncluded(c) && IncLibraryOf(c) == library && (!type || ItemGetType(c) == type) &&
          (!name || inc::Text(c) == *name))
        return true;
    return false;
  }

  // Every child of the library's section that it did not include itself.
  void CopyChildren(HITEM libSection, HITEM appSection) {
    OutlMakeCurrent(lib.outline);
    std::vector<HITEM> children;
    // Items the library took from libraries of its own are left out here; IncAddNestedLibraries
    // hands those libraries on, and copying them as well would bring the items in twice.
    for (HITEM c = ItemFirstChild(libSection); c; c = ItemNextSibling(c))
      if (!ItemIsIncluded(c)) children.push_back(c);
    OutlMakeCurrent(app);
    for (HITEM c : children) {
      OutlMakeCurrent(lib.outline);
      WORD type = ItemGetType(c);
      OutlMakeCurrent(app);
      // ClassDefines is the one section whose copies raise classChanged, and a class function
      // alone does not. IncEndBatch reads the flag when the outermost batch closes.
      if (CopyIn(c, appSection) && ItemGetType(appSection) == itype::ClassDefines && type != itype::ClassFunction)
        inc::CurrentBatch().classChanged = true;
    }
  }

  void Sections(HITEM libGlobals, HITEM appGlobals) {
    OutlMakeCurrent(lib.outline);
    // Type and handle are kept together because the type could not be read from the handle once
    // the application is current.
    std::vector<std::pair<HITEM, WORD>> sections;
    for (HITEM s = ItemFirstChild(libGlobals); s; s = ItemNextSibling(s)) {
      if (IsMergedSection(ItemGetType(s))) sections.push_back({s, ItemGetType(s)});
    }
    OutlMakeCurrent(app);
    for (auto [s, type] : sections) {
      HITEM a = SectionIn(appGlobals, type);
      if (!a) continue;
      if (whole) {
        // A whole include leaves the library's formats behind; they can come in through a
        // selector.
        if (type == itype::Formats) continue;
      } else {
        const IncSelector* sel = IncSelectorSelecting(type);
        // AlreadyHolds stops a second copy of the same section. It matters when two selectors of
        // one type exist: removing for one of them keeps the section, and the merge that follows
        // must not add its items again.
        if (!sel || !HasSelector(sel->selector, nullptr) || AlreadyHolds(a)) continue;
      }
      // Constants has two subsections with the items one level further down, so children are
      // copied subsection by subsection. Copying the section's direct children would duplicate the
      // subsections themselves.
      if (type == itype::Constants) {
        for (WORD sub : {itype::SystemConstants, itype::UserConstants}) {
          OutlMakeCurrent(lib.outline);
          HITEM from = ItemFindChildOfType(s, sub, FALSE);
          OutlMakeCurrent(app);
          HITEM to = SectionIn(a, sub);
          if (from && to) CopyChildren(from, to);
        }
      } else {
        CopyChildren(s, a);
      }
      // An asked section selector stands for one section, so the rest need not be looked at once
      // it has been handled.
      if (asked) return;
    }
  }

  bool AlreadyHolds(HITEM appSection) const {
    if (ItemGetType(appSection) != itype::Constants) return HoldsIncluded(appSection, 0, nullptr);
    // For Constants the included items sit under the subsections, so one of them holding an item
    // from the library is enough.
    for (HITEM sub = ItemFirstChild(appSection); sub; sub = ItemNextSibling(sub))
      if (HoldsIncluded(sub, 0, nullptr)) return true;
    return false;
  }

  void Functions(HITEM libGlobals, HITEM appGlobals) {
    // Looked up or made while the application is still current; the test for 0 waits until the
    // application has been selected again, so that no return leaves the library current.
    HITEM appFunctions = SectionIn(appGlobals, itype::IntFunctions);
    OutlMakeCurrent(lib.outline);
    HITEM libFunctions = ItemFindChildOfType(libGlobals, itype::IntFunctions, FALSE);
    std::vector<std::pair<HITEM, std::string>> functions;
    for (HITEM f = ItemFirstChild(libFunctions); libFunctions && f; f = ItemNextSibling(f))
      if (ItemGetType(f) == itype::IntFunName && !ItemIsIncluded(f)) functions.push_back({f, inc::Text(f)});
    OutlMakeCurrent(app);
    if (!appFunctions) return;
    for (auto& [f, name] : functions) {
      if (!whole) {
        if (!HasSelector(itype::IncIntFunction, &name)) continue;
        // Set before the duplicate test, so a function the application already holds still counts
        // as found and raises no kNoMatch message.
        matched = true;
        if (HoldsIncluded(appFunctions, itype::IntFunName, &name)) continue;
      }
      CopyIn(f, appFunctions);
    }
  }

  void Objects(HITEM libApp, HITEM appApp) {
    OutlMakeCurrent(lib.outline);
    struct Object {
      HITEM item;
      WORD type;
      std::string name;
    };
    std::vector<Object> objects;
    // Top-level objects count only once Globals has been passed, so one that stands before it in
    // the library is not handed on.
    bool afterGlobals = false;
    for (HITEM h = ItemFirstChild(libApp); h; h = ItemNextSibling(h)) {
      WORD type = ItemGetType(h);
      if (type == itype::Globals) afterGlobals = true;
      else if (afterGlobals && IsTopLevelObject(type) && !ItemIsIncluded(h)) objects.push_back({h, type, inc::Text(h)});
    }
    OutlMakeCurrent(app);
    for (const Object& o : objects) {
      if (!whole) {
        const IncSelector* sel = IncSelectorSelecting(o.type);
        if (!sel || !HasSelector(sel->selector, &o.name)) continue;
        matched = true;
        if (HoldsIncluded(appApp, o.type, &o.name)) continue;
      }
      HITEM copy = CopyIn(o.item, appApp);
      // A window handle that came along with the copy belongs to no window of this application. It
      // is cleared because CreateIncludedWindows skips items that have one, and its presence is
      // turned into a request for design windows at the end of the batch.
      if (copy && ItemWindow(copy)) {
        ItemSetWindow(copy, 0);
        inc::CurrentBatch().createWindows = true;
      }
    }
  }

  void StoreTimestamp() {
    if (!lib.fromDatabase) {
      // Date goes in the high word and time in the low word, the layout FileChanged takes apart
      // again. Date 0x2A21 with time 0x6000 is stored as 0x2A216000.
      DWORD stamp = (static_cast<DWORD>(lib.date) << 16) | lib.time;
      BYTE bytes[4];
      tarn::put32(bytes, stamp);
      ItemStoreAttr(library, DK_LONG, bytes, sizeof bytes);
      return;
    }
    // Relies on the connect block that LoadLibrary filled through IncGetDbConnect for this same
    // library.
    const IncDbConnect& c = IncConnectBlock();
    BYTE value[kLibTimestampBytes] = {};
    BYTE length = 0;
    // When the query fails the attributes stay as they were, so a later check compares with the
    // earlier stamp, or finds none and treats the library as changed.
    if (DbGetAppTimestamp(c.table, c.name, c.database, c.user, c.password, value, &length, library)) {
      ItemStoreAttr(library, DK_STRUCT, value, sizeof value);
      BYTE n[2];
      tarn::put16(n, length);
      ItemStoreAttr(library, DK_INT, n, sizeof n);
    }
  }
};

}  // namespace

// Accepts a library item or one of its selectors. FALSE means no library, a blank name or a failed
// load; a library that is skipped on purpose gives TRUE.
BOOL IncMergeLibrary(HITEM item) {
  HITEM library = IncLibraryItemOf(item);
  if (!library) return FALSE;
  std::string text = inc::Text(library);
  if (text.empty()) return FALSE;
  WORD type = ItemGetType(library);
  if (type == itype::SelectInclude) {
    // With no selectors there is nothing to ask for, so the library is not even opened.
    if (!ItemFirstChild(library)) return TRUE;
    // A whole include of the same file already brings everything in, so the selecting one is
    // skipped. The branch below does the same from the other side, so the result does not depend
    // on which of the two is merged first.
    if (inc::IncludedWhole(text)) inc::SetFlags(library, inc::kFlagSkip);
  } else if (type == itype::IncludeFile) {
    for (HITEM h = ItemFirstChild(inc::Section(itype::Libraries)); h; h = ItemNextSibling(h))
      if (ItemGetType(h) == itype::SelectInclude && inc::SameText(inc::Text(h), text))
        inc::SetFlags(h, inc::kFlagSkip);
  }
  if (inc::FlagsOf(library) & inc::kFlagSkip) return TRUE;
  // Earlier flags are dropped as the merge starts, since a kFlagNested left standing would list
  // the library as still waiting for its refresh.
  inc::DropFlags(library);

  Merge m{library, item != library ? item : 0, type != itype::SelectInclude, OutlCurrentIndex(), {}};
  // This return comes before includeMerging is changed, so there is nothing to put back.
  if (!inc::LoadLibrary(library, &m.lib)) return FALSE;
  // Saved and restored instead of simply cleared, so a merge started while the flag is already set
  // does not switch it off for its caller.
  BOOL savedMerging = includeMerging;
  includeMerging = TRUE;
  OutlMakeCurrent(m.lib.outline);
  HITEM libApp = inc::ApplicationItem();
  HITEM libGlobals = ItemFindChildOfType(libApp, itype::Globals, FALSE);
  HITEM libLibraries = ItemFindChildOfType(libApp, itype::Libraries, FALSE);
  OutlMakeCurrent(m.app);
  HITEM appApp = inc::ApplicationItem();
  HITEM appGlobals = inc::Section(itype::Globals);
  IncAddNestedLibraries(library, m.lib.outline, libLibraries);
  WORD askedType = m.asked ? ItemGetType(m.asked) : 0;
  const IncSelector* askedSel = askedType ? IncSelectorFor(askedType) : nullptr;
  // Decides which passes run. An asked selector without a name runs Sections alone, an asked
  // selector with a name runs Functions and Objects alone, and a merge of the library item itself
  // runs all three.
  bool onlySection = askedSel && !askedSel->named;
  if (libGlobals && appGlobals && (!m.asked || onlySection)) m.Sections(libGlobals, appGlobals);
  if (!onlySection) {
    if (libGlobals && appGlobals) m.Functions(libGlobals, appGlobals);
    if (libApp && appApp) m.Objects(libApp, appApp);
  }
  // Only a named selector asked for directly is reported. When the whole Select From is merged,
  // selectors that find nothing pass silently.
  if (askedSel && askedSel->named && !m.matched) ErrMessageBox(0, kNoMatch, MB_OK | MB_ICONEXCLAMATION);
  // Has to precede CloseLibrary, which resets the date and time held in m.lib.
  m.StoreTimestamp();
  includeMerging = savedMerging;
  inc::CloseLibrary(&m.lib);
  OutlMakeCurrent(m.app);
  return TRUE;
}
