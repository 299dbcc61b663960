// SPDX-License-Identifier: MIT
// The editing session: every field and operation of the editor that does not
// need a window. The editor dialog owns one, turns its messages into calls
// here and paints from what it reads back; the tests and `vexlor wallpaper`
// drive the very same code without a display. Its state changes only through
// its operations; it holds the undo ring (UndoRing) and the thumbnail strip
// (ThumbnailStrip), and forwards the strip's operations the window calls.
//
// Geometry is in client pixels of the editor dialog; rectangles include their
// left and top edges and exclude their right and bottom edges.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gallery/NameOrder.h"
#include "image/Picture.h"
#include "image/PictureFit.h"
#include "image/RegionResample.h"
#include "session/SessionView.h"
#include "session/ThumbnailStrip.h"
#include "session/UiMessage.h"
#include "session/UndoRing.h"

class EditingSession {
public:
    static constexpr int kThumbCount = ThumbnailStrip::kSlotCount;
    static constexpr int kHistorySize = UndoRing::kSize;
    static constexpr int kMaxZoom = 1600;
    // The editing area (group box 1055) in client pixels of the standard layout.
    static constexpr Rect kEditingArea{170, 132, 523, 483};
    // The strip's hover and click area, all four bounds inclusive.
    static constexpr Rect kStripArea = ThumbnailStrip::kArea;

    EditingSession();
    ~EditingSession();
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    // Where the session reports; null for nowhere.
    void SetView(SessionView* view) {
        m_view = view ? view : &m_nullView;
        m_strip.SetView(view);
    }
    void SetEditingArea(const Rect& area) { m_rcEditingArea = area; }
    // The order of the strip's names (natural, case-insensitive by default),
    // and how to sort many names in it at once.
    void SetNameOrder(NameOrder order, NameSort sort = {}) { m_strip.SetNameOrder(std::move(order), std::move(sort)); }

    // ---- screen size ------------------------------------------------------
    // How a screen size is framed. The seventeen preset sizes, and any size
    // whose frame is drawn at its own size, work on a copy of the picture
    // shrunk to about 800 pixels on its shorter side, one client pixel per
    // picture pixel at 100 %, and resample the framed area to the screen by
    // nearest pixel: right while the frame is (nearly) the screen.
    //
    // Any other size is larger than its frame (1080 x 2400 is drawn 139 x
    // 311) and is framed at the photo's own detail: the working picture is
    // the photo reduced (Lanczos-3, in one step from the decoded photo) only
    // as far as the frame, scaled up to the screen, still covers it, so that
    // at 100 % the framed area holds one working pixel per wallpaper pixel;
    // there the wallpaper is cut from it at whole pixels, its pixels
    // resampled once in all. A photo with fewer pixels than the screen is
    // enlarged (Catmull-Rom) to the working picture, and a zoom past 100 %
    // enlarges the framed region. The zoom counts client pixels per pixel
    // of the working picture as drawn at that scale, so 100 % is one
    // wallpaper pixel per working pixel. Effects and text act on the working
    // picture; the frame shows the wallpaper reduced to the frame.
    static bool FramesAtPhotoDetail(int32_t width, int32_t height);
    // Wallpaper pixels per client pixel of `frame` for a width x height
    // screen: 0 for the sizes framed one to one.
    static double WallpaperScaleFor(const Rect& frame, int32_t width, int32_t height);
    bool AtPhotoDetail() const { return m_dWallpaperPerClient > 0; }
    // Wallpaper pixels per client pixel of the frame; 0 for the sizes framed
    // one to one.
    double WallpaperPerClient() const { return m_dWallpaperPerClient; }
    // Where a frame for a W x H screen goes in the editing area: centred at
    // its own size, or scaled down to fit.
    Rect ComputeFrameRect(int32_t width, int32_t height) const;
    // Sets the screen size and moves the frame; the picture rectangle is
    // clamped against the new frame as a drag is (the zoom rises when it no
    // longer covers it); the border stays.
    void ApplyScreenSize(int32_t width, int32_t height);
    // The radio button of the size chosen in the window, kept with the
    // settings; the window applies its preset with ApplyScreenSize.
    void SetSizeId(int id) { m_nSizeId = id; }

    // ---- loading ---------------------------------------------------------
    // Starts a fresh session with a freshly decoded picture. The session
    // never changes it: the fit makes a picture of its own where it
    // resizes, and the undo ring starts from a copy, so a caller may hand
    // the same decoded picture to one session after another (one per
    // screen size) without copying it.
    void BeginEditing(std::shared_ptr<const CPicture> decoded);
    // The picture was changed (an effect, undo or redo) since it was loaded
    // or last exported.
    bool IsModified() const { return m_bModified; }
    // Shrinks or enlarges the loaded picture as a load does. A picture that
    // cannot be enlarged to cover the frame within the memory limit (a
    // sliver such as 65535 x 1) loses its pixels and leaves kTooThinMessage
    // as the load message.
    void FitLoadedPicture();
    static constexpr const char* kTooThinMessage = VEXLOR_TR_NOOP("Vexlor", "图片的长宽比过于悬殊，无法放进相框");
    // What the last load has to tell the user; empty when nothing.
    const std::string& LoadMessage() const { return m_strLoadMessage; }
    // The first step of the fit: a picture larger than 800 x 800 shrinks
    // until its shorter side is about 800. False: it keeps its size.
    static bool ShrinkForEditing(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight);
    // Why `picture`, loaded as it is, could not be framed for a width x height
    // screen, found without making anything: kTooThinMessage where the fit
    // would refuse it, the picture limit's message where the preview of that
    // size would pass the limit. Empty when it can be framed.
    std::string FrameRefusal(const CPicture& picture, int32_t width, int32_t height) const;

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

    // ---- placing from the keyboard ---------------------------------------
    // Centres the picture under the frame at the current zoom; an odd spare
    // pixel lies to the right of or below the frame.
    void CenterPicture();
    // The smallest zoom at which the picture covers the frame, centred.
    void FitPictureToFrame();
    // Drags the picture by (dx, dy) as the left button does: pressed inside
    // the frame, moved, released.
    void DragPictureBy(int32_t dx, int32_t dy);

    // ---- preview ---------------------------------------------------------
    // Rebuilds m_pPreview: the framed area of the current picture, resampled
    // to the screen size, with the border laid over it.
    void ComposePreview();
    // The framed rectangle in picture pixels (left, top, right, bottom; rows
    // from the top), as ComposePreview crops it. False when the zoom is 0.
    bool FramedRect(Rect* out) const { return FramedRectFor(m_rcFrame, m_rcPicture, m_nZoom, out); }
    // The same for any frame, picture rectangle and zoom.
    static bool FramedRectFor(const Rect& frame, const Rect& picture, int zoom, Rect* out);
    // A copy of the current picture cropped to the framed rectangle and
    // resampled to width x height by nearest pixel (at the photo's detail:
    // the framed region, resampled as ResampleRegion does): the preview before its
    // decoration (at the screen size) and the text tool's background (at the
    // frame's size). An empty picture when nothing is loaded.
    std::unique_ptr<CPicture> FramedCopy(int32_t width, int32_t height) const;
    // What the frame shows, to be drawn into the frame rectangle: the
    // preview (stretched by the drawing) for the sizes framed one to one;
    // at the photo's detail a picture of the frame's size times
    // `deviceScale` (the display's pixels per client pixel, so that a scaled
    // display shows the wallpaper's detail rather than enlarged blocks),
    // composed from a reduced copy of the working picture, only the pixels
    // the frame shows. Null when nothing is loaded.
    const CPicture* ComposeFrameView(double deviceScale = 1.0);
    // At the photo's detail, the framed region of the current picture in
    // its own pixels (rows from the top), at the screen's aspect.
    PictureRegion WorkingRegion() const;

    // ---- undo ring -------------------------------------------------------
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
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
        copy->Copy(*Current(), true, true);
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
    void OpenFolder(const std::string& folder) { m_strip.OpenFolder(folder); }
    // The folder saved with the settings, listed by the next RescanFolder.
    void RememberFolder(const std::string& folder) { m_strip.RememberFolder(folder); }
    void RescanFolder() { m_strip.Rescan(); }  // list Folder() again and show page 0
    // Shows the page's thumbnails kept from before at once and has the
    // others made on worker threads; their slots stay empty meanwhile.
    void FillThumbnails() { m_strip.Fill(); }
    // Moves the thumbnails made since into the slots of the page shown and
    // repaints the strip; results for another page or folder are dropped.
    void CollectThumbnails() { m_strip.Collect(); }
    // Blocks until every slot of the page shown has its thumbnail, for
    // callers without an event loop.
    void WaitForThumbnails() { m_strip.WaitForThumbnails(); }
    // Blocks until the folder shown is listed whole (a large one is listed
    // on a thread of its own; CollectThumbnails takes what it hands over).
    void WaitForListing() { m_strip.WaitForListing(); }
    bool Listing() const { return m_strip.Listing(); }
    bool ThumbnailsPending() const { return m_strip.Pending(); }
    void UpdatePageButtons() { m_strip.UpdatePageButtons(); }
    void NextPage() { m_strip.NextPage(); }
    void PreviousPage() { m_strip.PreviousPage(); }
    void UpdateHotThumb(Point p) { m_strip.UpdateHot(p); }
    // The strip's share of a left-button release: loads the slot's file when
    // the press was on the same slot, as a button would, also while its
    // thumbnail is still being made, and, for a release
    // inside the strip area that ends no drag, resets the border offsets.
    void SelectThumbnail(Point p);
    // Loads a picture file as a thumbnail click does (type by extension). A
    // file that cannot be decoded keeps the session and tells the view; a
    // decoded one replaces unsaved edits only when the view agrees.
    bool LoadPicture(const std::string& path);
    // How a file is loaded for the current screen size: shrunk while it is
    // decoded for the sizes framed one to one, whole at the photo's detail
    // (the session then reduces it to what the screen needs).
    ResampleRule LoadRule() const { return AtPhotoDetail() ? nullptr : ShrinkForEditing; }
    const std::vector<std::string>& PathList() const { return m_strip.Paths(); }
    // The file of the picture being edited, as the strip lists it; empty
    // before a load and for a picture given as pixels (BeginEditing).
    const std::string& LoadedPath() const { return m_strLoadedPath; }
    // The strip slot of the page shown that holds the picture being edited,
    // or -1.
    int LoadedSlot() const;
    // The file shown in a strip slot of the page, or "" for an empty slot.
    std::string SlotPath(int slot) const;
    // A slot whose file was tried and could not be read.
    bool SlotUnreadable(int slot) const;
    // False when the user keeps unsaved edits rather than have another
    // picture replace them (the view is asked); true when nothing is lost.
    bool MayReplacePicture();

    // ---- open with ---------------------------------------------------------
    // A path handed to the program or dropped on the window. A folder opens
    // as the folder picker opens it; a picture file opens its folder at the
    // page holding it and loads it as a click on its thumbnail does. Returns
    // a message naming the path when something went wrong, else "": a path
    // that is missing, unreadable or no picture the strip lists changes
    // nothing; a listed picture that will not decode is loaded as a click
    // loads it.
    UiMessage OpenPath(const std::string& path);

    // ---- export ----------------------------------------------------------
    // What export says when nothing is loaded.
    static constexpr const char* kNothingToExport = VEXLOR_TR_NOOP("Vexlor", "图像编辑区是空的,不能导出壁纸!");
    struct ExportResult {
        bool written = false;
        UiMessage message;  // for a message box; empty when there is nothing to say
        std::string path;   // the path written (with an extension added)
    };
    // Writes the preview to `path`. A name without an extension gets
    // `defaultExtension` ("jpg", "bmp" or "png", from the chosen filter).
    ExportResult ExportWallpaper(const std::string& path, const std::string& defaultExtension);

    // Releases every picture: thumbnails, loaded, preview, border and ring.
    void FreePictures();

    // ---- the pictures, read-only: the session owns them ------------------
    const CPicture* Thumb(int slot) const { return m_strip.Thumb(slot); }
    const CPicture* Loaded() const { return m_pLoaded.get(); }
    // The picture of the ring's current slot (null before a load).
    const CPicture* Current() const { return m_history.Current(); }
    const CPicture* Preview() const { return m_pPreview.get(); }
    const CPicture* Border() const { return m_pBorder.get(); }
    const UndoRing& History() const { return m_history; }
    const ThumbnailStrip& Strip() const { return m_strip; }

    // ---- the state, read-only --------------------------------------------
    bool IsLoaded() const { return m_bLoaded; }
    const Rect& Frame() const { return m_rcFrame; }
    // Where the current picture lies at the zoom, in client pixels.
    const Rect& PictureRect() const { return m_rcPicture; }
    int Zoom() const { return m_nZoom; }
    int32_t ScreenWidth() const { return m_nScreenWidth; }
    int32_t ScreenHeight() const { return m_nScreenHeight; }
    int SizeId() const { return m_nSizeId; }
    int32_t BorderOffsetX() const { return m_nBorderOffsetX; }
    int32_t BorderOffsetY() const { return m_nBorderOffsetY; }
    bool DraggingPicture() const { return m_bDragPicture; }
    bool DraggingBorder() const { return m_bDragBorder; }
    const std::string& Folder() const { return m_strip.Folder(); }
    int Page() const { return m_strip.Page(); }
    int HotThumb() const { return m_strip.HotSlot(); }
    const Rect& ThumbRect(int slot) const { return m_strip.SlotRect(slot); }

private:
    void Invalidate(const Rect& r) { m_view->Invalidate(r); }

    void ClampToFrame(Rect& r) const;
    // Working pixels per pixel of the picture as the geometry draws it at
    // 100 %: 1 for the sizes framed one to one; at the photo's detail the
    // wallpaper's scale, less for a picture too small to cover the frame so.
    double WorkingPerGeometry(const CPicture& picture) const;
    // The size the geometry (picture rectangle and zoom) gives `picture`.
    void GeometrySize(const CPicture& picture, uint32_t& width, uint32_t& height) const;
    // At the photo's detail: resizes the freshly loaded picture to what the
    // screen needs. Why it cannot be framed, or empty.
    std::string ResizeForScreen();
    // The fit refused the loaded picture: it stays without pixels, carrying
    // `refusal` as its error and as the load message.
    void RefuseLoaded(const std::string& refusal);
    // Forgets the reduced copies the frame view is composed from.
    void DropViewCopies();
    // A screen size change that changes how the picture is framed.
    void ReframeForNewScale();
    // FrameRefusal's too-thin test at the photo's detail.
    std::string DetailRefusal(const CPicture& picture, int32_t width, int32_t height) const;
    // Sizes the picture rectangle for the current picture at the zoom, from
    // its top-left corner, raising the zoom to the smallest percentage that
    // covers the frame, then clamps it against the frame.
    void FitPictureRect();
    // FitPictureRect when the current picture's size differs from the one the
    // rectangle was made for (a quarter turn, or undo/redo across one).
    void FollowCurrentSize();
    // Shows a picture that undo or redo made current.
    void ShowHistoryStep();

    SessionView m_nullView;
    SessionView* m_view = &m_nullView;
    Rect m_rcEditingArea = kEditingArea;
    Rect m_rcFrame;
    Rect m_rcPicture;
    int32_t m_nScreenWidth = 0;
    int32_t m_nScreenHeight = 0;
    int m_nZoom = 0;
    int m_nSizeId = 1101;
    Point m_ptLast;
    int32_t m_nBorderOffsetX = 0;
    int32_t m_nBorderOffsetY = 0;
    bool m_bDragPicture = false;
    bool m_bDragBorder = false;
    bool m_bLoaded = false;
    bool m_bModified = false;
    // The picture size m_rcPicture was made for, at m_nZoom.
    uint32_t m_nRectPictureWidth = 0;
    uint32_t m_nRectPictureHeight = 0;
    std::string m_strLoadMessage;
    std::string m_strLoadedPath;
    std::shared_ptr<const CPicture> m_pLoaded;
    std::unique_ptr<CPicture> m_pPreview;
    std::unique_ptr<CPicture> m_pBorder;
    // At the photo's detail: wallpaper pixels per client pixel (0 otherwise),
    // the current picture reduced to its geometry size times the display
    // scale (null when it is no larger), the frame view and the decoration
    // reduced to the frame.
    double m_dWallpaperPerClient = 0;
    std::unique_ptr<CPicture> m_pDisplay;
    bool m_bDisplayReady = false;
    // The display scale the reduced copies were made for.
    double m_dViewScale = 1.0;
    std::unique_ptr<CPicture> m_pFrameView;
    std::unique_ptr<CPicture> m_pBorderView;
    UndoRing m_history;
    // Last: its workers are joined before anything else goes.
    ThumbnailStrip m_strip;
};
