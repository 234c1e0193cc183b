/*
 * Turns images into PNG-backed picture objects sized in twips, and shrinks a picture's percentage
 * scales so its shown width, goalWidth times scaleX over 100, fits a given width.
 */
#include "engine/objects/StaticPicture.h"

#include <QBuffer>

#include <cmath>

namespace richedit::objects {

std::shared_ptr<model::PictureObject> staticPictureFromImage(const QImage& image) {
    if (image.isNull())
        return nullptr;
    auto picture = std::make_shared<model::PictureObject>();
    QBuffer buffer(&picture->data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return nullptr;
    picture->format = model::PictureFormat::Png;
    picture->width = image.width();
    picture->height = image.height();
    // Dots per metre times 0.0254 gives dots per inch, so 3780 dots per metre gives about 96.
    const qreal dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const qreal dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    // 1440 twips make an inch: 96 pixels at 96 dpi give 1440 twips, floored at 1.
    picture->goalWidth = std::max(1, int32_t(std::lround(image.width() * 1440.0 / dpiX)));
    picture->goalHeight = std::max(1, int32_t(std::lround(image.height() * 1440.0 / dpiY)));
    return picture;
}

void fitPictureToWidth(model::PictureObject& picture, int32_t widthTwips) {
    // Computed in 64 bits so a large goalWidth times scaleX cannot overflow.
    const int64_t shown = int64_t(picture.goalWidth) * picture.scaleX / 100;
    if (widthTwips <= 0 || shown <= widthTwips || shown <= 0)
        return;
    // One factor for both directions keeps the aspect; rounding down keeps it within the width.
    const double factor = double(widthTwips) / double(shown);
    // Goal width 2000 at scale 100 fitted to 1500 gives a factor of 0.75, so scale 75.
    picture.scaleX = std::max(1, int32_t(std::floor(picture.scaleX * factor)));
    picture.scaleY = std::max(1, int32_t(std::floor(picture.scaleY * factor)));
}

} // namespace richedit::objects
