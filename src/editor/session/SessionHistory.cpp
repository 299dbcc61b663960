// The undo ring: six slots, the current picture always in slot m_nHistoryCur.
#include "editor/session/EditingSession.h"

void EditingSession::PushHistory(CPicture* picture) {
    const int newTop = (m_nHistoryTop + 1) % kHistorySize;
    // Discards every redo step and the slot after the old newest one; with
    // redo pending that costs the oldest undo step as well.
    int i = m_nHistoryCur;
    do {
        i = (i + 1) % kHistorySize;
        delete m_pHistory[i];
        m_pHistory[i] = nullptr;
    } while (i != newTop);
    m_nHistoryCur = (m_nHistoryCur + 1) % kHistorySize;
    m_nHistoryTop = m_nHistoryCur;
    m_pHistory[m_nHistoryCur] = picture;
}

void EditingSession::ClearHistory() {
    for (CPicture*& slot : m_pHistory) {
        delete slot;
        slot = nullptr;
    }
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
    m_pCurrent = m_pHistory[m_nHistoryCur];
    Invalidate(m_rcFrame);
}

void EditingSession::Redo() {
    if (!CanRedo()) return;
    m_nHistoryCur = (m_nHistoryCur + 1) % kHistorySize;
    m_pCurrent = m_pHistory[m_nHistoryCur];
    Invalidate(m_rcFrame);
}

void EditingSession::UpdateUndoRedoButtons() { m_view->EnableUndoRedo(CanUndo(), CanRedo()); }
