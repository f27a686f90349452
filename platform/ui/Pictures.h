#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace talvern {

// One of the program's own pictures (":/chip.bmp", ":/logo.bmp",
// ":/hand.bmp"): Windows bitmaps compiled into the program. They are read as
// what they are; Qt's way of reading any picture first lists the system's
// image plugins and reads what each says of itself, which costs start-up time
// and reads nothing but our own bitmaps here.
QImage pictureImage(const QString& resource);
QPixmap picture(const QString& resource);

// An uncompressed Windows bitmap of 4, 8 or 24 bits per pixel, the kinds our
// pictures are, as Qt's own reader gives it (indexed or RGB32); a null image
// for anything else, which Qt's reader then reads.
QImage readPlainBitmap(const QByteArray& file);

} // namespace talvern
