// The named-menu lookup of the run-time window services, in its least form
// until those services are built: a Named Menu reference resolved by its
// text among the Named Menus of its windows and of the application.
#pragma once

#include "model/item.h"

HITEM RunFindItemByText(HITEM reference);
