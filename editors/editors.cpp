#include "editors/editors.h"

#include <cstring>
#include <string>

#include "model/error_box.h"
#include "model/memory.h"
#include "model/kernel_api.h"
#include "platform/kernel/file.h"

HITEM classEditorClass = 0;
HITEM classEditorSample = 0;
HITEM classEditorSampleShown = 0;
HWND classEditorPreview = 0;
HWND classEditorSampleWindow = 0;
WORD classEditorToolPage = 0;

namespace {

// The include libraries' own checks of an edited library text.
BOOL OpenIncludeFile(LPCSTR name) { return IncCheckFileEntry(name, nullptr); }
// The check takes the value first and the item second, the reverse of the hook.
BOOL ConnectIncludeDatabase(HITEM item, LPCSTR value) { return IncCheckDbConnectEntry(value, item); }
BOOL FetchDatabaseInclude(HITEM item, LPCSTR name) { return IncCheckDbEntry(name, item); }

const IncLineStoreHooks kOwnHooks = {OpenIncludeFile, ConnectIncludeDatabase, FetchDatabaseInclude};
IncLineStoreHooks lineStoreHooks = kOwnHooks;

}  // namespace

WORD OedClassEditorToolPage() { return classEditorToolPage; }

const IncLineStoreHooks& IncGetLineStoreHooks() { return lineStoreHooks; }
// The table is copied, so the caller's struct may go away afterwards; null brings the own checks
// back.
void IncSetLineStoreHooks(const IncLineStoreHooks* hooks) { lineStoreHooks = hooks ? *hooks : kOwnHooks; }
