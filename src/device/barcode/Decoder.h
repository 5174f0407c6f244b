#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

#include <memory>

class QImage;
class ImageSource;

/** Reads one barcode or QR code from a picture; one decoder serves every frame of a scan, on one thread. */
class Decoder
{
public:
    /** Our own format numbers, independent of the library's. */
    enum Format {
        NoFormat = 0,
        Aztec = 1,
        Codabar = 2,
        Code39 = 3,
        Code93 = 4,
        Code128 = 5,
        DataMatrix = 6,
        Ean8 = 7,
        Ean13 = 8,
        Itf = 9,
        MaxiCode = 10,
        Pdf417 = 11,
        QrCode = 12,
        Rss14 = 13,
        RssExpanded = 14,
        UpcA = 15,
        UpcE = 16,
        UpcEanExtension = 17,
        AssumeGs1 = 18,
    };

    /** What a frame gave; shared on copy. The default value is the invalid result: nothing found. */
    class Result
    {
    public:
        Result() = default;
        Result(const QString &text, const QList<QPointF> &points, int format);

        bool isValid() const { return m_data != nullptr; }
        QString text() const;
        /** The code's corners as the library reports them, in the decoded picture's pixels. */
        QList<QPointF> points() const;
        int format() const;
        QString formatName() const;

    private:
        struct Data;
        std::shared_ptr<const Data> m_data;
    };

    Decoder();
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    Result decode(const QImage &image);
    Result decode(const ImageSource &source);

    /** Whether codes can be read at all: the decoding module loads (now, once per process); else its reason. */
    static bool isAvailable(QString *error = nullptr);

    /** The name of one of our format numbers ("QR_CODE", "EAN_13", ...); empty for 0 and unknown numbers. */
    static QString formatName(int format);
};

Q_DECLARE_METATYPE(Decoder::Result)
