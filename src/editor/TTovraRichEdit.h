#pragma once

#include "editor/TTovraCustomRichEdit.h"

#include <algorithm>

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
    Q_PROPERTY(bool wantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(bool wantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(bool allowObjects READ AllowObjects WRITE SetAllowObjects)
    Q_PROPERTY(bool autoUrlDetect READ AutoURLDetect WRITE SetAutoURLDetect)
    Q_PROPERTY(bool autoVerbMenu READ AutoVerbMenu WRITE SetAutoVerbMenu)
    Q_PROPERTY(bool hideScrollBars READ HideScrollBars WRITE SetHideScrollBars)
    Q_PROPERTY(int undoLimit READ UndoLimit WRITE SetUndoLimit)
    Q_PROPERTY(bool acceptDropFiles READ AcceptDropFiles WRITE SetAcceptDropFiles)
    Q_PROPERTY(bool protectLinks READ ProtectLinks WRITE SetProtectLinks)
    Q_PROPERTY(bool showDefaultPopup READ ShowDefaultPopup WRITE SetShowDefaultPopup)
    // Lines broken where the printed page breaks them (the printer-support mode).
    Q_PROPERTY(bool printerLayout READ PrinterLayout WRITE SetPrinterLayout)
    // Positive values enlarge by that factor, negative ones reduce by it, 0 is actual size.
    Q_PROPERTY(int zoom READ ZoomFactor WRITE SetZoomFactor)
public:
    using TTovraCustomRichEdit::TTovraCustomRichEdit;

    bool PrinterLayout() const { return Mode() == edModePrinterSupport; }
    void SetPrinterLayout(bool value) { SetMode(value ? edModePrinterSupport : edModeAppOnly); }
    int ZoomFactor() { return Zoom(); }
    void SetZoomFactor(int value) {
        SetZoom(TTovraZoom(std::clamp<int>(value, kMinZoom, kMaxZoom)));
    }
};
