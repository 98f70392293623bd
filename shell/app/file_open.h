// Loading an application into the environment and saving it: File Open's
// loader (which shows the loaded application's design windows), New from
// the template application, the save prompt, Save and Save As.
#pragma once

#include "model/files/app_load.h"
#include "platform/kernel/wintypes.h"

// Set by User Mode around its save prompt: with the preference AutoSave
// a titled application is then saved without asking.
extern BOOL autoSaveOnRun;
// A binary save compiles first and keeps the compiled code; chosen in Save
// As, and the default for a file that was written compiled. A load resets it.
extern BOOL saveCompiled;
// 0 = cancel, else go on. Yes saves, and a save that fails or is
// cancelled cancels.
int OedQuerySave(UINT promptId);
// Saves the edited application to its file (Save As, or an untitled
// application, asks for a name first). Text form when the file's name has
// the text extension (".apt"), else binary. TRUE when saved.
BOOL OedSaveApplication(BOOL saveAs);
// TRUE when an application was loaded. With `fallback` (a load failed)
// only the template is tried, never the Open dialog.
BOOL OedNewApplication(BOOL fallback);
// 1 done (also when the save prompt was cancelled), 2 dialog cancelled,
// 0 loading failed.
int OedFileOpen(LPCSTR name, BOOL untitled, BOOL reportMissing);
// Loads the opened file (record, or null) as the edited application named
// `name`; falls back to the template, then to an empty application.
// TRUE unless the loading failed without any fallback.
BOOL OedLoadApplication(AppFileRecord* file, LPCSTR name, BOOL untitled, BOOL reportMissing);

// The template application carried as the resource "NEWAPP" (text form),
// loaded as an untitled application; FALSE when it cannot be read.
BOOL OedLoadTemplateApplication();
