// The object table: handles, user values, verbs, activity and the reports
// to clients.
#include <cstring>
#include <map>

#include "platform/oleobj/objects_internal.h"
#include "platform/user/menus.h"

namespace tarn::oleobj {
namespace {

// The table owns the objects. A pointer from find stays valid while others are added or removed,
// but not once its own object is removed.
std::map<DWORD, std::unique_ptr<Object>> g_objects;
DWORD g_next = 0x0B000001;  // handles grow, so the map keeps the order objects were made in

constexpr UINT kFirstReport = WM_USER + 1;
constexpr char kNoticeClass[] = "KOBJ21:Notice";
HWND g_notice = 0;

LRESULT NoticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kFirstReport) return DefWindowProc(window, message, wParam, lParam);
  DWORD handle = static_cast<DWORD>(lParam);
  Object* o = find(handle);
  // The object may have been deleted, or closed by a verb, since the message was posted; either
  // way there is nothing left to report.
  if (o && o->firstReportDue) {
    o->firstReportDue = false;
    notify(handle, OLE_CHANGED);
  }
  return 0;
}

HWND NoticeWindow() {
  // The window is made on first use, and again if it was destroyed. It is not given WS_VISIBLE and
  // has no size; it just receives posted messages.
  if (g_notice && IsWindow(g_notice)) return g_notice;
  WNDCLASS wc{};
  wc.lpfnWndProc = NoticeProc;
  wc.lpszClassName = kNoticeClass;
  WNDCLASS known{};
  if (!GetClassInfo(0, kNoticeClass, &known)) RegisterClass(&wc);
  g_notice = CreateWindow(kNoticeClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return g_notice;
}

// The window is closed while the server's state still exists. Clearing the state keeps a second
// call from releasing it again.
void Release(Object& o) {
  close_server_window(o);
  if (o.server && o.state && o.server->release) o.server->release(o.state);
  o.state = nullptr;
}

// The index is a byte offset: 0, 4, 8 and 12 reach longs[0] to longs[3].
bool IndexOk(int index) { return index >= 0 && index <= 12 && index % 4 == 0; }

}  // namespace

Object* find(DWORD object) {
  auto it = g_objects.find(object);
  return it == g_objects.end() ? nullptr : it->second.get();
}

DWORD add(std::unique_ptr<Object> object) {
  // 0 means no object, so no more are added once the counter has wrapped round to it. The client
  // must already be set, as adopt does.
  if (!object || !client_exists(object->client) || g_next == 0) return 0;
  DWORD h = g_next++;
  object->handle = h;
  Object& added = *object;
  g_objects[h] = std::move(object);
  // The object is already in the table under its handle when its window opens.
  open_server_window(added);
  return h;
}

bool remove(DWORD object) {
  auto it = g_objects.find(object);
  if (it == g_objects.end()) return false;
  // Taken out of the table before the release, so that a lookup of the handle during it finds
  // nothing and no report goes out.
  std::unique_ptr<Object> gone = std::move(it->second);
  g_objects.erase(it);
  Release(*gone);
  return true;
}

void remove_client_objects(DWORD client) {
  for (auto it = g_objects.begin(); it != g_objects.end();) {
    if (it->second->client != client) {
      ++it;
      continue;
    }
    Release(*it->second);
    it = g_objects.erase(it);
  }
}

// Takes ownership whatever happens: on 0 the object is gone. The server is attached before the
// object gets a handle, so one that cannot be loaded does not reach the table.
DWORD adopt(DWORD client, std::unique_ptr<Object> object) {
  if (!object || !client_exists(client)) return 0;
  object->client = client;
  if (!attach_server(*object)) return 0;
  DWORD h = add(std::move(object));
  return h;
}

// Looks the object up by handle, so reporting a deleted one does nothing. The client's callback
// may delete the object, so callers must not rely on their pointer afterwards.
void notify(DWORD object, int code) {
  Object* o = find(object);
  if (o) notify_client(o->client, code, object);
}

void post_first_report(DWORD object) {
  Object* o = find(object);
  if (!o) return;
  // The flag is set before the message is posted and decides whether the report is still wanted
  // when it arrives.
  o->firstReportDue = true;
  if (HWND w = NoticeWindow()) PostMessage(w, kFirstReport, 0, static_cast<LPARAM>(object));
}

// Turns server objects into plain data that outlives the servers; they stay in the table and draw
// as labels.
void detach_servers() {
  for (auto& [handle, o] : g_objects) {
    if (!o->server) continue;
    // The state must be saved before Release destroys it. Reading the block back extracts the
    // saved data; if that fails, the stored data stays as it is.
    std::vector<BYTE> block = to_bytes(*o);
    std::unique_ptr<Object> plain = from_bytes(block.data(), static_cast<DWORD>(block.size()));
    Release(*o);
    o->server = nullptr;
    if (plain) o->data = std::move(plain->data);
  }
}

int object_count() { return static_cast<int>(g_objects.size()); }

}  // namespace tarn::oleobj

using namespace tarn::oleobj;

BOOL KOOMDELETEOBJECT(DWORD object) { return remove(object) ? TRUE : FALSE; }

DWORD KOOMENUMOBJECTS(DWORD client, DWORD previous) {
  // Continues with the first handle above previous, so the walk goes on even if previous has been
  // deleted in between.
  for (auto it = g_objects.upper_bound(previous); it != g_objects.end(); ++it)
    if (it->second->client == client) return it->first;
  return 0;
}

BOOL KOOMSETLONG(DWORD object, DWORD value, int index) {
  Object* o = find(object);
  if (!o || !IndexOk(index)) return FALSE;
  o->longs[index / 4] = value;
  return TRUE;
}

DWORD KOOMGETLONG(DWORD object, int index) {
  Object* o = find(object);
  return o && IndexOk(index) ? o->longs[index / 4] : 0;
}

BOOL KOOMISOBJECTACTIVE(DWORD object) {
  Object* o = find(object);
  return o && o->active;
}

BOOL KOOMUPDATEOBJECT(DWORD object) {
  Object* o = find(object);
  if (!o) return FALSE;
  if (o->type == OLE_TYPE_LINKED) {
    if (!refresh_link(*o)) return FALSE;
    notify(object, OLE_CHANGED);
    return TRUE;
  }
  // The object's data is its server's state; the client learns it is saved.
  if (o->active) notify(object, OLE_SAVED);
  return TRUE;
}

int KOOMGETOBJECTTYPE(DWORD object) {
  Object* o = find(object);
  return o ? o->type : 0;
}

BOOL KOOMDOOBJECTVERB(DWORD object, int verb, BOOL, BOOL, HWND, const RECT*, DWORD) {
  Object* o = find(object);
  if (!o || !o->server || !o->state || !o->server->doVerb || verb < 0) return FALSE;
  int count = 0;
  while (o->server->verbs && o->server->verbs[count]) ++count;
  // Verb 0 is allowed even when the server lists no verbs. With two verbs, 0 and 1 pass and 2 is
  // refused.
  if (verb >= count && verb != 0) return FALSE;
  int r = o->server->doVerb(o->state, verb);
  if (r < 0) return FALSE;
  bool closing = (r & OLE_VERB_CLOSE) != 0;
  o->active = !closing;
  // A server that closes before its first report leaves nothing to report.
  if (closing && o->firstReportDue) {
    // Clearing the flag makes the message still in the queue do nothing.
    o->firstReportDue = false;
    notify(object, OLE_CLOSED);
    return TRUE;
  }
  if (r & OLE_VERB_CHANGED) {
    // A link's file is written before the client hears of the change.
    if (o->type == OLE_TYPE_LINKED) write_link_source(*o);
    notify(object, OLE_CHANGED);
  }
  // The client may have deleted the object in answer to the change, so it is looked up again by
  // handle.
  if (closing && find(object)) {
    notify(object, OLE_SAVED);
    notify(object, OLE_CLOSED);
  }
  return TRUE;
}

BOOL KOOMENUMVERBS(DWORD object, OLEVERBSENUMPROC proc, void* state) {
  Object* o = find(object);
  if (!o || !o->server || !o->server->verbs || !proc) return FALSE;
  const char* const* verbs = o->server->verbs;
  // i is the number KOOMDOOBJECTVERB takes. A zero from the callback stops the walk and makes the
  // result FALSE.
  for (WORD i = 0; verbs[i]; ++i)
    if (!proc(i, MF_STRING, verbs[i], state)) return FALSE;
  return TRUE;
}

DWORD KOOMGETOBJECTSIZE(DWORD object) {
  Object* o = find(object);
  // Builds the whole block just to measure it. A server's state can change before the bytes are
  // fetched, so the size may no longer be right by then.
  return o ? static_cast<DWORD>(to_bytes(*o).size()) : 0;
}

DWORD KOOMGETOBJECTBYTES(DWORD object, void* buffer, DWORD size) {
  Object* o = find(object);
  if (!o || !buffer) return 0;
  std::vector<BYTE> b = to_bytes(*o);
  // A buffer that is too small gets nothing, not a part of the block.
  if (b.size() > size) return 0;
  std::memcpy(buffer, b.data(), b.size());
  return static_cast<DWORD>(b.size());
}

int KOOMGETOBJECTDESCRIPTION(DWORD object, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Set first, so an unknown object leaves an empty string.
  buffer[0] = 0;
  Object* o = find(object);
  if (!o) return 0;
  std::string text = o->description;
  if (o->server && o->state && o->server->describe) {
    char b[kDescriptionMax + 1] = {};
    int n = o->server->describe(o->state, b, sizeof b);
    // The server's count is limited to what b can hold before its terminator. With 0 or less, the
    // stored description stays.
    if (n > 0) text.assign(b, static_cast<size_t>(n < static_cast<int>(sizeof b) ? n : sizeof b - 1));
  }
  if (o->type == OLE_TYPE_LINKED) text += " (linked)";
  // One place is kept for the terminator: "Chart (linked)" has 14 characters, and with size 10 the
  // buffer gets the 9 of "Chart (li" and a zero.
  size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}
