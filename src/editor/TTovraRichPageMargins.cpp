/*
 * Holds four margin values in a chosen unit, together with an integer factor to page-setup units.
 * Changing the unit converts the values, and OnChange fires after each effective change.
 */
#include "editor/TTovraRichPageMargins.h"

namespace {

// unAuto keeps the current factor. Switching from inches (factor 10) to unAuto converts the values
// but leaves the factor at 10.
int32_t factorOf(TTovraUnits unit, int32_t current) {
    switch (unit) {
    case unPoints:
        return 1;
    case unInches:
        return 10;
    case unMillimeters:
        return 100;
    case unAuto:
        break;
    }
    return current;
}

} // namespace

void TTovraRichPageMargins::Assign(const TPersistent* aValue) {
    if (const auto* other = dynamic_cast<const TTovraRichPageMargins*>(aValue)) {
        FLeft = other->FLeft;
        FTop = other->FTop;
        FRight = other->FRight;
        FBottom = other->FBottom;
        FUnits = other->FUnits;
        FInternal = other->FInternal;
        DoChange();
        return;
    }
    TPersistent::Assign(aValue);
}

void TTovraRichPageMargins::SetValue(int index, double value) {
    double* fields[] = {&FLeft, &FTop, &FRight, &FBottom};
    // An out-of-range index is ignored; equality is an exact double comparison.
    if (index < 0 || index > 3 || *fields[index] == value)
        return;
    *fields[index] = value;
    DoChange();
}

void TTovraRichPageMargins::SetUnits(TTovraUnits value) {
    if (value == FUnits)
        return;
    // Must run before FUnits is overwritten, because it converts from the old unit.
    Translate(FUnits, value);
    FUnits = value;
    FInternal = factorOf(value, FInternal);
    DoChange();
}

QRect TTovraRichPageMargins::AsRect() const {
    QRect r;
    // For example, 25.4 mm at factor 100 gives 2540, and a product of 12.5 rounds to 12.
    r.setCoords(RoundHalfEven(FInternal * FLeft), RoundHalfEven(FInternal * FTop),
                RoundHalfEven(FInternal * FRight), RoundHalfEven(FInternal * FBottom));
    return r;
}

// Has no equality check, so it always notifies.
void TTovraRichPageMargins::SetAsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FLeft = double(left) / FInternal;
    FTop = double(top) / FInternal;
    FRight = double(right) / FInternal;
    FBottom = double(bottom) / FInternal;
    DoChange();
}

void TTovraRichPageMargins::Translate(TTovraUnits FromUnits, TTovraUnits ToUnits) {
    if (FromUnits == ToUnits)
        return;
    for (double* v : {&FLeft, &FTop, &FRight, &FBottom})
        *v = ConvertUnits(FromUnits, ToUnits, *v);
}

void TTovraRichPageMargins::DoChange() {
    if (FOnChange)
        FOnChange(nullptr);
}
