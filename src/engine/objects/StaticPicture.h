#pragma once

#include "engine/model/PictureObject.h"

#include <QImage>

#include <memory>

namespace richedit::objects {

// A static picture object holding a copy of image as PNG, shown at the size the image's
// resolution gives it (96 dots per inch when it names none). No object for a null image or one
// that cannot be encoded.
std::shared_ptr<model::PictureObject> staticPictureFromImage(const QImage& image);

// Shrinks the picture's shown size, keeping its aspect, so that it is no wider than
// widthTwips; a picture that fits, or a width of 0 or less, is left as it is.
void fitPictureToWidth(model::PictureObject& picture, int32_t widthTwips);

} // namespace richedit::objects
