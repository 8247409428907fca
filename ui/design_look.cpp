#include "ui/design_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <qdrawutil.h>

namespace {

QString& fontFile()
{
    static QString file = QStringLiteral(KIT_DESIGN_FONT_FILE);
    return file;
}

// The title's distance from the group box's left edge, as the designs draw it.
constexpr int kTitleIndent = 8;
// A pixel of air on either side of the title, where the frame line is left out.
constexpr int kTitleAir = 1;
// The frame's lines: an etched line, dark and light.
constexpr int kFrameWidth = 2;

// The application's style with one change: a group box's title stands on the top line of its
// frame, which starts half the title's height down, and the contents start below the title.
class DesignGroupBoxStyle : public QProxyStyle
{
public:
    explicit DesignGroupBoxStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr || part == SC_GroupBoxCheckBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const int titleHeight = box->text.isEmpty() ? 0 : box->fontMetrics.height();
        const QRect whole = box->rect;
        switch (part) {
        case SC_GroupBoxLabel:
            return QRect(whole.left() + kTitleIndent, whole.top(),
                         box->text.isEmpty()
                             ? 0
                             : box->fontMetrics.horizontalAdvance(box->text) + 2 * kTitleAir,
                         titleHeight);
        case SC_GroupBoxFrame:
            return whole.adjusted(0, titleHeight / 2, 0, 0);
        case SC_GroupBoxContents:
            return whole.adjusted(kFrameWidth, std::max(titleHeight, kFrameWidth), -kFrameWidth,
                                  -kFrameWidth);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr ||
            (box->subControls & SC_GroupBoxCheckBox) != 0) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->save();
        if (!box->text.isEmpty())
            painter->setClipRegion(QRegion(box->rect).subtracted(title));
        qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget),
                       box->palette, true, 1, 0);
        painter->restore();
        if (!box->text.isEmpty())
            drawItemText(painter, title.adjusted(kTitleAir, 0, -kTitleAir, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                         (box->state & State_Enabled) != 0, box->text, QPalette::WindowText);
    }
};

} // namespace

QString designFontFile()
{
    return fontFile();
}

void setDesignFontFile(const QString& file)
{
    fontFile() = file;
}

QString designFontFamily()
{
    static const QString family = [] {
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fontFile()));
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

QFont designFont()
{
    QFont font = designFontFamily().isEmpty() ? QApplication::font() : QFont(designFontFamily());
    font.setPointSize(8);
    return font;
}

void useDesignGroupBoxes()
{
    if (dynamic_cast<DesignGroupBoxStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new DesignGroupBoxStyle(QApplication::style()->name()));
}
