// The kernel services the model calls, in one place.
#pragma once

#include "platform/kernel/wintypes.h"

#include "platform/kernel/catch_throw.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"

// Strings, resources and the message box.
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"

#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

// Files.
#include "platform/kernel/file.h"
