/*
 * Shows a font chooser driven by a TChooseFont request, whose flags, LogFont and colour fields go
 * in and whose choice comes back out. ChooseFont lets an installed hook answer first, answers as
 * cancelled without a display, and otherwise runs TFontDialogWindow modally. The window's Impl
 * builds the widgets, files each under a numeric id for DlgItem and the request's own hook, and
 * forwards clicks and list picks to that hook as Command messages. A new face refills the style,
 * size and script lists, every change redraws the sample, and OK runs writeBack, which fills the
 * request or keeps the dialog open.
 */
#include "framework/dialogs/TFontDlg.h"

#include "framework/InstalledFonts.h"
#include "framework/MessageBoxes.h"
#include "framework/ScreenMetrics.h"
#include "framework/dialogs/TFontDlgParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Shared by SetChooseFontHook and ChooseFont; created empty on first use.
TChooseFontHook& hookSlot() {
    static TChooseFontHook hook;
    return hook;
}

// The sizes a scalable font offers, in points.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct TNamedColor {
    const char* Name;
    TColor Color;
};

// The text colours, as the platform's font dialog lists them.
constexpr TNamedColor kTextColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite},
};

// Colours that fillColors shows as the Automatic entry rather than looking them up in the list.
bool isAutomatic(TColor color) {
    return IsSystemColor(color) || color == clDefault || color == clNone;
}

// One entry of the style list.
struct TStyleEntry {
    QString Name;
    // 400 is the regular weight; stylesOf counts 600 or more as bold.
    int Weight = 400;
    bool Italic = false;
};

// The styles of a family from the font database, with the four basic ones added where the
// family lacks them (they are drawn by emboldening and slanting), ordered by weight.
QList<TStyleEntry> stylesOf(const QString& face) {
    QList<TStyleEntry> styles;
    if (!face.isEmpty()) {
        QString family = SubstituteFontFamily(face);
        // A face not found under its exact name may still be listed with a bracketed suffix after
        // it; the first such family is used.
        if (!QFontDatabase::hasFamily(family)) {
            for (const QString& f : QFontDatabase::families())
                if (f.startsWith(family + QStringLiteral(" ["))) {
                    family = f;
                    break;
                }
        }
        for (const QString& style : QFontDatabase::styles(family)) {
            // Oblique faces count as italic, as the engine draws either for italic text.
            TStyleEntry e{style, QFontDatabase::weight(family, style),
                          QFontDatabase::font(family, style, 10).style() != QFont::StyleNormal};
            // A weight the database leaves unreported (zero or below) is taken as regular.
            if (e.Weight <= 0)
                e.Weight = 400;
            styles.push_back(e);
        }
    }
    auto has = [&](bool italic, bool bold) {
        return std::any_of(styles.begin(), styles.end(), [&](const TStyleEntry& e) {
            return e.Italic == italic && (e.Weight >= 600) == bold;
        });
    };
    const TStyleEntry basics[] = {{QStringLiteral("Regular"), 400, false},
                                  {QStringLiteral("Italic"), 400, true},
                                  {QStringLiteral("Bold"), 700, false},
                                  {QStringLiteral("Bold Italic"), 700, true}};
    // A basic style is added only where no entry has the same slant and boldness: a family
    // offering only Regular 400 and Bold 700 gains Italic and Bold Italic.
    for (const TStyleEntry& e : basics)
        if (!has(e.Italic, e.Weight >= 600))
            styles.push_back(e);
    // Lighter first, upright before italic at equal weight, so the basics end as Regular, Italic,
    // Bold, Bold Italic; the stable sort keeps the database's order among equal entries.
    std::stable_sort(styles.begin(), styles.end(), [](const TStyleEntry& a, const TStyleEntry& b) {
        return a.Weight != b.Weight ? a.Weight < b.Weight : (!a.Italic && b.Italic);
    });
    return styles;
}

// A size typed or chosen: a positive number of points, or 0 when the text is no number.
double parseSize(const QString& text) {
    QString t = text.trimmed();
    // A comma counts as the decimal point, so "10,5" reads as 10.5.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

// Holds the widgets and list state behind TFontDialogWindow; FData refers to the caller's request,
// which must outlive the window because writeBack writes into it.
class TFontDialogWindow::Impl {
public:
    Impl(TFontDialogWindow* q, TChooseFont& data) : q(q), FData(data) {}

    // The request's hook runs only when it is set and CF_ENABLEHOOK is present; its answer is
    // returned, false otherwise.
    bool hook(const TFontDlgHookMessage& message) {
        return FData.lpfnHook && (FData.Flags & CF_ENABLEHOOK) && FData.lpfnHook(*q, message);
    }

    // Tells the hook of a button click or list pick; the hook's answer is not used.
    void command(int id, int code) {
        TFontDlgHookMessage m;
        m.Message = TFontDlgMessage::Command;
        m.Id = id;
        m.Code = code;
        hook(m);
    }

    // The extended layout needs both CF_ENABLETEMPLATE and kFontEditorTemplate as the template
    // name; either alone gives the plain dialog.
    bool usesTemplate() const {
        return (FData.Flags & CF_ENABLETEMPLATE) && FData.lpTemplateName == kFontEditorTemplate;
    }

    // Names the widget and files it under id in FItems, where DlgItem and the hook find it; a
    // second widget with the same id replaces the first.
    template <typename W> W* add(W* widget, int id, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        FItems.insert(id, widget);
        return widget;
    }

    QLabel* label(const QString& text, int id, const char* name, QWidget* buddy, QWidget* parent) {
        auto* l = add(new QLabel(text, parent), id, name);
        l->setBuddy(buddy);
        return l;
    }

    void build();
    void fillFaces();
    void faceChanged(bool byPerson);
    void fillStyles();
    void fillSizes();
    void fillScripts();
    void fillColors();
    void updateSample();
    bool writeBack();

    TFontDialogWindow* q;
    TChooseFont& FData;
    QHash<int, QWidget*> FItems;
    TFontList* FFace = nullptr;
    TFontList* FStyle = nullptr;
    TFontList* FSize = nullptr;
    // Null without the effects group; FUnderline is also null in the template layout, which uses
    // underline and subscript lists instead.
    QCheckBox* FStrikeOut = nullptr;
    QCheckBox* FUnderline = nullptr;
    QComboBox* FColor = nullptr;
    QComboBox* FScript = nullptr;
    TFontSample* FSample = nullptr;
    // The styles behind FStyle's rows, in the same order, so a row number indexes this list.
    QList<TStyleEntry> FStyles;
    // The face the style, size and script lists were filled for.
    QString FListedFace;
    // Set once the person picks a face or script; only then does writeBack overwrite the request's
    // character set.
    bool FScriptChosen = false;
};

// Lays out face, style and size across the top, effects, sample and script below, and the buttons
// at the side; the template layout adds lists and a block of four check boxes.
void TFontDialogWindow::Impl::build() {
    q->setWindowTitle(QObject::tr("Font"));
    q->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    auto* outer = new QHBoxLayout(q);
    auto* main = new QVBoxLayout;
    outer->addLayout(main, 1);

    // Font name, style and size: each a list with an edit field above it.
    auto* top = new QGridLayout;
    main->addLayout(top, 1);
    FFace = add(new TFontList(q), kFontDlgFaceList, "cbFontName");
    FStyle = add(new TFontList(q), kFontDlgStyleList, "cbFontStyle");
    FSize = add(new TFontList(q), kFontDlgSizeList, "cbFontSize");
    top->addWidget(label(QObject::tr("&Font:"), 1088, "lblFont", FFace->Edit(), q), 0, 0);
    top->addWidget(label(QObject::tr("Font st&yle:"), 1089, "lblFontStyle", FStyle->Edit(), q), 0,
                   1);
    top->addWidget(label(QObject::tr("&Size:"), 1090, "lblSize", FSize->Edit(), q), 0, 2);
    top->addWidget(FFace, 1, 0);
    top->addWidget(FStyle, 1, 1);
    top->addWidget(FSize, 1, 2);
    top->setColumnStretch(0, 4);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(2, 1);
    FFace->SetWidthInChars(32);
    FStyle->SetWidthInChars(16);
    FSize->SetWidthInChars(5);

    auto* bottom = new QHBoxLayout;
    main->addLayout(bottom);
    const bool extended = usesTemplate();
    // The template layout shows the effects group even without CF_EFFECTS.
    if (FData.Flags & CF_EFFECTS || extended) {
        auto* effects =
            add(new QGroupBox(QObject::tr("Effects"), q), kFontDlgEffectsGroup, "gbEffects");
        auto* box = new QVBoxLayout(effects);
        FStrikeOut = add(new QCheckBox(QObject::tr("Stri&keout"), effects), kFontDlgStrikeOut,
                         "cbStrikeOut");
        box->addWidget(FStrikeOut);
        auto addList = [&](const QString& caption, int labelId, const char* labelName, int id,
                           const char* name, QComboBox* list) {
            add(list, id, name);
            box->addWidget(label(caption, labelId, labelName, list, effects));
            box->addWidget(list);
            return list;
        };
        if (extended) {
            addList(QObject::tr("Underline Style"), 1093, "lblUnderlineStyle",
                    kFontEditorUnderlineList, "cbUnderlineStyle", new QComboBox(effects));
            addList(QObject::tr("Subscript Style"), 1095, "lblSubscriptStyle",
                    kFontEditorSubscriptList, "cbSubscriptStyle", new QComboBox(effects));
        } else {
            FUnderline = add(new QCheckBox(QObject::tr("&Underline"), effects), kFontDlgUnderline,
                             "cbUnderline");
            box->addWidget(FUnderline);
        }
        FColor = addList(QObject::tr("&Color:"), 1091, "lblColor", kFontDlgColorList, "cbColor",
                         new QComboBox(effects));
        if (extended) {
            // Messages from this box reach the request's hook with Id set to the background colour
            // list's id, so the hook can tell which box sent them.
            auto* bk = new TOwnerDrawComboBox(effects, [this](const TFontDlgHookMessage& m) {
                TFontDlgHookMessage message = m;
                message.Id = kFontEditorBkColorList;
                return hook(message);
            });
            addList(QObject::tr("&BkColor:"), kFontEditorBkColorLabel, "lblBkColor",
                    kFontEditorBkColorList, "cbBkColor", bk);
        }
        box->addStretch(1);
        bottom->addWidget(effects, 1);
    }

    auto* side = new QVBoxLayout;
    bottom->addLayout(side, 1);
    auto* sampleGroup =
        add(new QGroupBox(QObject::tr("Sample"), q), kFontDlgSampleGroup, "gbSample");
    auto* sampleBox = new QVBoxLayout(sampleGroup);
    FSample = add(new TFontSample(sampleGroup), kFontDlgSample, "lblSample");
    sampleBox->addWidget(FSample);
    side->addWidget(sampleGroup, 1);
    FScript = add(new QComboBox(q), kFontDlgScriptList, "cbScript");
    side->addWidget(label(QObject::tr("Sc&ript:"), 1094, "lblScript", FScript, q));
    side->addWidget(FScript);
    if (extended) {
        auto* group = add(new QGroupBox(QObject::tr("Static"), q), 65535, "gbStatic");
        auto* grid = new QGridLayout(group);
        const std::tuple<int, const char*, const char*> boxes[] = {
            {kFontEditorDisabled, "Disabled", "cbDisabled"},
            {kFontEditorHidden, "Hidden", "cbHidden"},
            {kFontEditorRevised, "Revised", "cbRevised"},
            {kFontEditorLink, "Link", "cbLink"}};
        int i = 0;
        for (const auto& [id, caption, name] : boxes) {
            auto* check = add(new QCheckBox(QString::fromLatin1(caption), group), id, name);
            // Two per row: Disabled and Hidden on row 0, Revised and Link on row 1.
            grid->addWidget(check, i / 2, i % 2);
            // id is captured by copy under its own name because a structured binding cannot be
            // captured directly before C++20.
            QObject::connect(check, &QCheckBox::clicked, q, [this, check, id = id] {
                // A box shown without a choice becomes a plain one once
                // clicked.
                check->setTristate(false);
                command(id, BN_CLICKED);
            });
            ++i;
        }
        side->addWidget(group);
    }

    // OK and Cancel beside the lists; Apply and Help only when asked for.
    auto* buttons = new QDialogButtonBox(Qt::Vertical, q);
    // All four buttons are made and filed under their ids, so DlgItem finds Apply and Help even
    // while they are hidden.
    QPushButton* ok = add(buttons->addButton(QDialogButtonBox::Ok), IDOK, "btnOK");
    add(buttons->addButton(QDialogButtonBox::Cancel), IDCANCEL, "btnCancel");
    QPushButton* apply =
        add(buttons->addButton(QDialogButtonBox::Apply), kFontDlgApply, "btnApply");
    QPushButton* help = add(buttons->addButton(QDialogButtonBox::Help), kFontDlgHelp, "btnHelp");
    apply->setVisible(FData.Flags & CF_APPLY);
    help->setVisible(FData.Flags & CF_SHOWHELP);
    ok->setDefault(true);
    // accepted reaches the overridden accept, which refuses to close when writeBack fails.
    QObject::connect(buttons, &QDialogButtonBox::accepted, q, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, q, &QDialog::reject);
    QObject::connect(apply, &QPushButton::clicked, q,
                     [this] { command(kFontDlgApply, BN_CLICKED); });
    QObject::connect(help, &QPushButton::clicked, q, [this] { command(kFontDlgHelp, BN_CLICKED); });
    outer->addWidget(buttons);

    // Template lists tell the hook when the person picks an entry.
    for (int id : {kFontEditorUnderlineList, kFontEditorSubscriptList, kFontEditorBkColorList})
        if (auto* list = qobject_cast<QComboBox*>(FItems.value(id)))
            QObject::connect(list, &QComboBox::activated, q, [this, id] {
                // The hook hears of the pick before the sample is redrawn, so a decoration it sets
                // through SetSampleDecoration appears in the same redraw.
                command(id, CBN_SELCHANGE);
                updateSample();
            });

    // Only a face change from the list or its edit counts as the person's choice; the constructor
    // calls faceChanged(false).
    QObject::connect(FFace, &TFontList::Changed, q, [this] { faceChanged(true); });
    QObject::connect(FStyle, &TFontList::Changed, q, [this] { updateSample(); });
    QObject::connect(FSize, &TFontList::Changed, q, [this] { updateSample(); });
    if (FStrikeOut)
        QObject::connect(FStrikeOut, &QCheckBox::clicked, q, [this] {
            FStrikeOut->setTristate(false);
            updateSample();
        });
    if (FUnderline)
        QObject::connect(FUnderline, &QCheckBox::clicked, q, [this] {
            FUnderline->setTristate(false);
            updateSample();
        });
    if (FColor)
        QObject::connect(FColor, &QComboBox::activated, q, [this] { updateSample(); });
    QObject::connect(FScript, &QComboBox::activated, q, [this] {
        FScriptChosen = true;
        updateSample();
    });
}

void TFontDialogWindow::Impl::fillFaces() {
    QList<TFontFamilyInfo> fonts;
    // Screen fonts are listed when asked for and also when printer fonts are not, so a request
    // with neither flag still gets screen fonts; with both, the two lists are joined.
    if (FData.Flags & CF_SCREENFONTS || !(FData.Flags & CF_PRINTERFONTS))
        fonts += ScreenFontFamilies();
    if (FData.Flags & CF_PRINTERFONTS)
        fonts += PrinterFontFamilies();
    QList<TFontListItem> items;
    items.reserve(fonts.size());
    for (const TFontFamilyInfo& f : fonts) {
        // CF_TTONLY keeps only families whose FontType has the TRUETYPE_FONTTYPE bit.
        if ((FData.Flags & CF_TTONLY) && !(f.FontType & TRUETYPE_FONTTYPE))
            continue;
        items.push_back({f.Name, FontTypeGlyph(f.FontType)});
    }
    std::sort(items.begin(), items.end(), [](const TFontListItem& a, const TFontListItem& b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    FFace->SetItems(items);
}

void TFontDialogWindow::Impl::faceChanged(bool byPerson) {
    const QString face = FFace->Text().trimmed();
    // Retyping the listed face in another case only redraws the sample; an empty FListedFace
    // always refills, so the constructor's first call fills the lists even for no face.
    if (face.compare(FListedFace, Qt::CaseInsensitive) == 0 && !FListedFace.isEmpty()) {
        updateSample();
        return;
    }
    FListedFace = face;
    fillStyles();
    fillSizes();
    fillScripts();
    if (byPerson)
        FScriptChosen = true;
    updateSample();
}

void TFontDialogWindow::Impl::fillStyles() {
    // The style chosen stays chosen where the new face has it.
    const int row = FStyle->CurrentRow();
    // A row out of range yields a default entry, regular weight and upright.
    const TStyleEntry before = row >= 0 && row < FStyles.size() ? FStyles[row] : TStyleEntry{};
    const bool hadChoice = !FStyle->Text().isEmpty();
    FStyles = stylesOf(FListedFace);
    QList<TFontListItem> items;
    for (const TStyleEntry& e : FStyles)
        items.push_back({e.Name, QIcon()});
    FStyle->SetItems(items);
    // With no style text before, no row is chosen in the new list.
    if (!hadChoice)
        return;
    int best = -1;
    int bestScore = 0;
    // Nearest style by weight difference plus 1000 when the slant differs: from upright Bold 700
    // among Regular 400, Semibold 600 and Bold Italic 700, the scores 300, 100 and 1000 pick
    // Semibold; on ties the first wins.
    for (int i = 0; i < FStyles.size(); ++i) {
        const int score = std::abs(FStyles[i].Weight - before.Weight) +
                          (FStyles[i].Italic != before.Italic) * 1000;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    FStyle->SetCurrentRow(best);
}

void TFontDialogWindow::Impl::fillSizes() {
    // The size text survives the refill, also when the new face does not list it.
    const QString text = FSize->Text();
    QList<TFontListItem> items;
    // An empty or scalable face gets the standard sizes, a bitmap family only the sizes it has.
    if (FListedFace.isEmpty() || IsScalableFontFamily(FListedFace)) {
        for (int s : kStandardSizes)
            items.push_back({QString::number(s), QIcon()});
    } else {
        for (int s : BitmapFontPointSizes(FListedFace))
            items.push_back({QString::number(s), QIcon()});
    }
    FSize->SetItems(items);
    FSize->SetText(text);
}

void TFontDialogWindow::Impl::fillScripts() {
    // The previous choice is the current entry's character set, or the request's lfCharSet while
    // the list is still empty.
    const int before = FScript->currentIndex() >= 0 ? FScript->currentData().toInt()
                                                    : int(FData.LogFont.lfCharSet);
    FScript->clear();
    if (FListedFace.isEmpty())
        return;
    for (const TFontScript& s : FontFamilyScripts(FListedFace))
        FScript->addItem(s.Name, int(s.CharSet));
    const int i = FScript->findData(before);
    // When the face lacks the earlier set, the first script is chosen.
    FScript->setCurrentIndex(i >= 0 ? i : 0);
}

void TFontDialogWindow::Impl::fillColors() {
    if (!FColor)
        return;
    const qreal ratio = q->devicePixelRatioF();
    FColor->setIconSize(QSize(24, 12));
    FColor->addItem(ColorSwatch(clWindowText, QSize(24, 12), ratio), QObject::tr("Automatic"),
                    int(clWindowText));
    for (const TNamedColor& c : kTextColors)
        FColor->addItem(ColorSwatch(c.Color, QSize(24, 12), ratio), QString::fromLatin1(c.Name),
                        int(c.Color));
    const TColor initial = FData.rgbColors;
    // The initial colour is looked up with its top byte cleared; a colour found on no entry is
    // appended as Custom and chosen.
    int index = isAutomatic(initial) ? 0 : FColor->findData(int(initial & 0x00FFFFFF));
    if (index < 0) {
        FColor->addItem(ColorSwatch(initial, QSize(24, 12), ratio), QObject::tr("Custom"),
                        int(initial & 0x00FFFFFF));
        index = FColor->count() - 1;
    }
    // NoColorSel leaves no entry chosen, which writeBack reports back as NoColorSel.
    FColor->setCurrentIndex(FData.NoColorSel ? -1 : index);
}

void TFontDialogWindow::Impl::updateSample() {
    FSample->SetSampleFont(q->SampleFont());
    // Strikeout and underline show only when fully checked; a box in its no-choice state draws as
    // off.
    FSample->SetStrikeOut(FStrikeOut && FStrikeOut->checkState() == Qt::Checked);
    TFontSampleDecoration decoration = FSample->Decoration();
    // In the template layout FUnderline is null and the decoration stays as SetSampleDecoration
    // set it.
    if (FUnderline)
        decoration.Underline = FUnderline->checkState() == Qt::Checked ? 1 : 0;
    FSample->SetDecoration(decoration);
    TColor color = clWindowText;
    if (FColor && FColor->currentIndex() >= 0)
        color = TColor(FColor->currentData().toInt());
    FSample->SetTextColor(color);
}

// Refuses, with a warning and focus on the size field, a size that is not a number or lies outside
// 1 to 1638 points; an empty size counts as no size chosen. On success writes face, style, size,
// effects, colour and character set into the request.
bool TFontDialogWindow::Impl::writeBack() {
    const QString sizeText = FSize->Text().trimmed();
    double size = 0;
    if (!sizeText.isEmpty()) {
        size = parseSize(sizeText);
        if (size <= 0) {
            MessageDlg(QObject::tr("Size must be a number."), mtWarning, {mbOK}, q);
            FSize->Edit()->setFocus();
            return false;
        }
        if (size < 1 || size > 1638) {
            MessageDlg(QObject::tr("Size must be between 1 and 1638 points."), mtWarning, {mbOK},
                       q);
            FSize->Edit()->setFocus();
            return false;
        }
    }
    TLogFont& lf = FData.LogFont;
    // The three no-selection flags are cleared first, so each reflects only this answer.
    FData.Flags &= ~(CF_NOFACESEL | CF_NOSTYLESEL | CF_NOSIZESEL);
    const QString face = FFace->Text().trimmed();
    if (face.isEmpty())
        FData.Flags |= CF_NOFACESEL;
    else
        lf.lfFaceName = face.left(31);
    // An empty style text counts as no style even when a row is current.
    const int style = FStyle->Text().isEmpty() ? -1 : FStyle->CurrentRow();
    if (style < 0 || style >= FStyles.size()) {
        FData.Flags |= CF_NOSTYLESEL;
    } else {
        lf.lfWeight = FStyles[style].Weight;
        lf.lfItalic = FStyles[style].Italic;
    }
    if (sizeText.isEmpty()) {
        FData.Flags |= CF_NOSIZESEL;
    } else {
        // iPointSize is in tenths of a point and lfHeight is a negative pixel height: 10.5 points
        // gives 105, and 12 points at 96 pixels per inch gives -16.
        FData.iPointSize = int32_t(std::lround(size * 10));
        lf.lfHeight = -int32_t(std::lround(size * ScreenMetrics::LogPixelsY() / 72.0));
    }
    if (FStrikeOut) {
        // A box still in its third state reports no choice and leaves lfStrikeOut false.
        FData.NoStrikeOutSel = FStrikeOut->checkState() == Qt::PartiallyChecked;
        lf.lfStrikeOut = FStrikeOut->checkState() == Qt::Checked;
    }
    if (FUnderline) {
        FData.NoUnderlineSel = FUnderline->checkState() == Qt::PartiallyChecked;
        lf.lfUnderline = FUnderline->checkState() == Qt::Checked;
    }
    if (FColor) {
        // With no entry chosen, rgbColors keeps its incoming value.
        FData.NoColorSel = FColor->currentIndex() < 0;
        if (!FData.NoColorSel)
            FData.rgbColors = TColor(FColor->currentData().toInt());
    }
    // The character set follows the script list once the person chose a script or a face;
    // otherwise the request's own stays, also when the face lacks it.
    if (FScriptChosen && FScript->currentIndex() >= 0)
        lf.lfCharSet = uint8_t(FScript->currentData().toInt());
    return true;
}

// Builds and fills the lists, then, with CF_INITTOLOGFONTSTRUCT, loads face, style, size and
// effects from the request's LogFont unless its no-selection flags say otherwise; the hook gets
// InitDialog last, and the sample is redrawn after it so the hook's changes show.
TFontDialogWindow::TFontDialogWindow(TChooseFont& data, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Impl>(this, data)) {
    setObjectName(QStringLiteral("FontDialog"));
    d->build();
    d->fillFaces();
    d->fillColors();

    const TLogFont& lf = data.LogFont;
    const bool init = data.Flags & CF_INITTOLOGFONTSTRUCT;
    if (init && !(data.Flags & CF_NOFACESEL))
        d->FFace->SetText(lf.lfFaceName);
    // Runs even when no face was given, so the style and size lists get the basic styles and
    // standard sizes.
    d->faceChanged(false);
    if (init && !(data.Flags & CF_NOSTYLESEL)) {
        // Same scoring as fillStyles: weight difference plus 1000 for a slant mismatch.
        int best = -1;
        int bestScore = 0;
        for (int i = 0; i < d->FStyles.size(); ++i) {
            const TStyleEntry& e = d->FStyles[i];
            const int score = std::abs(e.Weight - lf.lfWeight) + (e.Italic != lf.lfItalic) * 1000;
            if (best < 0 || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        d->FStyle->SetCurrentRow(best);
    }
    if (init && !(data.Flags & CF_NOSIZESEL) && lf.lfHeight != 0) {
        const int dpi = std::max(1, ScreenMetrics::LogPixelsY());
        // Back from pixel height to points: lfHeight -16 at 96 pixels per inch shows 12; the dpi
        // is held at 1 or more so the division is defined.
        d->FSize->SetText(QString::number(std::lround(std::abs(lf.lfHeight) * 72.0 / dpi)));
    }
    // A no-choice effect shows as the third state of a tristate box.
    auto initCheck = [](QCheckBox* box, bool unset, bool on) {
        if (!box)
            return;
        box->setTristate(unset);
        box->setCheckState(unset ? Qt::PartiallyChecked : on ? Qt::Checked : Qt::Unchecked);
    };
    initCheck(d->FStrikeOut, data.NoStrikeOutSel, lf.lfStrikeOut);
    initCheck(d->FUnderline, data.NoUnderlineSel, lf.lfUnderline);
    d->updateSample();
    adjustSize();

    TFontDlgHookMessage init_message;
    init_message.Message = TFontDlgMessage::InitDialog;
    d->hook(init_message);
    d->updateSample();
}

TFontDialogWindow::~TFontDialogWindow() = default;

QWidget* TFontDialogWindow::DlgItem(int id) const {
    return d->FItems.value(id);
}

// For the hook's use in the template layout; updateSample keeps this decoration, changing only its
// underline when the plain layout's check box exists.
void TFontDialogWindow::SetSampleDecoration(const TFontSampleDecoration& value) {
    d->FSample->SetDecoration(value);
}

TFontSampleDecoration TFontDialogWindow::SampleDecoration() const {
    return d->FSample->Decoration();
}

// Starts from the dialog's own font and overrides face, style and size only where they are set and
// valid; weights are clamped to QFont's 1 to 1000, and a size outside 1 to 1638 keeps the dialog
// font's size.
QFont TFontDialogWindow::SampleFont() const {
    QFont font = this->font();
    const QString face = d->FFace->Text().trimmed();
    if (!face.isEmpty())
        font.setFamily(face);
    const int style = d->FStyle->Text().isEmpty() ? -1 : d->FStyle->CurrentRow();
    if (style >= 0 && style < d->FStyles.size()) {
        font.setWeight(QFont::Weight(std::clamp(d->FStyles[style].Weight, 1, 1000)));
        font.setItalic(d->FStyles[style].Italic);
    }
    const double size = parseSize(d->FSize->Text());
    if (size >= 1 && size <= 1638)
        font.setPointSizeF(size);
    return font;
}

// A failed writeBack keeps the dialog open, so the person can correct the size.
void TFontDialogWindow::accept() {
    if (!d->writeBack())
        return;
    QDialog::accept();
}

void TFontDialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts with focus on the face field and its text selected.
    d->FFace->Edit()->setFocus();
    d->FFace->Edit()->selectAll();
}

std::unique_ptr<TFontDialogWindow> CreateFontDialog(TChooseFont& data, QWidget* parent) {
    return std::make_unique<TFontDialogWindow>(data, parent);
}

TChooseFontHook SetChooseFontHook(TChooseFontHook hook) {
    return std::exchange(hookSlot(), std::move(hook));
}

// A hook answers in place of the dialog; without one and without a display the answer is cancel;
// otherwise the window runs modally, and writeBack has filled data whenever this returns true.
bool ChooseFont(TChooseFont& data) {
    if (hookSlot())
        return hookSlot()(data);
    if (!CanShowMessageDlg())
        return false;
    // hwndOwner serves as the Qt parent; the window is destroyed when ChooseFont returns.
    const std::unique_ptr<TFontDialogWindow> dialog = CreateFontDialog(data, data.hwndOwner);
    return dialog->exec() == QDialog::Accepted;
}
