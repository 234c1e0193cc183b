/*
 * Shows a modal dialog for an OLEUIINSERTOBJECT request: either a new object of a kind from the
 * creatable kinds, or the contents of a file, which may be linked. The constructor sets the
 * controls from the request's flags and file. UpdateState then runs after each change, switching
 * the page, enabling OK, showing the icon and writing the explanation. The request is read at
 * construction and written only by ReadChoices, which OleUIInsertObject calls after the dialog is
 * accepted. The request is held by reference, so it must outlive the dialog.
 */
#include "framework/dialogs/TInsertObjectDlg.h"

#include "framework/FileDialogs.h"
#include "framework/NewDocumentKinds.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

TInsertObjectDlg::TInsertObjectDlg(OLEUIINSERTOBJECT& request, QWidget* parent)
    : QDialog(parent), FRequest(request) {
    setObjectName(QStringLiteral("TInsertObjectDlg"));
    // An empty caption gives the default title.
    setWindowTitle(request.lpszCaption.isEmpty() ? tr("Insert Object") : request.lpszCaption);

    FCreateNew = new QRadioButton(tr("Create &New"), this);
    FCreateNew->setObjectName(QStringLiteral("rbCreateNew"));
    FCreateFromFile = new QRadioButton(tr("Create from &File"), this);
    FCreateFromFile->setObjectName(QStringLiteral("rbCreateFromFile"));
    FTypes = new QListWidget(this);
    FTypes->setObjectName(QStringLiteral("lbObjectType"));
    // Some six kinds high, growing with the dialog: the file page beside it needs no more.
    FTypes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // This is six text lines plus the frame at the top and bottom.
    FTypes->setMinimumHeight(FTypes->fontMetrics().height() * 6 + 2 * FTypes->frameWidth());
    const QMimeDatabase db;
    for (const TNewDocumentKind& kind : NewDocumentKinds::Creatable()) {
        // The kind's MIME type supplies a theme icon, or else the generic one; the icon may stay
        // empty. The MIME type name is stored under Qt::UserRole for UpdateState and ReadChoices.
        const QMimeType type = db.mimeTypeForName(kind.MimeType);
        QIcon icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        auto* item = new QListWidgetItem(icon, kind.Name, FTypes);
        item->setData(Qt::UserRole, kind.MimeType);
    }
    // The first kind is chosen, so OK starts enabled on the create-new page.
    if (FTypes->count() > 0)
        FTypes->setCurrentRow(0);
    // Without a kind the desktop can open, creating from a file is the way in.
    FCreateNew->setEnabled(FTypes->count() > 0 && (request.dwFlags & IOF_CREATENEWOBJECT));
    if (FCreateNew->isEnabled() && (request.dwFlags & IOF_SELECTCREATENEW))
        FCreateNew->setChecked(true);
    else
        FCreateFromFile->setChecked(true);

    FFile = new QLineEdit(request.szFile, this);
    FFile->setObjectName(QStringLiteral("edFile"));
    // cchFile counts a terminator: 260 allows 259 characters, and 0 or 1 both give 0.
    FFile->setMaxLength(int(std::max<uint32_t>(1, request.cchFile) - 1));
    FFile->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    FBrowse = new QPushButton(tr("&Browse..."), this);
    FBrowse->setObjectName(QStringLiteral("btnBrowse"));
    FLink = new QCheckBox(tr("&Link"), this);
    FLink->setObjectName(QStringLiteral("cbLink"));
    FLink->setChecked(request.dwFlags & IOF_CHECKLINK);
    FLink->setEnabled(!(request.dwFlags & IOF_DISABLELINK));
    FDisplayAsIcon = new QCheckBox(tr("&Display As Icon"), this);
    FDisplayAsIcon->setObjectName(QStringLiteral("cbDisplayAsIcon"));
    FDisplayAsIcon->setChecked(request.dwFlags & IOF_CHECKDISPLAYASICON);
    FDisplayAsIcon->setEnabled(!(request.dwFlags & IOF_DISABLEDISPLAYASICON));
    FIcon = new QLabel(this);
    FIcon->setObjectName(QStringLiteral("lblIcon"));
    FIcon->setAlignment(Qt::AlignCenter);
    FIcon->setMinimumSize(64, 56);
    FResult = new QLabel(this);
    FResult->setObjectName(QStringLiteral("lblResult"));
    FResult->setWordWrap(true);
    // Room for the longest explanation (a link's) in three lines: the dialog does not grow
    // while it is shown, so a taller text would be cut off.
    FResult->setMinimumHeight(FResult->fontMetrics().lineSpacing() * 3 +
                              FResult->fontMetrics().descent());

    auto* kind = new QVBoxLayout;
    kind->addWidget(FCreateNew);
    kind->addWidget(FCreateFromFile);
    kind->addStretch();

    FPages = new QStackedWidget(this);
    auto* newPage = new QWidget(FPages);
    auto* newLayout = new QVBoxLayout(newPage);
    newLayout->setContentsMargins(0, 0, 0, 0);
    auto* typeLabel = new QLabel(tr("Object &Type:"), newPage);
    typeLabel->setBuddy(FTypes);
    newLayout->addWidget(typeLabel);
    newLayout->addWidget(FTypes, 1);
    auto* filePage = new QWidget(FPages);
    auto* file = new QGridLayout(filePage);
    file->setContentsMargins(0, 0, 0, 0);
    auto* fileLabel = new QLabel(tr("Fil&e:"), this);
    fileLabel->setBuddy(FFile);
    file->addWidget(fileLabel, 0, 0, 1, 2);
    file->addWidget(FFile, 1, 0);
    file->addWidget(FBrowse, 1, 1);
    file->addWidget(FLink, 2, 0);
    file->setRowStretch(3, 1);
    FPages->addWidget(newPage);
    FPages->addWidget(filePage);

    auto* icon = new QVBoxLayout;
    icon->addWidget(FDisplayAsIcon);
    icon->addWidget(FIcon);
    icon->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(kind);
    top->addWidget(FPages, 1);
    top->addLayout(icon);

    auto* resultBox = new QGroupBox(tr("Result"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultLayout->addWidget(FResult);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FOk = buttons->button(QDialogButtonBox::Ok);
    FOk->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(resultBox);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FBrowse, &QPushButton::clicked, this, &TInsertObjectDlg::Browse);
    // Every control change reruns UpdateState. The toggled signal of FCreateNew alone covers both
    // radio buttons, since checking one unchecks the other.
    connect(FFile, &QLineEdit::textChanged, this, &TInsertObjectDlg::UpdateState);
    connect(FDisplayAsIcon, &QCheckBox::toggled, this, &TInsertObjectDlg::UpdateState);
    connect(FLink, &QCheckBox::toggled, this, &TInsertObjectDlg::UpdateState);
    connect(FCreateNew, &QRadioButton::toggled, this, &TInsertObjectDlg::UpdateState);
    connect(FTypes, &QListWidget::currentRowChanged, this, &TInsertObjectDlg::UpdateState);
    // Double-clicking or pressing Enter on a kind accepts only when OK would.
    connect(FTypes, &QListWidget::itemActivated, this, [this] {
        if (FOk->isEnabled())
            accept();
    });
    // UpdateState runs once before the dialog is shown, so page, OK and explanation match the
    // initial flags.
    UpdateState();
    // The file name or the kind is what a person chooses first.
    if (FCreateNew->isChecked())
        FTypes->setFocus();
    else
        FFile->setFocus();
}

void TInsertObjectDlg::UpdateState() {
    const bool createNew = FCreateNew->isChecked();
    FPages->setCurrentIndex(createNew ? 0 : 1);
    // The name is trimmed before testing. isFile is false for a directory or a missing path.
    const QFileInfo info(FFile->text().trimmed());
    QListWidgetItem* kind = FTypes->currentItem();
    // On the new page, OK needs a chosen kind. On the file page, it needs an existing file: "   "
    // or a folder keep it disabled.
    const bool exists =
        createNew ? kind != nullptr : !FFile->text().trimmed().isEmpty() && info.isFile();
    FOk->setEnabled(exists);
    // The type comes from the kind's stored name, or from the file via the MIME database. It is
    // invalid when nothing qualifies, and the icon then falls back to the style's file icon.
    const QMimeType type =
        !exists     ? QMimeType()
        : createNew ? QMimeDatabase().mimeTypeForName(kind->data(Qt::UserRole).toString())
                    : QMimeDatabase().mimeTypeForFile(info);
    if (FDisplayAsIcon->isChecked()) {
        QIcon icon;
        if (type.isValid()) {
            icon = QIcon::fromTheme(type.iconName());
            if (icon.isNull())
                icon = QIcon::fromTheme(type.genericIconName());
        }
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_FileIcon);
        FIcon->setPixmap(icon.pixmap(32, 32));
        FIcon->setToolTip(info.fileName());
    } else {
        FIcon->clear();
    }
    if (createNew) {
        FResult->setText(
            !exists ? QString()
            : FDisplayAsIcon->isChecked()
                ? tr("Inserts a new %1 into your document, shown as an icon, and opens it with "
                     "the program for it.")
                      .arg(type.comment())
                : tr("Inserts a new %1 into your document and opens it with the program for it.")
                      .arg(type.comment()));
    } else if (!exists) {
        FResult->setText(tr("Choose a file to insert into your document."));
    } else if (FLink->isChecked()) {
        FResult->setText(tr("Inserts a picture of the file into your document, linked to the "
                            "file: the file stays where it is, and Update Now in the object's "
                            "properties shows its changes. You can open it with the program "
                            "for %1.")
                             .arg(type.comment()));
    } else if (FDisplayAsIcon->isChecked()) {
        FResult->setText(tr("Inserts the contents of the file as an object into your document, "
                            "shown as an icon. You can open it with the program for %1.")
                             .arg(type.comment()));
    } else {
        FResult->setText(tr("Inserts the contents of the file as an object into your document. "
                            "You can open it with the program for %1.")
                             .arg(type.comment()));
    }
}

void TInsertObjectDlg::Browse() {
    TOpenDialog dialog;
    // The filter is "description|pattern". Browsing starts from the field's text, and cancelling
    // leaves the field as it was.
    dialog.Filter = tr("All Files (*.*)|*.*");
    dialog.FileName = FFile->text();
    dialog.Title = tr("Browse");
    if (dialog.Execute(this))
        FFile->setText(dialog.FileName);
}

void TInsertObjectDlg::ReadChoices() {
    // Only the four choice bits are cleared; every other flag passes through. For example,
    // IOF_SELECTCREATENEW|IOF_CHECKLINK|IOF_DISABLELINK with a file chosen becomes
    // IOF_SELECTCREATEFROMFILE|IOF_DISABLELINK, because a disabled link box is not counted even
    // when checked.
    uint32_t flags = FRequest.dwFlags & ~(IOF_SELECTCREATENEW | IOF_SELECTCREATEFROMFILE |
                                          IOF_CHECKLINK | IOF_CHECKDISPLAYASICON);
    flags |= FCreateNew->isChecked() ? IOF_SELECTCREATENEW : IOF_SELECTCREATEFROMFILE;
    if (FLink->isChecked() && FLink->isEnabled())
        flags |= IOF_CHECKLINK;
    if (FDisplayAsIcon->isChecked())
        flags |= IOF_CHECKDISPLAYASICON;
    FRequest.dwFlags = flags;
    // A file is returned as an absolute path; creating new returns an empty name, and then the
    // kind's MIME type and display name instead.
    FRequest.szFile =
        FCreateNew->isChecked() ? QString() : QFileInfo(FFile->text().trimmed()).absoluteFilePath();
    QListWidgetItem* kind = FCreateNew->isChecked() ? FTypes->currentItem() : nullptr;
    FRequest.lpszNewType = kind ? kind->data(Qt::UserRole).toString() : QString();
    FRequest.lpszNewName = kind ? kind->text() : QString();
    // The picture is the 32x32 icon UpdateState put in the label, or an empty image without
    // display as icon.
    FRequest.hMetaPict = FDisplayAsIcon->isChecked() ? FIcon->pixmap().toImage() : QImage();
}

// Any result other than Accepted returns OLEUI_CANCEL and leaves the request as it was given.
uint32_t OleUIInsertObject(OLEUIINSERTOBJECT& request, QWidget* owner) {
    TInsertObjectDlg dialog(request, owner);
    if (dialog.exec() != QDialog::Accepted)
        return OLEUI_CANCEL;
    dialog.ReadChoices();
    return OLEUI_OK;
}
