/*
 * Builds the lists of text, code and description that the Options Box offers, by walking the
 * outline's item tree and the compiler's tables of constants, built-in functions and system
 * variables. Names pass through add(), which shapes the text. OptAddableEntries reads the
 * grammar's list for the owner of the one marked item, then appends menus, base classes and
 * messages from the other builders. OptNameEntries runs OptCollectNames with a callback that turns
 * each reported name into an entry, and OptFunctionCallText later turns such an entry back into
 * items to find its parameters. Results are built afresh on each call, so they follow the outline
 * that is current at that moment.
 */
#include "editors/options_entries.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "editors/options_box.h"
#include "model/run_state.h"
#include "engine/run_window_services.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "model/value_text.h"
#include "windows/vbx_controls.h"

namespace {

// The entry limit covers prefix and name but not the tab and scope that follow; the call limit
// includes the closing " )".
constexpr size_t kMaxEntryText = 199;
constexpr size_t kMaxNameText = 99;
constexpr size_t kMaxCallText = 399;

HITEM application() { return ItemFindByTypePath(0, itype::Application); }

// Refuses a missing owner, a running program and an included item, so callers need no null test of
// their own.
bool editable(HITEM owner) { return owner && !RunState.running && !ItemIsIncluded(owner); }

// The item types taken as a variable or parameter declaration. The range includes both ends: 191
// and 198 pass, 199 does not.
bool is_declaration(WORD t) {
  switch (t) {
    case 37: case 58: case 103: case 154: case 172: case 204: case 206: case 234: case 261: return true;
    default: return t >= 191 && t <= 198;
  }
}
// These four codes are also in is_declaration, so a change to one list may need the other.
bool is_constant(WORD t) { return t == 37 || t == 58 || t == 172 || t == 206; }
bool is_function(WORD t) { return t == itype::ExtFunName || t == itype::IntFunName; }

void add(OptEntries* out, std::string name, WORD code, std::string description = {}, LPCSTR prefix = nullptr,
         LPCSTR scope = nullptr) {
  if (name.empty()) return;
  std::string text = prefix && *prefix ? std::string(prefix) + "." + name : name;
  // The cut comes before the scope is appended, so the tab survives and OptEntryName can still
  // split the text. Prefix "frmMain", name "dfName" and scope "frmMain" give "frmMain.dfName", a
  // tab, then "frmMain".
  if (text.size() > kMaxEntryText) text.resize(kMaxEntryText);
  if (scope && *scope) text += std::string("\t") + scope;
  out->push_back({text, code, std::move(description)});
}

// The keyword a kind is listed by, without its trailing ':'.
std::string keyword_of(WORD type) {
  std::string k = ItemTypeLabel(type);
  while (!k.empty() && (k.back() == ':' || k.back() == ' ')) k.pop_back();
  return k;
}

// A parent of 0 visits nothing, which lets callers pass the result of a failed lookup straight in.
// The next sibling is read after f returns, so f must leave c in place.
template <class F>
void for_children(HITEM parent, F f) {
  for (HITEM c = parent ? ItemFirstChild(parent) : 0; c; c = ItemNextSibling(c)) f(c);
}

HITEM global_section(WORD type) { return ItemFindByTypePath(0, itype::Application, itype::Globals, type); }

// A message constant's name ends where an identifier cannot go on.
std::string identifier_part(const std::string& name) {
  // "WM_USER = 5" gives "WM_USER". The cast to unsigned char is needed because isalnum is
  // undefined for negative values, which accented letters can have as plain char.
  size_t n = 0;
  while (n < name.size() && (std::isalnum(static_cast<unsigned char>(name[n])) || name[n] == '_')) ++n;
  return name.substr(0, n);
}

// Compares by prefix and with case: "WM_PAINT" passes, "wm_paint" does not, and a name shorter
// than a prefix cannot match it.
bool is_message_name(const std::string& name) {
  for (const char* p : {"TVM_", "WM_", "VBX_", "OT_", "PM_", "PAM_"})
    if (name.compare(0, std::strlen(p), p) == 0) return true;
  return false;
}

// The application's constants (two levels) and the language's.
template <class F>
void for_each_constant(F f) {
  // f gets the item with an application constant and 0 with a language one; callers tell the two
  // apart by that.
  for_children(global_section(itype::Constants), [&](HITEM group) {
    for_children(group, [&](HITEM c) {
      if (is_constant(ItemGetType(c))) f(identifier_part(OptItemName(c)), c);
    });
  });
  for (int list = 0; list < 2; ++list)
    for (LPCSTR e = CmpConstantListFirst(list); e; e = CmpNextConstantEntry(e)) f(std::string(e), HITEM(0));
}

void add_item_name(OptEntries* out, HITEM c, WORD code, LPCSTR prefix = nullptr, LPCSTR scope = nullptr) {
  add(out, OptItemName(c), code, OptItemDescription(c), prefix, scope);
}

// A class may not be its own base, nor have a base that already derives from it, since either
// would close a circle. A class of type ClassFunction fits whatever type is asked for.
bool class_fits(HITEM cls, HITEM self, WORD type) {
  if (!cls || cls == self) return false;
  WORD t = ItemGetType(cls);
  if (t != type && t != itype::ClassFunction) return false;
  return !(self && CmpClassDerivesFrom(cls, self));
}

// Carries the state of a class walk through CmpForEachClass's untyped pointer. With baseList set,
// class_fits decides and self matters; otherwise only an exact match of type counts and self is
// not read.
struct ClassWalk {
  OptEntries* out;
  WORD classType;
  WORD code;
  HITEM self;
  bool baseList;
};

// A class that does not fit is passed over, and the answer is still TRUE.
BOOL visit_class(HITEM cls, LPARAM, LPVOID data) {
  auto* w = static_cast<ClassWalk*>(data);
  bool fits = w->baseList ? class_fits(cls, w->self, w->classType) : ItemGetType(cls) == w->classType;
  if (fits) add_item_name(w->out, cls, w->code);
  return TRUE;
}

}  // namespace

// Searches from the top item of the current outline, so that outline must be the wanted one; the
// result is 0 when there is no header.
HITEM OptFirstMarked() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? ItemNextMarked(tarn::get32(hdr + ohdr::hItemTop)) : 0;
}

// Without a tab, find answers npos, which substr takes as "to the end", so the text comes back
// whole.
std::string OptEntryName(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string OptItemName(HITEM item) {
  int n = 0;
  LPCSTR v = item ? ItemGetValueText(item, kOwnTypeProperty, FALSE, &n, nullptr) : nullptr;
  if (!v || n <= 0) return {};
  // The length comes from n rather than from a terminator. Only the first line counts as the name:
  // "Total" followed by a line break and more text gives "Total".
  std::string s(v, static_cast<size_t>(n));
  s = s.substr(0, s.find_first_of("\r\n"));
  if (s.size() > kMaxNameText) s.resize(kMaxNameText);
  return s;
}

// Unlike OptItemName, this keeps all lines and sets no length limit.
std::string OptItemDescription(HITEM item) {
  HITEM d = item ? ItemFindChildOfType(item, itype::Description, FALSE) : 0;
  int n = 0;
  LPCSTR v = d ? ItemGetValueText(d, kOwnTypeProperty, FALSE, &n, nullptr) : nullptr;
  return v && n > 0 ? std::string(v, static_cast<size_t>(n)) : std::string();
}

// Each further search starts at the parent of the window just found; starting at the window itself
// would find it again without end. Menus of the same name at several levels are all listed, the
// nearest first.
OptEntries OptMenuEntries(HITEM from) {
  OptEntries out;
  // The nearest window's named menus first, then those of the windows
  // around it, then the application's.
  for (HITEM w = ItemEnclosingFormLikeOrMdi(from, TRUE); w; w = ItemEnclosingFormLikeOrMdi(ItemParent(w), TRUE))
    for_children(ItemFindChildOfType(w, itype::NamedPopupMenuList, FALSE), [&](HITEM m) {
      add_item_name(&out, m, itype::PopupMenuName | kOptEntryNamed);
    });
  for_children(global_section(itype::NamedPopupMenuList),
               [&](HITEM m) { add_item_name(&out, m, itype::PopupMenuName | kOptEntryNamed); });
  return out;
}

OptEntries OptBaseClassEntries(HITEM from) {
  OptEntries out;
  HITEM self = ItemEnclosingClassDef(from);
  // Outside a class definition self is 0 and the type asked for is ClassFunction, so class_fits
  // then lets through classes of that type alone.
  ClassWalk walk{&out, self ? ItemGetType(self) : itype::ClassFunction,
                 static_cast<WORD>(itype::BaseClassRef | kOptEntryTakesText), self, true};
  CmpForEachClass(visit_class, 0, &walk);
  return out;
}

namespace {

// The language's messages are offered only where the window type of the
// nearest item owning actions receives them.
bool language_message_applies(const std::string& name, HITEM actionsOwner) {
  // Whatever cannot be decided keeps the message listed: no owner, a name that is no system
  // constant, or a value that is not a number. Only a definite answer from RunMessageAppliesTo
  // removes it.
  if (!actionsOwner) return true;
  DWORD value = 0;
  char text[32] = "";
  if (!CmpFindSystemConstant(name.c_str(), &value) || !CmpConstantText(value, text, sizeof text)) return true;
  char* end = nullptr;
  long message = std::strtol(text, &end, 10);
  // strtol leaves end at the start when it reads no digits; without this test such a text would
  // count as message 0.
  if (end == text) return true;
  BOOL vbx = VbxIsVbxItem(OutlCurrentIndex(), actionsOwner);
  return RunMessageAppliesTo(ItemGetType(actionsOwner), static_cast<UINT>(message), vbx) != FALSE;
}

// The item itself is tried first, then its parents.
HITEM nearest_actions_owner(HITEM item) {
  for (HITEM h = item; h; h = ItemParent(h))
    if (ItemTypeHasActions(ItemGetType(h))) return h;
  return 0;
}

}  // namespace

// With messagesOnly, names need a message prefix, and the language's messages must also suit the
// window type; the application's own constants skip that second test. withPrefix turns "WM_PAINT"
// into "On WM_PAINT".
OptEntries OptMessageEntries(HITEM owner, BOOL withPrefix, BOOL messagesOnly) {
  OptEntries out;
  HITEM actionsOwner = nearest_actions_owner(owner);
  for_each_constant([&](const std::string& name, HITEM c) {
    if (messagesOnly && !is_message_name(name)) return;
    if (!c && messagesOnly && !language_message_applies(name, actionsOwner)) return;
    add(&out, withPrefix ? "On " + name : name, itype::OnMessage | kOptEntryMessage);
  });
  return out;
}

void OptWalkUdvMaps(OptItemReport report, LPARAM data) {
  HITEM maps = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ExtFunctions, itype::UDVMaps);
  for (HITEM m = maps ? ItemFirstChild(maps) : 0; m; m = ItemNextSibling(m))
    if (!report(m, data)) return;
}

void OptWalkConstants(const std::function<void(const std::string&)>& fn) {
  for_each_constant([&](const std::string& name, HITEM) { fn(name); });
}

OptEntries OptAddableEntries(BOOL left) {
  OptEntries out;
  HITEM anchor = OptFirstMarked();
  // A second marked item makes the place to add ambiguous, so the list stays empty.
  if (!anchor || ItemNextMarked(anchor)) return out;
  // Adding beside the marked item means adding a child to its parent; adding below it means adding
  // a child to the item itself.
  HITEM owner = left ? ItemParent(anchor) : anchor;
  if (!editable(owner)) return out;
  WORD ownerType = ItemGetType(owner);
  const BYTE* list = ItemTypeAddableList(ownerType);
  WORD ownerValue = 0;
  // Conditional entries follow the owner's own 2-byte value.
  BYTE kind = ItemTypeValueKind(ownerType);
  bool hasValue = (kind == DK_INT || kind == DK_LIST) && ItemGetAttrDefault(owner, kOwnTypeProperty, kind, &ownerValue);
  bool onMessage = false, baseClass = false, popupMenu = false;
  for (int i = 0; list && ItemTypeListEntry(list, i); ++i) {
    WORD type = ItemTypeListEntry(list, i);
    // The third byte of a list entry is its condition; 0 means the kind is offered whatever the
    // owner's value.
    BYTE condition = list[i * kChildListEntrySize + 2];
    if (type == itype::DBInclude || !*ItemTypeLabel(type)) continue;
    if (ItemTypeIsTemplate(type)) continue;
    // With condition 3, an owner whose value is 2 does not get the kind. If the owner has no
    // readable value, the condition is ignored and the kind stays.
    if (condition && hasValue && ownerValue != condition) continue;
    // The three flags only note that a kind occurred. Its entries are appended after the loop, so
    // they come once and below the keywords, even if the kind is listed twice.
    onMessage |= type == itype::OnMessage;
    baseClass |= type == itype::BaseClassRef;
    popupMenu |= type == itype::PopupMenuName;
    // A kind with this flag gets no keyword entry, yet the steps below still run for it.
    if (!(ItemTypeFlagsC(type) & kTypeCInstVarMap)) add(&out, keyword_of(type), type);
    // An object kind also offers the existing classes that match it, coded with their class type
    // so that they differ from the plain keyword.
    if (ItemTypeIsObjectOrObjFunction(type)) {
      if (WORD classType = CmpObjectTypeToClassType(type)) {
        ClassWalk walk{&out, classType, static_cast<WORD>(classType | kOptEntryClassInstance), 0, false};
        CmpForEachClass(visit_class, 0, &walk);
      }
    }
    // Pushed directly, because add() drops an entry with no text and this placeholder has none.
    if (type == itype::ExtUDVMap) out.push_back({std::string(), kOptEntryUdvNames, std::string()});
  }
  if (popupMenu) {
    OptEntries menus = OptMenuEntries(owner);
    out.insert(out.end(), menus.begin(), menus.end());
  }
  if (baseClass) {
    OptEntries bases = OptBaseClassEntries(owner);
    out.insert(out.end(), bases.begin(), bases.end());
  }
  if (onMessage) {
    OptEntries messages = OptMessageEntries(owner, TRUE, TRUE);
    out.insert(out.end(), messages.begin(), messages.end());
  }
  return out;
}

// The code is the position in the list, not the choice's own value. Entries are pushed directly so
// that one without text still takes its place; if it were dropped, later codes would no longer
// match their positions.
OptEntries OptValueEntries(HITEM item) {
  OptEntries out;
  int id = item ? ItemTypeChoiceList(ItemGetType(item)) : 0;
  WORD index = 0;
  for (ChoiceEntry* e = id ? ItemChoiceList(id) : nullptr; e && !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e))
    out.push_back({e->text ? e->text : "", index++, {}});
  return out;
}

namespace {

struct NameWalk {
  OptEntries* out;
};

// The code is the item's type if there is an item, else the record's type, else the built-in mark,
// which is how OptFunctionCallText recognises a built-in function later.
BOOL collect(const OptNameRecord* r, LPVOID context) {
  auto* out = static_cast<OptEntries*>(context);
  WORD code = r->item ? ItemGetType(r->item) : r->type ? r->type : WORD(kOptEntryBuiltin);
  add(out, r->name, code, r->showDescription && r->item ? OptItemDescription(r->item) : std::string(), r->prefix,
      r->scope);
  return TRUE;
}

// Passes names to the callback and remembers a refusal. Once fn answers FALSE, the walks still run
// to their end but nothing more is reported, and OptCollectNames reads stopped for its result.
struct Emitter {
  OptNameFn fn;
  LPVOID context;
  bool stopped = false;
  void operator()(WORD category, HITEM item, WORD type, std::string name, LPCSTR prefix = "", LPCSTR scope = "") {
    if (stopped || name.empty()) return;
    // The record points into this call's name, so a callback that wants to keep the text must copy
    // it, as add() does.
    OptNameRecord r{category, item, type, static_cast<WORD>(item != 0), prefix, scope, name.c_str()};
    if (!fn(&r, context)) stopped = true;
  }
  void item(WORD category, HITEM c, LPCSTR prefix = "", LPCSTR scope = "") {
    (*this)(category, c, ItemGetType(c), OptItemName(c), prefix, scope);
  }
};

bool wants_functions(WORD left) { return left == kOptCatUserFunctions || left == kOptCatBothFunctions; }

// Left and right are handled independently; a category with no branch here adds nothing.
void global_names(WORD left, WORD right, Emitter& emit) {
  if (left == kOptCatTevFunctions || left == kOptCatBothFunctions)
    for (int list = 0; list < 3; ++list)
      for (LPCSTR e = CmpBuiltinListFirst(list); e; e = CmpNextBuiltinEntry(e)) emit(left, 0, 0, e);
  if (wants_functions(left)) {
    for_children(global_section(itype::IntFunctions), [&](HITEM f) {
      if (ItemGetType(f) == itype::IntFunName) emit.item(left, f);
    });
    // External functions lie one level deeper than internal ones, grouped under their library.
    for_children(global_section(itype::ExtFunctions), [&](HITEM lib) {
      for_children(lib, [&](HITEM f) {
        if (ItemGetType(f) == itype::ExtFunName) emit.item(left, f);
      });
    });
  }
  switch (right) {
    case kOptCatVariables:
      for_children(global_section(itype::Variables), [&](HITEM v) {
        if (is_declaration(ItemGetType(v))) emit.item(right, v);
      });
      break;
    case kOptCatConstants:
      for_each_constant([&](const std::string& name, HITEM c) { emit(right, c, c ? ItemGetType(c) : 0, name); });
      break;
    case kOptCatWindowNames:
      for_children(application(), [&](HITEM w) {
        if (ItemIsTopWindowOrMdi(w)) emit.item(right, w);
      });
      break;
    case kOptCatResources:
      for_children(global_section(itype::Resources), [&](HITEM r) {
        WORD t = ItemGetType(r);
        if (t == itype::ResBitmap || t == itype::ResIcon || t == itype::ResCursor) emit.item(right, r);
      });
      break;
    default: break;
  }
}

// The sections of one scope item that hold names of a category.
std::vector<WORD> sections_for(WORD category) {
  // The order within a list is the order in which names appear. A scope lacks some of these
  // sections, and a missing one simply yields no children.
  switch (category) {
    case kOptCatUserFunctions:
    case kOptCatBothFunctions: return {itype::WindowFunctions, itype::ClassFunctions};
    case kOptCatVariables:
      return {itype::FormVariables, itype::StaticVars, itype::IntLocals, itype::ClassVars, itype::InstanceVars};
    case kOptCatParameters: return {itype::IntParameters, itype::WindowParameters};
    default: return {};
  }
}

// The path serves as both prefix and scope, so the same name in two windows stays distinct.
void scope_names(HITEM scope, WORD category, const std::string& path, Emitter& emit) {
  for (WORD section : sections_for(category))
    for_children(ItemFindChildOfType(scope, section, FALSE), [&](HITEM c) {
      WORD t = ItemGetType(c);
      // Variables and parameters must be declarations; the other categories that have sections
      // take functions.
      if (category == kOptCatVariables || category == kOptCatParameters ? is_declaration(t) : is_function(t) ||
                                                                                               t == itype::ClassFunction)
        emit.item(category, c, path.c_str(), path.c_str());
    });
  // Window names have no entry in sections_for; they are found in the scope's contents sections
  // instead.
  if (category == kOptCatWindowNames)
    for_children(scope, [&](HITEM section) {
      if (!ItemTypeIsContentsSection(ItemGetType(section))) return;
      for_children(section, [&](HITEM c) {
        if (ItemIsWindowItem(c)) emit.item(category, c, path.c_str(), path.c_str());
      });
    });
}

}  // namespace

// Reports global names first, then system variables, base classes and finally the scopes around
// the item. Answers FALSE if fn ended the walk.
BOOL OptCollectNames(HITEM item, WORD left, WORD right, WORD content, BOOL globals, OptNameFn fn, LPVOID context) {
  Emitter emit{fn, context};
  if (globals) global_names(left, right, emit);
  if (right == kOptCatSystemVariables)
    for (LPCSTR e = CmpSysVarFirst(); e; e = CmpNextSysVarEntry(e))
      if (std::strcmp(e, "dt_TQ_Null") != 0 && std::strcmp(e, "n_TQ_Null") != 0) emit(right, 0, 0, e);
  // Climbs from the item and resolves the class names found at each level, stopping after the
  // first scope or the application. A name that matches no class is left out.
  if (right == kOptCatBaseClasses)
    for (HITEM s = item; s; s = ItemParent(s)) {
      WORD t = ItemGetType(s);
      HITEM names = ItemIsClassDef(s) ? ItemFindChildOfType(s, itype::DerivedFrom, FALSE)
                                      : ItemFindChildOfType(s, itype::ClassName, FALSE);
      for_children(names, [&](HITEM b) {
        if (HITEM cls = ClsFindClassByName(OptItemName(b).c_str())) emit.item(right, cls);
      });
      if (ItemIsScope(s) || t == itype::Application) break;
    }
  if (content & (kOptContentStandard | kOptContentBoth)) {
    // Outermost scope first, each name qualified by the scopes' path.
    std::vector<HITEM> scopes;
    for (HITEM s = ItemEnclosingScope(item, TRUE); s; s = ItemEnclosingScope(ItemParent(s), TRUE))
      scopes.push_back(s);
    // The climb collects the innermost scope first, but a path must be built from the outside:
    // "frmMain", then "frmMain.tblOrders".
    std::reverse(scopes.begin(), scopes.end());
    std::string path;
    for (HITEM s : scopes) {
      std::string name = OptItemName(s);
      path = path.empty() ? name : path + "." + name;
      for (WORD category : {left, right})
        if (category) scope_names(s, category, path, emit);
    }
  }
  return !emit.stopped;
}

// The category's bits decide which side it goes to; the other side gets 0, which asks for nothing.
OptEntries OptNameEntries(HITEM item, WORD category, WORD content, BOOL globals) {
  OptEntries out;
  bool isLeft = (category & kOptLeftMask) != 0;
  OptCollectNames(item, isLeft ? category : 0, isLeft ? 0 : category, content, globals, collect, &out);
  return out;
}

LPCSTR OptParamTypeName(WORD code) {
  struct Row {
    LPCSTR name;
    WORD codes[8];
  };
  static const Row kRows[] = {
      {"Boolean", {37, 78, 88, 191, 445}},
      {"Date/Time", {58, 79, 89, 192, 446}},
      {"File_Handle", {80, 90, 103, 193, 447}},
      {"Number", {85, 92, 172, 195, 448}},
      {"Sql_Handle", {93, 96, 196, 204, 449}},
      {"String", {94, 97, 154, 194, 197, 206, 451, 452}},
      {"Window_Handle", {95, 99, 198, 234, 450}},
      {"Template", {98}},
  };
  for (const Row& r : kRows)
    for (WORD c : r.codes)
      if (c && c == code) return r.name;
  return "???";
}

namespace {

// Type 0 accepts any type. The comparison heeds case, and the first match wins.
HITEM child_named(HITEM parent, WORD type, const std::string& name) {
  for (HITEM c = parent ? ItemFirstChild(parent) : 0; c; c = ItemNextSibling(c))
    if ((!type || ItemGetType(c) == type) && OptItemName(c) == name) return c;
  return 0;
}

// The parameter types of a function item: its parameter section's
// declarations, structures by their members.
void item_params(HITEM fn, WORD section, std::vector<WORD>* types) {
  for_children(ItemFindChildOfType(fn, section, FALSE), [&](HITEM p) {
    WORD t = ItemGetType(p);
    // These types stand for structures: one with two members adds two parameter types and none for
    // itself. Only one level is opened.
    if (t == 441 || t == 442 || t == 453) {
      for_children(p, [&](HITEM m) { types->push_back(ItemGetType(m)); });
      return;
    }
    types->push_back(t);
  });
}

// For "frmMain.tblOrders" it finds frmMain under the application, then tblOrders under frmMain. A
// part that is not found ends the search with 0.
HITEM find_scope_path(const std::string& path) {
  HITEM at = application();
  size_t from = 0;
  while (at && from <= path.size()) {
    size_t dot = path.find('.', from);
    std::string part = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    HITEM next = child_named(at, 0, part);
    // Child windows are usually not direct children of their scope, so the contents sections are
    // searched when the direct look fails.
    if (!next)
      for (HITEM c = ItemFirstChild(at); c && !next; c = ItemNextSibling(c))
        if (ItemTypeIsContentsSection(ItemGetType(c))) next = child_named(c, 0, part);
    at = next;
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  return at;
}

}  // namespace

std::string OptFunctionCallText(LPCSTR entryText, WORD code, int* paramsStart, int* paramsEnd) {
  std::string name = OptEntryName(entryText ? entryText : "");
  std::vector<WORD> types;
  switch (code) {
    case kOptEntryBuiltin: {
      DWORD value = 0;
      FunctionSignature sig{};
      // The count is capped by the size of the signature's parameter table.
      if (CmpFindBuiltin(name.c_str(), &value) && CmpBuiltinSignature(value, &sig))
        for (int i = 0; i < sig.paramCount && i < kMaxSignatureParams; ++i) types.push_back(sig.params[i][0]);
      break;
    }
    case itype::IntFunName:
      if (name.find('.') == std::string::npos) {
        item_params(child_named(global_section(itype::IntFunctions), itype::IntFunName, name), itype::IntParameters,
                    &types);
      } else {
        // A window's function through its scope path.
        size_t dot = name.rfind('.');
        // The last dot splits path and function: "frmMain.tblOrders.Total" looks for Total in the
        // scope "frmMain.tblOrders", first among window functions, then among class functions.
        HITEM scope = find_scope_path(name.substr(0, dot));
        HITEM fn = child_named(ItemFindChildOfType(scope, itype::WindowFunctions, FALSE), 0, name.substr(dot + 1));
        if (!fn) fn = child_named(ItemFindChildOfType(scope, itype::ClassFunctions, FALSE), 0, name.substr(dot + 1));
        item_params(fn, itype::IntParameters, &types);
      }
      break;
    case itype::ExtFunName:
      for_children(global_section(itype::ExtFunctions), [&](HITEM lib) {
        // for_children cannot be left early, so the test for an empty list keeps a function of the
        // same name in a later library from adding its parameters too.
        if (HITEM fn = child_named(lib, itype::ExtFunName, name); fn && types.empty())
          item_params(fn, itype::ExtParameters, &types);
      });
      break;
    default: break;
  }
  // "Foo" with types 195 and 197 gives "Foo( Number, String )", with start 5 and end 19. Without
  // parameters start and end are equal.
  std::string text = name + "( ";
  *paramsStart = static_cast<int>(text.size());
  bool first = true;
  for (WORD t : types) {
    std::string piece = (first ? "" : ", ") + std::string(OptParamTypeName(t));
    // The 2 reserves room for the closing " )". A parameter that does not fit is dropped whole,
    // together with those after it.
    if (text.size() + piece.size() + 2 > kMaxCallText) break;
    text += piece;
    first = false;
  }
  *paramsEnd = static_cast<int>(text.size());
  text += " )";
  return text;
}
