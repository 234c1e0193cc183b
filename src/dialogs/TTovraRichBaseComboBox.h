#pragma once

#include <QComboBox>

// A combo box for tool bars: optionally flat (no frame until the pointer is over it or it has
// the focus) and with a drop-down list that is at least DropDownWidth wide.
class TTovraRichBaseComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TTovraRichBaseComboBox(QWidget* parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int value);
    // Whether the drop-down list is open.
    bool DroppedDown() const { return FDroppedDown; }
    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Whether the box shows its frame now: always unless flat, else while it is in use.
    bool ShowsFrame() const;

private:
    bool FMouseOver = false;
    bool FFlat = false;
    int FDropDownWidth = 0;
    bool FDroppedDown = false;
};
