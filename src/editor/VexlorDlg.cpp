#include "editor/VexlorDlg.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include "editor/EditorCommands.h"
#include "editor/VexlorDlgTemplate.h"
#include "platform/BusyCursor.h"
#include "platform/FileNameCollator.h"
#include "platform/QtGeometry.h"
#include "platform/Shell.h"
#include "platform/Surface.h"
#include "session/Decorations.h"
#include "session/ScreenSizes.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"
#include "ui/CaptionPictures.h"
#include "ui/MyButton.h"
#include "ui/MyButtonBlue.h"
#include "ui/MyComboBox.h"
#include "ui/SkinColours.h"
#include "ui/WebLinks.h"

namespace {

const QString kSection = QStringLiteral("ParaInfo");
const QString kKeyFolder = QStringLiteral("InitDir");
const QString kKeySize = QStringLiteral("InitType");
const QString kProductTitle = QStringLiteral("霓影手机壁纸编辑器");
constexpr int kFirstSizeRadio = 1101;
constexpr int kLastSizeRadio = 1117;
constexpr int kCustomSizeRadio = 1120;
// A size label's id plus this is its radio's id.
constexpr int kLabelToRadio = 45;

const QColor kSlotColour(60, 60, 60);
const QColor kHotSlotColour(255, 0, 0);
const QColor kFrameOutlineColour(103, 103, 103);

// Paths are bytes on Linux; the shell hands us text.
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

CVexlorDlg::CVexlorDlg(QWidget* parent) : SkinnedDialog(EditorDialogTemplate(), skin::CaptionParts::Editor(), parent) {
    m_session.SetView(this);
    m_session.SetNameOrder(FileManagerNameOrder());

    // Controls that draw themselves.
    for (int id = kEffectFirst; id <= kEffectLast; ++id) BindControl(id, m_btnEffect[id - kEffectFirst]);
    BindControl(1008, m_btnOpen);
    BindControl(1005, m_btnPrevPage);
    BindControl(1009, m_btnNextPage);
    BindControl(1002, m_btnExit);
    BindControl(1003, m_btnZoomOut);
    BindControl(1004, m_btnZoomIn);
    BindControl(1377, m_btnSearch);
    BindControl(1231, m_btnUndo);
    BindControl(1232, m_btnRedo);
    BindControl(1001, m_btnExport);
    BindControl(1054, m_cbBorder);

    // Command table; the first matching row wins. Paint, mouse, close,
    // destroy, colours and the caption are the virtual handlers below.
    OnCommandId(1008, &CVexlorDlg::OpenFolder);
    OnCommandId(1005, &CVexlorDlg::OnPrevPage);
    OnCommandId(1009, &CVexlorDlg::OnNextPage);
    OnCommandRange(1101, 1120, &CVexlorDlg::ApplyScreenSize);
    OnCommandRange(1056, 1117, &CVexlorDlg::OnSizeLabelClicked);  // the radios are taken above
    OnCommandRange(1201, 1232, &CVexlorDlg::OnEffectCommand);
    OnCommandId(1003, &CVexlorDlg::OnZoomOut);
    OnCommandId(1004, &CVexlorDlg::OnZoomIn);
    OnCommandId(1002, &CVexlorDlg::OnExit);
    OnCommandId(1001, &CVexlorDlg::ExportWallpaper);
    OnNotifyCode(1054, Notify::SelEndOk, &CVexlorDlg::OnBorderSelect);
    OnCommandId(1377, &CVexlorDlg::OnSearch);
}

CVexlorDlg::~CVexlorDlg() {
    // The session would free them too; the view must not be called from its
    // destructor, as this dialog is half gone by then.
    m_session.SetView(nullptr);
    FreePictures();
}

// ---- start-up ---------------------------------------------------------------------

bool CVexlorDlg::OnInitDialog() {
    SkinnedDialog::OnInitDialog();

    const QString about = QStringLiteral("关于 Vexlor(&A)...");
    if (!about.isEmpty()) {
        GetSystemMenu().AppendSeparator();
        GetSystemMenu().Append(IDM_ABOUTBOX, about);
    }
    LimitText(1013, 4);
    SetDlgItemText(1375, weblinks::HomePageAddress());
    // The editing area is where the template puts group box 1055.
    m_session.SetEditingArea(GetDlgItemRect(1055));
    DragAcceptFiles(true);

    LoadSettings();
    if (!m_session.Folder().empty()) m_session.RescanFolder();
    CheckRadioButton(kFirstSizeRadio, kCustomSizeRadio, m_session.SizeId());
    ApplyScreenSize(m_session.SizeId());
    return true;
}

void CVexlorDlg::DoDataExchange(DataExchange& dx) {
    // The edit shows the session's zoom; what is typed there goes to the
    // session only with Enter.
    if (!dx.Saving()) m_nTypedZoom = m_session.Zoom();
    DDX_Text(dx, 1013, m_nTypedZoom);
}

void CVexlorDlg::OnOK() {
    // Enter never closes the editor.
}

void CVexlorDlg::OnCancel() {
    // Escape never closes the editor either: a stray key must not lose edits.
}

bool CVexlorDlg::PreTranslateMessage(KeyMessage& msg) {
    if (msg.virtualKey == VK_ESCAPE && msg.targetId == 1013) {
        SetDlgItemInt(1013, m_session.Zoom());
        return true;
    }
    if (msg.virtualKey == VK_RETURN && msg.targetId == 1013) {
        // A text that is not a number is reported and leaves the zoom as it was.
        m_nTypedZoom = m_session.Zoom();
        UpdateData(true);
        m_session.SetZoom(m_nTypedZoom);
    }
    return false;
}

// ---- settings ----------------------------------------------------------------------

void CVexlorDlg::LoadSettings() {
    Shell& shell = CurrentShell();
    m_session.RememberFolder(PathBytes(shell.ReadText(kSection, kKeyFolder, QString())));
    int id = shell.ReadInt(kSection, kKeySize, kFirstSizeRadio);
    if (id < kFirstSizeRadio || id > kLastSizeRadio) id = kFirstSizeRadio;
    m_session.SetSizeId(id);
}

void CVexlorDlg::SaveSettings() {
    Shell& shell = CurrentShell();
    shell.WriteText(kSection, kKeyFolder, PathText(m_session.Folder()));
    shell.WriteInt(kSection, kKeySize, m_session.SizeId());
}

// ---- the session's view --------------------------------------------------------------

void CVexlorDlg::Invalidate(const Rect& area) { InvalidateRect(area); }

void CVexlorDlg::ShowZoom(int zoom) { SetDlgItemInt(1013, zoom); }

void CVexlorDlg::EnableUndoRedo(bool undo, bool redo) {
    EnableDlgItem(1231, undo);
    EnableDlgItem(1232, redo);
}

void CVexlorDlg::EnablePageButtons(bool previous, bool next) {
    EnableDlgItem(1005, previous);
    EnableDlgItem(1009, next);
}

void CVexlorDlg::PictureUnreadable(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    CurrentShell().MessageBox(QStringLiteral("无法打开图片：") + PathText(name), kProductTitle);
}

void CVexlorDlg::PictureRefused(const std::string& message) {
    CurrentShell().MessageBox(QString::fromStdString(message), kProductTitle);
}

void CVexlorDlg::ThumbnailsReady() {
    // A worker thread: the session is only touched on the window's thread.
    QMetaObject::invokeMethod(
        this, [this] { m_session.CollectThumbnails(); }, Qt::QueuedConnection);
}

void CVexlorDlg::BeginEditing(std::unique_ptr<CPicture> decoded) { m_session.BeginEditing(std::move(decoded)); }

void CVexlorDlg::UpdateUndoRedoButtons() { m_session.UpdateUndoRedoButtons(); }

void CVexlorDlg::FreePictures() { m_session.FreePictures(); }

// ---- commands ---------------------------------------------------------------------

void CVexlorDlg::OpenFolder() {
    // The home folder is where a user's pictures live; the working folder is
    // wherever the program happened to be started.
    const QString folder = CurrentShell().PickFolder(QStringLiteral("请选择文件夹(包括子文件夹)"), QDir::homePath());
    if (folder.isEmpty()) return;
    // Only the scan runs here; the thumbnails come in as they are made.
    m_session.OpenFolder(PathBytes(folder));
}

void CVexlorDlg::OpenPath(const QString& path) {
    const std::string message = m_session.OpenPath(PathBytes(path));
    if (!message.empty()) CurrentShell().MessageBox(QString::fromStdString(message), kProductTitle);
}

void CVexlorDlg::OnDropFiles(const QStringList& paths) {
    if (!paths.isEmpty()) OpenPath(paths.first());
}

void CVexlorDlg::OnPrevPage() { m_session.PreviousPage(); }

void CVexlorDlg::OnNextPage() { m_session.NextPage(); }

void CVexlorDlg::ApplyScreenSize(int id) {
    m_session.SetSizeId(id);
    // The custom-size radio (hidden) has no preset and changes nothing else.
    const ScreenSizePreset* preset = FindScreenSize(id);
    if (!preset) return;
    m_session.ApplyScreenSize(preset->width, preset->height);
    RefillBorderList();
}

void CVexlorDlg::RefillBorderList() {
    if (!m_cbBorder) return;
    const QString chosen = m_cbBorder->currentIndex() >= 0 ? m_cbBorder->GetSelText() : QString();
    m_cbBorder->ClearItems();
    FillBorderList();
    // Set without the selection notification, which would load the entry again.
    const int kept = chosen.isEmpty() ? -1 : m_cbBorder->findText(chosen);
    if (kept >= 0 && m_session.Border()) {
        m_cbBorder->setCurrentIndex(kept);
    } else {
        if (m_session.Border()) m_session.SetBorder(nullptr);
        m_cbBorder->setCurrentIndex(0);
    }
}

void CVexlorDlg::FillBorderList() {
    if (!m_cbBorder) return;
    for (const BorderListEntry& e : BorderList())
        m_cbBorder->AddItem(QString::fromStdString(e.text), QString::fromStdString(e.data), NoSwatch);
}

void CVexlorDlg::OnSizeLabelClicked(int id) { ClickDlgButton(id + kLabelToRadio); }

void CVexlorDlg::OnEffectCommand(int id) {
    const std::string caption = GetDlgItemText(id).toStdString();
    if (!m_session.IsLoaded()) return;
    BusyCursor busy;
    if (const EffectEntry* effect = FindEffectByCaption(caption)) {
        m_session.ApplyEffect([effect](CPicture& p) { effect->apply(p); });
    } else if (caption == kAddTextCaption) {
        AddText();
    } else if (caption == kUndoCaption) {
        m_session.Undo();
    } else if (caption == kRedoCaption) {
        m_session.Redo();
    }
    m_session.UpdateUndoRedoButtons();
}

void CVexlorDlg::AddText() {
    m_session.AddText([this](CPicture& full, const CPicture& framed, const Rect& crop) {
        CDlgText dlg(this);
        dlg.m_pFramed = &framed;
        dlg.m_pPicture = &full;
        dlg.m_rcCrop = crop;
        // A dialog that could not be made ends with neither result: cancel.
        return dlg.DoModal() == IDOK;
    });
}

void CVexlorDlg::OnZoomOut() { m_session.ZoomStep(-1); }

void CVexlorDlg::OnZoomIn() { m_session.ZoomStep(1); }

void CVexlorDlg::OnExit() {
    if (!ConfirmQuit()) return;
    SaveSettings();
    PostQuitMessage(0);
}

bool CVexlorDlg::ConfirmQuit() {
    if (!m_session.IsLoaded() || !m_session.IsModified()) return true;
    return CurrentShell().AskYesNo(QStringLiteral("当前图像已修改且尚未导出，确定要退出吗？"), kProductTitle);
}

void CVexlorDlg::ExportWallpaper() {
    if (!m_session.IsLoaded()) {
        CurrentShell().MessageBox(QString::fromUtf8(EditingSession::kNothingToExport), kProductTitle);
        return;
    }
    const QString jpg = QStringLiteral("手机壁纸 (*.jpg)");
    const QString bmp = QStringLiteral("手机壁纸 (*.bmp)");
    const QString png = QStringLiteral("手机壁纸 (*.png)");
    QString chosenFilter;
    const QString path = CurrentShell().SaveFileName(QStringLiteral("导出壁纸"),
                                                     jpg + QStringLiteral(";;") + bmp + QStringLiteral(";;") + png,
                                                     QStringLiteral("jpg"), &chosenFilter);
    if (path.isEmpty()) return;
    EditingSession::ExportResult result;
    {
        BusyCursor busy;
        const char* extension = chosenFilter == bmp ? "bmp" : chosenFilter == png ? "png" : "jpg";
        result = m_session.ExportWallpaper(PathBytes(path), extension);
    }
    if (!result.message.empty()) CurrentShell().MessageBox(QString::fromStdString(result.message), kProductTitle);
}

void CVexlorDlg::OnBorderSelect() {
    if (!m_cbBorder) return;
    m_session.SetBorder(nullptr);
    const QString text = m_cbBorder->GetSelText();
    if (text == QString::fromUtf8(kCustomDecoration)) {
        const QString path = CurrentShell().OpenFileName(QStringLiteral("自定义框饰"),
                                                         QStringLiteral("框饰文件 (*.gif)"), QStringLiteral("gif"));
        if (!path.isEmpty()) m_session.SetBorder(std::make_unique<CPicture>(PathBytes(path).c_str(), kFormatGif));
    } else if (text != QString::fromUtf8(kNoDecoration)) {
        const QByteArray bytes = CurrentShell().Resource(m_cbBorder->GetSelData().toInt(), QStringLiteral("GifFrame"));
        if (!bytes.isEmpty()) {
            const std::vector<uint8_t> data(bytes.begin(), bytes.end());
            m_session.SetBorder(LoadBuiltInBorder(data));
        }
    }
    InvalidateRect(m_session.Frame());
}

void CVexlorDlg::OnSearch() { OnWebSearch(GetDlgItemText(1376)); }

// ---- painting -----------------------------------------------------------------------

void CVexlorDlg::OnPaint(PaintDC& dc) {
    const Rect client = dc.ClientRect();
    Surface mem(client.Width(), client.Height(), dc.DevicePixelRatio());
    if (!mem.IsValid()) return;
    mem.FillSolidRect(client, skin::ClientColour());

    for (int i = 0; i < EditingSession::kThumbCount; ++i) {
        const Rect slot = m_session.ThumbRect(i);
        mem.FillSolidRect(slot, kSlotColour);
        if (const CPicture* thumb = m_session.Thumb(i)) {
            const int tw = static_cast<int>(thumb->GetWidth());
            const int th = static_cast<int>(thumb->GetHeight());
            // A very long, thin picture keeps its decoded size as a thumbnail.
            mem.IntersectClipRect(slot);
            if (tw > th)
                thumb->Draw(&mem, slot.left, slot.top + (slot.Height() - th) / 2, tw, th);
            else
                thumb->Draw(&mem, slot.left + (slot.Width() - tw) / 2, slot.top, tw, th);
            mem.ResetClip();
        }
        if (i == m_session.HotThumb()) mem.FrameRect(slot, kHotSlotColour);
    }

    const Rect frame = m_session.Frame();
    mem.FrameRect(frame, kFrameOutlineColour);
    m_session.ComposePreview();
    if (m_session.Preview()) m_session.Preview()->Draw(&mem, frame);
    dc.BitBlt(0, 0, mem);
}

// ---- mouse -------------------------------------------------------------------------

void CVexlorDlg::OnLButtonDown(unsigned, Point point) {
    // The home-page label takes no mouse input: its press and release reach us.
    m_bHomePagePressed = GetDlgItemRect(1375).Contains(point);
    m_session.LeftButtonDown(point);
}

void CVexlorDlg::OnLButtonUp(unsigned, Point point) {
    if (m_session.Strip().SlotAt(point) >= 0) {
        // A release over a slot may decode a large picture.
        BusyCursor busy;
        m_session.SelectThumbnail(point);
    } else {
        m_session.SelectThumbnail(point);
    }
    m_session.EndDrags();
    const bool clicked = m_bHomePagePressed && GetDlgItemRect(1375).Contains(point);
    m_bHomePagePressed = false;
    if (clicked) OpenHomePage();
}

void CVexlorDlg::OnRButtonDown(unsigned, Point point) { m_session.RightButtonDown(point); }

void CVexlorDlg::OnRButtonUp(unsigned, Point) { m_session.EndDrags(); }

void CVexlorDlg::OnMouseMove(unsigned, Point point) { m_session.MouseMove(point); }

bool CVexlorDlg::OnMouseWheel(unsigned, int delta, Point screenPoint) {
    m_session.MouseWheel(ScreenToClient(screenPoint), delta);
    return true;
}

// ---- ending -------------------------------------------------------------------------

void CVexlorDlg::OnClose() {
    if (!ConfirmQuit()) return;
    SaveSettings();
    EndDialog(IDCANCEL);
}

void CVexlorDlg::OnDestroy() {
    TemplateDialog::OnDestroy();
    FreePictures();
}

void CVexlorDlg::OnSysCommand(int id) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        RunAboutBox();
        return;
    }
    TemplateDialog::OnSysCommand(id);
}

void CVexlorDlg::RunAboutBox() {
    CAboutDlg about(this);
    about.DoModal();
}

// ---- skinned caption ----------------------------------------------------------------

void CVexlorDlg::OnAboutCell() { RunAboutBox(); }

void CVexlorDlg::OnSponsorLink() { OpenHomePage(); }
