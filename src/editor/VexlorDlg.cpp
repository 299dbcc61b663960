// SPDX-License-Identifier: MIT
#include "editor/VexlorDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

#include "editor/EditorCommands.h"
#include "editor/EditorControls.h"
#include "editor/MessageText.h"
#include "editor/VexlorDlgTemplate.h"
#include "platform/BusyCursor.h"
#include "platform/FileNameCollator.h"
#include "platform/PrefixText.h"
#include "platform/QtGeometry.h"
#include "platform/Shell.h"
#include "platform/Surface.h"
#include "platform/Translated.h"
#include "session/Decorations.h"
#include "session/ScreenSizes.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"
#include "ui/CaptionPictures.h"
#include "ui/MyButton.h"
#include "ui/MyButtonBlue.h"
#include "ui/MyComboBox.h"
#include "ui/ProductName.h"
#include "ui/SkinColours.h"
#include "ui/SkinPainter.h"
#include "ui/WebLinks.h"

namespace {

using namespace editor_ids;

const QString kSection = QStringLiteral("ParaInfo");
const QString kKeyFolder = QStringLiteral("InitDir");
const QString kKeySize = QStringLiteral("InitType");
const QString kKeyCustomSize = QStringLiteral("CustomSize");  // "1080x2400"

const QColor kSlotColour(60, 60, 60);
const QColor kHotSlotColour(255, 0, 0);
const QColor kFrameOutlineColour(103, 103, 103);

// Paths are bytes on Linux; the shell hands us text.
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The title of the message boxes, and the caption's first words.
QString ProductTitle() { return Translated(kProductName); }
QString EditorTitle() { return ProductTitle() + QLatin1Char(' ') + QLatin1String(kProductCaptionVersion); }

// The border list shows its entries translated; each keeps the list's own
// text, which names the decoration, under this role.
constexpr int kSourceTextRole = Qt::UserRole + 1;
QString SourceText(const QComboBox& combo, int index) { return combo.itemData(index, kSourceTextRole).toString(); }

// A border list entry as the user reads it: the style's name translated,
// its size as it stands.
QString DisplayText(const BorderListEntry& entry) {
    if (entry.style < 0) return Translated(entry.text);
    const std::string name = kBorderStyles[entry.style];
    return Translated(name) + QString::fromStdString(entry.text.substr(std::min(name.size(), entry.text.size())));
}

}  // namespace

CVexlorDlg::CVexlorDlg(QWidget* parent) : SkinnedDialog(EditorDialogTemplate(), skin::CaptionParts::Editor(), parent) {
    m_session.SetView(this);
    SetWindowText(EditorTitle());
    m_session.SetNameOrder(FileManagerNameOrder(), FileManagerNameSort());

    // Controls that draw themselves.
    for (int id = kFirstEffectCommandId; id <= kAddTextCommandId; ++id)
        BindControl(id, m_btnEffect[id - kFirstEffectCommandId]);
    BindControl(kOpenFolder, m_btnOpen);
    BindControl(kPrevPage, m_btnPrevPage);
    BindControl(kNextPage, m_btnNextPage);
    BindControl(kExit, m_btnExit);
    BindControl(kZoomOut, m_btnZoomOut);
    BindControl(kZoomIn, m_btnZoomIn);
    BindControl(kSearch, m_btnSearch);
    BindControl(kUndoCommandId, m_btnUndo);
    BindControl(kRedoCommandId, m_btnRedo);
    BindControl(kExport, m_btnExport);
    BindControl(kBorderList, m_cbBorder);
    BindControl(kTodaysSizeList, m_cbTodaysSize);

    // Command table; the first matching row wins. Paint, mouse, close,
    // destroy, colours and the caption are the virtual handlers below.
    OnCommandId(kOpenFolder, &CVexlorDlg::OpenFolder);
    OnCommandId(kPrevPage, &CVexlorDlg::OnPrevPage);
    OnCommandId(kNextPage, &CVexlorDlg::OnNextPage);
    OnCommandRange(kFirstSizeRadio, kCustomSizeRadio, &CVexlorDlg::ApplyScreenSize);
    OnCommandRange(kFirstSizeLabel, kLastSizeLabel, &CVexlorDlg::OnSizeLabelClicked);
    OnCommandId(kCustomSizeLabel, &CVexlorDlg::OnCustomSizeLabelClicked);
    OnNotifyCode(kTodaysSizeList, Notify::SelEndOk, &CVexlorDlg::OnTodaysSizeSelect);
    OnCommandRange(kFirstEffectCommandId, kLastEffectCommandId, &CVexlorDlg::OnEffectCommand);
    OnCommandId(kZoomOut, &CVexlorDlg::OnZoomOut);
    OnCommandId(kZoomIn, &CVexlorDlg::OnZoomIn);
    OnCommandId(kExit, &CVexlorDlg::OnExit);
    OnCommandId(kExport, &CVexlorDlg::ExportWallpaper);
    OnNotifyCode(kBorderList, Notify::SelEndOk, &CVexlorDlg::OnBorderSelect);
    OnCommandId(kSearch, &CVexlorDlg::OnSearch);
    OnCommandId(kHomePage, &CVexlorDlg::OnHomePageLink);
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

    const QString about = QCoreApplication::translate("Vexlor", "关于 Vexlor(&A)...");
    if (!about.isEmpty()) {
        GetSystemMenu().AppendSeparator();
        GetSystemMenu().Append(IDM_ABOUTBOX, about);
    }
    LimitText(kZoomBox, 4);
    SetButtonHints();
    SetDlgItemText(kHomePage, weblinks::HomePageAddress());
    // The editing area is where the template puts group box kEditingArea.
    m_session.SetEditingArea(GetDlgItemRect(kEditingArea));
    DragAcceptFiles(true);

    LoadSettings();
    if (!m_session.Folder().empty()) m_session.RescanFolder();
    ShowCustomSizeInList();
    ApplyScreenSize(m_session.SizeId());
    // Grey until a picture is loaded: there is nothing to undo or redo.
    m_session.UpdateUndoRedoButtons();
    m_bSettingsShown = true;
    return true;
}

void CVexlorDlg::DoDataExchange(DataExchange& dx) {
    // The edit shows the session's zoom; what is typed there goes to the
    // session only with Enter.
    if (!dx.Saving()) m_nTypedZoom = m_session.Zoom();
    DDX_Text(dx, kZoomBox, m_nTypedZoom);
}

void CVexlorDlg::OnOK() {
    // Enter never closes the editor.
}

void CVexlorDlg::OnCancel() {
    // Escape never closes the editor either: a stray key must not lose edits.
}

bool CVexlorDlg::PreTranslateMessage(KeyMessage& msg) {
    if (msg.virtualKey == VK_ESCAPE && msg.targetId == kZoomBox) {
        SetDlgItemInt(kZoomBox, m_session.Zoom());
        return true;
    }
    if (msg.virtualKey == VK_RETURN && msg.targetId == kZoomBox) {
        // A text that is not a number is reported and leaves the zoom as it was.
        m_nTypedZoom = m_session.Zoom();
        UpdateData(true);
        m_session.SetZoom(m_nTypedZoom);
    }
    return HandleEditorKey(msg);
}

// ---- settings ----------------------------------------------------------------------

void CVexlorDlg::LoadSettings() {
    Shell& shell = CurrentShell();
    m_session.RememberFolder(PathBytes(shell.ReadText(kSection, kKeyFolder, QString())));
    ScreenDimensions custom{};
    const bool hasCustom =
        ParseScreenSizeSetting(shell.ReadText(kSection, kKeyCustomSize, QString()).toStdString(), &custom);
    if (hasCustom) m_customSize = custom;
    int id = shell.ReadInt(kSection, kKeySize, kFirstSizeRadio);
    // The custom radio counts only with its size stored beside it; settings
    // written before there was one start at the first preset, as they did.
    const bool preset = id >= kFirstSizeRadio && id <= kLastSizeRadio;
    if (!preset && !(id == kCustomSizeRadio && hasCustom)) id = kFirstSizeRadio;
    m_session.SetSizeId(id);
}

void CVexlorDlg::SaveSettings() {
    Shell& shell = CurrentShell();
    shell.WriteText(kSection, kKeyFolder, PathText(m_session.Folder()));
    shell.WriteInt(kSection, kKeySize, m_session.SizeId());
    shell.WriteText(kSection, kKeyCustomSize, QString::fromStdString(ScreenSizeSetting(m_customSize)));
}

// ---- the session's view --------------------------------------------------------------

void CVexlorDlg::Invalidate(const Rect& area) { InvalidateRect(area); }

void CVexlorDlg::ShowZoom(int zoom) { SetDlgItemInt(kZoomBox, zoom); }

void CVexlorDlg::EnableUndoRedo(bool undo, bool redo) {
    EnableDlgItem(kUndoCommandId, undo);
    EnableDlgItem(kRedoCommandId, redo);
}

void CVexlorDlg::EnablePageButtons(bool previous, bool next) {
    EnableDlgItem(kPrevPage, previous);
    EnableDlgItem(kNextPage, next);
}

void CVexlorDlg::PictureUnreadable(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    CurrentShell().MessageBox(QCoreApplication::translate("Vexlor", "无法打开图片：%1").arg(PathText(name)),
                              ProductTitle());
}

void CVexlorDlg::PictureRefused(const std::string& message) {
    CurrentShell().MessageBox(Translated(message), ProductTitle());
}

void CVexlorDlg::ThumbnailsReady() {
    // A worker thread: the session is only touched on the window's thread.
    QMetaObject::invokeMethod(
        this, [this] { m_session.CollectThumbnails(); }, Qt::QueuedConnection);
}

bool CVexlorDlg::ConfirmReplaceEdits() {
    return CurrentShell().AskYesNo(
        QCoreApplication::translate("Vexlor", "当前图像已修改且尚未导出，确定要打开另一张图片吗？"), ProductTitle());
}

void CVexlorDlg::PictureLoaded(const std::string& path) {
    // The caption names the picture being edited; a long name gives way in
    // its middle so that the caption's link keeps its place.
    const QString product = EditorTitle();
    const QString prefix = product + QStringLiteral(" - ");
    const QFontMetrics metrics(skin::CaptionTitleFont());
    const skin::CaptionLayout layout = skin::LayoutCaption(size(), product, skin::CaptionParts::Editor());
    const int room = (layout.sponsor.isNull() ? layout.about.left() : layout.sponsor.left()) - layout.title.left() -
                     metrics.horizontalAdvance(prefix) - 12;
    const QString name = QFileInfo(PathText(path)).fileName();
    SetWindowText(prefix + metrics.elidedText(name, Qt::ElideMiddle, qMax(room, 40)));
}

void CVexlorDlg::BeginEditing(std::unique_ptr<CPicture> decoded) { m_session.BeginEditing(std::move(decoded)); }

void CVexlorDlg::UpdateUndoRedoButtons() { m_session.UpdateUndoRedoButtons(); }

void CVexlorDlg::FreePictures() { m_session.FreePictures(); }

// ---- commands ---------------------------------------------------------------------

void CVexlorDlg::OpenFolder() {
    // The home folder is where a user's pictures live; the working folder is
    // wherever the program happened to be started.
    const QString folder = CurrentShell().PickFolder(
        QCoreApplication::translate("Vexlor", "请选择文件夹(包括子文件夹)"), QDir::homePath());
    if (folder.isEmpty()) return;
    // Only the scan runs here; the thumbnails come in as they are made.
    m_session.OpenFolder(PathBytes(folder));
    SaveSettings();
}

void CVexlorDlg::OpenPath(const QString& path) {
    const std::string folder = m_session.Folder();
    const UiMessage message = m_session.OpenPath(PathBytes(path));
    if (m_session.Folder() != folder) SaveSettings();
    if (!message.empty()) CurrentShell().MessageBox(MessageText(message), ProductTitle());
}

void CVexlorDlg::OnDropFiles(const QStringList& paths) {
    if (!paths.isEmpty()) OpenPath(paths.first());
}

void CVexlorDlg::OnPrevPage() { m_session.PreviousPage(); }

void CVexlorDlg::OnNextPage() { m_session.NextPage(); }

void CVexlorDlg::RefillBorderList() {
    if (!m_cbBorder) return;
    const QString chosen =
        m_cbBorder->currentIndex() >= 0 ? SourceText(*m_cbBorder, m_cbBorder->currentIndex()) : QString();
    m_cbBorder->ClearItems();
    FillBorderList();
    // A border style that is laid follows the screen: the same style at the
    // new size is chosen and laid (set without the selection notification,
    // which would ask for a GIF file or load the entry again).
    const std::optional<BorderListEntry> laid =
        m_session.Border() ? ParseBorderStyleText(chosen.toStdString()) : std::nullopt;
    if (laid) {
        const BorderListEntry follow = BorderStyleEntry(laid->style, m_session.ScreenWidth(), m_session.ScreenHeight());
        m_cbBorder->setCurrentIndex(m_cbBorder->findData(QString::fromStdString(follow.text), kSourceTextRole));
        if (follow.text != laid->text) LayBorderStyle(follow);
        return;
    }
    // Anything else stays as it is while the list still holds its entry.
    const int kept = chosen.isEmpty() ? -1 : m_cbBorder->findData(chosen, kSourceTextRole);
    if (kept >= 0 && m_session.Border()) {
        m_cbBorder->setCurrentIndex(kept);
    } else {
        if (m_session.Border()) m_session.SetBorder(nullptr);
        m_cbBorder->setCurrentIndex(0);
    }
}

void CVexlorDlg::FillBorderList() {
    if (!m_cbBorder) return;
    for (const BorderListEntry& e : BorderListFor(m_session.ScreenWidth(), m_session.ScreenHeight())) {
        m_cbBorder->AddItem(DisplayText(e), QString::fromStdString(e.data), NoSwatch);
        m_cbBorder->setItemData(m_cbBorder->count() - 1, QString::fromStdString(e.text), kSourceTextRole);
    }
}

void CVexlorDlg::OnEffectCommand(int id) {
    // The caption decides, as the user reads it: each command's caption is
    // compared in the language the window shows.
    const QString caption = GetDlgItemText(id);
    if (!m_session.IsLoaded()) return;
    BusyCursor busy;
    const EffectEntry* effect = nullptr;
    for (const EffectEntry& e : AllEffects()) {
        if (Translated(e.caption) == caption) {
            effect = &e;
            break;
        }
    }
    if (effect) {
        m_session.ApplyEffect([effect](CPicture& p) { effect->apply(p); });
    } else if (caption == Translated(kAddTextCaption)) {
        AddText();
    } else if (caption == Translated(kUndoCaption)) {
        m_session.Undo();
    } else if (caption == Translated(kRedoCaption)) {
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
        dlg.m_pStartSettings = m_lastTextSettings ? &*m_lastTextSettings : nullptr;
        // A dialog that could not be made ends with neither result: cancel.
        if (dlg.DoModal() != IDOK) return false;
        if (dlg.ConfirmedSettings()) m_lastTextSettings = dlg.ConfirmedSettings();
        return true;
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
    return CurrentShell().AskYesNo(QCoreApplication::translate("Vexlor", "当前图像已修改且尚未导出，确定要退出吗？"),
                                   ProductTitle());
}

void CVexlorDlg::ExportWallpaper() {
    if (!m_session.IsLoaded()) {
        CurrentShell().MessageBox(Translated(EditingSession::kNothingToExport), ProductTitle());
        return;
    }
    const QString filter = QCoreApplication::translate("Vexlor", "手机壁纸 (%1)");
    const QString jpg = filter.arg(QStringLiteral("*.jpg"));
    const QString bmp = filter.arg(QStringLiteral("*.bmp"));
    const QString png = filter.arg(QStringLiteral("*.png"));
    // The filter of the extension used last is the one offered first.
    QString chosenFilter = m_strLastExportExtension == "bmp" ? bmp : m_strLastExportExtension == "png" ? png : jpg;
    const QString path = CurrentShell().SaveFileName(QCoreApplication::translate("Vexlor", "导出壁纸"),
                                                     jpg + QStringLiteral(";;") + bmp + QStringLiteral(";;") + png,
                                                     QString::fromStdString(m_strLastExportExtension), &chosenFilter,
                                                     SuggestedExportPath());
    if (path.isEmpty()) return;
    EditingSession::ExportResult result;
    {
        BusyCursor busy;
        const char* extension = chosenFilter == bmp ? "bmp" : chosenFilter == png ? "png" : "jpg";
        result = m_session.ExportWallpaper(PathBytes(path), extension);
    }
    if (result.written) {
        const QFileInfo written(PathText(result.path));
        m_strLastExportFolder = PathBytes(written.absolutePath());
        if (!written.suffix().isEmpty()) m_strLastExportExtension = written.suffix().toLower().toStdString();
    }
    if (!result.message.empty()) CurrentShell().MessageBox(MessageText(result.message), ProductTitle());
}

QString CVexlorDlg::SuggestedExportPath() const {
    const QFileInfo photo(PathText(m_session.LoadedPath()));
    QString folder = PathText(m_strLastExportFolder);
    if (folder.isEmpty() && !m_session.LoadedPath().empty()) folder = photo.absolutePath();
    if (folder.isEmpty()) folder = PathText(m_session.Folder());
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString stem =
        photo.completeBaseName().isEmpty() ? QCoreApplication::translate("Vexlor", "壁纸") : photo.completeBaseName();
    const QString name = QStringLiteral("%1-%2x%3.%4")
                             .arg(stem)
                             .arg(m_session.ScreenWidth())
                             .arg(m_session.ScreenHeight())
                             .arg(QString::fromStdString(m_strLastExportExtension));
    return QDir(folder).filePath(name);
}

void CVexlorDlg::OnBorderSelect() {
    if (!m_cbBorder) return;
    m_session.SetBorder(nullptr);
    const QString text = SourceText(*m_cbBorder, m_cbBorder->currentIndex());
    const std::optional<BorderListEntry> entry =
        FindBorderEntryFor(m_session.ScreenWidth(), m_session.ScreenHeight(), text.toStdString());
    if (text == QString::fromUtf8(kCustomDecoration)) {
        const QString path = CurrentShell().OpenFileName(
            Translated(kCustomDecoration),
            QCoreApplication::translate("Vexlor", "框饰文件 (%1)").arg(QStringLiteral("*.gif")), QStringLiteral("gif"));
        if (!path.isEmpty()) {
            auto border = std::make_unique<CPicture>(PathBytes(path).c_str(), kFormatGif);
            if (border->IsValid()) {
                m_session.SetBorder(std::move(border));
            } else {
                // Said, not dropped in silence: the user chose this file.
                CurrentShell().MessageBox(
                    QCoreApplication::translate("Vexlor", "无法打开框饰文件：%1").arg(QFileInfo(path).fileName()),
                    ProductTitle());
            }
        }
    } else if (entry && entry->style >= 0) {
        LayBorderStyle(*entry);
    } else if (text != QString::fromUtf8(kNoDecoration)) {
        const QByteArray bytes = CurrentShell().Resource(m_cbBorder->GetSelData().toInt(), QStringLiteral("GifFrame"));
        if (!bytes.isEmpty()) {
            const std::vector<uint8_t> data(bytes.begin(), bytes.end());
            m_session.SetBorder(LoadBuiltInBorder(data));
        }
    }
    InvalidateRect(m_session.Frame());
    FocusFrameAfterChoice(m_cbBorder);
}

void CVexlorDlg::LayBorderStyle(const BorderListEntry& entry) {
    std::unique_ptr<CPicture> border;
    if (entry.Drawn()) {
        // No built-in picture at this size: the style is drawn for it, or
        // the one drawn when it was chosen before at this size is laid.
        BusyCursor busy;
        border = m_drawnBorders.Picture(entry);
    } else {
        const QByteArray bytes = CurrentShell().Resource(std::atoi(entry.data.c_str()), QStringLiteral("GifFrame"));
        if (!bytes.isEmpty()) border = LoadBuiltInBorder(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    if (border && !border->IsValid()) {
        CurrentShell().MessageBox(QCoreApplication::translate("Vexlor", "无法绘制%1：%2")
                                      .arg(DisplayText(entry), QString::fromUtf8(border->LastError())),
                                  ProductTitle());
        border.reset();
    }
    m_session.SetBorder(std::move(border));
    InvalidateRect(m_session.Frame());
}

void CVexlorDlg::OnSearch() { OnWebSearch(GetDlgItemText(kSearchText)); }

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
        if (m_session.SlotUnreadable(i)) {
            // A file that could not be read: a cross where its picture would be.
            const int cx = (slot.left + slot.right) / 2, cy = (slot.top + slot.bottom) / 2;
            for (int d = 0; d < 2; ++d) {
                mem.DrawLine(Point(cx - 12 + d, cy - 12), Point(cx + 12 + d, cy + 12), skin::ControlTextColour());
                mem.DrawLine(Point(cx + 12 + d, cy - 12), Point(cx - 12 + d, cy + 12), skin::ControlTextColour());
            }
        }
        if (i == m_session.HotThumb()) mem.FrameRect(slot, kHotSlotColour);
        // The picture being edited: a bar under its slot, which the hover
        // outline never covers.
        if (i == m_session.LoadedSlot()) mem.FillSolidRect(ThumbnailStrip::MarkUnder(slot), skin::ControlTextColour());
    }

    const Rect frame = m_session.Frame();
    mem.FrameRect(frame, kFrameOutlineColour);
    const qreal ratio = mem.DevicePixelRatio();
    if (ratio > 1.0 && m_session.AtPhotoDetail()) {
        // The wallpaper's detail at the display's own pixels.
        if (const CPicture* shown = m_session.ComposeFrameView(ratio)) {
            Surface pixels(static_cast<int>(shown->GetWidth()), static_cast<int>(shown->GetHeight()));
            shown->Draw(&pixels, 0, 0);
            QImage image = pixels.Image();
            image.setDevicePixelRatio(ratio);
            mem.DrawDevicePixels(frame, image);
        }
    } else if (const CPicture* shown = m_session.ComposeFrameView()) {
        shown->Draw(&mem, frame);
    }
    dc.BitBlt(0, 0, mem);
}

// ---- mouse -------------------------------------------------------------------------

void CVexlorDlg::OnLButtonDown(unsigned, Point point) {
    FocusFrameAt(point);
    // The home-page label takes no mouse input: its press and release reach us.
    m_bHomePagePressed = GetDlgItemRect(kHomePage).Contains(point);
    m_session.LeftButtonDown(point);
}

void CVexlorDlg::OnLButtonDblClk(unsigned flags, Point point) {
    OnLButtonDown(flags, point);
    if (m_session.Frame().Contains(point)) m_session.CenterPicture();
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
    const bool clicked = m_bHomePagePressed && GetDlgItemRect(kHomePage).Contains(point);
    m_bHomePagePressed = false;
    if (clicked) OpenHomePage();
}

void CVexlorDlg::OnHomePageLink() { OpenHomePage(); }

void CVexlorDlg::OnRButtonDown(unsigned, Point point) {
    FocusFrameAt(point);
    m_session.RightButtonDown(point);
}

void CVexlorDlg::OnRButtonUp(unsigned, Point) { m_session.EndDrags(); }

void CVexlorDlg::OnMouseMove(unsigned, Point point) { m_session.MouseMove(point); }

bool CVexlorDlg::OnMouseWheel(unsigned, int delta, Point screenPoint) {
    const Point point = ScreenToClient(screenPoint);
    FocusFrameAt(point);
    m_session.MouseWheel(point, delta);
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

QString CVexlorDlg::CaptionCellName(skin::CaptionCell cell) {
    if (cell == skin::CaptionCell::About) return MenuEntryName(GetSystemMenu().Text(IDM_ABOUTBOX));
    return SkinnedDialog::CaptionCellName(cell);
}
