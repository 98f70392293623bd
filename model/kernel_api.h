// The kernel services the model calls, in one place. What the kernel does
// not serve yet is declared here and served by a small stand-in
// (kernel_standin.cpp).
#pragma once

#include "platform/kernel/wintypes.h"

#include "platform/kernel/catch_throw.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"

// Strings, resources and the message box.
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"

#if __has_include("platform/kernel/resources.h")
#include "platform/kernel/resources.h"
#define TARN_MODEL_KERNEL_RESOURCES 1
#else
#define TARN_MODEL_KERNEL_RESOURCES 0
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
namespace tarn {
// Test hook of the stand-in string table.
void StandinSetString(UINT id, LPCSTR text);
}
#endif

// Files.
#include "platform/kernel/file.h"
