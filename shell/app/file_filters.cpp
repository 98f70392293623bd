/*
 * Builds the file-type lists in the form the common dialogs read: zero-terminated pairs of label
 * and pattern, closed by an empty text. Each public function only chooses labels and pattern
 * kinds, and Build does the assembly. Some labels share a pattern, as Normal and Compiled do, so
 * the filter index is needed to tell them apart.
 */
#include "shell/app/file_filters.h"

#include "platform/kernel/resource.h"
#include "shell/app/startup_state.h"
#include "shell/prefs/prefs.h"

namespace {

constexpr UINT kNormalLabel = 21045;
constexpr UINT kCompiledLabel = 21046;
constexpr UINT kTextLabel = 21047;
constexpr UINT kIndentedLabel = 21048;
constexpr UINT kLibrariesLabel = 21091;
constexpr UINT kRuntimeLabel = 21044;
constexpr UINT kExecutableLabel = 21049;
constexpr UINT kIconLabel = 21051;
constexpr UINT kApplicationsLabel = 21097;

// Pattern kinds of EdcBuildFileFilter.
constexpr int kAppKind = 0;
constexpr int kRunKind = 1;
constexpr int kExeKind = 2;
constexpr int kIconKind = 3;
constexpr int kAptKind = 5;
constexpr int kLibraryKind = 6;

struct Entry {
  UINT label;
  int kind;
  // Minus one means no second pattern, because 0 is itself a valid kind.
  int alsoKind = -1;  // a second pattern, after a ';'
};

// With the label "Normal (" and a pattern of "*.app", an entry becomes "Normal (*.app)", a zero,
// "*.app" and a zero. The result holds embedded zeros, so it must be copied by its size, not as a
// C string.
std::string Build(std::initializer_list<Entry> entries) {
  std::string out;
  for (const Entry& e : entries) {
    char label[40] = "", first[kFileFilterSize] = "";
    LoadString(maiInstance, e.label, label, sizeof label);
    EdcBuildFileFilter(e.kind, first);
    std::string pattern = first;
    if (e.alsoKind >= 0) {
      char also[kFileFilterSize] = "";
      EdcBuildFileFilter(e.alsoKind, also);
      pattern = pattern + ";" + also;
    }
    out += label;
    out += pattern;
    out += ')';
    out.push_back('\0');
    out += pattern;
    out.push_back('\0');
  }
  // The terminating empty text; c_str() adds the second zero.
  return out;
}

}  // namespace

std::string MaiOpenFileFilters() {
  // The first type lists binary and text applications alike.
  return Build({{kApplicationsLabel, kAppKind, kAptKind},
                {kNormalLabel, kAppKind},
                {kCompiledLabel, kAppKind},
                {kTextLabel, kAptKind},
                {kIndentedLabel, kAptKind},
                {kLibrariesLabel, kLibraryKind}});
}

std::string MaiSaveFileFilters() {
  // The order must match MaiSaveFormat: filter index 3 less one is 2, Text.
  return Build({{kNormalLabel, kAppKind}, {kCompiledLabel, kAppKind}, {kTextLabel, kAptKind}, {kIndentedLabel, kAptKind}});
}

std::string MaiBuildFileFilter(BOOL executable) {
  return executable ? Build({{kExecutableLabel, kExeKind}}) : Build({{kRuntimeLabel, kRunKind}});
}

std::string MaiIconFileFilter() { return Build({{kIconLabel, kIconKind}}); }
