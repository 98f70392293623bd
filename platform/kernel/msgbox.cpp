/*
 * Writes each message box as one line on stderr, then takes the answer from the installed handler,
 * from the default button when there is nothing to ask, or from a letter typed on stdin. The low
 * four bits of the type choose the button list, and both the default answer and the prompt are
 * built from that list. The handler is shared between threads and guarded by g_mu.
 */
#include "platform/kernel/msgbox.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_mu;
tarn::MessageBoxHandler g_handler;

const char* ButtonName(int id) {
  static const char* const kNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  return id >= 1 && id <= 7 ? kNames[id] : "";
}

const char* IconName(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "stop";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "exclamation";
    case MB_ICONASTERISK: return "information";
    default: return nullptr;
  }
}

}  // namespace

namespace tarn {

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(g_mu);
  MessageBoxHandler old = std::move(g_handler);
  g_handler = std::move(handler);
  return old;
}

int DefaultMessageBoxAnswer(UINT type) {
  std::vector<int> b = tarn::MessageBoxButtons(type);
  // The default button's index sits in bits 8 to 11. MB_YESNO | MB_DEFBUTTON2 is 0x0104, so index
  // 1 gives IDNO; with MB_DEFBUTTON3 index 2 is past the two buttons and the answer is IDYES.
  size_t index = (type & MB_DEFMASK) >> 8;
  return index < b.size() ? b[index] : b[0];
}

}  // namespace tarn

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  tarn::MessageBoxHandler handler;
  {
    // Copied under the lock but called after its release, so a handler may itself call MessageBox
    // or SetMessageBoxHandler without deadlock.
    std::lock_guard<std::mutex> lock(g_mu);
    handler = g_handler;
  }
  std::vector<int> buttons = tarn::MessageBoxButtons(type);
  const char* icon = IconName(type);
  std::fprintf(stderr, "[%s]%s%s%s %s\n", caption ? caption : "Error", icon ? " (" : "", icon ? icon : "",
               icon ? ")" : "", text ? text : "");
  if (handler) return handler(owner, text, caption, type);

  int def = tarn::DefaultMessageBoxAnswer(type);
  if (!::isatty(STDIN_FILENO) || buttons.size() == 1) return def;
  // Ask by a button's first letter; an empty line takes the default.
  std::string prompt;
  for (int id : buttons) prompt += std::string(" [") + ButtonName(id)[0] + "]" + (ButtonName(id) + 1);
  for (;;) {
    std::fprintf(stderr, "%s (default %s)? ", prompt.c_str(), ButtonName(def));
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return def;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (c == '\n' || c == 0) return def;
    // The first letters differ within each button list, so one letter is enough; any other letter
    // asks again.
    for (int id : buttons)
      if (ButtonName(id)[0] == c) return id;
  }
}
