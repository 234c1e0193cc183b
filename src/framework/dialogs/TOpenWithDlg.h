#pragma once

#include "framework/DesktopApplications.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// Chooses the application to open a file with: the desktop's applications for the file's kind,
// the default first, each with its icon and name. Widgets carry objectNames (lbApplications,
// lblFile, btnOk, btnCancel); a double click chooses at once.
class TOpenWithDlg : public QDialog {
    Q_OBJECT
public:
    TOpenWithDlg(const QString& fileLabel, const QString& typeDescription,
                 std::vector<TDesktopApplication> applications, QWidget* parent = nullptr);
    // The application chosen, or none.
    std::optional<TDesktopApplication> Chosen() const;

private:
    std::vector<TDesktopApplication> FApplications;
    QListWidget* FList = nullptr;
    QPushButton* FOk = nullptr;
};

// Asks which application opens the file; none when cancelled or when the list is empty (the
// dialog then says that no application opens files of this kind).
std::optional<TDesktopApplication> ChooseApplication(const QString& fileLabel,
                                                     const QString& typeDescription,
                                                     const QString& mimeType, QWidget* owner);
