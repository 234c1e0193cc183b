#pragma once

#include "editor/TTovraCustomRTFRuler.h"
#include "editor/TTovraCustomRichEdit.h"
#include "framework/TColor.h"
#include "ruler/TIndentImage.h"

#include <QPointer>

#include <vector>

class TRulerGuideLine;

// The horizontal ruler over the editor's text. It draws a scale in the editor's unit, shades the
// page margins when the editor lays text out for the printed page, and carries the markers of
// the selected paragraph: first-line, left and right indent, a box that moves first line and
// left indent together, and up to 32 tab stops. Dragging a marker writes the paragraph's indents
// or tab stops through the editor, as one undo step; a right click on the scale adds a tab stop;
// dragging a tab stop down off the ruler removes it; in printer-support mode the margin
// boundaries can be dragged to set the page margins.
//
// Positions are pixels in the ruler, whose left edge is the left edge of the editor's text area,
// so a ruler x is also an editor client x. An indent marker points at its Left + 4, a tab marker
// at its Left.
class TTovraRTFRuler : public TTovraCustomRTFRuler {
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 32;
    // The narrowest text column a drag leaves between the left markers and the right one.
    static constexpr int kMinTextWidth = 92;

    explicit TTovraRTFRuler(QWidget* parent = nullptr);
    ~TTovraRTFRuler() override;

    // ---- Colours (system colours follow the desktop's palette) ----
    // The text area.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // The frame and the area outside the page.
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor value);
    // The margin areas.
    TColor MarginColor() const { return FMarginColor; }
    void SetMarginColor(TColor value);

    // ---- Indents: read as marker positions in pixels, written as values in Measurement ----
    int32_t IndentFirst() const;
    void SetIndentFirst(int32_t value);
    int32_t IndentLeft() const;
    void SetIndentLeft(int32_t value);
    int32_t IndentRight() const;
    void SetIndentRight(int32_t value);
    void SetIndents(int32_t Left, int32_t First, int32_t Right) override;
    static constexpr int IndentMarkerWidth() { return 8; }

    // ---- Page, unit, editor ----
    int32_t MarginLeft() const override;
    void SetMarginLeft(int32_t value) override;
    int32_t MarginRight() const override;
    void SetMarginRight(int32_t value) override;
    // Kept for the components that set it; drawing does not use it.
    int32_t Offset() const { return FOffset; }
    void SetOffset(int32_t value) { FOffset = value; }
    TTovraCustomRichEdit* RichEdit() const override { return FRichEdit.data(); }
    void SetRichEdit(TTovraCustomRichEdit* value) override;
    TTovraUnits Measurement() const override { return FMeasurement; }
    void SetMeasurement(TTovraUnits value) override;
    TTovraRTFRulerMode Mode() const override { return FMode; }
    void SetMode(TTovraRTFRulerMode value) override;
    const richedit::RECT& HostRect() const override { return FHostRect; }
    void SetHostRect(const richedit::RECT& value) override;
    // The editor's format rectangle as taken when the current drag started.
    const richedit::RECT& EditRect() const { return FEditRect; }

    // The width of the text column: the printed column (rmWithMargins) or the editor's client
    // width (rmWithoutMargins); 0 without an editor.
    int32_t GetTextWidth() const;
    // The page's right end.
    int32_t GetRulerRight() const;
    // The distance between two minor ticks, in pixels.
    double RulerTab() const { return FRulerTab; }

    // ---- Markers ----
    TIndentImage* IndentImage(TIndentID id) const;
    // All tab markers made so far, ascending by Left after each AddTab; hidden ones are free.
    const std::vector<TRulerTabImage*>& Tabs() const { return FTabs; }
    // Reloads the tab markers from the selected paragraph.
    void CreateTabs() override;
    // Makes a tab stop marker at x (reusing a free one); false when one already stands at x or
    // all 32 are tab stops. Raises OnRulerTabCreate whenever a marker stands at x afterwards.
    bool AddTab(int x);
    // Writes the tab stop markers into the selected paragraphs, as one undo step.
    void ApplyTabs();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Placing.
    void PlaceIndent(TIndentImage* marker, int32_t value);
    void placeIndentAt(TIndentImage* marker, int32_t value);
    void placeRightIndent();
    void placeAllIndents();
    void placeMarkerRows();
    int32_t rightMarkerLimit() const;
    // The text column's right edge, where right indents count from.
    int32_t columnRight() const;
    int32_t textWidthOfEditor() const;
    // The editor's format rectangle where its text lies now (the ruler's own rectangle without
    // an editor window).
    richedit::RECT editRect() const;
    TRulerTabImage* newTabMarker();
    int32_t tabEntryFor(const TRulerTabImage* marker, int editLeft) const;

    // Dragging.
    int SnapToTick(int current, int delta, int c, bool fromRight = false) const;
    static int ClampPosition(int value, int low, int high, bool pageIsLow = true);
    void DrawGuideLine(int x1, int y1, int x2, int y2);
    void MoveGuideLine(int oldX, int newX, int y1, int y2);
    void releaseGuideLines();
    void IndentMouseDown(TRulerPaintBox* Sender, QMouseEvent* e);
    void IndentMouseMove(TRulerPaintBox* Sender, QMouseEvent* e);
    void IndentMouseUp(TRulerPaintBox* Sender, QMouseEvent* e);
    void writeIndents(TIndentImage* marker);
    void settleIndents();
    void TabMouseDown(TRulerPaintBox* Sender, QMouseEvent* e);
    void TabMouseMove(TRulerPaintBox* Sender, QMouseEvent* e);
    void TabMouseUp(TRulerPaintBox* Sender, QMouseEvent* e);
    int marginZoneAt(int x) const;
    void beginMarginDrag(bool left, int x);
    void followMarginDrag(int x);
    void endMarginDrag();
    int marginGuideX() const;

    // Painting.
    void IndentPaint(TRulerPaintBox* Sender, QPainter& Canvas);
    void TabPaint(TRulerPaintBox* Sender, QPainter& Canvas);
    void PaintIndentShadow(QPainter& Canvas, const TIndentImage* marker);
    void paintScale(QPainter& Canvas, const richedit::RECT& R, int InnerRight, int RightEnd);
    QColor colorOf(TColor color) const;

    TTovraRTFRulerMode FMode = rmWithMargins;
    bool FDragging = false;
    bool FDraggingLeft = false;
    bool FDraggingRight = false;
    int FDragOfs = 0;
    TIndentImage* FImgFirstIndent = nullptr;
    TIndentImage* FImgLeftIndent = nullptr;
    TIndentImage* FImgRightIndent = nullptr;
    TIndentImage* FImgBothLeftIndent = nullptr;
    int32_t FMarginRight = 0;
    int32_t FMarginLeft = 0;
    QPointer<TTovraCustomRichEdit> FRichEdit;
    std::vector<TRulerTabImage*> FTabs;
    richedit::RECT FEditRect;
    TTovraUnits FMeasurement = unPoints;
    richedit::RECT FHostRect;
    double FRulerTab = 8;
    int32_t FDist = 36;
    int32_t FFact = 3;
    int32_t FOffset = 0;
    TColor FBackColor = clBtnFace;
    TColor FMarginColor = clBtnShadow;
    TColor FColor = clWindow;
    QPointer<TRulerGuideLine> FControlCanvas;

    // The tab marker being dragged, and whether its guide line is drawn.
    TRulerTabImage* FDragTab = nullptr;
    // A margin boundary being dragged: the pointer's distance from the boundary at the press,
    // the margin in pixels when the drag began, and how much the text column has narrowed
    // since (the page's right end stays where it is while a boundary moves).
    int FMarginGrab = 0;
    int32_t FMarginAtPress = 0;
    int32_t FTextWidthChange = 0;
};

// Makes the editor create this ruler when its ShowRuler is switched on.
void RegisterRuler();
