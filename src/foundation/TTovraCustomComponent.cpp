/*
 * Counts nested updates down and raises the change notification once none is open.
 */
#include "foundation/TTovraCustomComponent.h"

void TTovraCustomComponent::EndUpdate(bool aValue) {
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && aValue)
        DoChange();
}

void TTovraCustomComponent::DoChange() {
    if (!IsUpdating() && FOnChange)
        FOnChange(this);
}
