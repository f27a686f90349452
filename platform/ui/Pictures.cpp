/*
 * Reads the program's compiled-in bitmaps. pictureImage first hands the resource's bytes to
 * readPlainBitmap, a small decoder for uncompressed bottom-up bitmaps, and falls back to Qt's own
 * reader when that gives a null image; picture turns the result into a pixmap. The decoder checks
 * the header, the palette and the pixel rows against the byte array before reading them, and gives
 * a null image for anything it rejects.
 */
#include "platform/ui/Pictures.h"

#include <QImageReader>
#include <QResource>

#include <cstdint>
#include <cstring>

namespace talvern {

namespace {

// Reads a little-endian number by going from the last byte down, so the first byte ends lowest:
// bytes 0x36 0x00 0x00 0x00 give 54.
std::uint32_t little(const char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

} // namespace

QImage readPlainBitmap(const QByteArray& file) {
    constexpr int fileHeader = 14, infoHeader = 40;
    if (file.size() < fileHeader + infoHeader || !file.startsWith("BM"))
        return {};
    const char* data = file.constData();
    const std::uint32_t pixelsAt = little(data + 10, 4);
    const std::uint32_t headerSize = little(data + 14, 4);
    const std::int32_t width = static_cast<std::int32_t>(little(data + 18, 4));
    const std::int32_t height = static_cast<std::int32_t>(little(data + 22, 4));
    const std::uint32_t bits = little(data + 28, 2);
    const std::uint32_t compression = little(data + 30, 4);
    const std::uint32_t colorsUsed = little(data + 46, 4);
    // Bottom-up only, the usual kind; top-down, packed or exotic bitmaps are
    // left to Qt.
    if (headerSize < infoHeader || compression != 0 || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096 || (bits != 4 && bits != 8 && bits != 24))
        return {};
    // A 24-bit bitmap has no palette; otherwise the header's count is used, or the full 2^bits
    // when that count is 0 (16 for 4 bits, 256 for 8).
    const std::uint32_t colors = bits == 24 ? 0 : (colorsUsed ? colorsUsed : 1u << bits);
    if (colors > (1u << bits))
        return {};
    const std::uint64_t paletteAt = fileHeader + std::uint64_t(headerSize);
    // Each row is padded to a multiple of 4 bytes: width 10 at 24 bits is 240 bits, (240 + 31) /
    // 32 * 4 = 32 bytes; 64-bit values keep the sums below from wrapping.
    const std::uint64_t rowBytes = (std::uint64_t(width) * bits + 31) / 32 * 4;
    // The palette must end before the pixels start, and the last row must end within the file.
    if (paletteAt + 4 * colors > pixelsAt ||
        pixelsAt + rowBytes * std::uint64_t(height) > std::uint64_t(file.size()))
        return {};

    QImage image(width, height, bits == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    if (colors) {
        QList<QRgb> table(colors);
        for (std::uint32_t i = 0; i < colors; ++i) {
            const auto* entry = reinterpret_cast<const unsigned char*>(data + paletteAt + 4 * i);
            table[i] = qRgb(entry[2], entry[1], entry[0]);
        }
        image.setColorTable(table);
    }
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows are stored from the bottom up, so image row y comes from file row height - 1 - y.
        const auto* row =
            reinterpret_cast<const unsigned char*>(data + pixelsAt + rowBytes * (height - 1 - y));
        uchar* line = image.scanLine(y);
        if (bits == 24) {
            auto* pixel = reinterpret_cast<QRgb*>(line);
            for (std::int32_t x = 0; x < width; ++x)
                pixel[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        } else if (bits == 8) {
            std::memcpy(line, row, width);
        } else {
            for (std::int32_t x = 0; x < width; ++x)
                line[x] = x % 2 ? row[x / 2] & 0x0f : row[x / 2] >> 4;
        }
        if (bits != 24) // an index beyond the table: Qt decides what that shows
            for (std::int32_t x = 0; x < width; ++x)
                if (line[x] >= colors)
                    return {};
    }
    return image;
}

QImage pictureImage(const QString& resource) {
    const QResource file(resource);
    QImage image = readPlainBitmap(file.uncompressedData());
    if (!image.isNull())
        return image;
    // Detection is off, so the bytes are read only as a bitmap.
    QImageReader reader(resource, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap picture(const QString& resource) {
    return QPixmap::fromImage(pictureImage(resource));
}

} // namespace talvern
