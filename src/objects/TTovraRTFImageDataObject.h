#pragma once

#include "engine/model/PictureObject.h"
#include "engine/objects/OleData.h"

#include <QImage>

#include <memory>

namespace richedit::objects {
class RichEditOle;
}

// A data object that hands out one bitmap, for making a static picture object of it. It
// holds its own copy of the picture, so later changes of the caller's bitmap reach neither it
// nor the document.
class TTovraRTFImageDataObject : public richedit::objects::IDataObject {
public:
    using HRESULT = richedit::HRESULT;
    using FORMATETC = richedit::objects::FORMATETC;
    using STGMEDIUM = richedit::objects::STGMEDIUM;

    TTovraRTFImageDataObject() = default;

    // Without a picture E_HANDLE; otherwise, whatever format is asked for, a copy of the
    // bitmap that the receiver owns.
    HRESULT GetData(const FORMATETC& formatetcIn, STGMEDIUM& medium) override;
    HRESULT GetDataHere(const FORMATETC& format, STGMEDIUM& medium) override;
    HRESULT QueryGetData(const FORMATETC& format) override;
    HRESULT GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC& formatOut) override;
    // Stores nothing and leaves the medium alone.
    HRESULT SetData(const FORMATETC& format, STGMEDIUM& medium, bool fRelease) override;
    HRESULT EnumFormatEtc(uint32_t dwDirection, std::shared_ptr<void>* enumFormatEtc) override;
    HRESULT DAdvise(const FORMATETC& format, uint32_t advf, uint32_t& connection) override;
    HRESULT DUnadvise(uint32_t connection) override;
    HRESULT EnumDAdvise(std::shared_ptr<void>* enumAdvise) override;

    // Takes a copy of Bitmap when it holds a picture; otherwise keeps what it had.
    void SetBitmap(const QImage* Bitmap);
    // A new static picture object of the bitmap; none without a picture.
    std::shared_ptr<richedit::model::PictureObject> GetOleObject();
    // Inserts Bitmap at the selection as a static picture object, shrunk to widthTwips (the
    // text width; 0: its natural size) when it is wider. An error of the object model is raised
    // as EOleError; a refusal by the engine leaves the document as it was and is not reported.
    static void InsertBitmap(richedit::objects::RichEditOle& RichEditOle, const QImage* Bitmap,
                             int32_t widthTwips = 0);

    // Whether a bitmap holds a picture.
    static bool HasHandle(const QImage* Bitmap) { return Bitmap && !Bitmap->isNull(); }

private:
    QImage FBitmap;
};
