#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

/**
 * A picture as grey levels for the barcode reader: each grey value is the plain mean of red, green and
 * blue. Rows are made on first use and kept for the life of the source.
 */
class ImageSource
{
public:
    explicit ImageSource(const QImage &image);
    ~ImageSource();
    ImageSource(const ImageSource &) = delete;
    ImageSource &operator=(const ImageSource &) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    /** Grey row y; fills and returns the given array when it already has the width, else a new one. */
    QByteArray getRow(int y, QByteArray row) const;
    /** All grey rows one after another, from row 0. */
    QByteArray getMatrix() const;

    /** The grey rows as an opaque grey picture, for looking at what the reader sees. */
    QImage greyImage() const;

private:
    const std::vector<uchar> &greyRow(int y) const;

    int m_width = 0;
    int m_height = 0;
    QImage m_image;
    mutable std::vector<std::unique_ptr<std::vector<uchar>>> m_rows;
};
