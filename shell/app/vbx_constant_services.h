// Installs the outline view routines that the VBX event constants' edits
// (the VBX Properties dialog's event list) keep the views in step with.
#pragma once

void MaiInstallVbxConstantServices();
