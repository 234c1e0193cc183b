#include "dialogs/TTovraRTFStatisticsDlg.h"

#include "dialogs/DialogButton.h"
#include "dialogs/TTovraRichInsertDateTimeDialog.h"
#include "editor/TTovraCustomRichEdit.h"
#include "engine/surface/RichEditEngine.h"
#include "resources/TovraStrings.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace {

QLabel* label(QWidget* owner, const char* name, const QString& text) {
    auto* l = new QLabel(text, owner);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The editor's text ends its paragraphs with a carriage return; other texts use line feeds, form
// feeds or both after a carriage return. Each counts as the end of a paragraph, never as a
// character.
bool isParagraphEnd(QChar c) {
    return c == u'\n' || c == u'\f' || c == u'\r';
}

} // namespace

TTovraRTFStatisticsDlg::TTovraRTFStatisticsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TovraRTFStatisticsDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(LoadStr(sidStatisticsCaption));

    // The names on the left of a framed box, the values right-aligned on the right of a line.
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("Bevel1"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(16);
    const std::pair<const char*, int> names[] = {
        {"Label2", sidStatisticsPages},         {"Label3", sidStatisticsWords},
        {"Label4", sidStatisticsCharsNoSpaces}, {"Label5", sidStatisticsCharsWithSpaces},
        {"Label6", sidStatisticsParagraphs},    {"Label7", sidStatisticsLines}};
    QLabel** values[] = {&lbPages, &lbWords, &lbChars1, &lbChars2, &lbPara, &lbLines};
    const char* valueNames[] = {"lbPages", "lbWords", "lbChars1", "lbChars2", "lbPara", "lbLines"};
    auto* line = new QFrame(box);
    line->setObjectName(QStringLiteral("Bevel2"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 1, 6, 1);
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(label(box, names[i].first, LoadStr(names[i].second)), i, 0);
        QLabel* value = label(box, valueNames[i], QString());
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(u"00000000"_qs));
        grid->addWidget(value, i, 2);
        *values[i] = value;
    }

    btnClose = DialogButton(this, "btnClose", LoadStr(sidClose), true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(label(this, "Label1", LoadStr(sidStatisticsLabel)));
    outer->addWidget(box);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

TTovraRTFStatisticsDlg::TextCounts TTovraRTFStatisticsDlg::CountText(const QString& text) {
    // Counted by characters, not by UTF-16 units: a surrogate pair is one character. Every kind of
    // white space (the no-break space and the soft line break too) separates words and counts as
    // a space; paragraph ends separate words and count as nothing, and a paragraph end right
    // after another adds no paragraph.
    TextCounts n;
    bool inWord = false;
    bool afterEnd = true; // the first character has nothing before it
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (isParagraphEnd(c)) {
            inWord = false;
            if (!afterEnd || i == 0)
                ++n.paragraphs;
            afterEnd = true;
            continue;
        }
        afterEnd = false;
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        if (QChar::isSpace(code)) {
            inWord = false;
            ++n.blanks;
            continue;
        }
        ++n.characters;
        if (!inWord) {
            ++n.words;
            inWord = true;
        }
    }
    return n;
}

void TTovraRTFStatisticsDlg::ProcessEditor(TTovraCustomRichEdit* aValue) {
    if (!aValue)
        return;
    // Counting a long document takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString text = aValue->Text();
    const TextCounts n = CountText(text);
    lbChars2->setText(QString::number(n.characters + n.blanks));
    lbChars1->setText(QString::number(n.characters));
    lbWords->setText(QString::number(n.words));
    lbPara->setText(QString::number(n.paragraphs));

    // Lines: the display line of the document's end, the caret taken there and back.
    const int32_t start = aValue->SelStart();
    const richedit::POINT scrolled = aValue->Engine()->EM_GETSCROLLPOS();
    aValue->SetSelStart(int32_t(text.size()));
    lbLines->setText(QString::number(aValue->CaretPos().y() + 1));
    aValue->SetSelStart(start);
    // The text stays where the person was looking.
    aValue->Engine()->EM_SETSCROLLPOS(scrolled);

    // Pages: formatted one after another, not drawn.
    QImage canvas(8, 8, QImage::Format_RGB32);
    QPainter painter(&canvas);
    int32_t lastChar = 0;
    int64_t pages = 0;
    do {
        ++pages;
        aValue->Preview(painter, false, lastChar);
    } while (lastChar != -1 && lastChar != 0);
    lbPages->setText(QString::number(pages));
}

namespace {

bool runDateTime(TTovraCustomRichEdit* editor) {
    // A new component each time: the built-in formats, starting on the first line.
    const auto dialog =
        std::make_unique<TTovraRichInsertDateTimeDialog>(editor ? editor->parent() : nullptr);
    dialog->SetRichEditControl(editor);
    editor->PrepareDialog(dialog.get());
    const bool result = dialog->Execute(nullptr, -1, -1);
    if (result && editor->OnDlgAfterShow())
        editor->OnDlgAfterShow()(dialog.get());
    return result;
}

bool runStatistics(TTovraCustomRichEdit* editor) {
    TTovraRTFStatisticsDlg form(editor->window());
    editor->PrepareDialog(&form);
    form.ProcessEditor(editor);
    form.exec();
    return true;
}

} // namespace

void RegisterInsertDialogs() {
    TTovraCustomRichEdit::RegisterInsertDateTimeDialog(&runDateTime);
    TTovraCustomRichEdit::RegisterStatisticsDialog(&runStatistics);
}
