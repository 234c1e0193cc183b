/*
 * Holds one bitmap and hands it out as a data object. GetData ignores the format asked for and
 * returns a copy of the stored bitmap. GetOleObject reads that copy through GetData and turns it
 * into a static picture object. InsertBitmap builds a short-lived instance, fits the picture to a
 * width and inserts it at the selection. Every other method of the interface returns E_NOTIMPL,
 * except SetData, which returns S_OK.
 */
#include "objects/TTovraRTFImageDataObject.h"

#include "engine/objects/RichEditOle.h"
#include "engine/objects/StaticPicture.h"
#include "framework/TovraException.h"

using richedit::E_NOTIMPL;
using richedit::HRESULT;
using richedit::S_OK;
using namespace richedit::objects;

HRESULT TTovraRTFImageDataObject::GetData(const FORMATETC&, STGMEDIUM& medium) {
    // Without a stored picture nothing is written into the medium.
    if (FBitmap.isNull())
        return E_HANDLE;
    medium.tymed = TYMED_GDI;
    // The medium needs no release object, so the reset leaves nothing for the receiver to call
    // back.
    medium.hBitmap = FBitmap.copy(); // the receiver's own, never touched here again
    medium.pUnkForRelease.reset();
    return S_OK;
}

HRESULT TTovraRTFImageDataObject::GetDataHere(const FORMATETC&, STGMEDIUM&) {
    return E_NOTIMPL;
}

HRESULT TTovraRTFImageDataObject::QueryGetData(const FORMATETC&) {
    return E_NOTIMPL;
}

HRESULT TTovraRTFImageDataObject::GetCanonicalFormatEtc(const FORMATETC&, FORMATETC&) {
    return E_NOTIMPL;
}

HRESULT TTovraRTFImageDataObject::SetData(const FORMATETC&, STGMEDIUM&, bool) {
    return S_OK;
}

HRESULT TTovraRTFImageDataObject::EnumFormatEtc(uint32_t, std::shared_ptr<void>* enumFormatEtc) {
    // The out-pointer is cleared before the failure code, so a caller never keeps an old
    // enumerator.
    if (enumFormatEtc)
        enumFormatEtc->reset();
    return E_NOTIMPL;
}

HRESULT TTovraRTFImageDataObject::DAdvise(const FORMATETC&, uint32_t, uint32_t&) {
    return E_NOTIMPL;
}

HRESULT TTovraRTFImageDataObject::DUnadvise(uint32_t) {
    return E_NOTIMPL;
}

HRESULT TTovraRTFImageDataObject::EnumDAdvise(std::shared_ptr<void>* enumAdvise) {
    if (enumAdvise)
        enumAdvise->reset();
    return E_NOTIMPL;
}

void TTovraRTFImageDataObject::SetBitmap(const QImage* Bitmap) {
    if (HasHandle(Bitmap))
        FBitmap = *Bitmap; // implicitly shared; a later change of the caller's detaches it
}

std::shared_ptr<richedit::model::PictureObject> TTovraRTFImageDataObject::GetOleObject() {
    if (FBitmap.isNull())
        return nullptr;
    FORMATETC format;
    format.cfFormat = CF_BITMAP;
    format.tymed = TYMED_GDI;
    STGMEDIUM medium;
    // The picture is read through GetData like any other receiver would, so the picture object is
    // built from its own copy.
    const HRESULT hr = GetData(format, medium);
    if (hr != S_OK)
        throw EOleError(QStringLiteral("The picture could not be read."), hr);
    auto picture = staticPictureFromImage(medium.hBitmap);
    // A null result from the conversion is reported as a memory failure.
    if (!picture)
        throw EOleError(QStringLiteral("Not enough memory for the picture."), E_OUTOFMEMORY);
    return picture;
}

void TTovraRTFImageDataObject::InsertBitmap(RichEditOle& RichEditOle, const QImage* Bitmap,
                                            int32_t widthTwips) {
    // The data object lives only for this call; the picture outlives it through its shared
    // pointer.
    const auto data = std::make_unique<TTovraRTFImageDataObject>();
    data->SetBitmap(Bitmap);
    const auto picture = data->GetOleObject();
    // A null or empty Bitmap inserts nothing and raises no error.
    if (!picture)
        return;
    fitPictureToWidth(*picture, widthTwips);
    REOBJECT object;
    object.cp = richedit::REO_CP_SELECTION;
    object.dvaspect = richedit::DVASPECT_CONTENT;
    object.poleobj = picture;
    RichEditOle.InsertObject(object); // a refusal leaves the document unchanged
}
