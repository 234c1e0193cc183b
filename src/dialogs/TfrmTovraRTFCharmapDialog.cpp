/*
 * Builds the character-map dialog. The font combo box sets the font family of both the TCharTable
 * grid and the collecting edit. The TCharZoom box repaints whenever the grid's shown character
 * changes. Each character picked in the grid is inserted into the edit at its cursor. After the
 * dialog closes, callers read InsertText, FontName and CharSet. The character-set label and combo
 * box are created and filled but hidden, and CharSet answers 1 while no set is chosen.
 */
#include "dialogs/TfrmTovraRTFCharmapDialog.h"

#include "dialogs/DialogButton.h"
#include "dialogs/TCharTable.h"
#include "dialogs/TTovraRichFontComboBox.h"
#include "resources/TovraStrings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The character sets a font may be asked for, with their values.
constexpr std::pair<const char*, uint8_t> kCharSets[] = {
    {"ANSI_CHARSET", 0},     {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},     {"SHIFTJIS_CHARSET", 128},   {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},  {"GB2312_CHARSET", 134},     {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},  {"TURKISH_CHARSET", 162},    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186},     {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},   {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// The enlarged character: the grid's font at 60 points in a white framed box, its code below.
class TCharZoom : public QWidget {
public:
    explicit TCharZoom(TCharTable* table, QWidget* parent) : QWidget(parent), FTable(table) {
        setObjectName(QStringLiteral("CharZoom"));
        // The side is at least 123 pixels, or five grid cells if that is more, and the height
        // keeps the 105:123 ratio in integer arithmetic. For example, a 30-pixel cell gives side
        // 150 and height 150*105/123 = 128.
        const int side = std::max(123, table->CellSize() * 5);
        setFixedSize(side, side * 105 / 123);
        // The box only repaints on the table's signal, and paintEvent reads FTable->Shown() afresh
        // each time, so it never keeps a stale character.
        connect(table, &TCharTable::ShownChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Text));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const char32_t c = FTable->Shown();
        // Code 0 means nothing is shown, so only the empty framed box is painted.
        if (!c)
            return;
        QFont big = FTable->GridFont();
        // The glyph's pixel size is six tenths of the box height, in the grid's font family.
        big.setPixelSize(height() * 6 / 10);
        p.setFont(big);
        // The glyph area leaves room at the bottom for one line of the widget's own font plus 2
        // pixels; the code is written there.
        const QRect glyph = rect().adjusted(1, 1, -1, -fontMetrics().height() - 2);
        p.drawText(glyph, Qt::AlignCenter, QString::fromUcs4(&c, 1));
        p.setFont(font());
        // The code is written in hexadecimal, padded to at least four digits and upper-cased. For
        // example, 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
        p.drawText(rect().adjusted(2, 0, -2, -2), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    }

private:
    TCharTable* FTable;
};

} // namespace

TfrmTovraRTFCharmapDialog::TfrmTovraRTFCharmapDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTovraRTFCharmapDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(LoadStr(sidCharmapCaption));

    cbFont = new TTovraRichFontComboBox(this);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    lblFont = new QLabel(LoadStr(sidCharmapFont), this);
    lblFont->setObjectName(QStringLiteral("lblFont"));
    lblFont->setBuddy(cbFont);
    lblCharSet = new QLabel(LoadStr(sidCharmapCharSet), this);
    lblCharSet->setObjectName(QStringLiteral("lblCharSet"));
    lblCharSet->hide();
    cbCharSet = new QComboBox(this);
    cbCharSet->setObjectName(QStringLiteral("cbCharSet"));
    for (const auto& [name, value] : kCharSets)
        cbCharSet->addItem(QString::fromLatin1(name), int(value));
    // Index -1 leaves no set chosen, which CharSet reports as 1.
    cbCharSet->setCurrentIndex(-1);
    cbCharSet->hide();
    ScrollBar = new QScrollBar(Qt::Vertical, this);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    // The table is given the scroll bar, and the bar is then made exactly as tall as the table, so
    // the two line up side by side in the grid layout.
    CharTable = new TCharTable(ScrollBar, this);
    ScrollBar->setFixedHeight(CharTable->height());
    CharZoom = new TCharZoom(CharTable, this);
    edSelChar = new QLineEdit(this);
    edSelChar->setObjectName(QStringLiteral("edSelChar"));
    // The edit is as wide as the zoom box, so both sit centred in the same column.
    edSelChar->setFixedWidth(CharZoom->width());
    btnOk = DialogButton(this, "btnOk", LoadStr(sidOK), true);
    btnCancel = DialogButton(this, "btnCancel", LoadStr(sidCancel));
    btnHelp = DialogButton(this, "btnHelp", LoadStr(sidHelp));
    btnHelp->hide();

    // The font line on top; the grid with its scroll bar on the left; on the right the buttons,
    // the enlarged character and the edit at the bottom.
    auto* top = new QHBoxLayout;
    top->addWidget(lblFont);
    top->addWidget(cbFont, 1);
    top->addWidget(lblCharSet);
    top->addWidget(cbCharSet);
    top->addStretch(1);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(CharTable);
    grid->addWidget(ScrollBar);
    auto* side = new QVBoxLayout;
    side->addWidget(btnOk);
    side->addWidget(btnCancel);
    side->addWidget(btnHelp);
    side->addStretch(1);
    side->addWidget(CharZoom, 0, Qt::AlignHCenter);
    side->addWidget(edSelChar, 0, Qt::AlignHCenter);
    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addSpacing(12);
    body->addLayout(side);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(body);
    // With SetFixedSize, the dialog takes its layout's size hint and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(cbFont, CharTable);
    setTabOrder(CharTable, edSelChar);
    setTabOrder(edSelChar, btnOk);
    setTabOrder(btnOk, btnCancel);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Font changes and character-set changes both go to cbFontChange. SetCharSet changes the combo
    // box's index, so it triggers cbFontChange too.
    connect(cbFont, &TTovraRichFontComboBox::OnChange, this,
            &TfrmTovraRTFCharmapDialog::cbFontChange);
    connect(cbCharSet, &QComboBox::currentIndexChanged, this,
            &TfrmTovraRTFCharmapDialog::cbFontChange);
    connect(CharTable, &TCharTable::Picked, this, &TfrmTovraRTFCharmapDialog::appendCharacter);
}

QString TfrmTovraRTFCharmapDialog::InsertText() const {
    return edSelChar->text();
}

QString TfrmTovraRTFCharmapDialog::FontName() const {
    return cbFont->FontName();
}

uint8_t TfrmTovraRTFCharmapDialog::CharSet() const {
    // The item data were stored as int in the constructor; the value is narrowed back to a byte
    // here.
    return cbCharSet->currentIndex() < 0 ? 1 : uint8_t(cbCharSet->currentData().toInt());
}

void TfrmTovraRTFCharmapDialog::SetCharSet(uint8_t value) {
    // findData answers -1 for a value not listed, which clears the choice, and CharSet then
    // answers 1.
    cbCharSet->setCurrentIndex(cbCharSet->findData(int(value)));
}

void TfrmTovraRTFCharmapDialog::cbFontChange() {
    // The edit takes the same family as the grid, so collected characters show in the font they
    // were picked from.
    CharTable->SetFontFamily(FontName());
    QFont shown = edSelChar->font();
    shown.setFamily(FontName());
    edSelChar->setFont(shown);
}

void TfrmTovraRTFCharmapDialog::appendCharacter(char32_t code) {
    // A picked code of 0 adds nothing.
    if (code)
        edSelChar->insert(QString::fromUcs4(&code, 1));
}
