/*
 * Compares talvern::readPlainBitmap with Qt's BMP reader on files built in memory, and
 * talvern::pictureImage with Qt on the program's resource pictures. It then checks that empty,
 * truncated, unsupported or inconsistent files give a null image. bitmap() writes the 14-byte file
 * header, the 40-byte info header, the palette and the pixel rows; each case either feeds such a
 * file to both readers or patches one field of a good one.
 */
#include "platform/ui/Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

QImage readByQt(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    // The format is given as bmp, so Qt does not guess it from the bytes.
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

// A bottom-up bitmap with the given pixel rows (top row first), row ends padded.
QByteArray bitmap(int width, int height, int bits, const QList<QRgb>& palette,
                  const std::function<QByteArray(int y)>& row) {
    // Each row is padded to a multiple of four bytes. For example, 5 pixels at 4 bits need 20 bits
    // and take 4 bytes, and 3 pixels at 24 bits need 9 bytes and take 12.
    const int rowBytes = (width * bits + 31) / 32 * 4;
    // Pixels start after both headers and four bytes per palette entry: 14 + 40 + 4 * 16 = 118 for
    // sixteen colours, and 54 with no palette.
    const int pixelsAt = 14 + 40 + 4 * int(palette.size());
    QByteArray file(pixelsAt + rowBytes * height, '\0');
    // Writes value over the given number of bytes at offset at, low byte first.
    auto put = [&](int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = char(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    // The offsets are those of the BMP headers: file size at 2, pixel offset at 10, header size at
    // 14, width at 18, height at 22, planes at 26, bits at 28 and colours used at 46. Everything
    // not put stays zero.
    put(2, file.size(), 4);
    put(10, pixelsAt, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, bits, 2);
    put(46, palette.size(), 4);
    for (int i = 0; i < palette.size(); ++i)
        put(54 + 4 * i, palette[i] & 0xffffff, 4);
    for (int y = 0; y < height; ++y) {
        const QByteArray bytes = row(y);
        // The caller numbers rows from the top, so row y goes into file row height - 1 - y.
        std::copy(bytes.begin(), bytes.end(),
                  file.begin() + pixelsAt + rowBytes * (height - 1 - y));
    }
    return file;
}

// Our reader gives what Qt's reader gives, for every kind it reads itself.
TEST(Pictures, ReadAsQtReadsThem) {
    const QList<QRgb> sixteen = {0xff000000, 0xff800000, 0xff008000, 0xff808000,
                                 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
                                 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    struct Row {
        const char* what;
        QByteArray file;
    };
    const Row rows[] = {
        {"4 bits, odd width",
         bitmap(5, 3, 4, sixteen,
                [](int y) { return QByteArray::fromHex("0123f" + QByteArray::number(y) + "70"); })},
        {"8 bits, fewer colours",
         bitmap(3, 2, 8, {0xffff0000, 0xff00ff00, 0xff0000ff},
                [](int y) { return QByteArray::fromHex(y ? "020100" : "000102"); })},
        {"24 bits, padded rows", bitmap(3, 2, 24, {},
                                        [](int y) {
                                            return QByteArray::fromHex(y ? "0000ff00ff00ff0000"
                                                                         : "102030405060708090");
                                        })},
    };
    for (const Row& row : rows) {
        const QImage ours = talvern::readPlainBitmap(row.file);
        ASSERT_FALSE(ours.isNull()) << row.what;
        EXPECT_EQ(ours, readByQt(row.file)) << row.what; // format, colours and pixels
    }
    // Resource pictures go through pictureImage and must equal what Qt reads from the same
    // resource.
    for (const char* name : {":/chip.bmp", ":/hand.bmp", ":/logo.bmp"}) {
        QImageReader qt(name, "bmp");
        EXPECT_EQ(talvern::pictureImage(name), qt.read()) << name;
    }
}

// What it does not read itself, or what is damaged, it leaves to Qt: no crash,
// no picture made up from bytes beyond the file.
TEST(Pictures, LeavesOtherKindsAndDamagedFilesToQt) {
    // A 2 by 2, 24-bit file whose 6-byte rows are padded to 8. It must read, so each failing case
    // below differs from it only in its patched bytes.
    const QByteArray good = bitmap(2, 2, 24, {}, [](int) { return QByteArray(6, '\x7f'); });
    ASSERT_FALSE(talvern::readPlainBitmap(good).isNull());
    auto changed = [&](int at, QByteArray bytes) {
        QByteArray file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // Each patch overwrites a field that bitmap() writes (signature at 0, pixel offset at 10,
    // height at 22, bits at 28), or offset 30, the compression field, which bitmap() leaves zero.
    const std::pair<const char*, QByteArray> others[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() - 1)},
        {"top-down", changed(22, QByteArray::fromHex("feffffff"))},
        {"run-length packed", changed(30, QByteArray::fromHex("01000000"))},
        {"16 bits", changed(28, QByteArray::fromHex("1000"))},
        {"pixels beyond the end", changed(10, QByteArray::fromHex("ffff0000"))},
        {"not a bitmap", changed(0, "PN")},
    };
    for (const auto& [what, file] : others)
        EXPECT_TRUE(talvern::readPlainBitmap(file).isNull()) << what;
    // A colour index beyond the palette.
    const QByteArray outside =
        bitmap(2, 1, 8, {0xff000000}, [](int) { return QByteArray::fromHex("0005"); });
    EXPECT_TRUE(talvern::readPlainBitmap(outside).isNull());
}

} // namespace
