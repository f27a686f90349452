#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace talvern {

// One of the program's own pictures (":/chip.bmp", ":/logo.bmp",
// ":/hand.bmp"): Windows bitmaps compiled into the program. They are read as
// what they are; Qt's usual way of reading a picture first loads every image
// plugin of the system to ask whether it knows the format better, which costs
// start-up time and memory and reads nothing but our own bitmaps here.
QImage pictureImage(const QString& resource);
QPixmap picture(const QString& resource);

} // namespace talvern
