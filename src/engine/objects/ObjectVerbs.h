#pragma once

#include "engine/model/EmbeddedObject.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace richedit::objects {

// A verb an object offers: what can be done with it, as its menu shows it.
constexpr uint32_t OLEVERBATTRIB_NEVERDIRTIES = 1;
constexpr uint32_t OLEVERBATTRIB_ONCONTAINERMENU = 2;
constexpr int32_t OLEIVERB_PRIMARY = 0;
constexpr int32_t OLEIVERB_SHOW = -1;
constexpr int32_t OLEIVERB_OPEN = -2;

struct OLEVERB {
    int32_t lVerb = 0;
    QString lpszVerbName;
    uint32_t fuFlags = 0;
    uint32_t grfAttribs = OLEVERBATTRIB_ONCONTAINERMENU;
};

// The verbs of an embedded file.
constexpr int32_t kVerbOpen = 0;     // with the desktop's application for its kind
constexpr int32_t kVerbOpenWith = 1; // with another application the person chooses
constexpr int32_t kVerbEdit = 2;     // pictures: with the desktop's picture editor

enum USERCLASSTYPE : uint8_t { USERCLASSTYPE_FULL = 1, USERCLASSTYPE_SHORT, USERCLASSTYPE_APPNAME };

// The name a person knows the object's kind by: for an embedded file the description of its
// MIME type ("PDF document"), for a static picture "Picture", for another program's object its
// class name.
QString GetUserType(const model::EmbeddedObject* object, USERCLASSTYPE form);

// The verbs the object offers, in menu order: an embedded file opens with the desktop's
// application or one the person chooses, and a picture file also edits in the desktop's picture
// editor; a PNG, JPEG or metafile picture of the document edits there too (metafiles as .emf
// and .wmf files, for drawing programs); none for other pictures and
// objects of classes this program does not know.
std::vector<OLEVERB> EnumVerbs(const model::EmbeddedObject* object);

} // namespace richedit::objects
