/*
 * Checks the global memory lists of font faces and sizes, which start with a word count followed
 * by fixed-size entries, for order, duplicates and their standard contents.
 */
#include "windows/font_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "tests/windows/library_fixture.h"

namespace {

using FontLists = WindowLibraryTest;

// Copies the names out, one null-terminated string per slot of WND_FACE_BYTES after the count
// word. The caller still owns the list and must free it.
std::vector<std::string> Faces(HGLOBAL list) {
  std::vector<std::string> v;
  auto* base = static_cast<BYTE*>(GlobalLock(list));
  for (WORD i = 0; i < tarn::get16(base); ++i) v.emplace_back(reinterpret_cast<char*>(base + 2 + i * WND_FACE_BYTES));
  GlobalUnlock(list);
  return v;
}

TEST_F(FontLists, FaceNamesAreSortedWithoutDuplicates) {
  HGLOBAL list = FrmEnumFontNames(FONT_GetScreen | FONT_GetPrinter);
  ASSERT_TRUE(list);
  std::vector<std::string> faces = Faces(list);
  ASSERT_FALSE(faces.empty());
  // A strict comparison of neighbours proves both the order and the absence of duplicates.
  for (size_t i = 1; i < faces.size(); ++i) EXPECT_LT(faces[i - 1], faces[i]);
  GlobalFree(list);
  EXPECT_EQ(0, FrmEnumFontNames(0));
}

TEST_F(FontLists, AScalableFaceOffersTheStandardSizes) {
  HGLOBAL names = FrmEnumFontNames(FONT_GetScreen);
  ASSERT_TRUE(names);
  std::string face = Faces(names)[0];
  GlobalFree(names);
  HGLOBAL sizes = FrmEnumFontSizes(FONT_GetScreen, face.c_str());
  ASSERT_TRUE(sizes);
  auto* base = static_cast<BYTE*>(GlobalLock(sizes));
  WORD n = tarn::get16(base);
  ASSERT_GT(n, 0);
  for (WORD i = 1; i < n; ++i)
    EXPECT_LT(tarn::get16(base + 2 + (i - 1) * WND_SIZE_ENTRY_BYTES), tarn::get16(base + 2 + i * WND_SIZE_ENTRY_BYTES));
  GlobalUnlock(sizes);
  GlobalFree(sizes);
  HGLOBAL standard = WndNewSizeList();
  base = static_cast<BYTE*>(GlobalLock(standard));
  EXPECT_EQ(18, tarn::get16(base));
  // Index 17 is the last of the 18 entries.
  EXPECT_EQ(72, tarn::get16(base + 2 + 17 * WND_SIZE_ENTRY_BYTES));
  GlobalUnlock(standard);
  GlobalFree(standard);
}

}  // namespace
