// Every caption of the three pages stays whole in the face the form really draws it in: measured
// with the control's own font against the room the control leaves it, at the form's sizes.
#include "FormFixture.h"
#include "app/FormFont.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace {

// Where a control draws its caption: the room it leaves the text, and whether the text is centred
// in it or starts at its left.
struct CaptionPlace {
    QRect room;
    bool centred = false;
};

CaptionPlace PlaceOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return {label->contentsRect(), false};
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (qobject_cast<const QRadioButton*>(button) != nullptr)
            return {button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button), false};
        if (qobject_cast<const QCheckBox*>(button) != nullptr)
            return {button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button), false};
        return {button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button), true};
    }
    const auto* group = qobject_cast<const QGroupBox*>(control);
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    return {group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group), false};
}

QString CaptionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return qobject_cast<const QGroupBox*>(control)->title();
}

class CaptionFitTest : public FormTest {
protected:
    // The labels, buttons, radio buttons, check box and group boxes of the three pages.
    std::vector<QWidget*> Captioned() const
    {
        std::vector<QWidget*> controls;
        for (const char* page : {"tab1", "tab2", "tab3"}) {
            for (QWidget* child : Control<QWidget>(QString::fromLatin1(page))->findChildren<QWidget*>()) {
                if ((qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QAbstractButton*>(child) != nullptr ||
                     qobject_cast<QGroupBox*>(child) != nullptr) &&
                    !CaptionOf(child).isEmpty())
                    controls.push_back(child);
            }
        }
        return controls;
    }
};

bool SizedToText(const QWidget* control)
{
    return qobject_cast<const QLabel*>(control) != nullptr && control->size() == control->sizeHint();
}

// In a control of fixed size, the ink of the caption, placed as the control places it, begins inside
// the room the control leaves it and ends at least one pixel before the room's edge and the
// control's (which clips it): a caption that touches the edge of its silver box reads as cut off.
TEST_F(CaptionFitTest, EveryCaptionOfAFixedSizeControlStaysWholeInIt)
{
    const std::vector<QWidget*> controls = Captioned();
    ASSERT_GE(controls.size(), 60u);
    for (const QWidget* control : controls) {
        if (SizedToText(control))
            continue;
        const QString caption = CaptionOf(control);
        SCOPED_TRACE(control->objectName().toStdString() + " \"" + caption.toStdString() + "\"");
        const CaptionPlace place = PlaceOf(control);
        const QFontMetricsF metrics(control->font());
        const qreal start = place.centred
                                ? place.room.left() + (place.room.width() - metrics.horizontalAdvance(caption)) / 2
                                : place.room.left();
        const QRectF ink = metrics.tightBoundingRect(caption).translated(start, 0);
        const qreal edge = std::min<qreal>(place.room.left() + place.room.width(), control->width());
        EXPECT_GE(ink.left(), place.room.left());
        EXPECT_LE(ink.right(), edge - 1) << "room " << place.room.left() << ".." << edge;
    }
}

// The captions keep the form's face and height: where one had to be narrowed, only its width changed,
// so it does not stand out smaller than its neighbours.
TEST_F(CaptionFitTest, CaptionsKeepTheFormsFaceAndHeight)
{
    const QFont formFont = FormFont::Font();
    for (const QWidget* control : Captioned()) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(control->font().family(), formFont.family());
        EXPECT_EQ(control->font().pixelSize(), formFont.pixelSize());
    }
}

// A label sized to its text grows with it; it must not run under the control beside it, nor past its
// page or group box.
TEST_F(CaptionFitTest, LabelsSizedToTheirTextStayClearOfTheirNeighbours)
{
    for (int page = 0; page < 3; ++page)
        ShowPage(page);  // a page takes its size when it is first shown
    for (const QWidget* control : Captioned()) {
        if (!SizedToText(control))
            continue;
        const auto* label = qobject_cast<const QLabel*>(control);
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect box = label->geometry();
        EXPECT_LE(box.right(), label->parentWidget()->width() - 1);
        for (const QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect other = sibling->geometry();
            const bool sameRow = other.top() <= box.bottom() && box.top() <= other.bottom();
            if (sibling != label && sameRow && other.left() > box.left()) {
                EXPECT_LT(box.right(), other.left()) << "runs under " << sibling->objectName().toStdString();
            }
        }
    }
}

}  // namespace
