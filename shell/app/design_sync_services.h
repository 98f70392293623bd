// The environment's side of design sync and of the geometry write-back:
// the design windows reach the views, the designer and the tool windows
// through these.
#pragma once

void MaiInstallDesignSyncServices();
