/*
 * Asks which desktop application should open a file and answers the one that was picked. The
 * constructor moves the application list into the dialog and adds one list row per application in
 * the same order, so a row number is also an index into FApplications, which Chosen relies on.
 * ChooseApplication fetches the list for a MIME type from DesktopApplications::ForMimeType, runs
 * the dialog modally and reads Chosen only after it was accepted.
 */
#include "framework/dialogs/TOpenWithDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An absolute Icon is loaded as a file and any other non-empty Icon is looked up as a theme name.
// When that gives a null icon, or Icon is empty, the theme's generic executable icon is used
// instead.
QIcon applicationIcon(const TDesktopApplication& application) {
    QIcon icon;
    if (QFileInfo(application.Icon).isAbsolute())
        icon = QIcon(application.Icon);
    else if (!application.Icon.isEmpty())
        icon = QIcon::fromTheme(application.Icon);
    if (icon.isNull())
        icon = QIcon::fromTheme(u"application-x-executable"_qs);
    return icon;
}

} // namespace

TOpenWithDlg::TOpenWithDlg(const QString& fileLabel, const QString& typeDescription,
                           std::vector<TDesktopApplication> applications, QWidget* parent)
    : QDialog(parent), FApplications(std::move(applications)) {
    setObjectName(QStringLiteral("TOpenWithDlg"));
    setWindowTitle(tr("Open With"));
    auto* file = new QLabel(this);
    file->setObjectName(QStringLiteral("lblFile"));
    file->setWordWrap(true);
    file->setTextFormat(Qt::PlainText);
    // With an empty list the label says that no application opens the file. The list is then
    // hidden and OK stays disabled, which leaves only Cancel.
    file->setText(FApplications.empty()
                      ? tr("No application on this computer opens \"%1\" (%2).")
                            .arg(fileLabel, typeDescription)
                      : tr("Open \"%1\" (%2) with:").arg(fileLabel, typeDescription));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lbApplications"));
    // Icons are one and a half times the font's line height; a 16 px line gives 24 px icons.
    const int iconSide = fontMetrics().height() * 3 / 2;
    FList->setIconSize(QSize(iconSide, iconSide));
    file->setBuddy(FList);
    for (const TDesktopApplication& application : FApplications) {
        auto* item = new QListWidgetItem(applicationIcon(application), application.Name, FList);
        // The tooltip shows the application's Id, which tells apart entries that share the same
        // name.
        item->setToolTip(application.Id);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FOk = buttons->button(QDialogButtonBox::Ok);
    FOk->setObjectName(QStringLiteral("btnOk"));
    FOk->setText(tr("&Open"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK is enabled only while a row is current; currentRow is -1 when none is.
    connect(FList, &QListWidget::currentRowChanged, this,
            [this](int row) { FOk->setEnabled(row >= 0); });
    // Activating an item (a double click, or Enter on it) accepts at once with that row as the
    // current row.
    connect(FList, &QListWidget::itemActivated, this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(FList, 1);
    layout->addWidget(buttons);
    // OK is disabled before row 0 is selected, so the currentRowChanged signal that follows
    // enables it; with no items it stays disabled.
    FOk->setEnabled(false);
    if (FList->count() > 0)
        FList->setCurrentRow(0);
    else
        FList->hide();
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
}

// Answers a copy of the application on the current row. It answers none when no row is current
// (-1) or when the row lies outside FApplications.
std::optional<TDesktopApplication> TOpenWithDlg::Chosen() const {
    const int row = FList->currentRow();
    if (row < 0 || size_t(row) >= FApplications.size())
        return std::nullopt;
    return FApplications[size_t(row)];
}

// Answers none when the dialog was cancelled or closed; otherwise it answers whatever Chosen
// answers.
std::optional<TDesktopApplication> ChooseApplication(const QString& fileLabel,
                                                     const QString& typeDescription,
                                                     const QString& mimeType, QWidget* owner) {
    TOpenWithDlg dialog(fileLabel, typeDescription, DesktopApplications::ForMimeType(mimeType),
                        owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}
