// SPDX-License-Identifier: MIT
// The undo ring: the last six states of the picture being edited.
//
// The slots form a ring. The top index holds the newest state, the current
// index the one shown; undo and redo move the current index between the
// oldest state still kept and the top. A push after an undo drops every redo
// step and makes the new state the top.
#pragma once

#include <memory>

#include "image/Picture.h"

class UndoRing {
public:
    static constexpr int kSize = 6;

    // Empties every slot and keeps `first` alone, in slot 0.
    void Restart(std::unique_ptr<CPicture> first);
    // Makes `picture` the newest state and the current one. Every redo step
    // goes, and so does the slot after the old top; with redo pending that
    // costs the oldest undo step as well.
    void Push(std::unique_ptr<CPicture> picture);
    // Releases every picture; the indexes stay where they were.
    void Clear();

    bool CanUndo() const;
    bool CanRedo() const;
    // Each returns false and changes nothing when there is no such step.
    bool Undo();
    bool Redo();

    // The picture of the current slot; null after Clear and before a start.
    const CPicture* Current() const { return m_pHistory[m_nHistoryCur].get(); }
    const CPicture* Slot(int slot) const { return m_pHistory[slot].get(); }
    int CurrentIndex() const { return m_nHistoryCur; }
    int TopIndex() const { return m_nHistoryTop; }

private:
    static int Next(int slot) { return (slot + 1) % kSize; }
    static int Previous(int slot) { return (slot + kSize - 1) % kSize; }

    std::unique_ptr<CPicture> m_pHistory[kSize];
    int m_nHistoryCur = 0;
    int m_nHistoryTop = 0;
};
