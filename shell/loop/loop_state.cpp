/*
 * Holds the state the loop's parts share. The run services start as the engine's and window
 * layer's routines, and the reset copies the same constant back.
 */
#include "shell/loop/loop_state.h"

#include "engine/engine.h"
#include "windows/run_keyboard.h"

namespace {
constexpr MaiRunServices kEngineServices{RunSendToActions, WndTranslateAppAccel, RunMenuMnemonic, WndDialogMessage};
}

MaiAcceleratorTables MaiAccelerators;
MaiWindowRefs MaiLoopWindows;
const char* MaiHelpFile = nullptr;
MaiRunServices MaiRun = kEngineServices;

void MaiResetLoopState() {
  MaiAccelerators = MaiAcceleratorTables{};
  MaiLoopWindows = MaiWindowRefs{};
  MaiHelpFile = nullptr;
  MaiRun = kEngineServices;
}
