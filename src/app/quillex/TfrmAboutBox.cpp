#include "TfrmAboutBox.h"

#include "ProgramIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAboutBox::TfrmAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    // Setting these flags replaces the default window hints, leaving a title bar with only a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    outer->addWidget(panel);

    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(16);
    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setAlignment(Qt::AlignCenter);
    const int side = 64;
    // Rendering at the widget's device pixel ratio keeps the 64-pixel icon sharp on high-density
    // screens.
    icon->setPixmap(ProgramIcon().pixmap(QSize(side, side), devicePixelRatioF()));
    icon->setFixedSize(side + 8, side + 4);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);

    FProductName = new QLabel(QStringLiteral("Tovra Quillex"), panel);
    FProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = FProductName->font();
    // For example, a 9-point default font becomes bold 13.5 points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    FProductName->setFont(big);
    grid->addWidget(FProductName, 0, 1, Qt::AlignBottom);

    // applicationVersion() stays empty unless the program set it, and then the compile-time
    // QUILLEX_VERSION text is shown instead.
    FVersion = new QLabel(QStringLiteral("Version %1")
                              .arg(QCoreApplication::applicationVersion().isEmpty()
                                       ? QStringLiteral(QUILLEX_VERSION)
                                       : QCoreApplication::applicationVersion()),
                          panel);
    FVersion->setObjectName(QStringLiteral("Version"));
    grid->addWidget(FVersion, 1, 1, Qt::AlignTop);

    auto* copyright =
        new QLabel(QStringLiteral("Copyright \u00A9 2026 the Tovra Quillex developers"), panel);
    copyright->setObjectName(QStringLiteral("Copyright"));
    // Rows 2 and 3 span both columns, under the icon and the name.
    grid->addWidget(copyright, 2, 0, 1, 2);

    auto* comments = new QLabel(
        QStringLiteral("A word processor for Rich Text Format documents, built with Qt %1.")
            .arg(QString::fromLatin1(qVersion())),
        panel);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    grid->addWidget(comments, 3, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    // Clears any icon the style puts on the standard OK button.
    ok->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);

    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
