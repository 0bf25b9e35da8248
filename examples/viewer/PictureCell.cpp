#include "PictureCell.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr unsigned long kBoundMark = 1;
constexpr unsigned long kStoppedMark = 0;

// BT.601 studio range, in fixed point with 8 fraction bits.
QRgb yuvToRgb(int y, int u, int v)
{
    const int c = (y - 16) * 298;
    const int d = u - 128;
    const int e = v - 128;
    const auto clamp = [](int value) { return std::clamp((value + 128) >> 8, 0, 255); };
    return qRgb(clamp(c + 409 * e), clamp(c - 100 * d - 208 * e), clamp(c + 516 * d));
}

// A planar YUV 4:2:0 picture, tightly packed: Y, then U, then V.
QImage imageOfYuv420(const unsigned char* planes, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const unsigned char* yPlane = planes;
    const unsigned char* uPlane = yPlane + width * height;
    const unsigned char* vPlane = uPlane + (width / 2) * (height / 2);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const int chromaRow = (row / 2) * (width / 2);
        for (int column = 0; column < width; ++column) {
            const int chroma = chromaRow + column / 2;
            line[column] = yuvToRgb(yPlane[row * width + column], uPlane[chroma], vPlane[chroma]);
        }
    }
    return image;
}

} // namespace

PictureCell::PictureCell(int window, QString title, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_title(std::move(title))
    , m_state(QStringLiteral("waiting"))
{
    setMinimumSize(320, 180);
}

void PictureCell::setState(const QString& state)
{
    m_state = state;
    update();
}

void PictureCell::slot_BufferChange(unsigned long buffer, int width, int height, int length)
{
    if (buffer == kBoundMark && width == 1 && height == 1 && length == 1)
        return;
    if (buffer == kStoppedMark) {
        m_picture = QImage();
        update();
        return;
    }
    if (width < 2 || height < 2 || length < width * height * 3 / 2)
        return;
    m_picture = imageOfYuv420(reinterpret_cast<const unsigned char*>(buffer), width, height);
    ++m_pictures;
    update();
    if (m_awaitingFirst) {
        m_awaitingFirst = false;
        Q_EMIT firstPicture();
    }
}

void PictureCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull()) {
        const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawImage(target, m_picture);
    }
    const QString caption = QStringLiteral("%1  [%2]  %3 pictures").arg(m_title, m_state).arg(m_pictures);
    const QRect band(0, height() - 24, width(), 24);
    painter.fillRect(band, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(band.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}
