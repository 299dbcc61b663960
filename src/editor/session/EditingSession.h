// The editing session: every field and operation of the editor that does not
// need a window. The editor dialog owns one, turns its messages into calls
// here and paints from its fields; the tests and `vexlor wallpaper` drive the
// very same code without a display.
//
// Geometry is in client pixels of the editor dialog; rectangles include their
// left and top edges and exclude their right and bottom edges.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image/Picture.h"

struct PicPoint {
    int32_t x = 0;
    int32_t y = 0;
};

inline bool PtInRect(const PicRect& r, PicPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// What the session tells its window. The default does nothing, which is what
// a headless run wants.
class SessionView {
public:
    virtual ~SessionView() = default;
    // A part of the client area must be repainted.
    virtual void Invalidate(const PicRect& /*area*/) {}
    // The zoom percentage to show in the zoom edit.
    virtual void ShowZoom(int /*zoom*/) {}
    // Undo and redo availability, after every command and load.
    virtual void EnableUndoRedo(bool /*undo*/, bool /*redo*/) {}
    // Page buttons of the thumbnail strip.
    virtual void EnablePageButtons(bool /*previous*/, bool /*next*/) {}
};

class EditingSession {
public:
    static constexpr int kThumbCount = 6;
    static constexpr int kHistorySize = 6;
    static constexpr int kMaxZoom = 1600;
    // The editing area (group box 1055) in client pixels of the standard layout.
    static constexpr PicRect kEditingArea{170, 132, 523, 483};
    // The strip's hover and click area, all four bounds inclusive.
    static constexpr PicRect kStripArea{18, 18, 648, 118};

    EditingSession();
    ~EditingSession();
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    void SetView(SessionView* view) { m_view = view ? view : &m_nullView; }
    void SetEditingArea(const PicRect& area) { m_rcEditingArea = area; }

    // ---- screen size ------------------------------------------------------
    // Where a frame for a W x H screen goes in the editing area: centred at
    // its own size, or scaled down to fit.
    PicRect ComputeFrameRect(int32_t width, int32_t height) const;
    // Sets the screen size and moves the frame; the picture rectangle, the
    // zoom and the border stay as they are.
    void ApplyScreenSize(int32_t width, int32_t height);

    // ---- loading ---------------------------------------------------------
    // Starts a fresh session with a freshly decoded picture (taken over).
    void BeginEditing(std::unique_ptr<CPicture> decoded);
    // Shrinks or enlarges the loaded picture as a load does. A picture that
    // cannot be enlarged to cover the frame within the memory limit (a
    // sliver such as 65535 x 1) loses its pixels and leaves kTooThinMessage
    // as the load message.
    void FitLoadedPicture();
    static constexpr const char* kTooThinMessage = "图片的长宽比过于悬殊，无法放进相框";
    // What the last load has to tell the user; empty when nothing.
    const std::string& LoadMessage() const { return m_strLoadMessage; }

    // ---- canvas interaction ---------------------------------------------
    void ApplyZoom();
    void ZoomStep(int delta);  // "-" / "+" and wheel notches inside the frame
    void SetZoom(int zoom);    // a number typed into the zoom edit, then Enter
    void LeftButtonDown(PicPoint p);
    void RightButtonDown(PicPoint p);
    void MouseMove(PicPoint p);
    // The drag-ending share of a left-button release (after SelectThumbnail).
    void EndDrags();
    void MouseWheel(PicPoint p, int delta);

    // ---- preview ---------------------------------------------------------
    // Rebuilds m_pPreview: the framed area of the current picture, resampled
    // to the screen size, with the border laid over it.
    void ComposePreview();
    // The framed rectangle in picture pixels (left, top, right, bottom; rows
    // from the top), as ComposePreview crops it. False when the zoom is 0.
    bool FramedRect(PicRect* out) const;

    // ---- undo ring -------------------------------------------------------
    void PushHistory(CPicture* picture);
    void ClearHistory();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void UpdateUndoRedoButtons();
    // Copies the current picture, applies `effect` to the copy and pushes it.
    // Nothing happens while no picture is loaded.
    template <typename Effect>
    bool ApplyEffect(Effect&& effect) {
        if (!m_bLoaded) return false;
        auto* copy = new CPicture();
        copy->Copy(*m_pCurrent, true, true, true);
        effect(*copy);
        PushHistory(copy);
        m_pCurrent = copy;
        Invalidate(m_rcFrame);
        return true;
    }

    // ---- decoration ------------------------------------------------------
    // Takes over `border` (null for none); the offsets are kept.
    void SetBorder(std::unique_ptr<CPicture> border);

    // ---- gallery ---------------------------------------------------------
    // Remembers `folder`, lists its pictures and shows page 0. An empty
    // folder (a cancelled picker) changes nothing.
    void OpenFolder(const std::string& folder);
    void RescanFolder();  // scan m_strFolder again and show page 0
    void FillThumbnails();
    void UpdatePageButtons();
    void NextPage();
    void PreviousPage();
    void UpdateHotThumb(PicPoint p);
    // The strip's share of a left-button release: loads the clicked slot's
    // file and, for any release inside the strip area, resets the border offsets.
    void SelectThumbnail(PicPoint p);
    // Loads a picture file as a thumbnail click does (type by extension).
    void LoadPicture(const std::string& path);
    const std::vector<std::string>& PathList() const { return m_paths; }

    // ---- export ----------------------------------------------------------
    struct ExportResult {
        bool written = false;
        std::string message;  // for a message box; empty when there is nothing to say
        std::string path;     // the path written (with an extension added)
    };
    // Writes the preview to `path`. A name without an extension gets
    // `defaultExtension` ("jpg" or "bmp", from the chosen filter).
    ExportResult ExportWallpaper(const std::string& path, const std::string& defaultExtension);

    // ---- fields, named as the editor's -----------------------------------
    CPicture* m_pThumbs[kThumbCount] = {};
    PicRect m_rcThumbs[kThumbCount];
    std::string m_strFolder;
    int m_nPage = 0;
    PicRect m_rcFrame;
    PicRect m_rcPicture;
    int32_t m_nScreenWidth = 0;
    int32_t m_nScreenHeight = 0;
    int m_nZoom = 0;
    int m_nSizeId = 1101;
    CPicture* m_pLoaded = nullptr;
    CPicture* m_pCurrent = nullptr;  // always the picture of ring slot m_nHistoryCur
    CPicture* m_pPreview = nullptr;
    CPicture* m_pBorder = nullptr;
    CPicture* m_pHistory[kHistorySize] = {};
    int m_nHistoryCur = 0;
    int m_nHistoryTop = 0;
    PicPoint m_ptLast;
    int32_t m_nBorderOffsetX = 0;
    int32_t m_nBorderOffsetY = 0;
    bool m_bDragPicture = false;
    bool m_bDragBorder = false;
    bool m_bLoaded = false;
    int m_nHotThumb = 1;

private:
    void Invalidate(const PicRect& r) { m_view->Invalidate(r); }
    void ClampToFrame(PicRect& r) const;
    void FreeThumbnails();

    SessionView m_nullView;
    SessionView* m_view = &m_nullView;
    PicRect m_rcEditingArea = kEditingArea;
    std::string m_strLoadMessage;
    std::vector<std::string> m_paths;
};
