// SPDX-License-Identifier: MIT
// What the editing session tells its window. The default does nothing, which
// is what a headless run wants.
//
// Geometry is in client pixels of the editor dialog; rectangles include their
// left and top edges and exclude their right and bottom edges.
#pragma once

#include <string>

#include "image/Geometry.h"

class SessionView {
public:
    virtual ~SessionView() = default;
    // A part of the client area must be repainted.
    virtual void Invalidate(const Rect& /*area*/) {}
    // The zoom percentage to show in the zoom edit.
    virtual void ShowZoom(int /*zoom*/) {}
    // Undo and redo availability, after every command and load.
    virtual void EnableUndoRedo(bool /*undo*/, bool /*redo*/) {}
    // Page buttons of the thumbnail strip.
    virtual void EnablePageButtons(bool /*previous*/, bool /*next*/) {}
    // A strip file could not be decoded; the session was kept as it was.
    virtual void PictureUnreadable(const std::string& /*path*/) {}
    // A picture was read but cannot be edited (too thin to fit the frame
    // within the memory limit); `message` says why.
    virtual void PictureRefused(const std::string& /*message*/) {}
    // Thumbnails of the strip are ready: the window calls
    // EditingSession::CollectThumbnails on its own thread soon. Called on a
    // worker thread, never while a SetView that replaces this view runs; it
    // must only post and return.
    virtual void ThumbnailsReady() {}
    // The picture being edited has unsaved changes and another, already
    // decoded, is about to replace it: true lets the changes go.
    virtual bool ConfirmReplaceEdits() { return true; }
    // A strip file was loaded for editing.
    virtual void PictureLoaded(const std::string& /*path*/) {}
};
