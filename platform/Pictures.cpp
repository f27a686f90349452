#include "platform/Pictures.h"

#include <QImageReader>

namespace talvern {

QImage picture(const QString& resource) {
    QImageReader reader(resource, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace talvern
