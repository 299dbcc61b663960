// SPDX-License-Identifier: MIT
#include "image/codecs/JpegCommon.h"

#include <cstring>

namespace {

void ExitWithLibraryMessage(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    // Control resumes at the codec's setjmp with the value 1; the frames in between are dropped
    // without running destructors.
    std::longjmp(manager->jump, 1);
}

// The default prints to stderr; a picture library has no business there.
void SwallowMessage(j_common_ptr) {}

}  // namespace

void JpegInstallErrorManager(j_common_ptr cinfo, JpegErrorManager& manager) {
    // This fills the handler table with the library's defaults, so the two replacements below must
    // come after it.
    cinfo->err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = ExitWithLibraryMessage;
    manager.pub.output_message = SwallowMessage;
    manager.message[0] = '\0';
}

void JpegFail(j_common_ptr cinfo, const char* message) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::strncpy(manager->message, message, sizeof manager->message - 1);
    // strncpy adds no terminator when the text reaches its limit, so a long text is cut and ended
    // here.
    manager->message[sizeof manager->message - 1] = '\0';
    std::longjmp(manager->jump, 1);
}
