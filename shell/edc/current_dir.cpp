// The current directory, saved at the run start and restored at its end.
#include "model/app_record.h"
#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "shell/edc/edc.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Drives are letters of the DOS naming; the native file system has one, C.
constexpr WORD kOnlyDrive = 3;

}  // namespace

void EdcGetCurrentDir(WORD* drive, LPSTR block) {
  *drive = kOnlyDrive;
  char buffer[kSavedDirBytes];
  std::memset(buffer, 0, sizeof(buffer));
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (!ec && dir.size() <= kSavedDirChars) std::memcpy(buffer, dir.data(), dir.size());
  std::memcpy(block, buffer, sizeof(buffer));
}

void EdcSetCurrentDir(WORD, LPCSTR block) {
  if (!block || strnlen(block, kSavedDirBytes) > kSavedDirChars) return;
  char buffer[kSavedDirBytes];
  std::memset(buffer, 0, sizeof(buffer));
  std::memcpy(buffer, block, strnlen(block, kSavedDirBytes));
  if (!buffer[0]) return;
  // The text is the native path as it was read: made current unchanged (a
  // conversion to the OEM set would change every byte above 127 of it).
  std::error_code ec;
  std::filesystem::current_path(buffer, ec);
}

void EdcSaveCurrentDir() {
  if (!RunAppRecord) return;
  auto* block = static_cast<LPSTR>(MemAllocFar(kSavedDirBytes));
  if (!block) return;  // nothing saved: the restore does nothing
  WORD drive = 0;
  EdcGetCurrentDir(&drive, block);
  tarn::put16(RunAppRecord + arSavedDrive, drive);
  tarn::put32(RunAppRecord + arSavedDirBlock, FarAddrFromPtr(block));
}

void EdcRestoreCurrentDir() {
  if (!RunAppRecord) return;
  FARADDR far = tarn::get32(RunAppRecord + arSavedDirBlock);
  auto* block = far ? static_cast<LPSTR>(FarResolve(far, kSavedDirBytes)) : nullptr;
  EdcSetCurrentDir(tarn::get16(RunAppRecord + arSavedDrive), block);
  if (block) MemFarFree(block);
  tarn::put32(RunAppRecord + arSavedDirBlock, 0);
}
