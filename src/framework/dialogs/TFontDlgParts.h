#pragma once

#include "framework/TColor.h"
#include "framework/dialogs/TFontDlg.h"

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;

// The pieces the font dialog is built of; the font combo boxes of the format bar draw with the
// same glyphs and swatches.

// The glyph in front of a font name: a double T for outline fonts, a printer for the printer's
// own fonts, none otherwise (font type bits as font enumeration reports them).
QIcon FontTypeGlyph(uint32_t fontType);

// A swatch of a colour with a dark frame, for colour lists.
QIcon ColorSwatch(TColor color, QSize size, qreal devicePixelRatio);

struct TFontListItem {
    QString Text;
    QIcon Icon;
};

// A list that is always open with an edit field above it: choosing an entry puts its text into
// the field, typing selects the first entry that begins with the text typed.
class TFontList : public QWidget {
    Q_OBJECT
public:
    explicit TFontList(QWidget* parent);

    // The width the list asks for, in average characters of its font.
    void SetWidthInChars(int value) { FWidthInChars = value; }
    QSize sizeHint() const override;

    QLineEdit* Edit() const { return FEdit; }
    QListWidget* List() const { return FList; }
    void SetItems(const QList<TFontListItem>& items);
    QString Text() const;
    // Shows text in the field and selects the entry of that text (ignoring case), if any.
    void SetText(const QString& text);
    int CurrentRow() const;
    // Selects an entry and shows its text; -1 clears both.
    void SetCurrentRow(int row);

signals:
    // The person changed the text or the entry.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectMatching(const QString& text, bool exact);

    QLineEdit* FEdit;
    QListWidget* FList;
    bool FUpdating = false;
    int FWidthInChars = 16;
};

// A drop-down list whose items (and the field of the closed list) are drawn by a handler; the
// handler answers false to leave an item to the list's own drawing.
class TOwnerDrawComboBox : public QComboBox {
    Q_OBJECT
public:
    using DrawHandler = std::function<bool(const TFontDlgHookMessage& message)>;
    TOwnerDrawComboBox(QWidget* parent, DrawHandler handler);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawHandler FHandler;
};

// The live sample: "AaBbYyZz" in the chosen font, colour and decorations, centred.
class TFontSample : public QWidget {
    Q_OBJECT
public:
    explicit TFontSample(QWidget* parent);

    void SetSampleFont(const QFont& font);
    void SetStrikeOut(bool value);
    void SetTextColor(TColor value);
    TFontSampleDecoration Decoration() const { return FDecoration; }
    void SetDecoration(const TFontSampleDecoration& value);
    QString Text() const { return FText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FText = QStringLiteral("AaBbYyZz");
    QFont FFont;
    bool FStrikeOut = false;
    TColor FColor = clWindowText;
    TFontSampleDecoration FDecoration;
};
