// SPDX-License-Identifier: MIT
// The thumbnail strip: a folder's pictures six to a page, their thumbnails
// made on worker threads, and the slots the pointer is over and went down on.
//
// Geometry is in client pixels of the editor dialog, as the session's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gallery/FolderListing.h"
#include "gallery/NameOrder.h"
#include "image/Picture.h"
#include "session/SessionView.h"

class ThumbnailCache;
class ThumbnailWorkers;

class ThumbnailStrip {
public:
    static constexpr int kSlotCount = 6;
    // The strip's hover and click area, all four bounds inclusive.
    static constexpr Rect kArea{18, 18, 648, 118};
    // What the strip draws: its slots and, below them, the bar that marks
    // the loaded picture's slot. A new page or a new picture repaints all of
    // it, so that the bar moves with them.
    static constexpr Rect kPaintArea{kArea.left, kArea.top, kArea.right, kArea.bottom + 5};
    // The bar under `slot` (a slot's rectangle) that marks the loaded picture.
    static Rect MarkUnder(const Rect& slot) { return Rect(slot.left, slot.bottom + 2, slot.right, slot.bottom + 5); }

    ThumbnailStrip();
    // Waits for the thumbnails being made: the workers call back into the strip.
    ~ThumbnailStrip();
    ThumbnailStrip(const ThumbnailStrip&) = delete;
    ThumbnailStrip& operator=(const ThumbnailStrip&) = delete;

    // Where repaints, page buttons and finished thumbnails are reported; null
    // for nowhere. Safe while workers run.
    void SetView(SessionView* view);
    // The order of the names (natural, case-insensitive by default), and
    // how to sort many names in it at once (none: one comparison at a time).
    void SetNameOrder(NameOrder order, NameSort sort = {}) {
        m_nameOrder = std::move(order);
        m_nameSort = std::move(sort);
    }
    const NameOrder& Order() const { return m_nameOrder; }
    const NameSort& Sort() const { return m_nameSort; }
    // How a large folder is handed over (tests make it small and hold it).
    void SetListingPace(const FolderListingPace& pace) { m_listingPace = pace; }

    // Remembers `folder`, lists its pictures and shows page 0. An empty
    // folder (a cancelled picker) changes nothing. A small folder is listed
    // before this returns; a large one is read and ordered on a thread of
    // its own, and page 0 shows as soon as its names are known, while the
    // rest of the list arrives in name order behind it (Collect takes it).
    void OpenFolder(const std::string& folder);
    // Remembers `folder` as it was saved, without listing it yet.
    void RememberFolder(const std::string& folder) { m_strFolder = folder; }
    void Rescan();  // list the remembered folder again and show page 0
    // True while the listing of the folder still has names to hand over.
    bool Listing() const { return m_listing != nullptr; }
    // Blocks until the folder is listed whole, for callers without an
    // event loop.
    void WaitForListing();
    // Remembers `folder` and lists it as OpenFolder does, but shows the page
    // that holds `file` (a path in it, spelt as the list spells it), with the
    // pointer over its slot. In a large folder the strip stays empty until
    // the list reaches `file`; should it never come (gone meanwhile), page 0
    // shows once the list is whole.
    void OpenFolderAt(const std::string& folder, const std::string& file);

    // Shows the page's thumbnails kept from before at once and has the
    // others made on worker threads; their slots stay empty meanwhile.
    void Fill();
    // Moves the thumbnails made since into the slots of the page shown and
    // repaints the strip; results for another page or folder are dropped.
    // Appends the names listed since to the list as well: they sort after
    // every name there, so the page shown keeps its files, and it is filled
    // again only when it had room for them.
    void Collect();
    // Blocks until every slot of the page shown has its thumbnail, for
    // callers without an event loop.
    void WaitForThumbnails();
    bool Pending() const;
    void UpdatePageButtons();
    void NextPage();
    void PreviousPage();
    // Releases the thumbnails shown; those still being made are not shown.
    void Free();

    // ---- the pointer -----------------------------------------------------
    static bool InArea(Point p);
    // The slot under `p`, or -1.
    int SlotAt(Point p) const;
    // Moves the hot slot to the one under `p`; outside the strip it stays.
    void UpdateHot(Point p);
    // A left-button press: remembers the slot under `p` (or none).
    void Press(Point p) { m_nPressedThumb = SlotAt(p); }
    // The slot pressed last, forgotten from now on.
    int TakePressed() { return std::exchange(m_nPressedThumb, -1); }
    // The file of the slot under `p` when that is `pressed` and holds one,
    // also while its thumbnail is still being made; else "".
    std::string FileAt(Point p, int pressed) const;

    // ---- what the strip shows --------------------------------------------
    // Null for an empty slot; a picture without pixels for an unreadable file.
    const CPicture* Thumb(int slot) const { return m_pThumbs[slot].get(); }
    const Rect& SlotRect(int slot) const { return m_rcThumbs[slot]; }
    int HotSlot() const { return m_nHotThumb; }
    int Page() const { return m_nPage; }
    const std::string& Folder() const { return m_strFolder; }
    const std::vector<std::string>& Paths() const { return m_paths; }
    // The file shown in a slot of the page, or "" for an empty slot.
    std::string SlotPath(int slot) const;
    // A slot whose file was tried and could not be read.
    bool SlotUnreadable(int slot) const;

private:
    void Invalidate() { m_view->Invalidate(kPaintArea); }
    ThumbnailWorkers& Workers();
    void WakeForThumbnails();  // on a worker thread
    void TakeListed();         // the listing's paths into the list
    void StartListing();
    // Shows the page of the list's entry `index` with the pointer over it.
    void ShowEntry(size_t index);

    SessionView m_nullView;
    SessionView* m_view = &m_nullView;
    std::mutex m_viewMutex;  // a worker reads m_view while the window may replace it
    Rect m_rcThumbs[kSlotCount];
    std::string m_strFolder;
    std::vector<std::string> m_paths;
    NameOrder m_nameOrder = NaturalLess;
    NameSort m_nameSort;
    FolderListingPace m_listingPace;
    std::unique_ptr<FolderListing> m_listing;  // while names are still to come
    std::string m_strWanted;  // the file whose page is shown once it is listed
    size_t m_nSearched = 0;   // entries of the list already looked through for it
    int m_nPage = 0;
    int m_nHotThumb = 1;
    int m_nPressedThumb = -1;
    // Shared with the thumbnail cache, which never changes them.
    std::shared_ptr<const CPicture> m_pThumbs[kSlotCount];
    bool m_bThumbPending[kSlotCount] = {};
    // Each fill has a number of its own; thumbnails made for an earlier one
    // are not shown.
    uint64_t m_nThumbGeneration = 0;
    std::atomic<bool> m_bThumbsWaking{false};
    std::unique_ptr<ThumbnailCache> m_thumbCache;
    std::unique_ptr<ThumbnailWorkers> m_thumbWorkers;  // started by the first fill
};
