#include "widgets/picture_box.h"

#include "core/map_editor/map_zoom.h"
#include "widgets/zoom_wheel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <iterator>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

bool PictureBox::hasPicture() const
{
    return hasPicture_;
}

QImage& PictureBox::ensurePicture()
{
    if (!hasPicture_) {
        // A control without area gets a picture without area: there is nothing to draw on.
        picture_ = QImage();
        origin_ = QPoint(0, 0);
        if (!size().isEmpty()) {
            picture_ = QImage(size(), QImage::Format_RGB32);
            picture_.fill(Qt::white);
        }
        hasPicture_ = true;
        update();
    }
    return picture_;
}

const QImage& PictureBox::picture() const
{
    return picture_;
}

void PictureBox::setPicture(const QImage& picture)
{
    setPicture(picture, QPoint(0, 0));
}

void PictureBox::setPicture(QImage picture, QPoint origin)
{
    picture_ = std::move(picture);
    origin_ = origin;
    hasPicture_ = true;
    update();
}

QImage PictureBox::takePicture()
{
    QImage taken = std::move(picture_);
    clearPicture();
    return taken;
}

void PictureBox::clearPicture()
{
    picture_ = QImage();
    origin_ = QPoint(0, 0);
    hasPicture_ = false;
    update();
}

void PictureBox::setZoom(int percent)
{
    zoom_ = std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    update();
}

// The background that shows through a control which paints nothing there: that of the nearest
// of it and its parents that fills its background, as Qt paints it.
QBrush PictureBox::backgroundShownThrough() const
{
    const QWidget* filled = this;
    while (!filled->autoFillBackground() && !filled->isWindow() && filled->parentWidget())
        filled = filled->parentWidget();
    return filled->palette().brush(filled->backgroundRole());
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
    if (picture_.isNull() && !opaque)
        return;
    QPainter painter(this);
    // The control's pixels that show the picture: zoomed, those whose map pixel (the one a press
    // there finds) lies in it.
    const QRect covered =
        picture_.isNull() ? QRect() : shownPixelsOf(picture_.rect().translated(origin_), zoom_);
    const QRect shown = event->rect() & covered;
    if (opaque) {
        // Qt painted nothing under the control: the background first where the picture does
        // not cover or lets it show through, the picture over it.
        const QRegion bare =
            picture_.hasAlphaChannel() ? QRegion(event->rect()) : QRegion(event->rect()) - covered;
        if (!bare.isEmpty()) {
            const QBrush background = backgroundShownThrough();
            for (const QRect& rect : bare)
                painter.fillRect(rect, background);
        }
    }
    if (shown.isEmpty())
        return;
    if (zoom_ == 100) {
        painter.drawImage(shown.topLeft(), picture_, shown.translated(-origin_));
        return;
    }
    zoomPicture(picture_, origin_, shown, zoom_, zoomed_);
    painter.drawImage(shown.topLeft(), zoomed_);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = mapPixelAt(event->position().toPoint(), zoom_);
    emit mousePressed(at.x(), at.y(), event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = mapPixelAt(event->position().toPoint(), zoom_);
    emit mouseReleased(at.x(), at.y(), event->button());
}

void PictureBox::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms; the plain wheel is the scroll area's.
    const int turn = zoomWheelTurn(*event);
    if (turn == 0) {
        event->ignore();
        return;
    }
    emit zoomWheeled(turn);
    event->accept();
}
