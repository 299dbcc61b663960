// The undo ring: six slots, the current picture always in slot m_nHistoryCur.
#include "session/EditingSession.h"

void EditingSession::PushHistory(std::unique_ptr<CPicture> picture) {
    const int newTop = (m_nHistoryTop + 1) % kHistorySize;
    // Discards every redo step and the slot after the old newest one; with
    // redo pending that costs the oldest undo step as well.
    int i = m_nHistoryCur;
    do {
        i = (i + 1) % kHistorySize;
        m_pHistory[i].reset();
    } while (i != newTop);
    m_nHistoryCur = (m_nHistoryCur + 1) % kHistorySize;
    m_nHistoryTop = m_nHistoryCur;
    m_pHistory[m_nHistoryCur] = std::move(picture);
}

void EditingSession::ClearHistory() {
    for (auto& slot : m_pHistory) slot.reset();
    m_pCurrent = nullptr;
}

bool EditingSession::CanUndo() const {
    const int prev = (m_nHistoryCur + kHistorySize - 1) % kHistorySize;
    return prev != m_nHistoryTop && m_pHistory[prev] != nullptr;
}

bool EditingSession::CanRedo() const {
    const int next = (m_nHistoryCur + 1) % kHistorySize;
    return m_pHistory[next] != nullptr && m_nHistoryCur != m_nHistoryTop;
}

void EditingSession::Undo() {
    if (!CanUndo()) return;
    m_nHistoryCur = (m_nHistoryCur + kHistorySize - 1) % kHistorySize;
    m_pCurrent = m_pHistory[m_nHistoryCur].get();
    m_bModified = true;
    FollowCurrentSize();
    Invalidate(m_rcFrame);
}

void EditingSession::Redo() {
    if (!CanRedo()) return;
    m_nHistoryCur = (m_nHistoryCur + 1) % kHistorySize;
    m_pCurrent = m_pHistory[m_nHistoryCur].get();
    m_bModified = true;
    FollowCurrentSize();
    Invalidate(m_rcFrame);
}

void EditingSession::CommitPicture(std::unique_ptr<CPicture> picture) {
    CPicture* committed = picture.get();
    PushHistory(std::move(picture));
    m_pCurrent = committed;
    m_bModified = true;
    FollowCurrentSize();
    Invalidate(m_rcFrame);
}

void EditingSession::UpdateUndoRedoButtons() { m_view->EnableUndoRedo(CanUndo(), CanRedo()); }
