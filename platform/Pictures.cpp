/*
 * Reads the program's bitmap resources with the BMP reader alone, with format detection off, and
 * turns them into pixmaps.
 */
#include "platform/Pictures.h"

#include <QImageReader>

namespace talvern {

QImage pictureImage(const QString& resource) {
    QImageReader reader(resource, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap picture(const QString& resource) {
    return QPixmap::fromImage(pictureImage(resource));
}

} // namespace talvern
