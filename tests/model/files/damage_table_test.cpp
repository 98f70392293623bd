// Damaged binary files, from a table of damage classes over the sample
// application (with a picture in its blob store) saved in every kind: each
// single-byte change (every bit flipped, one added, zeroed) at every byte
// or at positions spread over the whole file, and truncations. Never a
// crash, a hang or a silent loss:
// - a file with check sums (every file written now) is refused with a
//   clear message, leaving no outline, whatever byte is damaged, unless the
//   damage changes nothing that is read (damage to the mark of the check
//   sums makes a file without them; the unused bits of an imploded stream):
//   then it opens as the original;
// - a file without check sums (written before them) is refused by its
//   structure's checks, or opens with nothing lost: the same items, and a
//   text form that reads back (a damaged type that its parent does not take
//   reported by line when the text is read; a damaged value may read back
//   otherwise, which only check sums can tell).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "model/files/app_load.h"
#include "model/files/blob_store.h"
#include "model/files/outline_file.h"
#include "model/files/seg_io.h"
#include "model/files/text_form.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/file.h"
#include "tests/model/files/file_fixture.h"
#include "tests/support/source_tree.h"

using namespace filetest;

namespace {

std::string SampleText() { return testsupport::ReadSourceFile("samples/sample.apt"); }

std::string TextOfCurrent() {
  std::string out;
  TextFormWrite(&out, TextWriteOptions{});
  return out;
}

long CountItems() {
  HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
  long n = 0;
  for (HITEM h = ItemNextInTree(root); h && n < 1000000; h = ItemNextInTree(h)) ++n;
  return n;
}

int OpenOutlines() {
  int n = 0;
  for (int k = 0; k < ohdr::kMaxOutlines; ++k)
    if (OutlIsOpen(static_cast<WORD>(ohdr::kFirstEntry + ohdr::kEntryBytes * k))) ++n;
  return n;
}

class DamageTableTest : public FileTest {
 protected:
  int reportedOnRead = 0;
  std::string lastText;  // the text form of the last file that opened
  // The sample application with a picture, saved in one kind: its bytes,
  // its text form and its number of items.
  struct Original {
    Bytes file;
    std::string text;
    long items = 0;
  };
  Original Save(int kind) {
    Original o;
    std::string sample = SampleText();
    TextReadResult r = TextFormRead(sample.data(), static_cast<DWORD>(sample.size()), TextReadOptions{});
    EXPECT_TRUE(r.outline);
    HITEM app = ItemFirstChild(tarn::get32(OutlCurrentHeader() + ohdr::hItemTop));
    static const BYTE picture[] = "a picture of forty or so bytes, kept in the blob store";
    EXPECT_TRUE(ItemSetPicture(0, app, kOwnTypeProperty, nullptr, 1, picture, sizeof picture));
    AppFileSetCompression(kind);
    std::string path = Path("sample.app");
    EXPECT_TRUE(OutlSaveToFile(r.outline, path.c_str(), TRUE, FALSE));
    o.text = TextOfCurrent();
    o.items = CountItems();
    OutlFreeAll();
    o.file = ReadAll(path);
    return o;
  }

  // Opens the bytes as a file, as the open command does (from memory, so
  // that the table runs quickly); the outcome is checked against the
  // original. Answers whether the file was refused.
  bool Check(const Original& o, const Bytes& bad, const std::string& what) {
    SCOPED_TRACE(what);
    modeltest::AnswerBoxes(IDOK);
    int before = OpenOutlines();
    AppFileRecord rec;
    static const BYTE nothing = 0;  // an empty vector has no data address
    rec.hFile = tarn::OpenMemoryFile(bad.empty() ? &nothing : bad.data(), bad.size());
    LONG index = AppFileLoad(0, &rec, TRUE, FALSE);
    if (index == kAppFileNotBinary) {  // not binary: the text reader's, as an open passes it on
      _llseek(rec.hFile, 0, FILE_BEGIN);
      index = AppFileReadTextOnce(0, &rec);
    }
    if (index <= 0) {
      if (rec.hFile != HFILE_ERROR) _lclose(rec.hFile);
      EXPECT_GE(modeltest::BoxCount(), 1) << "refused without a word";
      if (modeltest::BoxCount()) {
        EXPECT_EQ(std::string::npos, modeltest::LastBox().text.find("Error ID"));
      }
      EXPECT_EQ(before, OpenOutlines()) << "a refused file leaves no outline";
      return true;
    }
    // Opened: nothing of the application may be missing, and what it
    // writes reads back, as written or with the line that the damage made
    // unreadable reported (a changed type that its parent does not take:
    // the binary form keeps any tree, the text form only the grammar's).
    EXPECT_TRUE(OutlLoadAllSegments());
    EXPECT_EQ(o.items, CountItems()) << "items lost";
    std::string text = TextOfCurrent();
    lastText = text;
    OutlFreeAll();
    modeltest::AnswerBoxes(IDCANCEL);
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    if (modeltest::BoxCount()) {
      EXPECT_EQ(0u, modeltest::LastBox().text.find("Line ")) << modeltest::LastBox().text;
      ++reportedOnRead;
    } else {
      // (Without check sums a damaged value may be one that has no text,
      // such as a choice number off its list: it reads back as the
      // default. Only the structure can be checked in such a file.)
      EXPECT_TRUE(r.outline) << "the text written cannot be read";
    }
    OutlFreeAll();
    return false;
  }
};

BYTE Damaged(BYTE b, int damage) {
  return damage == 0 ? static_cast<BYTE>(b ^ 0xFF) : damage == 1 ? static_cast<BYTE>(b + 1) : 0;
}

TEST_F(DamageTableTest, EverySingleByteDamageOfAFileWithCheckSumsIsRefused) {
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    Original o = Save(kind);
    ASSERT_GT(o.file.size(), 1000u);
    const size_t mark = 16 + 382;
    ASSERT_EQ(0, std::memcmp(o.file.data() + mark, "TQC1", 4));
    for (size_t at = 0; at < o.file.size(); ++at) {
      for (int damage = 0; damage < 3; ++damage) {
        Bytes bad = o.file;
        bad[at] = Damaged(o.file[at], damage);
        if (bad[at] == o.file[at]) continue;
        std::string what = "byte " + std::to_string(at) + " damage " + std::to_string(damage);
        bool refused = Check(o, bad, what);
        if (at >= mark && at < mark + 4) {
          EXPECT_FALSE(refused) << what << ": without its mark the file is one without check sums";
        }
        // (A change that decodes to the same images, such as one in the
        // unused bits of an imploded stream's last byte, changes nothing.)
        if (!refused) {
          EXPECT_TRUE(o.text == lastText) << what << ": opened otherwise than the original";
        }
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(DamageTableTest, SingleByteDamageOfAFileWithoutCheckSumsIsRefusedOrLosesNothing) {
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    Original o = Save(kind);
    Unmark(o.file);
    // Every byte of the file header and the header block, and every
    // 23rd byte of the segment images, at a different place for each
    // damage class.
    const size_t images = 16 + tarn::get16(o.file.data() + 6);
    int refused = 0, opened = 0;
    for (int damage = 0; damage < 3; ++damage) {
      for (size_t at = 0; at < o.file.size(); at += at < images ? 1 : 23) {
        if (at == images) at += static_cast<size_t>(damage) * 2;
        Bytes bad = o.file;
        bad[at] = Damaged(o.file[at], damage);
        if (bad[at] == o.file[at]) continue;
        (Check(o, bad, "byte " + std::to_string(at) + " damage " + std::to_string(damage)) ? refused : opened)++;
        if (HasFailure()) return;
      }
    }
    EXPECT_GT(refused, 0);
    RecordProperty("kind" + std::to_string(kind), std::to_string(refused) + " refused, " + std::to_string(opened) +
                                                      " opened, " + std::to_string(reportedOnRead) +
                                                      " of them with a line reported when read back");
    reportedOnRead = 0;
  }
}

TEST_F(DamageTableTest, EveryTruncationIsRefused) {
  for (bool marked : {true, false}) {
    for (int kind : {0, 1, 2}) {
      SCOPED_TRACE(std::string(marked ? "with" : "without") + " check sums, kind " + std::to_string(kind));
      Original o = Save(kind);
      if (!marked) Unmark(o.file);
      for (size_t n = 0; n < o.file.size(); n += n < 64 || n + 64 > o.file.size() ? 1 : 7) {
        Bytes cut(o.file.begin(), o.file.begin() + static_cast<long>(n));
        EXPECT_TRUE(Check(o, cut, "cut")) << "a file cut to " << n << " of " << o.file.size() << " bytes opened";
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
