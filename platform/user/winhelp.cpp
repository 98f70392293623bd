// The help stand-in.
#include "platform/user/winhelp.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/msgbox.h"

#include <cstring>

namespace tarn::user {

namespace {

// WinHelp erases the oldest entry before it adds the 101st, so the list never grows past this.
constexpr size_t kKept = 100;
constexpr size_t kLongestText = 255;

std::vector<HelpRequest>& requests() {
  static std::vector<HelpRequest> v;
  return v;
}

// Stops at the terminator or after 255 bytes, whichever comes first, so longer text is cut; null
// gives an empty string.
std::string bounded(const char* s) { return s ? std::string(s, strnlen(s, kLongestText)) : std::string(); }

// A command not listed here, unknown ones included, counts as showing help and brings up the
// message box.
bool shows_help(UINT command) {
  switch (command) {
    case HELP_QUIT:
    case HELP_SETINDEX:
    case HELP_SETWINPOSITION:
    case HELP_FORCEFILE: return false;
    default: return true;
  }
}

}  // namespace

const std::vector<HelpRequest>& help_requests() { return requests(); }
void clear_help_requests() { requests().clear(); }

}  // namespace tarn::user

using namespace tarn::user;

BOOL WinHelpViewerAvailable() { return FALSE; }

BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, LPARAM data) {
  HelpRequest r;
  r.hwnd = hwnd;
  r.file = bounded(file);
  r.command = command;
  const char* text = reinterpret_cast<const char*>(data);
  switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
    case HELP_SETINDEX: r.context = static_cast<DWORD>(data); break;
    case HELP_KEY:
    case HELP_PARTIALKEY:
    case HELP_COMMAND: r.key = bounded(text); break;
    case HELP_MULTIKEY:
      // The size word fills bytes 0 and 1, so the letter is byte 2 and the phrase starts at byte
      // 3.
      if (text) {
        r.key_table = text[2];
        r.key = bounded(text + 3);
      }
      break;
    default: break;
  }
  // Recorded before the message box, so the request is already listed while the box is open.
  auto& v = requests();
  if (v.size() >= kKept) v.erase(v.begin());
  v.push_back(r);
  if (shows_help(command)) {
    std::string msg = "No help viewer is available.";
    if (!r.file.empty()) msg += "\n\nHelp file: " + r.file;
    MessageBox(hwnd, msg.c_str(), "Help", MB_OK | MB_ICONINFORMATION);
  }
  return TRUE;
}
