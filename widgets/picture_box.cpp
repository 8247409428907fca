#include "widgets/picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    const QRect placed = picture_.rect().translated(origin_);
    const QRect shown = event->rect() & placed;
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), picture_, shown.translated(-origin_));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mousePressed(at.x(), at.y(), event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseReleased(at.x(), at.y(), event->button());
}
