// The display window's messages on its template's objects: enumerating
// them by kind, reading an object's name and font, setting its font, and
// the page margins.
#pragma once

#include "platform/report/report_run.h"

namespace tarn::report {

// TRUE when msg is one of these messages; its answer in *result.
bool ObjectMessage(Report* r, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

}  // namespace tarn::report
