/*
 * Fetches a query table's definition and column settings from its object's server and stores them
 * in the item. WndRefreshItemWindow drives it: the panel is refreshed, Store asks the server
 * window and writes the records, the table is made again from them, and the font is applied last.
 * BuildDefinition turns the server's block, which refers to its texts by global handles, into one
 * flat record. Blocks collects those handles and frees them when Store ends.
 */
#include "windows/vantor_query_data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/class_props.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/clipboard.h"
#include "windows/design_sync.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/vantor_font.h"
#include "windows/vantor_hooks.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kPropOleObject = 42;
constexpr UINT kRowIdPrefix = 21888;

// The server's definition block.
namespace srv {
// Name, Second and Third are texts held in the block itself. Sql, From, Where, Clauses,
// KeyTemplate and Keys are 16-bit global handles of texts held elsewhere. Size is the shortest
// block that Store accepts.
constexpr size_t Name = 0, Second = 9, Third = 18, Sql = 37, From = 39, Where = 41, Font = 49, TextColour = 99,
                 WindowColour = 103, KeyTemplate = 107, Keys = 109, Flags = 111, Size = 112;
constexpr size_t Clauses[] = {43, 45, 47};
}  // namespace srv
// The item's definition record.
namespace def {
// The fixed part ends at Texts, which is Keys plus KeysRoom (120 + 40 = 160). The zero-terminated
// texts follow from there.
constexpr size_t Database = 0, User = 20, Password = 40, Font = 60, TextColour = 110, WindowColour = 114,
                 Flags = 118, Keys = 120, Texts = 160, Field = 20, FontBytes = 50, KeysRoom = 40;
constexpr BYTE QueryBased = 0x01, OwnWhere = 0x02;
}  // namespace def

// Every block the server handed over is freed once, at the end.
struct Blocks {
  std::vector<HGLOBAL> all;
  ~Blocks() {
    for (HGLOBAL h : all) GlobalFree(h);
  }
  void keep(HGLOBAL h) {
    // The server may name one block in several places; keeping it once prevents a second
    // GlobalFree of the same handle.
    if (h && std::find(all.begin(), all.end(), h) == all.end()) all.push_back(h);
  }
};

// A block's bytes, as far as it reaches.
std::vector<BYTE> BytesOf(HGLOBAL block) {
  std::vector<BYTE> out;
  const BYTE* p = block ? static_cast<const BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) return out;
  // GlobalSize can exceed what was asked for at allocation, so the copy may end in extra bytes.
  // Readers rely on terminators and stored counts, not on the copy's length.
  out.assign(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return out;
}

// The text of a block named by a handle, up to its zero or its end.
std::string TextOf(HGLOBAL handle, Blocks& blocks, bool* present = nullptr) {
  // Tells a missing text (null handle) from an empty one; both come back as an empty string.
  if (present) *present = handle != 0;
  if (!handle) return {};
  blocks.keep(handle);
  std::vector<BYTE> b = BytesOf(handle);
  size_t n = 0;
  while (n < b.size() && b[n]) ++n;
  return std::string(b.begin(), b.begin() + static_cast<long>(n));
}

void CopyField(BYTE* to, size_t room, const BYTE* from, size_t fromRoom) {
  // Copies at most room - 1 bytes and writes no terminator: the target must be zero-filled
  // beforehand. A field of 20 bytes thus takes 19 characters.
  size_t n = 0;
  while (n < fromRoom && n + 1 < room && from[n]) ++n;
  std::memcpy(to, from, n);
}

// The size of the column record at pos; 0 when it runs past the block.
size_t ColumnRecordSize(const std::vector<BYTE>& b, size_t pos) {
  // A record is 48 fixed bytes, three zero-terminated texts and a trailing block whose length is
  // the word at offset 16. Texts of 3, 0 and 5 characters with a block of 10 give 48 + 4 + 1 + 6 +
  // 10 = 69 bytes.
  constexpr size_t kFixed = 48;
  if (b.size() < pos + kFixed) return 0;
  size_t at = pos + kFixed;
  for (int i = 0; i < 3; ++i) {
    while (at < b.size() && b[at]) ++at;
    if (at >= b.size()) return 0;
    ++at;
  }
  size_t block = tarn::get16(b.data() + pos + 16);
  return at + block <= b.size() ? at + block - pos : 0;
}

// The row-id column's record leaves the settings; false when the block is
// not whole enough to say where it ends.
bool DropFirstColumn(std::vector<BYTE>& b) {
  // The settings start with a 6-byte header whose word at offset 4 counts the column records.
  // Dropping the first record must lower that count as well, or a reader would expect one record
  // too many.
  if (b.size() < 6) return false;
  WORD count = tarn::get16(b.data() + 4);
  if (count == 0) return true;
  size_t first = ColumnRecordSize(b, 6);
  if (!first) return false;
  b.erase(b.begin() + 6, b.begin() + 6 + static_cast<long>(first));
  tarn::put16(b.data() + 4, static_cast<WORD>(count - 1));
  return true;
}

std::string RowIdPrefix() {
  char text[40] = {};
  // The built-in text stands in when the string resource cannot be loaded.
  if (LoadString(wndInstance, kRowIdPrefix, text, sizeof text) <= 0) lstrcpy(text, "SELECT ROWID,");
  return text;
}

// The item's definition from the server's block; empty when the server's
// texts do not fit a record.
std::vector<BYTE> BuildDefinition(const std::vector<BYTE>& s, Blocks& blocks, BYTE previousFlags, bool* dropRowId) {
  // The caller must pass at least srv::Size bytes, since the offsets are read here without further
  // checks.
  auto handle = [&](size_t at) { return static_cast<HGLOBAL>(tarn::get16(s.data() + at)); };
  std::string sql = TextOf(handle(srv::Sql), blocks);
  std::string from = TextOf(handle(srv::From), blocks);
  bool hasWhere = false, hasKey = false;
  std::string where = TextOf(handle(srv::Where), blocks, &hasWhere);
  std::string key = TextOf(handle(srv::KeyTemplate), blocks, &hasKey);
  std::string keys = TextOf(handle(srv::Keys), blocks);
  std::vector<std::string> clauses;
  for (size_t at : srv::Clauses) {
    bool present = false;
    std::string c = TextOf(handle(at), blocks, &present);
    if (present) clauses.push_back(c);
  }
  std::string prefix = RowIdPrefix();
  *dropRowId = sql.compare(0, prefix.size(), prefix) == 0;
  // "ROWID," after "SELECT " becomes blanks; the row id is fetched for the
  // hidden column.
  if (*dropRowId && prefix.size() >= 7) sql.replace(7, prefix.size() - 7, prefix.size() - 7, ' ');

  // The 181 covers the 160 fixed bytes and leaves 21 over. An absent where or key text is still
  // written as an empty one, which takes one byte of that reserve each.
  size_t size = sql.size() + 1 + 181 + from.size() + 1;
  if (hasWhere) size += where.size() + 1;
  if (hasKey) size += key.size() + 1;
  for (const std::string& c : clauses) size += c.size() + 1;
  // Attribute lengths are passed as a WORD, so a record near 64 KB is refused here instead of
  // having its length cut.
  if (size > 0xFFF0) return {};
  std::vector<BYTE> d(size, 0);
  CopyField(d.data() + def::Database, def::Field, s.data() + srv::Name, srv::Second - srv::Name);
  CopyField(d.data() + def::User, def::Field, s.data() + srv::Second, srv::Third - srv::Second);
  CopyField(d.data() + def::Password, def::Field, s.data() + srv::Third, srv::Sql - srv::Third);
  std::memcpy(d.data() + def::Font, s.data() + srv::Font, def::FontBytes);
  tarn::put32(d.data() + def::TextColour, tarn::get32(s.data() + srv::TextColour));
  tarn::put32(d.data() + def::WindowColour, tarn::get32(s.data() + srv::WindowColour));
  // The server's block does not supply the QueryBased bit, so it is carried over from the item's
  // previous record. OwnWhere follows the handle's presence: an empty where text still sets it.
  d[def::Flags] = static_cast<BYTE>((previousFlags & def::QueryBased) | (hasWhere ? def::OwnWhere : 0));
  CopyField(d.data() + def::Keys, def::KeysRoom, reinterpret_cast<const BYTE*>(keys.c_str()), keys.size() + 1);
  size_t at = def::Texts;
  // Only the characters are copied; the extra step of one leaves a zero from the cleared buffer as
  // terminator.
  auto put = [&](const std::string& t) {
    std::memcpy(d.data() + at, t.data(), t.size());
    at += t.size() + 1;
  };
  put(sql);
  put(from);
  // The where and key texts are written even when absent, so that the texts behind them keep their
  // position in the sequence. The clauses are written only when the server gave them.
  put(where);
  put(key);
  for (const std::string& c : clauses) put(c);
  return d;
}

BOOL Store(HITEM item, DWORD object) {
  Blocks blocks;
  HGLOBAL columns = 0, definition = 0;
  if (object) {
    // The first two bytes of the "Native" data are the server's window handle. This block is freed
    // as soon as it is copied and so does not go into Blocks.
    HGLOBAL native = KOOMGETDATA(object, RegisterClipboardFormat("Native"));
    std::vector<BYTE> n = BytesOf(native);
    if (native) GlobalFree(native);
    HWND server = n.size() >= 2 ? static_cast<HWND>(tarn::get16(n.data())) : 0;
    // The handle comes out of stored data, so the window may be gone by now; both blocks then stay
    // null.
    if (server && IsWindow(server)) {
      columns = static_cast<HGLOBAL>(SendMessage(server, VANTOR_ASK_DATA, RegisterClipboardFormat("Vostrel:ColumnSettings"), 0));
      blocks.keep(columns);
      definition = static_cast<HGLOBAL>(SendMessage(server, VANTOR_ASK_DATA, RegisterClipboardFormat("Vostrel:QueryDef"), 0));
      blocks.keep(definition);
    }
  }
  std::vector<BYTE> serverDef = BytesOf(definition);
  // A block too short for the fixed offsets counts as no definition, and the item keeps the one it
  // has.
  if (serverDef.size() < srv::Size) serverDef.clear();
  std::vector<BYTE> settings = BytesOf(columns);

  std::vector<BYTE> itemDef;
  if (!serverDef.empty()) {
    WORD len = 0;
    BYTE* old = ItemFindAttr(item, DK_VANTORQUERYDEF, &len);
    // Read before the new record is stored below, which replaces the attribute.
    BYTE previous = old && len > def::Flags ? old[def::Flags] : 0;
    bool dropRowId = false;
    itemDef = BuildDefinition(serverDef, blocks, previous, &dropRowId);
    // If the row-id record cannot be cut out, the whole list is given up: its first column would
    // be one the stored SELECT no longer fetches.
    if (dropRowId && !settings.empty() && !DropFirstColumn(settings)) settings.clear();
  }

  // A list the server did not give, or that cannot be kept, is an empty one.
  bool stored = !settings.empty() && settings.size() >= 6 && settings.size() <= 0xFFF0 &&
                ItemStoreAttr(item, DK_VANTORCOLUMNINFO, settings.data(), static_cast<WORD>(settings.size()));
  if (!stored) {
    // Six zero bytes are a header with a column count of zero.
    BYTE empty[6] = {};
    ItemStoreAttr(item, DK_VANTORCOLUMNINFO, empty, sizeof empty);
  }
  if (!itemDef.empty()) {
    // The developer's own choice of view stays; else the server's first view.
    WORD len = 0;
    BYTE* chosen = ItemFindAttr(item, DK_VANTORVIEWDEF, &len);
    // A stored view of zero counts as no choice made.
    if (!(chosen && len >= 2 && tarn::get16(chosen))) {
      BYTE view[2];
      // Only the lowest bit of the server's flags is used, so the view is 0 or 1.
      tarn::put16(view, serverDef[srv::Flags] & 1);
      ItemSetAttrNotify(item, itype::TableView, DK_LIST, view, sizeof view);
    }
    if (!ItemStoreAttr(item, DK_VANTORQUERYDEF, itemDef.data(), static_cast<WORD>(itemDef.size()))) return FALSE;
  }
  // Tells whether both blocks were handed over. What was stored above stays in the item even when
  // this is FALSE.
  return !object || (columns && definition);
}

bool IsQueryTable(WORD type) { return type == itype::VantorTableWindow || type == itype::VantorChildTable; }

}  // namespace

BOOL WndStoreVantorQueryData(WORD outline, HITEM item, DWORD object) {
  if (!item) return FALSE;
  return OutlCall(outline, Store, item, object);
}

BOOL WndRefreshItemWindow(HWND window, BOOL fetch) {
  if (!window || !IsWindow(window)) return FALSE;
  auto item = ItemOfWindow(window);
  WORD outline = OutlOfWindow(window);
  // The type is read inside the window's own outline, which need not be the current one.
  if (!item || !OutlCall(outline, [](HITEM h) { return IsQueryTable(ItemGetType(h)); }, item)) return FALSE;
  if (WndGetVantorHooks().refreshPanel) WndGetVantorHooks().refreshPanel(window);
  // The result is not looked at: when the server gives nothing, the table is still made again from
  // what the item holds.
  if (fetch) WndStoreVantorQueryData(outline, item, WndGetPropLongAt(window, kPropOleObject));
  BOOL made = ItemRecreateTableColumns(outline, item);
  // Comes after the columns are made again, so the font reaches the table in its new state.
  WndApplyVantorFont(window);
  return made;
}
