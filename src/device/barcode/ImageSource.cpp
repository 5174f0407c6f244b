/*
 * Serves a picture as grey bytes, computed row by row. The constructor only notes the size, brings
 * the pixels to 32 bits and prepares empty slots; greyRow fills a slot on its first request, and
 * getRow, getMatrix and greyImage all copy from these slots, so no row is converted twice. The
 * const methods fill the cache without a lock, so a source is for one thread at a time.
 */
#include "ImageSource.h"

#include <cstring>

ImageSource::ImageSource(const QImage &image)
    : m_width(image.width())
    , m_height(image.height())
    // 32-bit pictures are taken as they are: Qt shares them without a copy.
    , m_image(image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGB32))
    , m_rows(static_cast<size_t>(std::max(m_height, 0)))
{
}

ImageSource::~ImageSource() = default;

const std::vector<uchar> &ImageSource::greyRow(int y) const
{
    auto &cached = m_rows[static_cast<size_t>(y)];
    if (!cached) {
        cached = std::make_unique<std::vector<uchar>>(static_cast<size_t>(m_width));
        const auto *pixels = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            // Alpha is ignored and the division rounds down: red 32, green 64 and blue 128 sum to
            // 224 and give 74.
            const QRgb pixel = pixels[x];
            (*cached)[static_cast<size_t>(x)]
                = static_cast<uchar>((((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3);
        }
    }
    return *cached;
}

QByteArray ImageSource::getRow(int y, QByteArray row) const
{
    if (row.size() != m_width)
        row = QByteArray(m_width, '\0');
    // A row outside the picture leaves the array as it is: zeros if just made, its old bytes if it
    // came with the right width.
    if (y < 0 || y >= m_height)
        return row;
    const auto &grey = greyRow(y);
    std::memcpy(row.data(), grey.data(), grey.size());
    return row;
}

QByteArray ImageSource::getMatrix() const
{
    QByteArray matrix(m_width * m_height, '\0');
    for (int y = 0; y < m_height; ++y) {
        const auto &grey = greyRow(y);
        std::memcpy(matrix.data() + static_cast<qsizetype>(y) * m_width, grey.data(), grey.size());
    }
    return matrix;
}

QImage ImageSource::greyImage() const
{
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    for (int y = 0; y < m_height; ++y) {
        const auto &grey = greyRow(y);
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const int value = grey[static_cast<size_t>(x)];
            pixels[x] = qRgba(value, value, value, 255);
        }
    }
    return image;
}
