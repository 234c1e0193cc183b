/*
 * Builds the paragraph dialog in code and moves a paragraph's attributes into it and back out.
 * Execute creates the form, loads the values, runs it modally, and on OK writes every field as one
 * undo step. "&Tabstops" closes it with mrYes, and Execute then opens the tab stops dialog
 * instead. cbxIndentChange and cbxLineSpacingChange enable the dependent fields and follow their
 * combo boxes through signals, while udLeftMarginChangingEx keeps a hanging indent within the left
 * indent. RegisterParagraphDialogs hands both Execute functions to the paragraph attributes.
 */
#include "dialogs/TTovraRichfrmParagraph.h"

#include "dialogs/DialogButton.h"
#include "dialogs/TTovraRichfrmTabs.h"
#include "dialogs/TUpDownEdit.h"
#include "editor/TEditCollection.h"
#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraParaAttributes.h"
#include "editor/TovraUnits.h"
#include "resources/TovraStrings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The alignment pictures: six black lines on white, alternately long and short, on rows 2, 4,
// 6, 8, 10 and 12 of a 16 x 16 square, drawn for the screen's pixel ratio so that they stay
// sharp at any scaling. 0 left, 1 centred, 2 right, 3 justified.
QPixmap justifyPicture(int index, qreal ratio) {
    struct Span {
        int from, to;
    };
    // Each row holds the span of the even lines, then of the odd ones; spans include both ends.
    static constexpr Span kSpans[4][2] = {
        {{1, 9}, {1, 13}}, {{0, 13}, {2, 11}}, {{0, 13}, {4, 13}}, {{0, 13}, {0, 13}}};
    // The pixmap has 16 × ratio pixels but paints in 16 × 16 logical units: at 1.5 it is 24 × 24
    // pixels.
    QPixmap picture(QSize(16, 16) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter p(&picture);
    for (int line = 0; line < 6; ++line) {
        const Span s = kSpans[index][line % 2];
        p.fillRect(QRectF(s.from, 2 + 2 * line, s.to - s.from + 1, 1), Qt::black);
    }
    return picture;
}

// The picture of a justify item at every scaling the desktop may use.
QIcon justifyIcon(int index) {
    QIcon icon;
    // QIcon picks the pixmap that best fits the screen's ratio.
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0})
        icon.addPixmap(justifyPicture(index, ratio));
    return icon;
}

TUpDownEdit* upDown(QWidget* owner, const char* name, int maximum) {
    auto* edit = new TUpDownEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // Every up-down field starts at 0, so a sign is never typed; the first line's sign comes from
    // cbxIndent.
    edit->setRange(0, maximum);
    return edit;
}

QLabel* label(QWidget* owner, const char* name, int text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(LoadStr(text), owner);
    l->setObjectName(QString::fromLatin1(name));
    // The buddy lets the label's mnemonic move focus to its field.
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QFrame* bevel(QWidget* owner, const char* name) {
    auto* line = new QFrame(owner);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

int justifyIndex(TTovraParaAlignment alignment) {
    switch (alignment) {
    case paCenter:
        return 1;
    case paRightJustify:
        return 2;
    // Left and every alignment not listed, justified among them, show as entry 0.
    default:
        return 0;
    }
}

// Maps list entries 0 to 2 back to alignments, the inverse of justifyIndex.
constexpr TTovraParaAlignment kJustifyAlignments[] = {paLeftJustify, paCenter, paRightJustify};

} // namespace

TTovraRichfrmParagraph::TTovraRichfrmParagraph(QWidget* aOwner) : QDialog(aOwner) {
    setObjectName(QStringLiteral("TovraRichfrmParagraph"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    cbxJustify = new QComboBox(this);
    cbxJustify->setObjectName(QStringLiteral("cbxJustify"));
    cbxJustify->setIconSize(QSize(16, 16));
    cbxHeading = new QComboBox(this);
    cbxHeading->setObjectName(QStringLiteral("cbxHeading"));
    cbxHeading->addItem(QStringLiteral("Normal text"));
    for (int i = 1; i <= 9; ++i)
        cbxHeading->addItem(QStringLiteral("Heading %1").arg(i));
    // The heading list is filled but kept hidden.
    cbxHeading->hide();
    // The left indent may go up to 10000, the right indent and the other values to 1000, the
    // spaces before and after to 100.
    edtLeftMargin = upDown(this, "edtLeftMargin", 10000);
    edtRightMargin = upDown(this, "edtRightMargin", 1000);
    cbxIndent = new QComboBox(this);
    cbxIndent->setObjectName(QStringLiteral("cbxIndent"));
    edtIndentAt = upDown(this, "edtIndentAt", 1000);
    edtIndentAt->setEnabled(false);
    edtBeforeInterval = upDown(this, "edtBeforeInterval", 100);
    edtAfterInterval = upDown(this, "edtAfterInterval", 100);
    cbxLineSpacing = new QComboBox(this);
    cbxLineSpacing->setObjectName(QStringLiteral("cbxLineSpacing"));
    edtLineSpacingValue = upDown(this, "edtLineSpacingValue", 1000);

    btnTabstops = DialogButton(this, "btnTabstops", LoadStr(sidParaTabstops));
    btnOK = DialogButton(this, "btnOK", LoadStr(sidOK), true);
    btnCancel = DialogButton(this, "btnCancel", LoadStr(sidCancel));
    // Tabstops closes the form with mrYes; Execute then writes none of the paragraph values shown
    // here.
    connect(btnTabstops, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The grid keeps the form's order: a label column, the edits, and on the right the list
    // with its "at" or "value" field under their captions.
    auto* grid = new QGridLayout;
    // Column 0 is the indent under the section captions; column 3 takes the spare width between
    // the two halves.
    grid->setColumnMinimumWidth(0, 36);
    grid->setColumnStretch(3, 1);
    auto* justifyRow = new QHBoxLayout;
    justifyRow->addWidget(label(this, "lblJustify", sidParaJustify, cbxJustify));
    justifyRow->addWidget(cbxJustify, 1);
    justifyRow->addStretch(1);
    justifyRow->addWidget(cbxHeading);
    grid->addLayout(justifyRow, 0, 0, 1, 6);

    auto section = [&](int row, const char* name, int text, const char* line) {
        auto* head = new QHBoxLayout;
        head->addWidget(label(this, name, text));
        head->addWidget(bevel(this, line), 1);
        grid->addLayout(head, row, 0, 1, 6);
    };
    section(1, "lblMargins", sidParaMargins, "Bevel1");
    grid->addWidget(label(this, "lblLeftMargin", sidParaLeft, edtLeftMargin), 2, 1);
    grid->addWidget(edtLeftMargin, 2, 2);
    grid->addWidget(label(this, "lblFirstLine", sidParaFirstLine, cbxIndent), 2, 4);
    grid->addWidget(label(this, "lblIndentAt", sidParaIndentAt, edtIndentAt), 2, 5);
    grid->addWidget(label(this, "lblRightMargin", sidParaRight, edtRightMargin), 3, 1);
    grid->addWidget(edtRightMargin, 3, 2);
    grid->addWidget(cbxIndent, 3, 4);
    grid->addWidget(edtIndentAt, 3, 5);

    section(4, "lblIntervals", sidParaIntervals, "Bevel2");
    grid->addWidget(label(this, "lblBefore", sidParaBefore, edtBeforeInterval), 5, 1);
    grid->addWidget(edtBeforeInterval, 5, 2);
    grid->addWidget(label(this, "lblLineSpacing", sidParaLineSpacing, cbxLineSpacing), 5, 4);
    grid->addWidget(label(this, "lblValue", sidParaValue, edtLineSpacingValue), 5, 5);
    grid->addWidget(label(this, "lblAfter", sidParaAfter, edtAfterInterval), 6, 1);
    grid->addWidget(edtAfterInterval, 6, 2);
    grid->addWidget(cbxLineSpacing, 6, 4);
    grid->addWidget(edtLineSpacingValue, 6, 5);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTabstops);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch(1);
    outer->addWidget(bevel(this, "Bevel3"));
    outer->addLayout(buttons);
    // The dialog is fixed at its layout's size.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(cbxJustify, cbxHeading);
    setTabOrder(cbxHeading, edtLeftMargin);
    setTabOrder(edtLeftMargin, edtRightMargin);
    setTabOrder(edtRightMargin, cbxIndent);
    setTabOrder(cbxIndent, edtIndentAt);
    setTabOrder(edtIndentAt, edtBeforeInterval);
    setTabOrder(edtBeforeInterval, edtAfterInterval);
    setTabOrder(edtAfterInterval, cbxLineSpacing);
    setTabOrder(cbxLineSpacing, edtLineSpacingValue);
    setTabOrder(edtLineSpacingValue, btnTabstops);
    setTabOrder(btnTabstops, btnOK);
    setTabOrder(btnOK, btnCancel);

    // The indent kind and the spacing rule keep their dependent fields enabled and bounded as they
    // change.
    connect(cbxIndent, &QComboBox::currentIndexChanged, this,
            &TTovraRichfrmParagraph::cbxIndentChange);
    connect(cbxLineSpacing, &QComboBox::currentIndexChanged, this,
            &TTovraRichfrmParagraph::cbxLineSpacingChange);
    // The left indent's arrows ask udLeftMarginChangingEx before moving.
    edtLeftMargin->OnChanging = [this](int v) { return udLeftMarginChangingEx(v); };
    // FormCreate runs last because it fills the combo boxes built above.
    FormCreate();
}

void TTovraRichfrmParagraph::FormCreate() {
    setWindowTitle(LoadStr(sidParagraphCaption));
    // Each alignment with its picture, in the closed box and in the list.
    const QStringList justify = LoadStr(sidParaJustifyItems).split(u',');
    for (int i = 0; i < justify.size(); ++i)
        cbxJustify->addItem(justifyIcon(std::min(i, 3)), justify[i]);
    cbxIndent->addItems(LoadStr(sidParaIndentItems).split(u','));
    cbxLineSpacing->addItems(LoadStr(sidParaLineSpacingItems).split(u','));
    cbxJustify->setCurrentIndex(0);
    cbxIndent->setCurrentIndex(0);
    cbxLineSpacing->setCurrentIndex(0);
    // Called directly, since choosing index 0 on a box already at 0 emits nothing.
    cbxLineSpacingChange();
}

void TTovraRichfrmParagraph::cbxIndentChange() {
    // Kind 0 is no indent, 1 a first-line indent, 2 a hanging indent, as Execute maps them.
    const int kind = cbxIndent->currentIndex();
    edtIndentAt->setEnabled(kind > 0);
    // A hanging indent is capped at the left indent: with a left indent of 360 it can be at most
    // 360, so the first line never starts left of the paragraph's edge.
    edtIndentAt->setMaximum(kind == 2 ? edtLeftMargin->value() : 1000);
}

void TTovraRichfrmParagraph::cbxLineSpacingChange() {
    const int rule = cbxLineSpacing->currentIndex();
    // Only spacing rules 3 to 5 take a value; rules 0 to 2 leave the field disabled.
    edtLineSpacingValue->setEnabled(rule >= 3 && rule <= 5);
}

bool TTovraRichfrmParagraph::udLeftMarginChangingEx(int NewValue) {
    // A hanging indent never reaches left of the paragraph's left edge while the arrows move it.
    if (cbxIndent->currentIndex() == 2 && NewValue >= 0) {
        // Lowering the left indent from 500 to 400 under a hanging indent of 500 pulls the indent
        // to 400 and its maximum to 400.
        if (edtIndentAt->value() > NewValue)
            edtIndentAt->setValue(NewValue);
        edtIndentAt->setMaximum(NewValue);
    }
    // The move itself is always allowed.
    return true;
}

bool TTovraRichfrmParagraph::Execute(TTovraParaAttributes& aParagraph,
                                     TTovraCustomRichEdit* aRichEdit) {
    TTovraRichfrmParagraph form(aRichEdit);
    if (aRichEdit) {
        aRichEdit->PrepareDialog(&form);
        // The title names the editor's unit, in which every value is shown.
        form.setWindowTitle(
            QStringLiteral("%1  (%2)")
                .arg(LoadStr(sidParagraphCaption), GetUnitName(aRichEdit->Measurement())));
    }

    form.cbxJustify->setCurrentIndex(justifyIndex(aParagraph.Alignment()));
    // The left indent is set before the indent kind, so that the hanging maximum set by
    // cbxIndentChange uses it.
    form.edtLeftMargin->setValue(aParagraph.LeftIndent());
    form.edtRightMargin->setValue(aParagraph.RightIndent());
    // List entries follow the rule values one to one.
    form.cbxLineSpacing->setCurrentIndex(int(aParagraph.LineSpacingRule()));
    form.edtLineSpacingValue->setValue(aParagraph.LineSpacing());
    const int32_t first = aParagraph.FirstIndent();
    // A first indent of -250 gives a hanging indent of 250; 0 gives none; 1500 gives a first-line
    // indent capped at 1000.
    form.cbxIndent->setCurrentIndex(first >= 1 ? 1 : first < 0 ? 2 : 0);
    // llabs works on 64 bits, so the most negative int32 has a magnitude to take.
    form.edtIndentAt->setValue(int(std::min<int64_t>(std::llabs(int64_t(first)), 1000)));
    // Called again because the combo box emits nothing when its index stays the same, as for kind
    // 0.
    form.cbxIndentChange();
    form.edtBeforeInterval->setValue(aParagraph.SpaceBefore());
    form.edtAfterInterval->setValue(aParagraph.SpaceAfter());
    form.cbxLineSpacingChange();

    switch (form.exec()) {
    case QDialog::Accepted: {
        // Every value is written, changed or not, as one step of the undo history.
        std::optional<TEditCollection> step;
        // The step closes when it is destroyed at return, after the last setter; without an editor
        // nothing is grouped.
        if (aRichEdit)
            step.emplace(aRichEdit);
        // max guards against a box with no current entry.
        aParagraph.SetAlignment(kJustifyAlignments[std::max(0, form.cbxJustify->currentIndex())]);
        const int at = form.edtIndentAt->value();
        const int kind = form.cbxIndent->currentIndex();
        // Writes the indent kind back with its sign: hanging 250 becomes -250, mirroring the load.
        aParagraph.SetParagraphIndent(form.edtLeftMargin->value(), kind == 1   ? at
                                                                   : kind == 2 ? -at
                                                                               : 0);
        aParagraph.SetRightIndent(form.edtRightMargin->value());
        aParagraph.SetSpaceBefore(form.edtBeforeInterval->value());
        aParagraph.SetSpaceAfter(form.edtAfterInterval->value());
        const int rule = std::max(0, form.cbxLineSpacing->currentIndex());
        aParagraph.SetLineSpacingRule(TTovraLineSpacingRule(rule));
        // Other rules leave the stored spacing value untouched.
        if (rule >= 3 && rule <= 5)
            aParagraph.SetLineSpacing(form.edtLineSpacingValue->value());
        return true;
    }
    case mrYes:
        // The tab dialog's answer becomes this dialog's answer.
        return TTovraRichfrmTabs::Execute(aParagraph, aRichEdit);
    default:
        return false;
    }
}

void RegisterParagraphDialogs() {
    TTovraParaAttributes::RegisterParagraphDialog(&TTovraRichfrmParagraph::Execute);
    TTovraParaAttributes::RegisterTabsDialog(&TTovraRichfrmTabs::Execute);
}
