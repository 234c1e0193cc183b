#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

constexpr uint32_t OLEUIPASTE_PASTEONLY = 0x0000;
constexpr uint32_t OLEUIPASTE_LINKTYPE1 = 0x0001;
constexpr uint32_t OLEUIPASTE_ENABLEICON = 0x0800;
constexpr uint32_t OLEUIPASTE_PASTE = 0x0200;
constexpr uint32_t PSF_SELECTPASTE = 0x0002;
constexpr uint32_t PSF_SELECTPASTELINK = 0x0004;
constexpr uint32_t PSF_CHECKDISPLAYASICON = 0x0008;

// One way to paste: its name in the list, the text that explains the result ("%s" stands for
// the kind of object on the clipboard), its flags, and whether the clipboard offers it.
struct OLEUIPASTEENTRY {
    QString lpstrFormatName;
    QString lpstrResultText;
    uint32_t dwFlags = 0;
    bool fAvailable = false;
};

struct OLEUIPASTESPECIAL {
    uint32_t dwFlags = PSF_SELECTPASTE;
    std::vector<OLEUIPASTEENTRY> arrPasteEntries;
    QString lpszObjectType;  // what "%s" becomes
    int nSelectedIndex = -1; // the entry chosen
    bool fLink = false;
};

// "Paste" and "Paste Link" with the list of the formats the clipboard offers, "Display As
// Icon" where the chosen format allows it, and the result explained. Widgets carry objectNames.
class TPasteSpecialDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasteSpecialDlg(OLEUIPASTESPECIAL& request, QWidget* parent = nullptr);
    void ReadChoices();

private:
    void UpdateState();
    QString Filled(const QString& text) const;

    OLEUIPASTESPECIAL& FRequest;
    std::vector<int> FEntryOfRow;
    QRadioButton* FPaste = nullptr;
    QRadioButton* FPasteLink = nullptr;
    QListWidget* FFormats = nullptr;
    QCheckBox* FDisplayAsIcon = nullptr;
    QLabel* FResult = nullptr;
};

// OLEUI_OK with nSelectedIndex set, or OLEUI_CANCEL; cancelled at once when nothing is offered.
uint32_t OleUIPasteSpecial(OLEUIPASTESPECIAL& request, QWidget* owner);
