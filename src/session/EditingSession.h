// The editing session: every field and operation of the editor that does not
// need a window. The editor dialog owns one, turns its messages into calls
// here and paints from its fields; the tests and `vexlor wallpaper` drive the
// very same code without a display.
//
// Geometry is in client pixels of the editor dialog; rectangles include their
// left and top edges and exclude their right and bottom edges.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gallery/NameOrder.h"
#include "image/Picture.h"

class ThumbnailCache;
class ThumbnailWorkers;

// What the session tells its window. The default does nothing, which is what
// a headless run wants.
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
};

class EditingSession {
public:
    static constexpr int kThumbCount = 6;
    static constexpr int kHistorySize = 6;
    static constexpr int kMaxZoom = 1600;
    // The editing area (group box 1055) in client pixels of the standard layout.
    static constexpr Rect kEditingArea{170, 132, 523, 483};
    // The strip's hover and click area, all four bounds inclusive.
    static constexpr Rect kStripArea{18, 18, 648, 118};

    EditingSession();
    ~EditingSession();
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    void SetView(SessionView* view) {
        std::lock_guard<std::mutex> lock(m_viewMutex);
        m_view = view ? view : &m_nullView;
    }
    void SetEditingArea(const Rect& area) { m_rcEditingArea = area; }
    // The order of the strip's names (natural, case-insensitive by default).
    void SetNameOrder(NameOrder order) { m_nameOrder = std::move(order); }

    // ---- screen size ------------------------------------------------------
    // Where a frame for a W x H screen goes in the editing area: centred at
    // its own size, or scaled down to fit.
    Rect ComputeFrameRect(int32_t width, int32_t height) const;
    // Sets the screen size and moves the frame; the picture rectangle is
    // clamped against the new frame as a drag is (the zoom rises when it no
    // longer covers it); the border stays.
    void ApplyScreenSize(int32_t width, int32_t height);

    // ---- loading ---------------------------------------------------------
    // Starts a fresh session with a freshly decoded picture (taken over).
    void BeginEditing(std::unique_ptr<CPicture> decoded);
    // The picture was changed (an effect, undo or redo) since it was loaded
    // or last exported.
    bool IsModified() const { return m_bModified; }
    // Shrinks or enlarges the loaded picture as a load does. A picture that
    // cannot be enlarged to cover the frame within the memory limit (a
    // sliver such as 65535 x 1) loses its pixels and leaves kTooThinMessage
    // as the load message.
    void FitLoadedPicture();
    static constexpr const char* kTooThinMessage = "图片的长宽比过于悬殊，无法放进相框";
    // What the last load has to tell the user; empty when nothing.
    const std::string& LoadMessage() const { return m_strLoadMessage; }
    // The first step of the fit: a picture larger than 800 x 800 shrinks
    // until its shorter side is about 800. False: it keeps its size.
    static bool ShrinkForEditing(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight);

    // ---- canvas interaction ---------------------------------------------
    void ApplyZoom();
    void ZoomStep(int delta);  // "-" / "+" and wheel notches inside the frame
    void SetZoom(int zoom);    // a number typed into the zoom edit, then Enter
    // Starts a picture drag inside the frame, or marks the strip slot pressed.
    void LeftButtonDown(Point p);
    void RightButtonDown(Point p);
    void MouseMove(Point p);
    // The drag-ending share of a left-button release (after SelectThumbnail).
    void EndDrags();
    void MouseWheel(Point p, int delta);

    // ---- preview ---------------------------------------------------------
    // Rebuilds m_pPreview: the framed area of the current picture, resampled
    // to the screen size, with the border laid over it.
    void ComposePreview();
    // The framed rectangle in picture pixels (left, top, right, bottom; rows
    // from the top), as ComposePreview crops it. False when the zoom is 0.
    bool FramedRect(Rect* out) const;
    // A copy of the current picture cropped to the framed rectangle and
    // resampled to width x height by nearest pixel: the preview before its
    // decoration (at the screen size) and the text tool's background (at the
    // frame's size). An empty picture when nothing is loaded.
    std::unique_ptr<CPicture> FramedCopy(int32_t width, int32_t height) const;

    // ---- undo ring -------------------------------------------------------
    void PushHistory(std::unique_ptr<CPicture> picture);
    void ClearHistory();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void UpdateUndoRedoButtons();
    // Makes `picture` the current picture as one undo step: pushes it into
    // the ring (which owns it from then on) and repaints the frame.
    void CommitPicture(std::unique_ptr<CPicture> picture);
    // Copies the current picture, applies `effect` to the copy and commits it.
    // Nothing happens while no picture is loaded.
    template <typename Effect>
    bool ApplyEffect(Effect&& effect) {
        if (!m_bLoaded) return false;
        auto copy = std::make_unique<CPicture>();
        copy->Copy(*m_pCurrent, true, true, true);
        effect(*copy);
        CommitPicture(std::move(copy));
        return true;
    }

    // ---- text tool -------------------------------------------------------
    // The text tool's launch. `edit` gets a full copy of the current picture
    // to write into, the framed copy at the frame's size to show, and the
    // framed rectangle in picture pixels (unclamped); when it returns true
    // the full copy becomes the current picture as one undo step, otherwise
    // nothing changes. Nothing happens while no picture is loaded.
    using TextEdit = std::function<bool(CPicture& full, const CPicture& framed, const Rect& crop)>;
    bool AddText(const TextEdit& edit);

    // ---- decoration ------------------------------------------------------
    // Takes over `border` (null for none); the offsets are kept.
    void SetBorder(std::unique_ptr<CPicture> border);

    // ---- gallery ---------------------------------------------------------
    // Remembers `folder`, lists its pictures and shows page 0. An empty
    // folder (a cancelled picker) changes nothing.
    void OpenFolder(const std::string& folder);
    void RescanFolder();  // scan m_strFolder again and show page 0
    // Shows the page's thumbnails kept from before at once and has the
    // others made on worker threads; their slots stay empty meanwhile.
    void FillThumbnails();
    // Moves the thumbnails made since into the slots of the page shown and
    // repaints the strip; results for another page or folder are dropped.
    void CollectThumbnails();
    // Blocks until every slot of the page shown has its thumbnail, for
    // callers without an event loop.
    void WaitForThumbnails();
    bool ThumbnailsPending() const;
    void UpdatePageButtons();
    void NextPage();
    void PreviousPage();
    void UpdateHotThumb(Point p);
    // The strip's share of a left-button release: loads the slot's file when
    // the press was on the same slot, as a button would, also while its
    // thumbnail is still being made, and, for a release
    // inside the strip area that ends no drag, resets the border offsets.
    void SelectThumbnail(Point p);
    // Loads a picture file as a thumbnail click does (type by extension). A
    // file that cannot be decoded keeps the session and tells the view.
    bool LoadPicture(const std::string& path);
    const std::vector<std::string>& PathList() const { return m_paths; }

    // ---- open with ---------------------------------------------------------
    // A path handed to the program or dropped on the window. A folder opens
    // as the folder picker opens it; a picture file opens its folder at the
    // page holding it and loads it as a click on its thumbnail does. Returns
    // a message naming the path when something went wrong, else "": a path
    // that is missing, unreadable or no picture the strip lists changes
    // nothing; a listed picture that will not decode is loaded as a click
    // loads it.
    std::string OpenPath(const std::string& path);

    // ---- export ----------------------------------------------------------
    // What export says when nothing is loaded.
    static constexpr const char* kNothingToExport = "图像编辑区是空的,不能导出壁纸!";
    struct ExportResult {
        bool written = false;
        std::string message;  // for a message box; empty when there is nothing to say
        std::string path;     // the path written (with an extension added)
    };
    // Writes the preview to `path`. A name without an extension gets
    // `defaultExtension` ("jpg", "bmp" or "png", from the chosen filter).
    ExportResult ExportWallpaper(const std::string& path, const std::string& defaultExtension);

    // Releases every picture: thumbnails, loaded, preview, border and ring.
    void FreePictures();

    // ---- the pictures, read-only: the session owns them ------------------
    const CPicture* Thumb(int slot) const { return m_pThumbs[slot].get(); }
    const CPicture* Loaded() const { return m_pLoaded.get(); }
    // Always the picture of ring slot m_nHistoryCur (null before a load).
    const CPicture* Current() const { return m_pCurrent; }
    const CPicture* Preview() const { return m_pPreview.get(); }
    const CPicture* Border() const { return m_pBorder.get(); }
    const CPicture* HistorySlot(int slot) const { return m_pHistory[slot].get(); }

    // ---- fields, named as the editor's -----------------------------------
    Rect m_rcThumbs[kThumbCount];
    std::string m_strFolder;
    int m_nPage = 0;
    Rect m_rcFrame;
    Rect m_rcPicture;
    int32_t m_nScreenWidth = 0;
    int32_t m_nScreenHeight = 0;
    int m_nZoom = 0;
    int m_nSizeId = 1101;
    int m_nHistoryCur = 0;
    int m_nHistoryTop = 0;
    Point m_ptLast;
    int32_t m_nBorderOffsetX = 0;
    int32_t m_nBorderOffsetY = 0;
    bool m_bDragPicture = false;
    bool m_bDragBorder = false;
    bool m_bLoaded = false;
    int m_nHotThumb = 1;
    int m_nPressedThumb = -1;  // the strip slot the left button went down on

private:
    void Invalidate(const Rect& r) { m_view->Invalidate(r); }

    // Shared with the thumbnail cache, which never changes them.
    std::shared_ptr<const CPicture> m_pThumbs[kThumbCount];
    bool m_bThumbPending[kThumbCount] = {};
    std::unique_ptr<CPicture> m_pLoaded;
    CPicture* m_pCurrent = nullptr;  // not owned: the ring's slot m_nHistoryCur holds it
    std::unique_ptr<CPicture> m_pPreview;
    std::unique_ptr<CPicture> m_pBorder;
    std::unique_ptr<CPicture> m_pHistory[kHistorySize];

    void ClampToFrame(Rect& r) const;
    // Sizes the picture rectangle for the current picture at the zoom, from
    // its top-left corner, raising the zoom to the smallest percentage that
    // covers the frame, then clamps it against the frame.
    void FitPictureRect();
    // FitPictureRect when the current picture's size differs from the one the
    // rectangle was made for (a quarter turn, or undo/redo across one).
    void FollowCurrentSize();
    int ThumbSlotAt(Point p) const;
    void FreeThumbnails();
    ThumbnailWorkers& Workers();
    void WakeForThumbnails();  // on a worker thread

    SessionView m_nullView;
    SessionView* m_view = &m_nullView;
    std::mutex m_viewMutex;  // a worker reads m_view while the window may replace it
    Rect m_rcEditingArea = kEditingArea;
    bool m_bModified = false;
    // The picture size m_rcPicture was made for, at m_nZoom.
    uint32_t m_nRectPictureWidth = 0;
    uint32_t m_nRectPictureHeight = 0;
    std::string m_strLoadMessage;
    std::vector<std::string> m_paths;
    NameOrder m_nameOrder = NaturalLess;
    // Each strip fill has a number of its own; thumbnails made for an
    // earlier one are not shown.
    uint64_t m_nThumbGeneration = 0;
    std::atomic<bool> m_bThumbsWaking{false};
    std::unique_ptr<ThumbnailCache> m_thumbCache;
    std::unique_ptr<ThumbnailWorkers> m_thumbWorkers;  // started by the first strip fill
};
