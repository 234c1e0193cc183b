#pragma once

#include "editor/TovraUnits.h"
#include "framework/NotifyEvent.h"
#include "framework/TPersistent.h"

#include <QRect>

#include <cstdint>

// Four page margins (or the four edges of a page rectangle) in a unit of their own, with a
// change notification after every change of a value, of the unit or of the whole set.
class TTovraRichPageMargins : public TPersistent {
public:
    TTovraRichPageMargins() = default;

    QString ClassName() const override { return QStringLiteral("TTovraRichPageMargins"); }
    // From another margins object: its values, unit and factor as they are (no conversion),
    // then one change notification.
    void Assign(const TPersistent* aValue) override;

    double Left() const { return FLeft; }
    void SetLeft(double value) { SetValue(0, value); }
    double Top() const { return FTop; }
    void SetTop(double value) { SetValue(1, value); }
    double Right() const { return FRight; }
    void SetRight(double value) { SetValue(2, value); }
    double Bottom() const { return FBottom; }
    void SetBottom(double value) { SetValue(3, value); }
    // Left 0, Top 1, Right 2, Bottom 3; an equal value changes nothing.
    void SetValue(int index, double value);

    TTovraUnits Units() const { return FUnits; }
    // Converts the values into the new unit.
    void SetUnits(TTovraUnits value);
    // 1 for points, 10 for hundredths of an inch, 100 for millimetres: the factor to the integer
    // units of page setup (points, thousandths of an inch, hundredths of a millimetre).
    int32_t UnitFactor() const { return FInternal; }

    // The values times the unit factor, rounded half to even.
    QRect AsRect() const;
    // The rectangle's members divided by the unit factor, then one change notification. The
    // rectangle's right and bottom are its members as given (not Qt's inclusive edges).
    void SetAsRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Converts the four values between units; stores no unit and notifies nothing.
    void Translate(TTovraUnits FromUnits, TTovraUnits ToUnits);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    virtual void DoChange();

private:
    double FLeft = 0;
    double FTop = 0;
    double FBottom = 0;
    double FRight = 0;
    TTovraUnits FUnits = unMillimeters;
    int32_t FInternal = 100;
    TNotifyEvent FOnChange;
};
