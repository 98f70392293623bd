// Outlines built for the file tests, temporary folders, and the parts of a
// segment image that belong to the run (handles, owner) rather than the
// file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/files/app_header.h"
#include "model/files/app_load.h"
#include "model/files/outline_file.h"
#include "model/files/safe_replace.h"
#include "model/files/seg_io.h"
#include "model/heap_layout.h"
#include "model/item_nav.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

namespace filetest {

using Bytes = std::vector<BYTE>;

inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void WriteAll(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Takes the check sums out of a saved file's header block, as files
// written before them or by the executable writer have none: a test that
// changes a file's bytes on purpose makes it such a file first.
inline void Unmark(Bytes& file, size_t headerAt = 0) {
  if (file.size() >= headerAt + 16 + 394) std::fill_n(file.begin() + static_cast<long>(headerAt + 16 + 382), 12, 0);
}

class FileTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    char name[] = "/tmp/tarn-filesXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(name));
    dir = name;
    AppFileSetCompression(1);
    appFileSwitches = AppFileSwitches{};
  }
  void TearDown() override {
    AppFileSetBeforeReplaceHook(nullptr);
    AppFileSetCompression(1);
    appFileSwitches = AppFileSwitches{};
    ModelTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::string Path(const char* name) const { return dir + "/" + name; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }

  // Root, an application item in a segment of its own with `children`
  // statements, and a plain data segment of `plainBytes` that mixes runs
  // of zeros with noise. Answers the outline index.
  WORD Build(int children, DWORD plainBytes = 70000) {
    WORD index = OutlCreate(0, TRUE, FALSE);
    HITEM root = modeltest::Root();
    app = modeltest::AppendInOwnSegment(root, itype::Application);
    HITEM prev = 0;
    for (int i = 0; i < children; ++i) {
      prev = modeltest::AppendAfter(app, prev, i % 3 ? itype::SetStmt : itype::Remark);
      if (!prev) ADD_FAILURE() << "child " << i;
    }
    lastChild = prev;
    if (plainBytes) {
      plain = OutlAllocHeapSeg(plainBytes);
      BYTE* base = OutlSegSelector(plain);
      unsigned x = 12345;
      for (DWORD i = heap::kPlainDataStart; i < plainBytes + heap::kPlainDataStart; ++i) {
        x = x * 1103515245 + 12345;
        base[i] = (i / 300) % 2 ? 0 : static_cast<BYTE>(x >> 16);
      }
    }
    return index;
  }

  // Every segment image in use, descriptor by descriptor, loading it.
  static std::vector<std::pair<WORD, Bytes>> Images() {
    std::vector<std::pair<WORD, Bytes>> all;
    WORD end = tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd);
    for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
      if (!(OutlCurrentHeader()[d + heap::segFlags] & heap::sfInUse)) continue;
      BYTE* base = OutlSegSelector(d);
      if (!base) {
        ADD_FAILURE() << "segment " << d << " not readable";
        continue;
      }
      Bytes img(base, base + OutlSegSize(d));
      bool itemHeap = OutlCurrentHeader()[d + heap::sdKind] & heap::skItemHeap;
      if (itemHeap) {  // run-time words of the heap header
        for (int b : {heap::hhFlags, heap::hhTile, heap::hhFreeChain, heap::hhHandle}) tarn::put16(img.data() + b, 0);
        tarn::put32(img.data() + heap::hhMoveRoutine, 0);
      }
      tarn::put16(img.data() + heap::shOwner, 0);
      all.push_back({d, img});
    }
    return all;
  }
  static int Kind(WORD desc) { return (OutlCurrentHeader()[desc + heap::segFlags] & heap::sfKindMask) >> 1; }

  LONG Open(const std::string& path, BOOL runOnlyAllowed = FALSE, BOOL editable = FALSE) {
    return AppFileOpenPath(0, path.c_str(), runOnlyAllowed, editable);
  }

  std::string dir;
  HITEM app = 0, lastChild = 0;
  WORD plain = 0;
};

}  // namespace filetest
