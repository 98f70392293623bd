// What the support's files share: the loaded files with their classes,
// and a control's state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/vbx/vbx.h"

namespace tarn::vbx {

struct LoadedClass {
  const VbxControlClass* cls;
  std::vector<ATOM> eventAtoms;  // found when the class was loaded
};

struct LoadedFile {
  std::string key;  // the file name as loaded, upper case
  HINSTANCE module;
  std::vector<LoadedClass> classes;
  int controls = 0;  // live controls made from it
};

// The loaded file of a name or a module; null when none.
LoadedFile* FindFile(const std::string& key);
LoadedFile* FindModule(HINSTANCE module);
std::string FileKey(const char* file);
const VbxPluginHost* PluginHost();

struct Value {
  LONG number = 0;
  float real = 0;
  std::string text;
  WORD picture = 0;
};

struct ControlState {
  Control* owner = nullptr;
  LoadedFile* file = nullptr;
  const LoadedClass* loaded = nullptr;
  HWND window = 0;
  int error = 0;
  std::vector<std::map<LONG, Value>> values;  // by property, then array index
  std::map<int, HFILE> channels;

  const VbxControlClass* cls() const { return loaded ? loaded->cls : nullptr; }
  // The value slot of a property, or null (error 422) when out of range.
  Value* slot(int prop, LONG index);
  BOOL preMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return owner->preMessage(msg, wParam, lParam, result);
  }
};

ControlState* StateOf(HCTL control);
LRESULT ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
extern const char kControlClass[];

}  // namespace tarn::vbx
