// CVexlorDlg: the editor, the program's one main dialog (template 102). It
// owns the editing session (EditingSession, plain C++: pictures, ring,
// geometry, gallery), turns its messages into calls on it, paints from the
// session's fields, and keeps the controls and the skinned caption.
#pragma once

#include <QIcon>
#include <QString>

#include "session/EditingSession.h"
#include "ui/SkinnedDialog.h"

class CMyButton;
class CMyButtonBlue;
class CMyComboBox;

// The system menu's About item.
constexpr int IDM_ABOUTBOX = 0x0010;

class CVexlorDlg : public SkinnedDialog, public SessionView {
    Q_OBJECT

public:
    static constexpr int kEffectFirst = 1201;
    static constexpr int kEffectLast = 1221;

    explicit CVexlorDlg(QWidget* parent = nullptr);
    ~CVexlorDlg() override;

    // ---- operations offered to the other parts of the editor -------------------
    void LoadSettings();
    void SaveSettings();
    // Puts a freshly decoded picture (taken over) into the session.
    void BeginEditing(std::unique_ptr<CPicture> decoded);
    void UpdateUndoRedoButtons();
    // Opens a picture file or a folder named on the command line or dropped
    // on the window; says so in a message box when it cannot.
    void OpenPath(const QString& path);

    // ---- handlers of the command table ----------------------------------------
    void OpenFolder();
    void OnPrevPage();
    void OnNextPage();
    void ApplyScreenSize(int id);
    void OnSizeLabelClicked(int id);
    void OnEffectCommand(int id);
    // 添加文字: the text dialog over the framed area; confirmed, its picture
    // becomes the current one as one undo step.
    void AddText();
    void OnZoomOut();
    void OnZoomIn();
    void OnExit();
    void ExportWallpaper();
    void OnBorderSelect();
    void OnSearch();
    // Fills the decoration list (combo 1054) with its 90 entries.
    void FillBorderList();

    // ---- SessionView -----------------------------------------------------------
    void Invalidate(const Rect& area) override;
    void ShowZoom(int zoom) override;
    void EnableUndoRedo(bool undo, bool redo) override;
    void EnablePageButtons(bool previous, bool next) override;
    void PictureUnreadable(const std::string& path) override;
    void PictureRefused(const std::string& message) override;
    void ThumbnailsReady() override;

    // ---- fields ----------------------------------------------------------------
    // The editing session: its pictures (Loaded(), Current(), ...) and its state
    // (Zoom(), Frame(), ...), changed only through its operations.
    EditingSession m_session;
    int m_nTypedZoom = 0;  // the zoom edit's number, exchanged by DoDataExchange

    // Controls bound to widget classes.
    CMyButton* m_btnEffect[kEffectLast - kEffectFirst + 1] = {};
    CMyButton* m_btnOpen = nullptr;        // 1008
    CMyButton* m_btnPrevPage = nullptr;    // 1005
    CMyButton* m_btnNextPage = nullptr;    // 1009
    CMyButton* m_btnExit = nullptr;        // 1002
    CMyButton* m_btnZoomOut = nullptr;     // 1003
    CMyButton* m_btnZoomIn = nullptr;      // 1004
    CMyButton* m_btnSearch = nullptr;      // 1377
    CMyButtonBlue* m_btnUndo = nullptr;    // 1231
    CMyButtonBlue* m_btnRedo = nullptr;    // 1232
    CMyButtonBlue* m_btnExport = nullptr;  // 1001
    CMyComboBox* m_cbBorder = nullptr;     // 1054

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(KeyMessage& msg) override;

    void OnPaint(PaintDC& dc) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    void OnRButtonUp(unsigned flags, Point point) override;
    void OnMouseMove(unsigned flags, Point point) override;
    bool OnMouseWheel(unsigned flags, int delta, Point screenPoint) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnSysCommand(int id) override;
    void OnDropFiles(const QStringList& paths) override;

    void OnAboutCell() override;
    void OnSponsorLink() override;

private:
    void FreePictures();
    void RunAboutBox();
    // Asks before unsaved changes are dropped; true when the editor may close.
    bool ConfirmQuit();
    // Keeps the decoration whose entry the refilled list still holds.
    void RefillBorderList();

    bool m_bHomePagePressed = false;
};
