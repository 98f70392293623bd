// Objects in and out: new objects of a server, the clipboard, object files,
// links to them and packaged files.
#include <cstring>

#include "platform/commdlg/commdlg.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/clipboard.h"
#include "platform/oleobj/objects_internal.h"

namespace tarn::oleobj {
namespace {

constexpr DWORD kBmpFileHeader = 14;
// Pairs of text and pattern, each ending in a zero. The literal's own terminator supplies the
// second zero that ends the list.
constexpr char kFilters[] = "Objects (*.obj)\0*.obj\0All Files (*.*)\0*.*\0";

// The colon counts as a separator, so "A:note.txt" gives "note.txt" as "C:\docs\note.txt" does.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies bytes into movable global memory, the kind the clipboard takes. At least one byte is
// asked for, since a movable block of size 0 has no memory to lock. The caller owns the handle
// until SetClipboardData accepts it.
HGLOBAL Block(const void* bytes, DWORD size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
  if (!h) return 0;
  if (void* p = GlobalLock(h)) {
    if (size) std::memcpy(p, bytes, size);
    GlobalUnlock(h);
    return h;
  }
  GlobalFree(h);
  return 0;
}

// The clipboard's data of a format, copied while the clipboard is open.
std::vector<BYTE> ClipboardBytes(UINT format) {
  std::vector<BYTE> out;
  if (!OpenClipboard(0)) return out;
  if (HANDLE h = GetClipboardData(format)) {
    DWORD size = GlobalSize(h);
    if (auto* p = static_cast<const BYTE*>(GlobalLock(h))) {
      out.assign(p, p + size);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

// A packed bitmap with the file header it lacks.
std::vector<BYTE> FileImageOfPacked(const std::vector<BYTE>& packed) {
  std::vector<BYTE> image;
  // 40 bytes are the smallest info header, and the fields read below lie inside it.
  if (packed.size() < 40) return image;
  DWORD info = get32(packed.data());
  WORD count = get16(packed.data() + 14);
  DWORD used = get32(packed.data() + 32);
  DWORD colours = count <= 8 ? (used ? used : 1u << count) : used;
  // Checks just what the pixel offset needs; static_picture tests the finished image in full.
  if (info > packed.size() || colours > 256) return image;
  image.resize(kBmpFileHeader);
  image[0] = 'B', image[1] = 'M';
  put32(image.data() + 2, static_cast<DWORD>(kBmpFileHeader + packed.size()));
  // The pixels follow the palette: an 8-bit bitmap with a used count of 0 gives 14 + 40 + 256 * 4
  // = 1078.
  put32(image.data() + 10, kBmpFileHeader + info + colours * 4);
  image.insert(image.end(), packed.begin(), packed.end());
  return image;
}

// name must have room for kPathMax + 1 characters. It is also input to the dialog, so callers
// clear it to start without a proposed name.
bool AskFile(HWND owner, bool save, char* name) {
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilters;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = kPathMax;
  ofn.lpstrDefExt = save ? "obj" : nullptr;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  return (save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn)) != 0;
}

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
  HFILE f = _lcreat(path.c_str(), 0);
  if (f == HFILE_ERROR) return false;
  // A short write, as on a full disk, counts as a failure.
  bool ok = _lwrite(f, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
  _lclose(f);
  return ok;
}

// A linked object of the object file; null when the file holds no
// embedded object's block.
std::unique_ptr<Object> Link(const std::string& path) {
  std::vector<BYTE> bytes = read_file(path);
  std::unique_ptr<Object> o = from_bytes(bytes.data(), static_cast<DWORD>(bytes.size()));
  // The file holds the object as embedded; being linked exists just in the client's copy. A file
  // with a linked, static or package block cannot be linked to.
  if (!o || o->type != OLE_TYPE_EMBEDDED) return nullptr;
  o->type = OLE_TYPE_LINKED;
  o->path = path;
  return o;
}

// Tries a picture, then an object block, and wraps whatever is left as a package. A file that
// starts with "BM" but fails the bitmap checks has no block magic either, so it ends up as a
// package.
std::unique_ptr<Object> FromFileBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  DWORD size = static_cast<DWORD>(bytes.size());
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    if (auto o = static_picture(bytes.data(), size)) return o;
  if (auto o = from_bytes(bytes.data(), size)) return o;
  auto o = std::make_unique<Object>();
  o->type = OLE_TYPE_PACKAGE;
  o->path = path;
  o->description = BaseName(path);
  o->data = bytes;
  return o;
}

}  // namespace

// Registering the same name again returns the same format number, so the number need not be
// stored.
UINT embedded_format() { return RegisterClipboardFormat("Tarn:EmbeddedObject"); }
UINT link_format() { return RegisterClipboardFormat("Tarn:ObjectLink"); }

// Writes a link's current content back to its file. The copy is typed as embedded because Link
// accepts no other kind.
bool write_link_source(const Object& o) {
  if (o.type != OLE_TYPE_LINKED) return false;
  Object copy;
  copy.type = OLE_TYPE_EMBEDDED;
  copy.className = o.className;
  copy.description = o.description;
  copy.server = o.server;
  // The state is borrowed for to_bytes and cleared again below; o remains its owner.
  copy.state = o.state;
  bool ok = WriteFile(o.path, to_bytes(copy));
  copy.state = nullptr;
  return ok;
}

// The file is read and its server attached before o is touched, so a failure leaves the link as it
// was. The path, handle, client and user values stay.
bool refresh_link(Object& o) {
  std::unique_ptr<Object> fresh = Link(o.path);
  if (!fresh || !attach_server(*fresh)) return false;
  std::swap(o.state, fresh->state);
  std::swap(o.data, fresh->data);
  std::swap(o.server, fresh->server);
  o.className = fresh->className;
  o.description = fresh->description;
  // After the swaps, fresh holds the old state and the old server, so each state is released by
  // the server that made it.
  if (fresh->server && fresh->state && fresh->server->release) fresh->server->release(fresh->state);
  fresh->state = nullptr;
  return true;
}

// The form numbers are those of choose_paste_form; any other number, such as 0 for a cancelled
// dialog, gives no object.
DWORD paste_form(DWORD client, int form) {
  switch (form) {
    case 1: {
      std::vector<BYTE> b = ClipboardBytes(embedded_format());
      return b.empty() ? 0 : KOOMCREATEOBJECT(client, b.data(), static_cast<DWORD>(b.size()), 1);
    }
    case 2: {
      std::vector<BYTE> image = FileImageOfPacked(ClipboardBytes(CF_DIB));
      // An empty or unsuitable bitmap becomes a null object, which adopt turns into 0.
      return adopt(client, static_picture(image.data(), static_cast<DWORD>(image.size())));
    }
    case 3: {
      std::vector<BYTE> b = ClipboardBytes(link_format());
      std::string path(b.begin(), b.end());
      // The path was copied with its terminator, and a global block may be larger than asked for,
      // so everything from the first zero on is dropped.
      path = path.substr(0, path.find('\0'));
      return path.empty() || path.size() > kPathMax ? 0 : adopt(client, Link(path));
    }
    default: return 0;
  }
}

}  // namespace tarn::oleobj

using namespace tarn::oleobj;

DWORD KOOMINSERTOBJECT(HWND owner, DWORD client, LPCSTR server, DWORD) {
  if (!client_exists(client)) return 0;
  // A null or empty server name means that the user chooses.
  std::string name = server ? server : "";
  if (name.empty() && !choose_server(owner, name)) return 0;
  const OleServerClass* c = find_server(name.c_str());
  if (!c) return 0;
  auto o = std::make_unique<Object>();
  o->className = c->className;
  o->description = c->description;
  // The object has no data yet, so attach_server has the server create a new state where it can.
  DWORD h = adopt(client, std::move(o));
  if (!h) return 0;
  // Its server opens, and reports the new object when the queue is next read.
  find(h)->active = true;
  // The report goes through the message queue so that the client gets the handle returned here
  // before the first report about it arrives.
  post_first_report(h);
  return h;
}

BOOL KOOMCANPASTEEMBEDDEDOBJECT(DWORD, DWORD) {
  return IsClipboardFormatAvailable(embedded_format()) || IsClipboardFormatAvailable(CF_DIB);
}
BOOL KOOMCANPASTELINKEDOBJECT(DWORD, DWORD) { return IsClipboardFormatAvailable(link_format()); }
BOOL KOOMCANPASTESPECIAL(DWORD a, DWORD b) { return KOOMCANPASTEEMBEDDEDOBJECT(a, b) || KOOMCANPASTELINKEDOBJECT(a, b); }

DWORD KOOMPASTEOBJECT(DWORD client) {
  // An embedded object is preferred; the bitmap is tried when there is none or it cannot be made
  // into an object.
  if (DWORD h = paste_form(client, 1)) return h;
  return paste_form(client, 2);
}

DWORD KOOMPASTELINKEDOBJECT(DWORD client) { return paste_form(client, 3); }

DWORD KOOMPASTESPECIAL(HWND owner, DWORD client) {
  // Checked before the dialog, so the user is not asked for a choice that cannot be used.
  if (!client_exists(client) || !KOOMCANPASTESPECIAL(0, 0)) return 0;
  return paste_form(client, choose_paste_form(owner));
}

DWORD KOOMPASTEFROM(HWND owner, DWORD client, LPCSTR file) {
  if (!client_exists(client)) return 0;
  char name[kPathMax + 1] = {};
  // Longer names are cut to kPathMax characters, with the last place kept for the terminator.
  if (file) lstrcpyn(name, file, sizeof name);
  else if (!AskFile(owner, false, name)) return 0;
  std::vector<BYTE> bytes = read_file(name);
  if (bytes.empty()) return 0;
  return adopt(client, FromFileBytes(name, bytes));
}

// Wraps the file as it is, even a bitmap or an object file, which KOOMPASTEFROM would turn into a
// picture or an object.
DWORD KOOMPACKAGEFILE(DWORD client, LPCSTR path) {
  if (!path || !*path || std::strlen(path) > kPathMax) return 0;
  std::vector<BYTE> bytes = read_file(path);
  if (bytes.empty()) return 0;
  auto o = std::make_unique<Object>();
  o->type = OLE_TYPE_PACKAGE;
  o->path = path;
  o->description = BaseName(path);
  o->data = std::move(bytes);
  return adopt(client, std::move(o));
}

// The caller must have the clipboard open, since nothing here opens it; the paste functions open
// it themselves. The object's block decides the result, while the bitmap and link are extras whose
// failure is ignored.
BOOL KOOMCOPY(HWND, DWORD object) {
  Object* o = find(object);
  if (!o) return FALSE;
  std::vector<BYTE> b = to_bytes(*o);
  HGLOBAL block = Block(b.data(), static_cast<DWORD>(b.size()));
  if (!block) return FALSE;
  // Once accepted, the block belongs to the clipboard; it is freed here just when refused.
  if (!SetClipboardData(embedded_format(), block)) {
    GlobalFree(block);
    return FALSE;
  }
  // Without its 14-byte file header, the image is the packed bitmap CF_DIB wants.
  // FileImageOfPacked adds the header back when pasting.
  if (o->type == OLE_TYPE_STATIC && o->data.size() > kBmpFileHeader)
    if (HGLOBAL dib = Block(o->data.data() + kBmpFileHeader, static_cast<DWORD>(o->data.size() - kBmpFileHeader)))
      if (!SetClipboardData(CF_DIB, dib)) GlobalFree(dib);
  if ((o->type == OLE_TYPE_LINKED || o->type == OLE_TYPE_EMBEDDED) && !o->path.empty())
    if (HGLOBAL link = Block(o->path.c_str(), static_cast<DWORD>(o->path.size() + 1)))
      if (!SetClipboardData(link_format(), link)) GlobalFree(link);
  return TRUE;
}

BOOL KOOMCOPYTO(HWND owner, DWORD object) {
  Object* o = find(object);
  if (!o) return FALSE;
  char name[kPathMax + 1] = {};
  if (!AskFile(owner, true, name)) return FALSE;
  // The dialog handles messages while it is open, and the object may be deleted meanwhile, so the
  // earlier pointer is not used again.
  o = find(object);
  if (!o || !WriteFile(name, to_bytes(*o))) return FALSE;
  // A link to the file can be pasted once the object is copied again.
  if (o->type == OLE_TYPE_EMBEDDED) o->path = name;
  return TRUE;
}

BOOL KOOMHASLINKEDOBJECTS(DWORD client) {
  for (DWORD h = KOOMENUMOBJECTS(client, 0); h; h = KOOMENUMOBJECTS(client, h))
    if (KOOMGETOBJECTTYPE(h) == OLE_TYPE_LINKED) return TRUE;
  return FALSE;
}

BOOL KOOMLINKPROPERTIES(HWND owner, DWORD client) {
  if (!client_exists(client)) return FALSE;
  links_dialog(owner, client);
  return TRUE;
}
