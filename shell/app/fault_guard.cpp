/*
 * Catches faults through a system callback and turns them into a saved copy, a message and an
 * exit. OSGPFCALLBACK filters the notifications and hands the rest to MaiOnFault, which drives the
 * other steps in order. g_guardOn records whether the callback is registered, so switching the
 * guard on or off twice is harmless.
 */
#include "shell/app/fault_guard.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "engine/engine.h"
#include "model/run_state.h"
#include "model/files/outline_file.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"

namespace {

constexpr UINT kFaultInRun = 2089;
constexpr UINT kExiting = 2092;
constexpr UINT kRecoverySaved = 2097;
constexpr int kMaxRecoveryNames = 100;

// Set only after a successful registration, so a failed attempt can be repeated.
BOOL g_guardOn = FALSE;

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string ApplicationPath(WORD index) {
  BYTE* hdr = OutlHeaderOf(index);
  if (!hdr || (hdr[ohdr::Flags2] & ohdr::fUntitled)) return "";
  const char* p = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
  // The stored path is read up to its zero or 128 bytes, whichever comes first.
  return std::string(p, strnlen(p, 128));
}

}  // namespace

void MaiFaultGuardOn() {
  if (g_guardOn) return;
  if (InterruptRegister(0, OSGPFCALLBACK)) g_guardOn = TRUE;
}

void MaiFaultGuardOff() {
  if (!g_guardOn) return;
  InterruptUnRegister(0);
  g_guardOn = FALSE;
}

BOOL MaiFaultGuardIsOn() { return g_guardOn; }

void OSGPFCALLBACK(const FAULTINFO* info) {
  if (!info || !info->in_task) return;
  if (info->wFault != FAULT_DIVIDE && info->wFault != FAULT_INVALID_OPCODE && info->wFault != FAULT_PROTECTION)
    return;
  MaiOnFault();
}

std::string MaiSaveRecoveryCopy() {
  WORD index = OutlApplicationIndex();
  if (!index) return "";
  std::string base = ApplicationPath(index);
  if (base.empty()) {
    base = "untitled";
  } else {
    size_t name = base.find_last_of('/');
    // The search starts after the last slash, so dots in folder names do not count.
    // "/work/v1.2/app.old.app" is cut to "/work/v1.2/app".
    size_t dot = base.find('.', name == std::string::npos ? 0 : name + 1);
    if (dot != std::string::npos) base.resize(dot);
  }
  // The first name has no number and the second ends in "-2". A failed save ends the search at
  // once, and 100 taken names give an empty answer.
  for (int n = 1; n <= kMaxRecoveryNames; ++n) {
    std::string path = base + ".recovered" + (n > 1 ? "-" + std::to_string(n) : "") + ".apt";
    if (Exists(path)) continue;
    // Text form: it needs no segment of the old file and reads back even
    // when part of the outline is damaged.
    return OutlSaveToFile(index, path.c_str(), FALSE, FALSE) ? path : "";
  }
  return "";
}

void MaiSayRecoveryCopy(const std::string& copy) {
  const char* product = maiProductName[0] ? maiProductName : "tarnwick";
  if (copy.empty()) {
    std::fprintf(stderr, "%s: no copy of the application could be saved.\n", product);
    return;
  }
  char text[300];
  if (LoadString(maiInstance, kRecoverySaved, text, sizeof text) <= 0)
    std::strcpy(text, "A copy of your application was saved as %.200s.");
  // The loaded text is itself the format, so it must contain exactly one string conversion for the
  // path.
  char line[600];
  std::snprintf(line, sizeof line, text, copy.c_str());
  std::fprintf(stderr, "%s: %s\n", product, line);
}

void MaiOnFault() {
  // Unregistering first keeps a second fault, during the save, from entering here again.
  MaiFaultGuardOff();
  if (RunState.running) RunFatalError(kFaultInRun, FALSE);
  // The window system belongs to the stopped thread: the messages go to
  // stderr.
  MaiSayRecoveryCopy(MaiSaveRecoveryCopy());
  char text[300];
  if (LoadString(maiInstance, kExiting, text, sizeof text) <= 0) std::strcpy(text, "Exiting due to error condition");
  FatalAppExit(0, text);
}
