#pragma once

#include "engine/api/RichEditConstants.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace richedit::objects {

constexpr HRESULT E_HANDLE = int32_t(0x80070006);
constexpr HRESULT E_FAIL = int32_t(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000E);

// Clipboard formats a data object is asked for.
constexpr uint16_t CF_TEXT = 1;
constexpr uint16_t CF_BITMAP = 2;
constexpr uint16_t CF_METAFILEPICT = 3;
constexpr uint16_t CF_DIB = 8;
constexpr uint16_t CF_UNICODETEXT = 13;

// How data travels.
constexpr uint32_t TYMED_NULL = 0;
constexpr uint32_t TYMED_HGLOBAL = 1;
constexpr uint32_t TYMED_ISTREAM = 4;
constexpr uint32_t TYMED_ISTORAGE = 8;
constexpr uint32_t TYMED_GDI = 16;
constexpr uint32_t TYMED_MFPICT = 32;

// What a data object is asked for: a format, an aspect and a medium.
struct FORMATETC {
    uint16_t cfFormat = 0;
    uint32_t dwAspect = DVASPECT_CONTENT;
    int32_t lindex = -1;
    uint32_t tymed = TYMED_NULL;
};

// What a data object hands out. A bitmap travels as an image the receiver owns; nothing needs
// releasing (pUnkForRelease stays empty).
struct STGMEDIUM {
    uint32_t tymed = TYMED_NULL;
    QImage hBitmap;
    std::shared_ptr<void> pUnkForRelease;
};

// A source of data in one or more formats (the clipboard's, a dragged selection's, a picture's).
class IDataObject {
public:
    virtual ~IDataObject() = default;
    virtual HRESULT GetData(const FORMATETC& formatetcIn, STGMEDIUM& medium) = 0;
    virtual HRESULT GetDataHere(const FORMATETC& format, STGMEDIUM& medium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC& format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC& formatOut) = 0;
    virtual HRESULT SetData(const FORMATETC& format, STGMEDIUM& medium, bool fRelease) = 0;
    // The enumerators are not modelled: the out place is set empty.
    virtual HRESULT EnumFormatEtc(uint32_t dwDirection, std::shared_ptr<void>* enumFormatEtc) = 0;
    virtual HRESULT DAdvise(const FORMATETC& format, uint32_t advf, uint32_t& connection) = 0;
    virtual HRESULT DUnadvise(uint32_t connection) = 0;
    virtual HRESULT EnumDAdvise(std::shared_ptr<void>* enumAdvise) = 0;
};

} // namespace richedit::objects
