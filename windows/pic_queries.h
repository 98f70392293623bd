// Which objects hold a picture content, and the content itself: push
// buttons, pictures and option buttons.
#pragma once

#include "platform/user/user.h"
#include "windows/pic_content.h"

// TRUE for a push button, picture or option button that answers the
// picture-kind query (a button without its record does not).
BOOL FedHasPictureContent(HWND object);
// The object's content record, nullptr when it has none.
PicContent* FedGetPictureContent(HWND object);
