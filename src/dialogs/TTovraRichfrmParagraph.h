#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TTovraCustomRichEdit;
class TTovraParaAttributes;
class TUpDownEdit;

// The paragraph dialog: alignment, left and right indents, the first line's indent or hanging
// indent, space before and after, and line spacing of the selected paragraphs, all as whole
// numbers in the editor's unit. "&Tabstops" leaves it for the tab stops dialog.
class TTovraRichfrmParagraph : public QDialog {
    Q_OBJECT
public:
    // Runs the dialog on aParagraph; true when values were written (OK), or when the tab stops
    // dialog reached through "&Tabstops" wrote its stops.
    static bool Execute(TTovraParaAttributes& aParagraph, TTovraCustomRichEdit* aRichEdit);

    explicit TTovraRichfrmParagraph(QWidget* aOwner = nullptr);

    // The modal result of "&Tabstops".
    static constexpr int mrYes = 6;

    void cbxIndentChange();
    void cbxLineSpacingChange();
    // The left indent's arrows are about to move it to NewValue; answers whether they may.
    bool udLeftMarginChangingEx(int NewValue);

    QComboBox* cbxJustify = nullptr;
    QComboBox* cbxHeading = nullptr;
    TUpDownEdit* edtLeftMargin = nullptr;
    TUpDownEdit* edtRightMargin = nullptr;
    QComboBox* cbxIndent = nullptr;
    TUpDownEdit* edtIndentAt = nullptr;
    TUpDownEdit* edtBeforeInterval = nullptr;
    TUpDownEdit* edtAfterInterval = nullptr;
    QComboBox* cbxLineSpacing = nullptr;
    TUpDownEdit* edtLineSpacingValue = nullptr;
    QPushButton* btnTabstops = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FormCreate();
};

// Makes the paragraph attributes' ParagraphDialog and TabsDialog show these dialogs.
void RegisterParagraphDialogs();
