#pragma once

#include "editor/TovraUnits.h"
#include "engine/api/RichEditRecords.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class TTovraCustomRichEdit;

// How the ruler lays itself out: over the printed page with its margins (the editor lays text out
// for the printer), or over the editor's client width without margins and without a right indent
// marker (the editor wraps text at its window).
enum TTovraRTFRulerMode : uint8_t { rmWithMargins, rmWithoutMargins };

// An event of the ruler: Sender is the ruler, aPos the Left of the marker concerned, in ruler
// pixels.
using TTovraRTFRulerEvent = std::function<void(QObject* Sender, int32_t aPos)>;

// The ruler as the editor sees it. The editor creates a ruler through the class registered with
// TTovraCustomRichEdit::RegisterRulerClass, places it over the top of its text area and feeds
// it the layout mode, the unit, the page margins, the format rectangle and the selected
// paragraph's indents; the ruler itself lives in a layer above the editor and writes indents and
// tab stops back through the editor. The six events live here so that the editor can republish
// them without knowing the ruler's class.
class TTovraCustomRTFRuler : public QWidget {
    Q_OBJECT
public:
    explicit TTovraCustomRTFRuler(QWidget* parent = nullptr) : QWidget(parent) {}

    // The editor served (none: the ruler paints only its frame and scale).
    virtual TTovraCustomRichEdit* RichEdit() const = 0;
    virtual void SetRichEdit(TTovraCustomRichEdit* value) = 0;
    virtual TTovraRTFRulerMode Mode() const = 0;
    virtual void SetMode(TTovraRTFRulerMode value) = 0;
    // The unit of the scale and of the indent values.
    virtual TTovraUnits Measurement() const = 0;
    virtual void SetMeasurement(TTovraUnits value) = 0;
    // The page margins shown in rmWithMargins, in points.
    virtual int32_t MarginLeft() const = 0;
    virtual void SetMarginLeft(int32_t value) = 0;
    virtual int32_t MarginRight() const = 0;
    virtual void SetMarginRight(int32_t value) = 0;
    // The editor's format rectangle, in its client pixels.
    virtual const richedit::RECT& HostRect() const = 0;
    virtual void SetHostRect(const richedit::RECT& value) = 0;
    // Places the indent markers: Left the following lines' indent, First the first line's
    // indent relative to it, Right the right indent, all in Measurement.
    virtual void SetIndents(int32_t Left, int32_t First, int32_t Right) = 0;
    // Loads the tab stop markers from the selected paragraph.
    virtual void CreateTabs() = 0;

    const TTovraRTFRulerEvent& OnRulerTabCreate() const { return FOnRulerTabCreate; }
    void SetOnRulerTabCreate(TTovraRTFRulerEvent value) { FOnRulerTabCreate = std::move(value); }
    const TTovraRTFRulerEvent& OnRulerTabChange() const { return FOnRulerTabChange; }
    void SetOnRulerTabChange(TTovraRTFRulerEvent value) { FOnRulerTabChange = std::move(value); }
    const TTovraRTFRulerEvent& OnRulerTabDestroy() const { return FOnRulerTabDestroy; }
    void SetOnRulerTabDestroy(TTovraRTFRulerEvent value) { FOnRulerTabDestroy = std::move(value); }
    const TTovraRTFRulerEvent& OnRulerFirstIdentChange() const { return FOnRulerFirstIdentChange; }
    void SetOnRulerFirstIdentChange(TTovraRTFRulerEvent value) {
        FOnRulerFirstIdentChange = std::move(value);
    }
    const TTovraRTFRulerEvent& OnRulerLeftIdentChange() const { return FOnRulerLeftIdentChange; }
    void SetOnRulerLeftIdentChange(TTovraRTFRulerEvent value) {
        FOnRulerLeftIdentChange = std::move(value);
    }
    const TTovraRTFRulerEvent& OnRulerRightIdentChange() const { return FOnRulerRightIdentChange; }
    void SetOnRulerRightIdentChange(TTovraRTFRulerEvent value) {
        FOnRulerRightIdentChange = std::move(value);
    }

protected:
    TTovraRTFRulerEvent FOnRulerTabCreate;
    TTovraRTFRulerEvent FOnRulerTabChange;
    TTovraRTFRulerEvent FOnRulerTabDestroy;
    TTovraRTFRulerEvent FOnRulerFirstIdentChange;
    TTovraRTFRulerEvent FOnRulerLeftIdentChange;
    TTovraRTFRulerEvent FOnRulerRightIdentChange;
};
