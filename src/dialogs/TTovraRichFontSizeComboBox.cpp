/*
 * Offers a font's point sizes in an editable combo box and carries a size between the box and a
 * bound rich editor. FillList lists the sizes for FFontName, and SetFontSize writes a clamped
 * size, both with the box's signals blocked. Only the person's edits and list choices reach
 * Change, which emits OnChange and then applies the size to the editor unless the list is open or
 * a typed digit was flagged by the event filter. UpdateFromEditor reads the selection back and
 * shows an empty text when it holds several sizes.
 */
#include "dialogs/TTovraRichFontSizeComboBox.h"

#include "editor/TTovraCustomRichEdit.h"
#include "framework/InstalledFonts.h"
#include "framework/ScreenMetrics.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The sizes a scalable font offers, in points.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The whole number at the start of a text, as FontSize reads it.
int32_t leadingNumber(const QString& text) {
    // Skips leading blanks, then an optional sign, then reads digits up to the first other
    // character: " -12pt" gives -12, "abc" gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Capping at INT32_MAX keeps a long digit run from overflowing: "99999999999" reads as
        // 2147483647, and its negative still fits.
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - u'0'), INT32_MAX);
        ++i;
    }
    return int32_t(negative ? -value : value);
}

} // namespace

TTovraRichFontSizeComboBox::TTovraRichFontSizeComboBox(QWidget* parent)
    : TTovraRichCustomComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box starts with the widget's own family, so the first FillList has a font to list.
    FFontName = font().family();
    // The filter on the line edit lets eventFilter see each key before the edit inserts it.
    lineEdit()->installEventFilter(this);
    // Only the person's changes count: typing, deleting or pasting, and choosing from the list.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Change(); });
    connect(this, &QComboBox::activated, this, [this] { Change(); });
    FillList();
    SetFontSize(10);
}

void TTovraRichFontSizeComboBox::FillList() {
    // The text is saved before clear() and written back after the refill, so the size shown
    // survives a change of font.
    const QString text = currentText();
    const bool blocked = blockSignals(true);
    clear();
    // With no font name the list stays empty and only the text remains.
    if (!FFontName.isEmpty()) {
        FVRES = ScreenMetrics::LogPixelsY();
        QStringList sizes;
        if (IsScalableFontFamily(FFontName)) {
            for (int s : kStandardSizes)
                sizes << QString::number(s);
        } else {
            for (int s : BitmapFontPointSizes(FFontName))
                sizes << QString::number(s);
        }
        addItems(sizes);
    }
    // No entry is chosen, so the restored text stands as free entry.
    setCurrentIndex(-1);
    setEditText(text);
    blockSignals(blocked);
}

void TTovraRichFontSizeComboBox::SetFontName(const QString& value) {
    if (value == FFontName)
        return;
    FFontName = value;
    const QString text = currentText();
    FillList();
    // An empty text (a mixed selection) stays empty; any other text is re-clamped and matched
    // against the new list.
    if (!text.isEmpty())
        SetFontSize(FontSize());
}

int32_t TTovraRichFontSizeComboBox::FontSize() const {
    return leadingNumber(currentText());
}

void TTovraRichFontSizeComboBox::SetFontSize(int32_t value) {
    // An empty list is refilled first so that a listed size can be matched.
    if (count() == 0)
        FillList();
    const bool blocked = blockSignals(true);
    setEditText(QString::number(value));
    const int32_t read = FontSize();
    // Traced: 3 reads below 4 and becomes "10"; 2000 becomes "1000"; 13 stays "13".
    if (read < 4)
        setEditText(QStringLiteral("10"));
    else if (read > 1000)
        setEditText(QStringLiteral("1000"));
    const int listed = findText(currentText());
    // Choosing index -1 empties the edit, which is why an unlisted size is written back below: 13
    // is not in the standard list, so "13" is set again after the index is cleared.
    setCurrentIndex(listed);
    if (listed < 0)
        setEditText(QString::number(std::clamp(read < 4 ? 10 : read, 4, 1000)));
    blockSignals(blocked);
}

bool TTovraRichFontSizeComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        // The flag is set before the line edit handles the key, so the textEdited that follows
        // finds it in Change; Backspace, Delete or a paste leave it clear and apply at once.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // A digit typed waits for Enter.
        if (text.size() == 1 && text[0].isDigit())
            FUpdate = true;
    }
    return TTovraRichCustomComboBox::eventFilter(watched, event);
}

void TTovraRichFontSizeComboBox::Change() {
    // OnChange is emitted before the checks, so listeners hear every change, applied or not.
    emit OnChange();
    if (DroppedDown())
        return;
    // The flag is consumed by the one Change it was set for.
    if (FUpdate) {
        FUpdate = false;
        return;
    }
    ApplyToEditor();
}

void TTovraRichFontSizeComboBox::ApplyToEditor() {
    TTovraCustomRichEdit* editor = RichEditControl();
    // An empty or zero text is no size to give the text.
    if (!editor || editor->ReadOnly() || FontSize() <= 0)
        return;
    editor->SelAttributes().SetSize(FontSize());
    // Focus goes back to the editor once the size is set.
    FocusEditor();
}

void TTovraRichFontSizeComboBox::UpdateFromEditor() {
    TTovraCustomRichEdit* editor = RichEditControl();
    if (!editor)
        return;
    // A hidden box follows the editor's base font rather than the selection.
    if (!isVisible()) {
        SetFontName(editor->Font().family());
        SetFontSize(editor->Font().pointSize());
        return;
    }
    TTovraTextAttributes& sel = editor->SelAttributes();
    SetFontName(sel.Name());
    // A selection of several sizes shows none.
    const bool mixed = editor->HandleAllocated() && !sel.ConsistentAttributes().contains(caSize);
    if (mixed) {
        const bool blocked = blockSignals(true);
        setCurrentIndex(-1);
        setEditText(QString());
        blockSignals(blocked);
    } else {
        SetFontSize(sel.Size());
    }
    // The cursor goes to the start with nothing selected, so the number shows from its first
    // digit.
    lineEdit()->setCursorPosition(0);
    lineEdit()->deselect();
}
