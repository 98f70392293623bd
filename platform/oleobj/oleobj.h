// The OLE object manager. A program registers itself as a client and makes
// objects: embedded objects of a server class, links to object files,
// static pictures from a bitmap file image, and packages of a file. Each
// object keeps four 32-bit user values, draws itself into a device context,
// runs its server's verbs and is saved to and rebuilt from a block of
// bytes (docs/ole-objects.md gives the block's layout). Servers are
// registered by plug-ins (oleserver.h) named in WIN.INI's section
// "Object Servers". What happens to an object is told to its client's
// notification procedure: 0 changed, 1 saved, 2 closed, 3 renamed.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"

// The registration record's layout.
namespace oleclient {
constexpr int kRecordBytes = 308;
constexpr int DocumentName = 0;    // 128 bytes
constexpr int kDocumentNameBytes = 128;
constexpr int ModuleName = 128;    // 80 bytes
constexpr int kModuleNameBytes = 80;
constexpr int AppName = 208;       // 40 bytes
constexpr int ClassName = 248;     // 40 bytes
constexpr int kNameBytes = 40;
constexpr int Version = 296;       // word
constexpr int NotifyProc = 298;    // the notification procedure
constexpr int Reserved1 = 302;
constexpr int Reserved2 = 304;
}  // namespace oleclient

// Notification codes.
#define OLE_CHANGED 0
#define OLE_SAVED 1
#define OLE_CLOSED 2
#define OLE_RENAMED 3

// What an object is (KOOMGETOBJECTTYPE).
#define OLE_TYPE_EMBEDDED 1
#define OLE_TYPE_LINKED 2
#define OLE_TYPE_STATIC 3
#define OLE_TYPE_PACKAGE 4

// The notification procedure: (client, code, object) → answer.
typedef int (*OLENOTIFYPROC)(DWORD client, int code, DWORD object);
// Enumeration callbacks: a server's description; a verb's number, its
// menu flags and its name. Answering FALSE stops the enumeration.
typedef BOOL (*OLESERVERSENUMPROC)(LPCSTR description, void* state);
typedef BOOL (*OLEVERBSENUMPROC)(WORD verb, WORD flags, LPCSTR name, void* state);

// --- clients ---
// 0 when the record is unusable (a name without its terminating zero, no
// notification procedure).
DWORD KOOMREGISTERCLIENT(const BYTE* record, OLENOTIFYPROC notify);
// The client's document takes a new name; FALSE for an unknown client or a
// name that does not fit.
BOOL KOOMRENAMECLIENT(DWORD client, LPCSTR documentName);
// Deletes the client's objects too.
BOOL KOOMUNREGISTERCLIENT(DWORD client);

// --- servers ---
// Calls back once per server class with its description; FALSE when the
// callback stopped it.
BOOL KOOMENUMSERVERS(OLESERVERSENUMPROC proc, void* state);
// The class name (at most 199 bytes and its zero) of a server known by its
// description or class name; FALSE when none is.
BOOL KOOMCLASSNAMEOFSERVERDESC(LPSTR buffer, LPCSTR description);
// The object's verbs in order; FALSE when the object is unknown, has no
// server or the callback stopped it.
BOOL KOOMENUMVERBS(DWORD object, OLEVERBSENUMPROC proc, void* state);

// --- making objects (0 when none is made) ---
// A new embedded object of a server, by class name or description; with
// none, the Insert Object dialog asks. Its server opens, and the first
// report (changed) comes through the message queue.
DWORD KOOMINSERTOBJECT(HWND owner, DWORD client, LPCSTR server, DWORD reserved);
// From a block that KOOMGETOBJECTBYTES wrote, or a bitmap file image (a
// static picture); the block is checked before use.
DWORD KOOMCREATEOBJECT(DWORD client, const void* bytes, DWORD size, WORD flags);
// The clipboard's object (embedded, or a static picture from a bitmap).
DWORD KOOMPASTEOBJECT(DWORD client);
DWORD KOOMPASTELINKEDOBJECT(DWORD client);
// The Paste Special dialog chooses between the clipboard's forms.
DWORD KOOMPASTESPECIAL(HWND owner, DWORD client);
// An object from a file: an object file, a bitmap, else a package; with no
// name the Open dialog asks.
DWORD KOOMPASTEFROM(HWND owner, DWORD client, LPCSTR file);
// A package holding the file's bytes and name.
DWORD KOOMPACKAGEFILE(DWORD client, LPCSTR path);
BOOL KOOMCANPASTEEMBEDDEDOBJECT(DWORD reserved1, DWORD reserved2);
BOOL KOOMCANPASTELINKEDOBJECT(DWORD reserved1, DWORD reserved2);
BOOL KOOMCANPASTESPECIAL(DWORD reserved1, DWORD reserved2);
// A static object's header for a bitmap file image of size bytes that is to
// follow it; the bytes written, 0 when the buffer is too small.
int KOOMCREATESTATICOBJECTHEADER(int kind, DWORD size, void* buffer, int bufferSize);

// --- objects ---
// Onto the open clipboard: the object's block, its picture as a bitmap
// where it has one, and a link when it lives in a file.
BOOL KOOMCOPY(HWND owner, DWORD object);
// Writes the object's block into a file the Save As dialog names; a link to
// that file can then be pasted.
BOOL KOOMCOPYTO(HWND owner, DWORD object);
// Closes its server and forgets it.
BOOL KOOMDELETEOBJECT(DWORD object);
// Runs a verb (0 the primary one); its server opens.
BOOL KOOMDOOBJECTVERB(DWORD object, int verb, BOOL show, BOOL activate, HWND window, const RECT* rect, DWORD reserved);
// The client's objects in the order they were made: 0 gives the first.
DWORD KOOMENUMOBJECTS(DWORD client, DWORD previous);
// Calls f for each object of the client. The next object is fetched before
// acting on this one, so f may delete it.
template <class F>
void OleForEachObject(DWORD client, F f) {
  for (DWORD o = KOOMENUMOBJECTS(client, 0), next = 0; o; o = next) {
    next = KOOMENUMOBJECTS(client, o);
    f(o);
  }
}
// User values at byte indexes 0, 4, 8 and 12.
BOOL KOOMSETLONG(DWORD object, DWORD value, int index);
DWORD KOOMGETLONG(DWORD object, int index);
// Whether its server is open.
BOOL KOOMISOBJECTACTIVE(DWORD object);
// Takes the open server's data into the object (saved is reported).
BOOL KOOMUPDATEOBJECT(DWORD object);
int KOOMGETOBJECTTYPE(DWORD object);
// The block's size, and the block itself (its size, 0 when the buffer is
// too small).
DWORD KOOMGETOBJECTSIZE(DWORD object);
DWORD KOOMGETOBJECTBYTES(DWORD object, void* buffer, DWORD size);
// The object's data in a clipboard format as a global block the caller
// frees; 0 when it has none in that format. "Native": its first word is the
// server window of an object whose class has one, the saved state follows.
HGLOBAL KOOMGETDATA(DWORD object, UINT format);
// Its description ("Test Shape", a file's name); the length.
int KOOMGETOBJECTDESCRIPTION(DWORD object, LPSTR buffer, int size);
// Its extent in himetric units, as (0, 0) to (width, -height): y grows
// upwards in MM_HIMETRIC.
BOOL KOOMQUERYBOUNDS(DWORD object, RECT* rect);
// Whether it is drawn over a background (server pictures) rather than
// covering its rectangle (bitmaps).
BOOL KOOMISDRAWING(DWORD object);
BOOL KOOMDRAWOBJECTSUBST(DWORD object, HDC dc, const RECT* rect, DWORD reserved1, DWORD reserved2, DWORD reserved3,
                         HPALETTE palette);
// The object's own palette as a copy the caller deletes; 0 when none.
HPALETTE KOOMGETPALETTECOPY(DWORD object);
BOOL KOOMHASLINKEDOBJECTS(DWORD client);
// The Links dialog for the client's linked objects.
BOOL KOOMLINKPROPERTIES(HWND owner, DWORD client);
// Sets up the object menu entry at position of the menu: with an object
// that has verbs, a popup of them (ids first .. first + count - 1) or one
// entry for a single verb; else a grey "Object" entry.
BOOL KOOMSETMENUSTATE(HMENU menu, DWORD client, DWORD object, int position, WORD first, WORD count);

namespace tarn::oleobj {
// What a client registered, for tests; false for an unknown client.
bool client_document(DWORD client, char* buf, int size);
int client_count();
// Calls the client's notification procedure as an object would.
int notify_client(DWORD client, int code, DWORD object);
// The number of live objects (of every client).
int object_count();
// Forgets every server class and loaded plug-in (tests).
void reset_servers();
}  // namespace tarn::oleobj
