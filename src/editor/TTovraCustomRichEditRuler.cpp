// The editor's ruler hosting: creating and freeing the ruler, placing it over the top of the
// text area, and feeding it the layout mode, the page margins and the selection's indents.

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"

#include <QScopeGuard>

namespace {
TTovraCustomRichEdit::TTovraRulerFactory gRulerFactory = nullptr;

TTovraRTFRulerMode rulerModeOf(TTovraRichEditMode mode) {
    return mode == edModeAppOnly ? rmWithoutMargins : rmWithMargins;
}
} // namespace

void TTovraCustomRichEdit::RegisterRulerClass(TTovraRulerFactory factory) {
    gRulerFactory = factory;
}

void TTovraCustomRichEdit::SetShowRuler(bool value) {
    if (value == FShowRuler)
        return;
    FShowRuler = value;
    if (value) {
        if (gRulerFactory && !FRuler) {
            // The ruler is a child of the editor lying over the top of the engine window's
            // client area, so it moves, hides and goes with the editor.
            TTovraCustomRTFRuler* ruler = gRulerFactory(this);
            FRuler = ruler;
            ruler->SetMode(rulerModeOf(FRichEditMode));
            ruler->SetRichEdit(this);
            ruler->SetMeasurement(FMeasurement);
            ruler->show();
            SetRulerPosition();
            UpdateRulerMargins();
            PageMarginsChanged();
        }
    } else {
        delete FRuler.data();
    }
    // The format rectangle moves below the ruler or back over its place. The engine window is
    // not re-created for it: the document, the caret and the undo history stay as they are.
    SetEditRect();
}

TTovraRTFRulerEvent TTovraCustomRichEdit::OnRulerTabCreate() const {
    return FRuler ? FRuler->OnRulerTabCreate() : TTovraRTFRulerEvent();
}

void TTovraCustomRichEdit::SetOnRulerTabCreate(TTovraRTFRulerEvent value) {
    if (FRuler)
        FRuler->SetOnRulerTabCreate(std::move(value));
}

TTovraRTFRulerEvent TTovraCustomRichEdit::OnRulerTabChange() const {
    return FRuler ? FRuler->OnRulerTabChange() : TTovraRTFRulerEvent();
}

void TTovraCustomRichEdit::SetOnRulerTabChange(TTovraRTFRulerEvent value) {
    if (FRuler)
        FRuler->SetOnRulerTabChange(std::move(value));
}

TTovraRTFRulerEvent TTovraCustomRichEdit::OnRulerTabDestroy() const {
    return FRuler ? FRuler->OnRulerTabDestroy() : TTovraRTFRulerEvent();
}

void TTovraCustomRichEdit::SetOnRulerTabDestroy(TTovraRTFRulerEvent value) {
    if (FRuler)
        FRuler->SetOnRulerTabDestroy(std::move(value));
}

TTovraRTFRulerEvent TTovraCustomRichEdit::OnRulerFirstIdentChange() const {
    return FRuler ? FRuler->OnRulerFirstIdentChange() : TTovraRTFRulerEvent();
}

void TTovraCustomRichEdit::SetOnRulerFirstIdentChange(TTovraRTFRulerEvent value) {
    if (FRuler)
        FRuler->SetOnRulerFirstIdentChange(std::move(value));
}

TTovraRTFRulerEvent TTovraCustomRichEdit::OnRulerLeftIdentChange() const {
    return FRuler ? FRuler->OnRulerLeftIdentChange() : TTovraRTFRulerEvent();
}

void TTovraCustomRichEdit::SetOnRulerLeftIdentChange(TTovraRTFRulerEvent value) {
    if (FRuler)
        FRuler->SetOnRulerLeftIdentChange(std::move(value));
}

TTovraRTFRulerEvent TTovraCustomRichEdit::OnRulerRightIdentChange() const {
    return FRuler ? FRuler->OnRulerRightIdentChange() : TTovraRTFRulerEvent();
}

void TTovraCustomRichEdit::SetOnRulerRightIdentChange(TTovraRTFRulerEvent value) {
    if (FRuler)
        FRuler->SetOnRulerRightIdentChange(std::move(value));
}

void TTovraCustomRichEdit::GetRulerPosition(richedit::RECT& Rect) {
    if (!FRuler)
        return;
    // The client area is the engine window's viewport; its place already lies inside the
    // window's frame. Without a window the editor's contents rectangle stands in for it.
    QRect client = contentsRect();
    if (HandleAllocated()) {
        const QWidget* port = EngineWindow()->viewport();
        client = QRect(port->mapTo(this, QPoint(0, 0)), port->size());
    }
    Rect.left = client.left();
    Rect.top = client.top();
    Rect.right = Rect.left + client.width();
}

void TTovraCustomRichEdit::SetRulerPosition() {
    if (FInRulerPosition || !FRuler)
        return;
    FInRulerPosition = true;
    const auto done = qScopeGuard([this] { FInRulerPosition = false; });
    richedit::RECT r;
    GetRulerPosition(r);
    FRuler->setGeometry(r.left, r.top, std::max(0, r.right - r.left), FRuler->height());
    // A window created after the ruler would lie over it.
    FRuler->raise();
}

void TTovraCustomRichEdit::UpdateRulerIndents() {
    if (!FRuler)
        return;
    int32_t left = 0;
    int32_t first = 0;
    int32_t right = 0;
    FParagraph->GetIndents(left, first, right);
    FRuler->SetIndents(left, first, right);
    FRuler->CreateTabs();
}

void TTovraCustomRichEdit::UpdateRulerMargins() {
    if (!FRuler)
        return;
    if (FRichEditMode == edModeAppOnly) {
        FRuler->SetMarginLeft(0);
        FRuler->SetMarginRight(0);
        return;
    }
    auto toPoints = [this](double value) {
        switch (FMeasurement) {
        case unInches:
            return Inches100ToPoints(value);
        case unMillimeters:
            return MillimetersToPoints(value);
        default:
            return value;
        }
    };
    if (FMeasurement == unAuto)
        return;
    FRuler->SetMarginLeft(RoundHalfEven(toPoints(FPageMargins->Left())));
    FRuler->SetMarginRight(RoundHalfEven(toPoints(FPageMargins->Right())));
}
