// The ruler control: creation, properties, the placing of the indent markers, and painting.

#include "ruler/TTovraRTFRuler.h"

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "ruler/TRulerGuideLine.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QString indentToolTip(TIndentID id) {
    switch (id) {
    case riFirst:
        return QStringLiteral("First line indent");
    case riLeft:
        return QStringLiteral("Left indent");
    case riRight:
        return QStringLiteral("Right indent");
    case riBothLeft:
        return QStringLiteral("First line and left indent");
    }
    return {};
}

TTovraCustomRTFRuler* createRuler(TTovraCustomRichEdit* aOwner) {
    return new TTovraRTFRuler(aOwner);
}

// A half-open rectangle of columns left..right and rows top..bottom.
QRect span(int left, int top, int right, int bottom) {
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void RegisterRuler() {
    TTovraCustomRichEdit::RegisterRulerClass(&createRuler);
}

TTovraRTFRuler::TTovraRTFRuler(QWidget* parent) : TTovraCustomRTFRuler(parent) {
    setObjectName(QStringLiteral("TovraRTFRuler"));
    resize(300, 25);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // the pointer's shape over the margin boundaries
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The desktop's interface font, small enough for the scale's numbers.
    QFont small = QApplication::font(this);
    small.setPointSizeF(7);
    setFont(small);

    TIndentImage** markers[] = {&FImgFirstIndent, &FImgLeftIndent, &FImgRightIndent,
                                &FImgBothLeftIndent};
    for (int id = riFirst; id <= riBothLeft; ++id) {
        auto* marker = new TIndentImage(this, TIndentID(id)); // the ruler owns its markers
        marker->setToolTip(indentToolTip(TIndentID(id)));
        marker->SetOnMouseDown(
            [this](TRulerPaintBox* s, QMouseEvent* e) { IndentMouseDown(s, e); });
        marker->SetOnMouseMove(
            [this](TRulerPaintBox* s, QMouseEvent* e) { IndentMouseMove(s, e); });
        marker->SetOnMouseUp([this](TRulerPaintBox* s, QMouseEvent* e) { IndentMouseUp(s, e); });
        marker->SetOnPaint([this](TRulerPaintBox* s, QPainter& c) { IndentPaint(s, c); });
        *markers[id] = marker;
    }
    placeMarkerRows();
    // Scale of points at the current resolution.
    FMeasurement = unAuto;
    SetMeasurement(unPoints);
}

TTovraRTFRuler::~TTovraRTFRuler() {
    releaseGuideLines();
    if (FRichEdit && FRichEdit->Ruler() == this)
        FRichEdit->SetRuler(nullptr);
}

// ---- Colours ----

QColor TTovraRTFRuler::colorOf(TColor color) const {
    return ColorToQColor(color);
}

void TTovraRTFRuler::SetColor(TColor value) {
    FColor = value;
    update();
}

void TTovraRTFRuler::SetBackColor(TColor value) {
    if (value == FBackColor)
        return;
    FBackColor = value;
    update();
}

void TTovraRTFRuler::SetMarginColor(TColor value) {
    if (value == FMarginColor)
        return;
    FMarginColor = value;
    update();
}

// ---- Reference positions ----

int32_t TTovraRTFRuler::textWidthOfEditor() const {
    if (!FRichEdit)
        return 0;
    if (FRichEdit->HandleAllocated())
        return FRichEdit->EngineWindow()->viewport()->width();
    return FRichEdit->contentsRect().width();
}

int32_t TTovraRTFRuler::GetTextWidth() const {
    if (!FRichEdit)
        return 0;
    if (FMode == rmWithMargins)
        return FRichEdit->PrinterPageWidth() - FTextWidthChange;
    return textWidthOfEditor();
}

int32_t TTovraRTFRuler::GetRulerRight() const {
    if (FMode == rmWithoutMargins)
        return GetTextWidth() + 5;
    return FMarginLeft + FMarginRight + GetTextWidth() + 5;
}

// ---- Unit, mode, editor, format rectangle ----

void TTovraRTFRuler::SetMeasurement(TTovraUnits value) {
    if (value == FMeasurement)
        return;
    FMeasurement = value;
    double length = 0; // pixels from one labelled tick to the next
    switch (value) {
    case unInches:
        FDist = 1;
        FFact = 4;
        length = Inches100ToPixels(100);
        break;
    case unMillimeters:
        FDist = 1;
        FFact = 2;
        length = MillimetersToPixels(10);
        break;
    case unPoints:
    case unAuto:
        FDist = 36;
        FFact = 3;
        length = PointsToPixels(36);
        break;
    }
    FRulerTab = length / FFact * 0.5;
    update();
}

void TTovraRTFRuler::SetMode(TTovraRTFRulerMode value) {
    if (value == FMode)
        return;
    FMode = value;
    if (value == rmWithoutMargins) {
        SetMarginRight(0);
        SetMarginLeft(0);
        FImgRightIndent->hide();
    } else {
        FImgRightIndent->show();
    }
    placeAllIndents();
    update();
}

void TTovraRTFRuler::SetRichEdit(TTovraCustomRichEdit* value) {
    if (value == FRichEdit)
        return;
    FRichEdit = value;
    if (!value)
        return;
    SetMarginRight(0);
    SetIndentRight(0);
    CreateTabs();
}

richedit::RECT TTovraRTFRuler::editRect() const {
    if (!FRichEdit || !FRichEdit->HandleAllocated())
        return richedit::RECT{0, 0, width(), height()};
    return FRichEdit->VisibleEditRect();
}

void TTovraRTFRuler::SetHostRect(const richedit::RECT& value) {
    // The top and bottom are kept as they come; only a move of the left or right edge moves
    // the markers.
    const bool moved = value.left != FHostRect.left;
    const bool same = !moved && value.right == FHostRect.right;
    FHostRect = value;
    if (same)
        return;
    // Every marker stands where its value lies from the new left edge (and, for the right
    // marker, from the page's right end).
    if (moved)
        CreateTabs();
    placeAllIndents();
    update();
}

// ---- Margins ----

int32_t TTovraRTFRuler::MarginLeft() const {
    return PixelsToUnits(FMarginLeft, unPoints);
}

void TTovraRTFRuler::SetMarginLeft(int32_t value) {
    if (value < 0)
        return;
    // A margin wider than the text column is shown as it is: the column is what is left of
    // the paper.
    const int32_t pixels = RoundHalfEven(PointsToPixels(value));
    if (pixels == FMarginLeft)
        return;
    FMarginLeft = pixels;
    placeRightIndent();
    update();
}

int32_t TTovraRTFRuler::MarginRight() const {
    return PixelsToUnits(FMarginRight, unPoints);
}

void TTovraRTFRuler::SetMarginRight(int32_t value) {
    if (value < 0)
        return;
    const int32_t pixels = RoundHalfEven(PointsToPixels(value));
    if (pixels == FMarginRight)
        return;
    FMarginRight = pixels;
    // The right marker keeps its indent from the new margin.
    placeRightIndent();
    update();
}

// ---- Indent markers ----

TIndentImage* TTovraRTFRuler::IndentImage(TIndentID id) const {
    switch (id) {
    case riFirst:
        return FImgFirstIndent;
    case riLeft:
        return FImgLeftIndent;
    case riRight:
        return FImgRightIndent;
    case riBothLeft:
        return FImgBothLeftIndent;
    }
    return nullptr;
}

void TTovraRTFRuler::placeMarkerRows() {
    const int H = height();
    const int firstTop = std::min(2, H - 8);
    const int leftTop = std::max(0, H - 13);
    FImgFirstIndent->move(FImgFirstIndent->x(), firstTop);
    FImgLeftIndent->move(FImgLeftIndent->x(), leftTop);
    FImgRightIndent->move(FImgRightIndent->x(), leftTop);
    FImgBothLeftIndent->move(FImgBothLeftIndent->x(), leftTop + 8);
}

void TTovraRTFRuler::placeIndentAt(TIndentImage* marker, int32_t value) {
    marker->SetValue(value);
    const int32_t low = FHostRect.left - 4;
    marker->SetLeft(std::max(UnitsToPixels(FMeasurement, value) + FHostRect.left - 4, low));
}

void TTovraRTFRuler::PlaceIndent(TIndentImage* marker, int32_t value) {
    if (value == marker->Value())
        return;
    placeIndentAt(marker, value);
}

int32_t TTovraRTFRuler::columnRight() const {
    // The format rectangle gives the edge to the pixel; the margins the ruler holds are whole
    // points and may be a pixel off. While the right margin is dragged the edge goes with it.
    if (FHostRect.right > FHostRect.left)
        return FHostRect.right - (FDraggingRight ? FTextWidthChange : 0);
    return GetRulerRight() - FMarginRight;
}

void TTovraRTFRuler::placeRightIndent() {
    FImgRightIndent->SetLeft(columnRight() - UnitsToPixels(FMeasurement, FImgRightIndent->Value()) -
                             4);
}

void TTovraRTFRuler::placeAllIndents() {
    if (FDragging)
        return; // a drag owns the markers until it ends
    placeIndentAt(FImgLeftIndent, FImgLeftIndent->Value());
    FImgBothLeftIndent->SetLeft(FImgLeftIndent->Left());
    placeIndentAt(FImgFirstIndent, FImgFirstIndent->Value());
    placeRightIndent();
}

int32_t TTovraRTFRuler::IndentFirst() const {
    return FImgFirstIndent->Left();
}

void TTovraRTFRuler::SetIndentFirst(int32_t value) {
    PlaceIndent(FImgFirstIndent, value);
}

int32_t TTovraRTFRuler::IndentLeft() const {
    return FImgLeftIndent->Left();
}

void TTovraRTFRuler::SetIndentLeft(int32_t value) {
    PlaceIndent(FImgLeftIndent, value);
    FImgBothLeftIndent->SetLeft(FImgLeftIndent->Left());
}

int32_t TTovraRTFRuler::IndentRight() const {
    return FImgRightIndent->Left();
}

void TTovraRTFRuler::SetIndentRight(int32_t value) {
    if (value == FImgRightIndent->Value())
        return;
    FImgRightIndent->SetValue(value);
    placeRightIndent();
}

void TTovraRTFRuler::SetIndents(int32_t Left, int32_t First, int32_t Right) {
    if (FDragging)
        return;
    SetIndentLeft(Left);
    PlaceIndent(FImgFirstIndent, Left + First);
    SetIndentRight(Right);
}

int32_t TTovraRTFRuler::rightMarkerLimit() const {
    // Without margins the right marker is hidden; the text column's right edge less the
    // paragraph's right indent stands in for it.
    if (FMode == rmWithoutMargins)
        return columnRight() - UnitsToPixels(FMeasurement, FImgRightIndent->Value()) - 4;
    return FImgRightIndent->Left();
}

void TTovraRTFRuler::resizeEvent(QResizeEvent* e) {
    TTovraCustomRTFRuler::resizeEvent(e);
    placeMarkerRows();
}

// ---- Painting ----

void TTovraRTFRuler::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    const int W = width();
    const int H = height();
    richedit::RECT R = editRect();
    // While the left margin's boundary is dragged the scale's origin moves with it.
    if (FDraggingLeft)
        R.left += FMarginLeft - FMarginAtPress;
    const QColor back = colorOf(FBackColor);
    const QColor margin = colorOf(FMarginColor);
    const QColor text = colorOf(FColor);

    canvas.fillRect(rect(), text);
    const int RightEnd = GetRulerRight();
    int InnerRight = W - 5;
    const int TextRight = std::min(RightEnd - FMarginRight, InnerRight);

    // The frame.
    canvas.fillRect(span(0, 0, W, 5), back);
    canvas.fillRect(span(0, H - 5, W, H), back);
    canvas.fillRect(span(0, 0, 6, H), back);
    canvas.fillRect(span(W - 5, 0, W, H), back);
    // The margins, or the areas beside the text column.
    if (FMode == rmWithMargins) {
        if (TextRight < InnerRight)
            canvas.fillRect(span(TextRight, 5, RightEnd, H - 5), margin);
        if (FMarginLeft > 0) {
            canvas.fillRect(span(5, 5, FMarginLeft + 4, H - 5), margin);
            canvas.fillRect(span(FMarginLeft + 4, 5, FMarginLeft + 6, H - 5), back);
        }
    } else {
        InnerRight = std::min(W - 5, R.right);
        canvas.fillRect(span(0, 5, R.left, H - 5), back);
        canvas.fillRect(span(R.right, 5, W, H - 5), back);
    }
    if (RightEnd < InnerRight)
        canvas.fillRect(span(RightEnd, 5, InnerRight, H - 5), back);
    // The text area and the right margin's boundary.
    if (FMode == rmWithMargins) {
        canvas.fillRect(span(FMarginLeft + 6, 5, TextRight, H - 5), text);
        const int line = RightEnd - FMarginRight;
        canvas.fillRect(span(line - 1, 5, line + 1, H - 5), FMarginRight != 0 ? back : margin);
    } else {
        canvas.fillRect(span(R.left + 5, 5, R.right, H - 5), text);
    }

    paintScale(canvas, R, InnerRight, RightEnd);

    // Where the dragged indent marker started.
    if (FDragging)
        for (TIndentImage* marker :
             {FImgFirstIndent, FImgLeftIndent, FImgRightIndent, FImgBothLeftIndent})
            if (marker->Dragging())
                PaintIndentShadow(canvas, marker);
}

void TTovraRTFRuler::paintScale(QPainter& Canvas, const richedit::RECT& R, int InnerRight,
                                int RightEnd) {
    const int H = height();
    const QColor ink = colorOf(clWindowText);
    const int Limit = std::min(RightEnd - 6, InnerRight);
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int Y = (H - h) / 2;
    Canvas.setFont(font());
    Canvas.setPen(ink);
    double x = R.left;
    int n = 0;
    int label = 0;
    // The position grows as a real number so that the ticks do not drift.
    for (int c = RoundHalfEven(x); c < Limit; c = RoundHalfEven(x)) {
        if (n % FFact != 0) {
            Canvas.fillRect(QRect(c, (H - 2) / 2, 1, 2), ink);
        } else if (n % (2 * FFact) != 0) {
            Canvas.fillRect(QRect(c, (H - 5) / 2, 1, 5), ink);
        } else {
            if (label != 0) {
                const QString number = QString::number(label);
                const int w = metrics.horizontalAdvance(number);
                Canvas.drawText(QRect(c - w / 2, Y, w + 1, h), Qt::AlignLeft | Qt::AlignTop,
                                number);
                Canvas.fillRect(QRect(c, Y - 1, 1, 1), ink);
                Canvas.fillRect(QRect(c, Y + h, 1, 1), ink);
            }
            label += FDist;
        }
        ++n;
        x += FRulerTab;
    }

    // The default tab stops that follow the paragraph's last tab stop.
    const int Step = RoundHalfEven(PointsToPixels(36));
    if (Step <= 0)
        return;
    int last = R.left;
    for (const TRulerTabImage* tab : FTabs)
        if (tab->TabStop())
            last = std::max(last, tab->Left());
    const QColor shadow = colorOf(clBtnShadow);
    for (int p = R.left + ((last - R.left) / Step + 1) * Step; p < Limit; p += Step)
        Canvas.fillRect(QRect(p, H - 4, 1, 3), shadow);
}

namespace {

// The outline of a marker in its 9 x 8 box.
QPolygonF markerOutline(TIndentID id) {
    switch (id) {
    case riFirst:
        return QPolygonF({{0, 0}, {8, 0}, {8, 3}, {4, 7}, {0, 3}});
    case riLeft:
    case riRight:
        return QPolygonF({{0, 7}, {0, 4}, {4, 0}, {8, 4}, {8, 7}});
    case riBothLeft:
        return QPolygonF({{0, 0}, {0, 4}, {8, 4}, {8, 0}, {7, 0}});
    }
    return {};
}

QPolygonF markerHighlight(TIndentID id) {
    switch (id) {
    case riFirst:
        return QPolygonF({{6, 1}, {1, 1}, {1, 3}, {4, 6}});
    case riLeft:
    case riRight:
        return QPolygonF({{1, 5}, {1, 4}, {5, 0}});
    case riBothLeft:
        return QPolygonF({{1, 2}, {1, 0}, {7, 0}});
    }
    return {};
}

// Draws a marker at origin: filled outline, then the highlight when one is given. Where a
// device pixel is finer than the marker's grid, the lines run through pixel centres (each edge
// then covers whole device pixels) and sloped edges are smoothed; at one device pixel per ruler
// pixel they are drawn plain, pixel by pixel.
void drawMarker(QPainter& canvas, TIndentID id, QPointF origin, const QColor& fill,
                const QColor& outline, const QColor& highlight) {
    canvas.save();
    const bool fine = canvas.device()->devicePixelRatioF() > 1.0;
    canvas.setRenderHint(QPainter::Antialiasing, fine);
    canvas.translate(origin);
    if (id == riBothLeft)
        canvas.fillRect(QRectF(0, 0, 9, 5), fill);
    if (fine)
        canvas.translate(0.5, 0.5);
    QPen pen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    canvas.setPen(pen);
    if (id == riBothLeft) {
        canvas.drawPolyline(markerOutline(id));
    } else {
        canvas.setBrush(fill);
        canvas.drawPolygon(markerOutline(id));
    }
    if (highlight.isValid()) {
        canvas.setPen(QPen(highlight, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        canvas.drawPolyline(markerHighlight(id));
    }
    canvas.restore();
}

} // namespace

void TTovraRTFRuler::IndentPaint(TRulerPaintBox* Sender, QPainter& Canvas) {
    const auto* marker = static_cast<TIndentImage*>(Sender);
    // The outline takes the button text colour: black on a light desktop, light on a dark one,
    // so the markers stand out from the scale either way.
    drawMarker(Canvas, marker->IndentID(), QPointF(0, 0), colorOf(clBtnFace), colorOf(clBtnText),
               colorOf(clBtnHighlight));
}

void TTovraRTFRuler::PaintIndentShadow(QPainter& Canvas, const TIndentImage* marker) {
    if (marker->Left() == marker->Tag())
        return;
    drawMarker(Canvas, marker->IndentID(), QPointF(marker->Tag(), marker->y()), colorOf(clBtnFace),
               colorOf(clBtnShadow), QColor());
}

void TTovraRTFRuler::TabPaint(TRulerPaintBox* Sender, QPainter& Canvas) {
    const auto* tab = static_cast<TRulerTabImage*>(Sender);
    if (!tab->TabStop())
        return; // dragged off the ruler
    const QColor ink = colorOf(clWindowText);
    const int w = tab->width();
    const int h = tab->height();
    // An L: the stem marks the stop, the foot points where the text runs.
    Canvas.fillRect(QRect(0, 0, 2, h), ink);
    Canvas.fillRect(QRect(0, h - 2, w, 2), ink);
}
