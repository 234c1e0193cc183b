#pragma once

#include <QDialog>

class QLabel;

// The About box: the program's icon, name, version, copyright and a line on what it is, with an
// OK button that closes it.
class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName() const { return FProductName; }
    QLabel* Version() const { return FVersion; }

private:
    QLabel* FProductName = nullptr;
    QLabel* FVersion = nullptr;
};
