#pragma once

#include <QImage>
#include <QWidget>

// An image control. It has no picture until something is drawn into it, copied from it or
// set; ensurePicture() then creates a blank (white) picture of the control's size at that
// moment. The picture is shown at (0, 0), unscaled, cut off at the control's edges; where the
// control is larger, the window's background shows. Presses and releases are reported in
// picture coordinates, also outside the control while a button is held; the second press of
// a double click is reported as a press too.
//
// A control much larger than the screen may hold a picture of only the part in view: the
// picture then shows with its top-left corner at pictureOrigin() in the control, and presses
// are still reported in the control's coordinates.
//
// A control given Qt::WA_OpaquePaintEvent paints every pixel it shows itself: where the picture
// does not surely cover (and under a picture with transparent parts) the background that would
// show through, then the picture. Qt then paints nothing under it first, which is worth it where
// the picture covers all that shows, as the picture of the part in view does.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    bool hasPicture() const;
    QImage& ensurePicture();       // paint into it, then call update()
    const QImage& picture() const; // a null image while there is none
    void setPicture(const QImage& picture);
    void clearPicture();
    // The picture for a part of the control: shown from origin on.
    void setPicture(QImage picture, QPoint origin);
    QImage takePicture(); // leaves the control without a picture
    QPoint pictureOrigin() const { return origin_; }

    // The picture shows zoomed, in percent (map_zoom.h), each shown pixel the picture's pixel
    // that a press there finds (mapPixelAt); presses and releases are then reported in the
    // picture's own pixels, the origin's too. The control's size is the caller's.
    void setZoom(int percent);
    int zoom() const { return zoom_; }

signals:
    // Ctrl+wheel over the control: 1 to zoom in, −1 to zoom out, once a notch.
    void zoomWheeled(int direction);
    void mousePressed(int x, int y, Qt::MouseButton button);
    void mouseReleased(int x, int y, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QBrush backgroundShownThrough() const;

    QImage picture_;
    bool hasPicture_ = false;
    QPoint origin_;
    int zoom_ = 100;
    QImage zoomed_; // the part last shown zoomed, its memory kept for the next paint
};
