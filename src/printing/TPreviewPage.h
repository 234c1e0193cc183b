#pragma once

#include <QWidget>

#include <cstdint>

class TTovraCustomRichEdit;

// One printed page in the print preview: a white sheet with a border, a shadow and the margins
// as dashed lines, on which the editor draws the page that starts at StartChar. Every paint lays
// the page out afresh; the page keeps only where it starts.
class TPreviewPage : public QWidget {
    Q_OBJECT
public:
    TPreviewPage(QWidget* aOwner, TTovraCustomRichEdit* editor, int32_t aStartChar);

    double PageScale() const { return FPageScale; }
    void SetPageScale(double value);
    int32_t StartChar() const { return FStartChar; }
    // Where the next page starts, or -1 after the last page.
    int32_t LastChar() const { return FLastChar; }
    // The printed page's size in screen pixels at scale 1.
    static QSizeF PagePixels(const QWidget* canvas);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void resizeToScale();

    TTovraCustomRichEdit* FRichEdit;
    double FPageScale = 1.0;
    int32_t FStartChar = 0;
    int32_t FLastChar = 0;
};
