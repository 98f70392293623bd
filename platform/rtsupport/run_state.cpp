// The version answer and what the start and stop notices leave.
#include "platform/rtsupport/rtsupport.h"
#include "platform/rtsupport/rtsupport_internal.h"

namespace tarn::rtsupport {

namespace {
struct RunState {
  bool running = false;
  std::string path;
  const void* builtins = nullptr;
};
RunState& state() {
  static RunState s;
  return s;
}
}  // namespace

bool app_running() { return state().running; }
// Returns a reference to the live string, so a later TqSetAppPath or TqShutdown changes what the
// holder sees.
const std::string& app_path() { return state().path; }
const void* builtin_table() { return state().builtins; }

}  // namespace tarn::rtsupport

using tarn::rtsupport::state;

WORD TqVersion() { return TQ_VERSION; }

void TqSetBuiltinTable(const void* table) { state().builtins = table; }

void TqShutdown() {
  // Clears the running flag, the path and the built-in table together.
  state() = {};
  tarn::rtsupport::forget_vbx_files();
}

void TqAppStarted(BOOL started) { state().running = started != 0; }

// A null path is stored as empty, which TqFindApp takes to mean that no application is recorded.
void TqSetAppPath(LPCSTR path) { state().path = path ? path : ""; }
