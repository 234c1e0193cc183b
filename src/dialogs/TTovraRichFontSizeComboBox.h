#pragma once

#include "dialogs/TTovraRichCustomComboBox.h"

#include <cstdint>

// The point sizes of a font, with free entry: the standard list for scalable fonts, the sizes
// a bitmap font has otherwise. Bound to an editor it shows the selection's size and sets the
// size it is given: a size chosen from the list, deleted or pasted applies at once, digits
// typed apply with Enter.
class TTovraRichFontSizeComboBox : public TTovraRichCustomComboBox {
    Q_OBJECT
public:
    explicit TTovraRichFontSizeComboBox(QWidget* parent = nullptr);

    QString FontName() const { return FFontName; }
    // Lists the sizes of that font and keeps the size shown.
    void SetFontName(const QString& value);
    // The text as a whole number: leading blanks and a sign allowed, the digits up to the first
    // other character; 0 without digits.
    int32_t FontSize() const;
    // Shows the size, kept between 4 (below it: 10) and 1000; text that is no number shows 10.
    void SetFontSize(int32_t value);

    void ApplyToEditor() override;
    void UpdateFromEditor() override;

signals:
    // The person changed the size (not while the box updates itself).
    void OnChange();

protected:
    virtual void FillList();
    void Change();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FFontName;
    int32_t FVRES = 0;
    bool FUpdate = false;
};
