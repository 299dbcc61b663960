// SPDX-License-Identifier: MIT
// What a screen reader is told about each control of every dialog, asked of
// Qt's accessibility layer in the process (the bus itself is read by
// tests/atspi): the role follows what the control does, whatever widget
// draws it, and the control goes by a name taken from the captions on
// screen, its own or its label's.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>

#include "editor/EditorControls.h"
#include "editor/OtherSizeDlg.h"
#include "editor/VexlorDlg.h"
#include "platform/AccessibleCell.h"
#include "support/AnyDialog.h"
#include "support/EditorDriver.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"
#include "ui/AboutDlgTemplate.h"
#include "ui/WebLinks.h"

using namespace editortest;

namespace {

QAccessible::Role RoleOfKind(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return QAccessible::Grouping;
        case ControlKind::Static: return QAccessible::StaticText;
        case ControlKind::Icon: return QAccessible::Graphic;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return QAccessible::Button;
        case ControlKind::AutoRadio: return QAccessible::RadioButton;
        case ControlKind::AutoCheck: return QAccessible::CheckBox;
        case ControlKind::Edit: return QAccessible::EditableText;
        case ControlKind::DropDownList:
        case ControlKind::DropDown: return QAccessible::ComboBox;
        case ControlKind::ListBox: return QAccessible::List;
    }
    return QAccessible::NoRole;
}

QString NameOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).simplified() : QString();
}

}  // namespace

using AccessibleControls = EditorDialogTest;

// Every shown control of every dialog acts as its kind says and has a name.
TEST_F(AccessibleControls, EveryControlHasItsRoleAndAName) {
    for (const char* which : {"editor", "text", "other size", "about"}) {
        auto dlg = MakeDialog(which);
        ASSERT_TRUE(dlg->Create()) << which;
        for (const ControlTemplate& t : dlg->Template().controls) {
            QWidget* w = dlg->GetDlgItem(t.id);
            if (!w || w->isHidden()) continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(iface, nullptr) << which << " " << t.id;
            const QAccessible::Role role = (t.flags & kLink) ? QAccessible::Link : RoleOfKind(t.kind);
            EXPECT_EQ(iface->role(), role) << which << " control " << t.id << " " << t.text;
            // A group box, label or picture may be blank; what the keyboard
            // reaches may not.
            if (w->focusPolicy() & Qt::TabFocus) {
                EXPECT_FALSE(NameOf(w).isEmpty()) << which << " control " << t.id;
            }
        }
    }
}

// The controls with no caption of their own take their label's, and a
// radio too narrow to draw its caption still goes by it.
TEST_F(AccessibleControls, ControlsWithoutACaptionGoByTheLabelBesideThem) {
    struct Named {
        const char* dialog;
        int id;
        const char* name;
    };
    const Named kNamed[] = {
        {"editor", editor_ids::kZoomBox, "图像尺寸"},
        {"editor", editor_ids::kSearchText, "壁纸搜索"},
        {"editor", editor_ids::kBorderList, "框饰选择"},
        {"editor", editor_ids::kTodaysSizeList, "自定义"},
        {"editor", editor_ids::kFirstSizeRadio, "128*128"},
        {"editor", editor_ids::kEditingArea, "图像编辑区(左键移动图像,右键移动相框,滚轮调整尺寸)"},
        {"text", 1032, "文 字"},
        {"text", 1033, "字 体"},
        {"text", 1035, "字 号"},
        {"text", 1073, "角 度"},
        {"text", 1034, "颜 色"},
        {"text", 1037, "填充颜色"},
        {"other size", editor_ids::kOtherSizeWidth, "宽"},
        {"other size", editor_ids::kOtherSizeHeight, "高"},
    };
    for (const Named& n : kNamed) {
        auto dlg = MakeDialog(n.dialog);
        ASSERT_TRUE(dlg->Create());
        QWidget* w = dlg->GetDlgItem(n.id);
        ASSERT_NE(w, nullptr) << n.dialog << " " << n.id;
        EXPECT_EQ(NameOf(w), QString::fromUtf8(n.name)) << n.dialog << " " << n.id;
        // The typing field of an editable combo box is announced on its own.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
            EXPECT_EQ(NameOf(combo->lineEdit()), QString::fromUtf8(n.name)) << n.dialog << " " << n.id;
        }
    }
}

// A combo box's entry is its value, not its name, and a radio reports
// whether it is checked.
TEST_F(AccessibleControls, ValuesAndStatesFollowTheControls) {
    auto dlg = MakeDialog("text");
    ASSERT_TRUE(dlg->Create());
    auto* face = dlg->DlgItem<QComboBox>(1033);
    ASSERT_NE(face, nullptr);
    face->addItem(QStringLiteral("Beta"));
    face->setCurrentIndex(face->count() - 1);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(face);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Beta"));
    EXPECT_EQ(iface->text(QAccessible::Name).simplified(), QStringLiteral("字 体"));

    dlg->CheckRadioButton(1048, 1049, 1049);
    QAccessibleInterface* across = QAccessible::queryAccessibleInterface(dlg->GetDlgItem(1048));
    QAccessibleInterface* down = QAccessible::queryAccessibleInterface(dlg->GetDlgItem(1049));
    EXPECT_TRUE(across->state().checkable);
    EXPECT_FALSE(across->state().checked);
    EXPECT_TRUE(down->state().checked);
    // Pressing it through the reader checks it, as a click does.
    auto* action = across->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(across->state().checked);
    EXPECT_FALSE(down->state().checked);
}

// The caption's cells are pictures, yet a reader finds each among the
// window's children, over its cell, as a button (the sponsor cell as a link)
// named as the system menu or the link names it; its press action does
// what a click on the cell does. The mouse still meets the painted caption
// and Tab never stops on a cell.
TEST_F(AccessibleControls, CaptionCellsAreNamedButtonsThatPressAsAClickDoes) {
    using skin::CaptionCell;
    struct Cell {
        const char* dialog;
        CaptionCell cell;
        QAccessible::Role role;
        const char* name;
    };
    const Cell kCells[] = {
        {"editor", CaptionCell::Close, QAccessible::Button, "关闭"},
        {"editor", CaptionCell::Minimize, QAccessible::Button, "最小化"},
        {"editor", CaptionCell::About, QAccessible::Button, "关于 Vexlor"},
        {"editor", CaptionCell::Sponsor, QAccessible::Link, "我想赞助"},
        {"about", CaptionCell::Close, QAccessible::Button, "关闭"},
    };
    for (const Cell& c : kCells) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.name);
        modalRuns.clear();
        shell.browserLaunches.clear();
        auto dlg = MakeDialog(c.dialog);
        ASSERT_TRUE(dlg->Create());
        dlg->show();
        auto* skinned = static_cast<SkinnedDialog*>(dlg.get());
        const skin::CaptionLayout& layout = skinned->CaptionLayout();
        const QRect area = c.cell == CaptionCell::Close      ? layout.close
                           : c.cell == CaptionCell::Minimize ? layout.minimize
                           : c.cell == CaptionCell::About    ? layout.about
                                                             : layout.sponsor;
        ASSERT_FALSE(area.isEmpty());

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dlg.get());
        QAccessibleInterface* found = nullptr;
        for (int i = 0; i < window->childCount() && !found; ++i) {
            QAccessibleInterface* child = window->child(i);
            if (child && child->text(QAccessible::Name) == QString::fromUtf8(c.name)) found = child;
        }
        ASSERT_NE(found, nullptr) << "not among the window's children";
        EXPECT_EQ(found->role(), c.role);
        EXPECT_EQ(found->rect(), QRect(dlg->mapToGlobal(area.topLeft()), area.size()));
        EXPECT_FALSE(found->state().invisible);
        auto* cellWidget = qobject_cast<QWidget*>(found->object());
        ASSERT_NE(cellWidget, nullptr);
        EXPECT_EQ(cellWidget->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(dlg->childAt(area.center()), nullptr) << "the cell takes the mouse from the caption";

        ASSERT_NE(found->actionInterface(), nullptr);
        ASSERT_TRUE(found->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        switch (c.cell) {
            case CaptionCell::Close: EXPECT_TRUE(dlg->IsEnded()); break;
            case CaptionCell::Minimize: EXPECT_TRUE(dlg->isMinimized()); break;
            case CaptionCell::About: EXPECT_EQ(modalRuns, std::vector<int>{IDD_ABOUTBOX}); break;
            default: EXPECT_EQ(shell.browserLaunches, QStringList{weblinks::HomePageAddress()}); break;
        }
        if (c.cell != CaptionCell::About) {
            EXPECT_TRUE(modalRuns.empty());
        }
        if (c.cell != CaptionCell::Sponsor) {
            EXPECT_TRUE(shell.browserLaunches.isEmpty());
        }
    }
}

// The cells are seen by readers only: the window looks the same, pixel for
// pixel, with them as without them, hovered cell included.
TEST_F(AccessibleControls, CaptionCellsLeaveTheCaptionAsPainted) {
    auto dlg = MakeDialog("editor");
    ASSERT_TRUE(dlg->Create());
    dlg->show();
    auto* skinned = static_cast<SkinnedDialog*>(dlg.get());
    const QPoint sponsor = skinned->CaptionLayout().sponsor.center();
    QMouseEvent move(QEvent::MouseMove, QPointF(sponsor), QPointF(dlg->mapToGlobal(sponsor)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &move);
    ASSERT_EQ(skinned->HoveredCell(), skin::CaptionCell::Sponsor);
    const QList<AccessibleCell*> cells = dlg->findChildren<AccessibleCell*>();
    ASSERT_EQ(cells.size(), 4);
    const QImage with = dlg->grab().toImage();
    for (AccessibleCell* cell : cells) cell->hide();
    const QImage without = dlg->grab().toImage();
    EXPECT_TRUE(with == without);
}

// The home-page address is a link: a reader presses it and the home page
// opens, as a click on it does.
TEST_F(AccessibleControls, HomePageAddressIsALinkThatOpensTheHomePage) {
    auto dlg = MakeDialog("editor");
    ASSERT_TRUE(dlg->Create());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dlg->GetDlgItem(editor_ids::kHomePage));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_EQ(iface->text(QAccessible::Name), weblinks::HomePageAddress());
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shell.browserLaunches, QStringList{weblinks::HomePageAddress()});
}
