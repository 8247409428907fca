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

    // The picture shows zoomed, in percent (map_zoom.h), nearest pixel; presses and releases
    // are then reported in the picture's own pixels, the origin's too. The control's size is
    // the caller's.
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
    QImage picture_;
    bool hasPicture_ = false;
    QPoint origin_;
    int zoom_ = 100;
};
