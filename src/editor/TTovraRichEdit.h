#pragma once

#include "editor/TTovraCustomRichEdit.h"

// The rich editor as programs place it on their forms. Beside its component interface its main
// properties are Qt properties, so that Qt code, style sheets and Qt Designer set them the Qt
// way; its events are also Qt signals (SelectionChanged, Changed, TextChanged).
class TTovraRichEdit : public TTovraCustomRichEdit {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool wordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool plainText READ PlainText WRITE SetPlainText)
    Q_PROPERTY(bool hideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool showRuler READ ShowRuler WRITE SetShowRuler)
public:
    using TTovraCustomRichEdit::TTovraCustomRichEdit;
};
