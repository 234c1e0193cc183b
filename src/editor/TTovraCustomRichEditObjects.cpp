// The editor's embedded objects: pictures inserted as static objects.
#include "editor/TTovraCustomRichEdit.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TovraException.h"
#include "objects/TTovraRTFImageDataObject.h"

#include <QBuffer>
#include <QImageReader>

void TTovraCustomRichEdit::InsertBitmap(const QImage* aBitmap) {
    if (!TTovraRTFImageDataObject::HasHandle(aBitmap) || !FRichEditOle || !HandleAllocated())
        return;
    TTovraRTFImageDataObject::InsertBitmap(*FRichEditOle, aBitmap, Engine()->WrapWidthTwips());
}

void TTovraCustomRichEdit::InsertGraphic(const QByteArray* aGraphic) {
    if (!aGraphic || aGraphic->isEmpty())
        return;
    QByteArray data = *aGraphic; // the reader's own copy: the caller's bytes stay untouched
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // a photograph stands the way its camera said
    const QImage bitmap = reader.read();
    if (bitmap.isNull())
        throw EConvertError(reader.errorString());
    InsertBitmap(&bitmap);
}
