// The palette notice of pictures, served by the forms' palette manager.
#pragma once

#include "windows/palette_manager.h"

#define FRM_PALETTE_NOTIFY WND_PALETTE_NOTIFY
