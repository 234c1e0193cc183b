/*
 * Fills the date-and-time dialog's list with the current moment written by several patterns.
 * AddItems takes the caller's patterns, or the built-in ones when none are given. textOf renders
 * each pattern: the four marker strings use the locale's formats and every other string goes to
 * FormatDateTimePattern. addText skips a text that is already listed. The selection enables OK,
 * and a double-click clicks OK.
 */
#include "dialogs/TfrmTovraRichInsertDateTimeDlg.h"

#include "dialogs/DialogButton.h"
#include "dialogs/TDateTimePattern.h"
#include "resources/TovraStrings.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

namespace {

// The built-in list: the locale's short and long date, fixed patterns, the locale's short and
// long time. The locale's formats are marked by the names below, which no pattern uses.
const QString kShortDate = QStringLiteral("\x01short date");
const QString kLongDate = QStringLiteral("\x01long date");
const QString kShortTime = QStringLiteral("\x01short time");
const QString kLongTime = QStringLiteral("\x01long time");

QString textOf(const QString& pattern) {
    // Each call takes its own current time, so patterns rendered across a second boundary can show
    // different moments.
    const QDateTime now = QDateTime::currentDateTime(); // read anew for every pattern
    const QLocale locale;
    if (pattern == kShortDate)
        return locale.toString(now.date(), QLocale::ShortFormat);
    if (pattern == kLongDate)
        return locale.toString(now.date(), QLocale::LongFormat);
    if (pattern == kShortTime)
        return locale.toString(now.time(), QLocale::ShortFormat);
    if (pattern == kLongTime)
        return locale.toString(now.time(), QLocale::LongFormat);
    // Any string that is not a marker, including a caller's own, is treated as a pattern and
    // rendered with the default locale.
    return FormatDateTimePattern(pattern, now, locale);
}

} // namespace

const QStringList& TfrmTovraRichInsertDateTimeDlg::BuiltInPatterns() {
    // The list is built once, on the first call, and shared by every later call.
    static const QStringList patterns = {kShortDate,
                                         kLongDate,
                                         QStringLiteral("dd/mm/yyyy"),
                                         QStringLiteral("dd. mmm yyyy"),
                                         QStringLiteral("dd/mm/yyyy"),
                                         QStringLiteral("dd/mm/yy"),
                                         QStringLiteral("yyyy-mm-dd"),
                                         QStringLiteral("yyyy-m-d"),
                                         QStringLiteral("dddd, mmmm d, yyyy"),
                                         QStringLiteral("hh:nn:ss"),
                                         QStringLiteral("h:nn:ss"),
                                         QStringLiteral("hh:nn"),
                                         QStringLiteral("h:nn am/pm"),
                                         kShortTime,
                                         kLongTime};
    return patterns;
}

TfrmTovraRichInsertDateTimeDlg::TfrmTovraRichInsertDateTimeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTovraRichInsertDateTimeDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(LoadStr(sidDateTimeCaption));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // Single selection means OK always acts on one line.
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    AvailableFormatsLabel = new QLabel(LoadStr(sidDateTimeFormats), this);
    AvailableFormatsLabel->setObjectName(QStringLiteral("AvailableFormatsLabel"));
    AvailableFormatsLabel->setBuddy(ListBox);
    btnOK = DialogButton(this, "btnOK", LoadStr(sidOK), true);
    btnCancel = DialogButton(this, "btnCancel", LoadStr(sidCancel));
    btnHelp = DialogButton(this, "btnHelp", LoadStr(sidHelp));
    btnHelp->hide();

    // The list under its label, the buttons in a column on its right.
    auto* grid = new QGridLayout(this);
    grid->addWidget(AvailableFormatsLabel, 0, 0);
    // The list spans rows 1 to 4. Only row 4 stretches, so the buttons stay packed at the top
    // beside the list.
    grid->addWidget(ListBox, 1, 0, 4, 1);
    grid->addWidget(btnOK, 1, 1);
    grid->addWidget(btnCancel, 2, 1);
    grid->addWidget(btnHelp, 3, 1, Qt::AlignTop);
    grid->setRowStretch(4, 1);
    // The minimum width fits a long written date plus 24 pixels; the minimum height is eleven text
    // lines.
    ListBox->setMinimumSize(
        ListBox->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday, September 30, 2026")) +
            24,
        ListBox->fontMetrics().height() * 11);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox, &QListWidget::itemSelectionChanged, this,
            &TfrmTovraRichInsertDateTimeDlg::ListBoxClick);
    connect(ListBox, &QListWidget::itemDoubleClicked, this,
            &TfrmTovraRichInsertDateTimeDlg::ListBoxDblClick);
}

void TfrmTovraRichInsertDateTimeDlg::addText(const QString& text) {
    // The match is exact and case-sensitive, so patterns that render the same text give one line;
    // for example, the two "dd/mm/yyyy" entries of BuiltInPatterns list once.
    if (ListBox->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        ListBox->addItem(text);
}

void TfrmTovraRichInsertDateTimeDlg::AddItems(const QStringList& aList) {
    // An empty aList falls back to BuiltInPatterns; an unknown pattern is still rendered and
    // listed.
    for (const QString& pattern : aList.isEmpty() ? BuiltInPatterns() : aList)
        addText(textOf(pattern));
}

void TfrmTovraRichInsertDateTimeDlg::ListBoxClick() {
    // OK's enabled state follows whether any line is selected.
    btnOK->setEnabled(!ListBox->selectedItems().isEmpty());
}

void TfrmTovraRichInsertDateTimeDlg::ListBoxDblClick() {
    // click() emits clicked, which is connected to accept, so a double-click closes the dialog
    // with that line selected.
    btnOK->click();
}
