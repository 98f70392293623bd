/*
 * Reads and writes profile keys whose names are string-table entries or literals. The Edc routines
 * load the name from its id and use the program's section; the Pref routines take a table row,
 * pass those with an id on to the Edc routines and handle literal keys themselves.
 */
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "shell/prefs/prefs.h"

namespace {

// Key names and defaults are at most 127 characters.
constexpr int kNameBytes = 128;

// Filled on first use; if the load fails it stays empty and the next call tries again.
char sectionName[kNameBytes];

bool LoadText(UINT id, char* buf) {
  // Emptied first, so id 0 or a missing string leaves an empty text that can serve as a default.
  buf[0] = 0;
  return id != 0 && LoadString(tarn::ProgramInstance(), id, buf, kNameBytes) > 0;
}

LPCSTR SectionOf(const PrefKey& key) { return key.section ? key.section : MaiPrefsSection(); }

}  // namespace

LPCSTR MaiPrefsSection() {
  if (!sectionName[0]) LoadText(kPrefSectionNameId, sectionName);
  return sectionName;
}

int EdcGetProfileString(UINT keyId, UINT defaultId, LPSTR out, int size) {
  char name[kNameBytes], def[kNameBytes];
  if (size <= 0) return 0;
  out[0] = 0;
  if (!LoadText(keyId, name)) return 0;
  LoadText(defaultId, def);
  return GetProfileString(MaiPrefsSection(), name, def, out, size);
}

int EdcGetProfileInt(UINT keyId, int def) {
  char name[kNameBytes];
  if (!LoadText(keyId, name)) return def;
  // Narrowed to a signed word, so a stored 65535 is answered as -1.
  return static_cast<short>(GetProfileInt(MaiPrefsSection(), name, def));
}

BOOL EdcWriteProfileString(UINT keyId, LPCSTR text) {
  char name[kNameBytes];
  // The database password is kept in memory only.
  if (keyId == kPrefSqlPassword && text && text[0]) return FALSE;
  if (!LoadText(keyId, name)) return FALSE;
  return WriteProfileString(MaiPrefsSection(), name, text);
}

BOOL EdcWriteProfileInt(UINT keyId, int value) {
  char text[16];
  wsprintf(text, "%d", value);
  return EdcWriteProfileString(keyId, text);
}

int PrefReadString(const PrefKey& key, LPSTR out, int size) {
  // Keys named by string id have string-table defaults or none.
  if (key.keyId) return EdcGetProfileString(key.keyId, key.defaultId, out, size);
  return GetProfileString(SectionOf(key), key.name, key.defaultText ? key.defaultText : "", out, size);
}

int PrefReadInt(const PrefKey& key) {
  if (key.keyId) return EdcGetProfileInt(key.keyId, key.defaultInt);
  return static_cast<short>(GetProfileInt(SectionOf(key), key.name, key.defaultInt));
}

BOOL PrefWriteString(const PrefKey& key, LPCSTR text) {
  // Going through the Edc routine keeps its refusal of a password text in force here too.
  if (key.keyId) return EdcWriteProfileString(key.keyId, text);
  return WriteProfileString(SectionOf(key), key.name, text);
}

BOOL PrefWriteInt(const PrefKey& key, int value) {
  char text[16];
  wsprintf(text, "%d", value);
  return PrefWriteString(key, text);
}
