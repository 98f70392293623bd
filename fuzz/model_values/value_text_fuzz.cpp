// Typed text as the value of any property of an item of any type: parsing
// into records, then every text form of the value, must stay inside the
// records, the buffers and the shared text areas.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/edit_state.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_insert.h"
#include "model/item_labels.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/msgbox.h"

namespace {

void ReadBack(HITEM item, WORD prop) {
  int len = 0, lines = 0;
  BOOL inherited = FALSE;
  ItemGetValueText(item, prop, TRUE, &len, &lines);
  ItemDisplayText(item, prop, TRUE, &len, &inherited);
  ItemGetLabelText(item, &len, nullptr, nullptr);
  char small[3];
  ItemTextCopy(item, prop, small, sizeof small, TRUE, &len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    return EditStateCreate() != FALSE;
  }();
  if (!ready || size < 5 || size > 400) return 0;
  WORD type = static_cast<WORD>(1 + tarn::get16(data) % (kGrammarTypeCount - 1));
  WORD prop = tarn::get16(data + 2) % kGrammarTypeCount;
  if (!prop) prop = kOwnTypeProperty;
  bool imported = data[4] & 1;
  std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
  text = text.c_str();  // the text ends at its first zero, as typed text does

  WORD index = OutlCreate(0, TRUE, FALSE);
  if (!index) return 0;
  HITEM root = tarn::get32(OutlCurrentHeader());
  HITEM item = ItemInsert(root, 0, type, nullptr, TRUE, FALSE, FALSE);
  if (item) {
    if (imported) ItemSetDataFromTextImported(item, prop, text.c_str(), 1 + data[4] % 4, TRUE);
    else ItemSetDataFromText(item, prop, text.c_str(), 1, FALSE);
    ReadBack(item, prop);
    ReadBack(item, kOwnTypeProperty);
  }
  BYTE value[8];
  BYTE kind = 0;
  WORD n = 0;
  BOOL isFree = FALSE;
  ItemParseEnumValue(ItemTypeChoiceList(prop == kOwnTypeProperty ? type : prop), text.c_str(), value, &kind, &n,
                     &isFree);
  OutlFree(OutlCurrentHeaderHandle());
  return 0;
}
