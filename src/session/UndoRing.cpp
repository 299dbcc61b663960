// SPDX-License-Identifier: MIT
#include "session/UndoRing.h"

#include <utility>

// Undo and redo only move an index round a ring of owned pictures; Push, Clear and Restart release
// them.
void UndoRing::Restart(std::unique_ptr<CPicture> first) {
    Clear();
    m_pHistory[0] = std::move(first);
    m_nHistoryCur = m_nHistoryTop = 0;
}

void UndoRing::Push(std::unique_ptr<CPicture> picture) {
    const int newTop = Next(m_nHistoryTop);
    int i = m_nHistoryCur;
    // With current 2 and top 4 this empties 3, 4 and 5, and the new picture then lands in 3.
    do {
        i = Next(i);
        m_pHistory[i].reset();
    } while (i != newTop);
    m_nHistoryCur = Next(m_nHistoryCur);
    m_nHistoryTop = m_nHistoryCur;
    m_pHistory[m_nHistoryCur] = std::move(picture);
}

void UndoRing::Clear() {
    for (auto& slot : m_pHistory) slot.reset();
}

bool UndoRing::CanUndo() const {
    const int prev = Previous(m_nHistoryCur);
    // In a full ring the slot before the oldest state holds the newest, so the index test keeps
    // undo from wrapping.
    return prev != m_nHistoryTop && m_pHistory[prev] != nullptr;
}

bool UndoRing::CanRedo() const { return m_pHistory[Next(m_nHistoryCur)] != nullptr && m_nHistoryCur != m_nHistoryTop; }

bool UndoRing::Undo() {
    if (!CanUndo()) return false;
    m_nHistoryCur = Previous(m_nHistoryCur);
    return true;
}

bool UndoRing::Redo() {
    if (!CanRedo()) return false;
    m_nHistoryCur = Next(m_nHistoryCur);
    return true;
}
