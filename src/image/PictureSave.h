// SPDX-License-Identifier: MIT
// Writing a picture to a file, with what the save came to.
#pragma once

#include <cstdint>

#include "image/Outcome.h"

// CPicture::Save, saying what happened: applied; or failed, with the
// message Save leaves in the picture's last error and, when the system
// stopped it (a missing folder, a permission, a full disk), its errno, read
// where the failure happened.
Outcome SavePicture(CPicture& picture, const char* path, uint32_t type);
