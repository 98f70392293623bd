#include "shell/app/include_services.h"

#include "editors/include_services.h"
#include "shell/app/frame_status.h"
#include "shell/edc/edc.h"
#include "shell/prefs/prefs.h"
#include "shell/views/view_redraw.h"

namespace {

void EditorSetting(LPSTR out, int size) { MaiPrefGetString(kPrefIncludeEditor, out, size); }

const IncShellServices kServices{EdcItemDeleted,   OedBeginViewUpdate, OedEndViewUpdate, OedSetStatusText, nullptr,
                                 EdcEndLineEdit, nullptr,            EditorSetting};

}  // namespace

void MaiInstallIncludeServices() { IncSetShellServices(&kServices); }
