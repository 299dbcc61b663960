// SPDX-License-Identifier: MIT
// Effects, undo and redo: the session's side of the undo ring.
#include "session/EditingSession.h"

void EditingSession::ShowHistoryStep() {
    m_bModified = true;
    DropViewCopies();
    FollowCurrentSize();
    Invalidate(m_rcFrame);
}

void EditingSession::Undo() {
    if (m_history.Undo()) ShowHistoryStep();
}

void EditingSession::Redo() {
    if (m_history.Redo()) ShowHistoryStep();
}

void EditingSession::CommitPicture(std::unique_ptr<CPicture> picture) {
    m_history.Push(std::move(picture));
    ShowHistoryStep();
}

void EditingSession::UpdateUndoRedoButtons() { m_view->EnableUndoRedo(CanUndo(), CanRedo()); }
