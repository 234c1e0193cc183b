#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QRadioButton;
class QSpinBox;

// What the object-properties dialog shows of one object and what the person changes.
struct OLEUIOBJECTPROPS {
    QString lpszCaption;   // "%s Properties" filled with the object's type
    QString lpszType;      // full user type name
    qint64 dwObjSize = -1; // bytes; -1: not known
    QString lpszLocation;  // the document the object is in
    QString lpszSource;    // a linked object's source (the Link page shows only for links)
    bool fIsLink = false;
    bool fAsIcon = false;       // View page: shown as an icon
    bool fCanSwitchView = true; // whether the object can be shown the other way
    int32_t nCurrentScale = 100;
    // Link page "Update Now": reads the source again at once; answers an error to show, or an
    // empty string when the link was updated.
    std::function<QString()> lpfnUpdateNow;
    // Link page "Change Source...": links to the chosen file and reads it at once; answers an
    // error to show, or an empty string when the link now names that file.
    std::function<QString(const QString&)> lpfnChangeSource;
    // Link page: the link follows its file by itself (automatic) or on request (manual).
    bool fAutomaticUpdate = false;
};

// Pages General (type, size, location), View (content or icon, scale) and, for links, Link
// (source, Update Now). Each widget's objectName names it for tests.
class TObjectPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TObjectPropertiesDlg(OLEUIOBJECTPROPS& props, QWidget* parent = nullptr);
    void ReadChoices();

private:
    OLEUIOBJECTPROPS& FProps;
    QRadioButton* FAsContent = nullptr;
    QRadioButton* FAsIcon = nullptr;
    QRadioButton* FAutomatic = nullptr;
};

// Runs the dialog modally over owner; 1 (OK) or 2 (cancelled).
uint32_t OleUIObjectProperties(OLEUIOBJECTPROPS& props, QWidget* owner);
