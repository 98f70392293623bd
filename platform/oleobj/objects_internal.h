// The manager's own records: objects, server classes, the notice window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/oleobj/oleobj.h"
#include "platform/oleobj/oleserver.h"

namespace tarn::oleobj {

struct Object {
  DWORD handle = 0;
  DWORD client = 0;
  int type = OLE_TYPE_EMBEDDED;
  const OleServerClass* server = nullptr;  // null: its class is not served here
  void* state = nullptr;                   // the server's
  std::string className, description;
  std::string path;        // a link's object file, a package's file name
  std::vector<BYTE> data;  // bitmap file image, package bytes, or the data of an unserved class
  DWORD longs[4] = {};
  bool active = false;
  bool firstReportDue = false;
  HWND window = 0;  // the server window, for classes that have one
};

// Limits of a block's texts.
constexpr size_t kClassNameMax = 199;
constexpr size_t kDescriptionMax = 500;
constexpr size_t kPathMax = 260;

Object* find(DWORD object);
// Takes the record and answers its new handle; 0 when the client is unknown.
DWORD add(std::unique_ptr<Object> object);
// Releases the server state and forgets the object.
bool remove(DWORD object);
void remove_client_objects(DWORD client);
bool client_exists(DWORD client);

// The block of an object, and an object from a block (null when the block
// is not a well-formed one). The server state is made by the caller.
std::vector<BYTE> to_bytes(const Object& object);
std::unique_ptr<Object> from_bytes(const BYTE* bytes, DWORD size);
// A static picture of a bitmap file image, checked; null when it is none.
std::unique_ptr<Object> static_picture(const BYTE* image, DWORD size);
// Gives an embedded or linked object its server and state from its data;
// false when the server refuses the data. An unserved class keeps its data.
bool attach_server(Object& object);
// Makes a handle for the record after attaching its server; 0 on failure.
DWORD adopt(DWORD client, std::unique_ptr<Object> object);
// An object file's block read whole (at most 16 MB); empty when unreadable.
std::vector<BYTE> read_file(const std::string& path);

// Objects keep their data and lose their servers (before plug-ins go).
void detach_servers();
const OleServerClass* find_server(const char* nameOrDescription);
void ensure_servers_loaded();
const OleServerHost* server_host();

// The server window of an object of a class that has one; made once the
// object has its handle, destroyed with its state.
void open_server_window(Object& object);
void close_server_window(Object& object);

// Tells the client; the first report of a new object is posted.
void notify(DWORD object, int code);
void post_first_report(DWORD object);

// The clipboard formats of objects and links.
UINT embedded_format();
UINT link_format();

// Links: the object file takes the object's present state; the object
// takes the file's again.
bool write_link_source(const Object& object);
bool refresh_link(Object& object);
// An object of the clipboard's form (1 object, 2 picture, 3 link); 0 when
// the clipboard has none of it.
DWORD paste_form(DWORD client, int form);

// The module's instance (its dialog templates).
HINSTANCE module_instance();
// Dialogs: a server's class name, chosen from the list (false: cancelled);
// the chosen clipboard form (0 cancelled, 1 object, 2 picture, 3 link).
bool choose_server(HWND owner, std::string& className);
int choose_paste_form(HWND owner);
void links_dialog(HWND owner, DWORD client);

}  // namespace tarn::oleobj
