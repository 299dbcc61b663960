// SPDX-License-Identifier: MIT
// CVexlorDlg: the editor, the program's one main dialog (template 102). It
// owns the editing session (EditingSession, plain C++: pictures, ring,
// geometry, gallery), turns its messages into calls on it, paints from the
// session's fields, and keeps the controls and the skinned caption.
#pragma once

#include <QIcon>
#include <QString>
#include <optional>

#include "editor/EditorCommands.h"
#include "session/Decorations.h"
#include "session/EditingSession.h"
#include "session/ScreenSizes.h"
#include "text/TextDialogSettings.h"
#include "ui/SkinnedDialog.h"

struct BorderListEntry;
class CMyButton;
class CMyButtonBlue;
class CMyComboBox;

// The system menu's About item.
constexpr int IDM_ABOUTBOX = 0x0010;

class CVexlorDlg : public SkinnedDialog, public SessionView {
    Q_OBJECT

public:
    explicit CVexlorDlg(QWidget* parent = nullptr);
    ~CVexlorDlg() override;

    // ---- operations offered to the other parts of the editor -------------------
    void LoadSettings();
    // Writes the settings at once: they are written as they are chosen, so
    // that a window started beside this one (or after a crash) finds them.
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
    // A size radio's click: its preset, or for the custom radio the size
    // the list of today's screens shows.
    void ApplyScreenSize(int id);
    // Every change of the screen size in the window ends here: radio `id`
    // (a preset or the custom one) becomes the chosen one, the session takes
    // the width x height (each side 1 to kMaxScreenSide) and the window
    // follows it.
    void ApplyScreenSize(int id, int32_t width, int32_t height);
    void OnSizeLabelClicked(int id);
    void OnCustomSizeLabelClicked();
    // An entry chosen from the list of today's screens: its size as the
    // custom size, or for 其他尺寸… the size typed into its dialog.
    void OnTodaysSizeSelect();
    // 其他尺寸…: the dialog for any width and height; cancelled, nothing
    // changes.
    void ChooseOtherSize();
    // Makes `size` the custom size, shown by the list, and applies it.
    void ChooseCustomSize(ScreenDimensions size);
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
    // The home-page link, pressed from the keyboard or by a screen reader.
    void OnHomePageLink();
    // Fills the decoration list (the 框饰选择 combo) with the entries for the
    // session's screen size (BorderListFor).
    void FillBorderList();

    // ---- SessionView -----------------------------------------------------------
    void Invalidate(const Rect& area) override;
    void ShowZoom(int zoom) override;
    void EnableUndoRedo(bool undo, bool redo) override;
    void EnablePageButtons(bool previous, bool next) override;
    void PictureUnreadable(const std::string& path) override;
    void PictureRefused(const std::string& message) override;
    void ThumbnailsReady() override;
    bool ConfirmReplaceEdits() override;
    void PictureLoaded(const std::string& path) override;

    // The strip slot's hint: the file's name, pixel size and file size.
    QString ClientToolTip(Point point, Rect* area) override;

    // ---- fields ----------------------------------------------------------------
    // The editing session: its pictures (Loaded(), Current(), ...) and its state
    // (Zoom(), Frame(), ...), changed only through its operations.
    EditingSession m_session;
    // The border styles drawn at the screen size, kept while it is chosen.
    DrawnBorders m_drawnBorders;
    int m_nTypedZoom = 0;  // the zoom edit's number, exchanged by DoDataExchange

    // Controls bound to widget classes.
    CMyButton* m_btnEffect[kAddTextCommandId - kFirstEffectCommandId + 1] = {};
    CMyButton* m_btnOpen = nullptr;
    CMyButton* m_btnPrevPage = nullptr;
    CMyButton* m_btnNextPage = nullptr;
    CMyButton* m_btnExit = nullptr;
    CMyButton* m_btnZoomOut = nullptr;
    CMyButton* m_btnZoomIn = nullptr;
    CMyButton* m_btnSearch = nullptr;
    CMyButtonBlue* m_btnUndo = nullptr;
    CMyButtonBlue* m_btnRedo = nullptr;
    CMyButtonBlue* m_btnExport = nullptr;
    CMyComboBox* m_cbBorder = nullptr;
    CMyComboBox* m_cbTodaysSize = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(KeyMessage& msg) override;

    void OnPaint(PaintDC& dc) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonDblClk(unsigned flags, Point point) override;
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
    // The About cell goes by the system menu's About entry.
    QString CaptionCellName(skin::CaptionCell cell) override;

private:
    // The editor's keys (Ctrl+Z, Page Down, arrows, ...): each makes the
    // call its button or mouse action makes. True when the key was used.
    bool HandleEditorKey(const KeyMessage& msg);
    // A click on the button when it is enabled, as the mouse would make it.
    void ClickIfEnabled(int id);
    // After an entry was chosen in the open list of `list` (a click or
    // Enter there), the keys go back to the frame: the arrows move the
    // picture again instead of stepping through the list.
    void FocusFrameAfterChoice(const CMyComboBox* list);
    // A click or a wheel turn in the frame gives the frame the keys.
    void FocusFrameAt(Point point);
    // Hints for every button and the list of today's screens, with the key
    // where there is one.
    void SetButtonHints();
    // Where the export dialog starts: the last folder exported to, else the
    // photo's own, with the photo's name, the size and the last extension.
    QString SuggestedExportPath() const;
    void FreePictures();
    void RunAboutBox();
    // Asks before unsaved changes are dropped; true when the editor may close.
    bool ConfirmQuit();
    // Refills the decoration list after a change of screen size: a border
    // style that is laid follows, the same style at the new size chosen and
    // laid; an ornament or a GIF of the user's is kept as it is.
    void RefillBorderList();
    // Lays the picture of a border style entry: built in, or drawn at the
    // screen size (once while that size is chosen).
    void LayBorderStyle(const BorderListEntry& entry);
    // Fills the list of today's screens: the table's sizes, the custom size
    // when it is none of them, and 其他尺寸…; the custom size's entry is
    // selected.
    void ShowCustomSizeInList();
    // Ctrl+L: the list of today's screens with the focus, dropped open.
    void OpenTodaysSizeList();

    // The size the custom radio stands for, kept with the settings.
    ScreenDimensions m_customSize = kDefaultTodaysScreen;

    bool m_bHomePagePressed = false;
    // Set once the settings read at start-up are shown: only choices made
    // afterwards are written back.
    bool m_bSettingsShown = false;
    // Remembered while the program runs, for the next export's suggestion.
    std::string m_strLastExportFolder;
    std::string m_strLastExportExtension = "jpg";
    // The text dialog's settings at its last 确 定: the next opening starts
    // from them (kept while the program runs, not stored).
    std::optional<TextDialogSettings> m_lastTextSettings;
};
