/*
 * Shows the font chooser for the editor's selected, word or default text attributes, extended by a
 * template with check boxes for disabled, hidden, revised and link and with lists for underline,
 * subscript and background colour. Execute first records the attributes' values and which of them
 * are the same over the text. It then configures TChooseFont and runs ChooseFont with this object
 * registered as the active dialog. During the run, FontDialogHook fills the extra controls,
 * records each user change in the F-fields and FChanged, and draws the colour list. After OK,
 * writeChanges sends only the attributes that changed or were mixed, inside one undo bracket, and
 * the editor's font boxes are refreshed.
 */
#include "editor/TTovraRTFFontDialog.h"

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TovraUnits.h"
#include "engine/surface/RichEditEngine.h"
#include "foundation/DialogPlacement.h"
#include "framework/ScreenMetrics.h"
#include "framework/TApplication.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TFontDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>

#include <algorithm>

namespace {

// This is the dialog whose ChooseFont is running. Execute saves and restores the previous value,
// so nested runs unwind correctly. The destructor clears it only when it still points at this
// object.
TTovraRTFFontDialog* gActive = nullptr;

// The list stores Type as item data, so the hook reads the choice from currentData, not from the
// row number.
struct TUnderlineEntry {
    const char* Name;
    TTovraUnderlineType Type;
};

// The underline list; double and wave have no entry (such text opens with none chosen).
constexpr TUnderlineEntry kUnderlines[] = {
    {"None", utNone},
    {"Solid", utSolid},
    {"Word", utWord},
    {"Dotted", utDotted},
    {"Dash", utDash},
    {"DashDot", utDashDot},
    {"DashDotDot", utDashDotDot},
    {"Thick", utThick},
};

// The row number is the TTovraRichSubscriptStyle ordinal. Init selects the row
// int(FSubscriptStyle), and the hook casts currentIndex back.
constexpr const char* kSubscripts[] = {"None", "Subscript", "Superscript"};

struct TBackColorEntry {
    const char* Name;
    TColor Color;
};

// The background colours; "None" carries the no-colour value and shows the window colour.
constexpr TBackColorEntry kBackColors[] = {
    {"None", clNone},     {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen},
    {"Olive", clOlive},   {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},
    {"Gray", clGray},     {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},
    {"Yellow", clYellow}, {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},
    {"White", clWhite},
};

// Makes the writes of one OK a single undo step.
class TEditBracket {
public:
    // Without a window there is no engine to bracket, and the writes go out unbracketed. The
    // destructor closes the collection even when a write throws.
    explicit TEditBracket(TTovraCustomRichEdit* editor)
        : FEngine(editor->HandleAllocated() ? editor->Engine() : nullptr) {
        if (FEngine)
            FEngine->BeginEditCollection();
    }
    ~TEditBracket() {
        if (FEngine)
            FEngine->EndEditCollection();
    }
    // Copying is not allowed, so each Begin is matched by exactly one End.
    TEditBracket(const TEditBracket&) = delete;
    TEditBracket& operator=(const TEditBracket&) = delete;

private:
    richedit::RichEditEngine* FEngine;
};

} // namespace

TTovraRTFFontDialog* ActiveRTFFontDialog() {
    return gActive;
}

TTovraRTFFontDialog::TTovraRTFFontDialog(QObject* AOwner)
    : QObject(AOwner), FTemplate(kFontEditorTemplate) {}

TTovraRTFFontDialog::~TTovraRTFFontDialog() {
    if (gActive == this)
        gActive = nullptr;
}

TTovraTextAttributes& TTovraRTFFontDialog::TextAttributes() const {
    if (!FRichEdit)
        throw ETovraError(QStringLiteral("You must specify 'RichEdit' property!"));
    // atDefaultText, and any value other than atSelected and atWord, uses the default attributes.
    switch (FAttributeType) {
    case atSelected:
        return FRichEdit->SelAttributes();
    case atWord:
        return FRichEdit->WordAttributes();
    default:
        return FRichEdit->DefAttributes();
    }
}

bool TTovraRTFFontDialog::consistent(TTovraConsistentAttribute attribute) const {
    // When FAllConsistent is set, every attribute counts as uniform without consulting
    // FConsistent.
    return FAllConsistent || FConsistent.contains(attribute);
}

bool TTovraRTFFontDialog::Execute() {
    TTovraTextAttributes& attributes = TextAttributes();
    // The default format is one format; a selection may mix several.
    FAllConsistent = FAttributeType == atDefaultText || !FRichEdit->HandleAllocated();
    // Clearing FChanged for each run means only clicks from this run are written.
    FConsistent = FAllConsistent ? TTovraConsistentAttributes{} : attributes.ConsistentAttributes();
    FChanged = {};

    const TFontStyles style = attributes.Style();
    FInitial.Name = attributes.Name();
    FInitial.Charset = attributes.Charset();
    FInitial.Size = attributes.Size();
    FInitial.Bold = style.contains(fsBold);
    FInitial.Italic = style.contains(fsItalic);
    FInitial.StrikeOut = style.contains(fsStrikeOut);
    FInitial.Color = attributes.Color();
    FInitial.Disabled = FDisabled = attributes.Disabled();
    FInitial.Link = FLink = attributes.Link();
    FInitial.Revised = FRevised = attributes.Revised();
    FInitial.Hidden = FHidden = attributes.Hidden();
    FInitial.UnderlineType = FUnderlineType = attributes.UnderlineType();
    // Underlined text whose kind differs over the selection reads as no underline kind.
    FInitial.UnderlineKnown =
        consistent(caUnderline) && !(style.contains(fsUnderline) && FUnderlineType == utNone);
    FInitial.SubscriptStyle = FSubscriptStyle = attributes.SubscriptStyle();
    FInitial.BkColor = FBkColor = attributes.BackColor();

    TChooseFont data;
    data.hwndOwner = TApplication::MainForm();
    data.LogFont.lfHeight = attributes.Height();
    // The weight is 700 or 400, and writeChanges treats anything above 400 as bold, so an
    // untouched style reads back unchanged.
    data.LogFont.lfWeight = FInitial.Bold ? 700 : 400;
    data.LogFont.lfItalic = FInitial.Italic;
    // Underline is left out of the font record because the underline list below sets it.
    data.LogFont.lfUnderline = false;
    data.LogFont.lfStrikeOut = FInitial.StrikeOut;
    data.LogFont.lfCharSet = FInitial.Charset;
    // The face name is cut to 31 characters. writeChanges compares against the same cut, so an
    // untouched long name is not rewritten.
    data.LogFont.lfFaceName = FInitial.Name.left(31);
    data.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK | CF_EFFECTS;
    if (!FTemplate.isEmpty()) {
        data.Flags |= CF_ENABLETEMPLATE;
        data.lpTemplateName = FTemplate;
    }
    // With mixed or empty faces, the chooser starts with no face selected, and writeChanges then
    // skips the face.
    if (!consistent(caFace) || FInitial.Name.isEmpty())
        data.Flags |= CF_NOFACESEL;
    if (!consistent(caSize) || FInitial.Size <= 0)
        data.Flags |= CF_NOSIZESEL;
    if (!consistent(caBold) || !consistent(caItalic))
        data.Flags |= CF_NOSTYLESEL;
    data.NoStrikeOutSel = !consistent(caStrikeOut);
    data.NoColorSel = !consistent(caColor);
    data.rgbColors = FInitial.Color;
    // The hook captures this and is only called while ChooseFont runs inside Execute.
    data.lpfnHook = [this](TFontDialogWindow& dialog, const TFontDlgHookMessage& message) {
        return FontDialogHook(dialog, message);
    };

    TTovraRTFFontDialog* previous = std::exchange(gActive, this);
    const bool ok = ChooseFont(data);
    gActive = previous;
    // On Cancel, no attribute is touched.
    if (!ok)
        return false;
    writeChanges(data);
    // The bound font boxes show the new font at once, not only at the next caret move.
    if (FAttributeType != atDefaultText)
        FRichEdit->UpdateCombos();
    return true;
}

void TTovraRTFFontDialog::writeChanges(const TChooseFont& data) {
    TTovraTextAttributes& attributes = TextAttributes();
    const TEditBracket bracket(FRichEdit);
    const TLogFont& lf = data.LogFont;
    if (!(data.Flags & CF_NOFACESEL) &&
        (!consistent(caFace) || lf.lfFaceName != FInitial.Name.left(31)))
        attributes.SetName(lf.lfFaceName);
    // The charset is compared with the initial value whatever the consistency.
    if (lf.lfCharSet != FInitial.Charset)
        attributes.SetCharset(lf.lfCharSet);

    // Bold, italic and strike-out in one write, each only when changed; the underline follows
    // from the underline list below.
    TFontStyles which;
    TFontStyles value;
    if (!(data.Flags & CF_NOSTYLESEL)) {
        // This sets which styles ChangeStyle touches and what they become. An attribute that was
        // mixed is written even if unchanged, so the text becomes uniform.
        const bool bold = lf.lfWeight > 400;
        if (!consistent(caBold) || bold != FInitial.Bold)
            which += fsBold;
        if (!consistent(caItalic) || lf.lfItalic != FInitial.Italic)
            which += fsItalic;
        if (bold)
            value += fsBold;
        if (lf.lfItalic)
            value += fsItalic;
    }
    if (!data.NoStrikeOutSel && (!consistent(caStrikeOut) || lf.lfStrikeOut != FInitial.StrikeOut))
        which += fsStrikeOut;
    if (lf.lfStrikeOut)
        value += fsStrikeOut;
    attributes.ChangeStyle(which, value);

    if (!(data.Flags & CF_NOSIZESEL)) {
        // A negative lfHeight in pixels becomes points. For example, -16 at 96 pixels per inch
        // gives 12. A positive lfHeight gives a size at or below 0, which is not written.
        const int32_t size = -MulDiv(lf.lfHeight, 72, ScreenMetrics::LogPixelsY());
        if (size > 0 && (!consistent(caSize) || size != FInitial.Size))
            attributes.SetSize(size);
    }
    if (!data.NoColorSel && (!consistent(caColor) || data.rgbColors != FInitial.Color))
        attributes.SetColor(data.rgbColors);

    // The template's attributes are written only when the hook recorded a click or choice for them
    // during this run.
    if (FChanged.contains(caDisabled) &&
        (!consistent(caDisabled) || FDisabled != FInitial.Disabled))
        attributes.SetDisabled(FDisabled);
    if (FChanged.contains(caLink) && (!consistent(caLink) || FLink != FInitial.Link))
        attributes.SetLink(FLink);
    if (FChanged.contains(caRevised) && (!consistent(caRevised) || FRevised != FInitial.Revised))
        attributes.SetRevised(FRevised);
    if (FChanged.contains(caHidden) && (!consistent(caHidden) || FHidden != FInitial.Hidden))
        attributes.SetHidden(FHidden);
    if (FChanged.contains(caUnderline) &&
        (!FInitial.UnderlineKnown || FUnderlineType != FInitial.UnderlineType))
        attributes.SetUnderlineType(FUnderlineType);
    if (FChanged.contains(caSubscript) &&
        (!consistent(caSubscript) || FSubscriptStyle != FInitial.SubscriptStyle))
        attributes.SetSubscriptStyle(FSubscriptStyle);
    if (FChanged.contains(caBackColor) &&
        (!consistent(caBackColor) || FBkColor != FInitial.BkColor))
        attributes.SetBackColor(FBkColor);
}

void TTovraRTFFontDialog::CenterFontDialog(TFontDialogWindow& dialog) {
    // Horizontally centred on the main form's monitor, a third of the free height from its top.
    CenterWindowOnMonitor(&dialog, 1);
}

bool TTovraRTFFontDialog::FontDialogInit(TFontDialogWindow& dialog,
                                         const TFontDlgHookMessage& message) {
    // Only the dialog's first initialisation fills the controls. FontDialogHook sends every
    // message it does not handle here.
    if (message.Message != TFontDlgMessage::InitDialog)
        return false;
    CenterFontDialog(dialog);
    const std::pair<int, std::pair<bool, TTovraConsistentAttribute>> boxes[] = {
        {kFontEditorDisabled, {FDisabled, caDisabled}},
        {kFontEditorHidden, {FHidden, caHidden}},
        {kFontEditorRevised, {FRevised, caRevised}},
        {kFontEditorLink, {FLink, caLink}}};
    for (const auto& [id, state] : boxes) {
        auto* box = qobject_cast<QCheckBox*>(dialog.DlgItem(id));
        // A control the template does not contain is skipped.
        if (!box)
            continue;
        // A mixed attribute gets a three-state box showing the partial state.
        const bool mixed = !consistent(state.second);
        box->setTristate(mixed);
        box->setCheckState(mixed         ? Qt::PartiallyChecked
                           : state.first ? Qt::Checked
                                         : Qt::Unchecked);
    }
    if (auto* list = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorUnderlineList))) {
        list->clear();
        // This stays -1 when the kind is unknown or is double or wave, so the list opens with
        // nothing chosen.
        int selected = -1;
        for (const TUnderlineEntry& e : kUnderlines) {
            if (FInitial.UnderlineKnown && e.Type == FUnderlineType)
                selected = list->count();
            list->addItem(QString::fromLatin1(e.Name), int(e.Type));
        }
        list->setCurrentIndex(selected);
    }
    if (auto* list = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorSubscriptList))) {
        list->clear();
        for (const char* name : kSubscripts)
            list->addItem(QString::fromLatin1(name));
        list->setCurrentIndex(consistent(caSubscript) ? int(FSubscriptStyle) : -1);
    }
    if (auto* list = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorBkColorList))) {
        list->clear();
        // A colour that is not in the list selects row 0 ("None"); a mixed colour shows no row.
        int selected = 0;
        for (const TBackColorEntry& e : kBackColors) {
            if (e.Color == FBkColor)
                selected = list->count();
            list->addItem(QString::fromLatin1(e.Name), int(e.Color));
        }
        list->setCurrentIndex(consistent(caBackColor) ? selected : -1);
    }
    updateSample(dialog);
    // The dialog goes on with its own initialisation.
    return false;
}

bool TTovraRTFFontDialog::FontDialogHook(TFontDialogWindow& dialog,
                                         const TFontDlgHookMessage& message) {
    if (message.Message == TFontDlgMessage::Command) {
        if (message.Code == BN_CLICKED) {
            auto* box = qobject_cast<QCheckBox*>(dialog.DlgItem(message.Id));
            // A partially checked box counts as off, but the click still marks the attribute as
            // changed.
            const bool on = box && box->checkState() == Qt::Checked;
            switch (message.Id) {
            case kFontEditorDisabled:
                FDisabled = on;
                FChanged += caDisabled;
                return true;
            case kFontEditorHidden:
                FHidden = on;
                FChanged += caHidden;
                return true;
            case kFontEditorRevised:
                FRevised = on;
                FChanged += caRevised;
                return true;
            case kFontEditorLink:
                FLink = on;
                FChanged += caLink;
                return true;
            default:
                break;
            }
        } else if (message.Code == CBN_SELCHANGE) {
            auto* list = qobject_cast<QComboBox*>(dialog.DlgItem(message.Id));
            // A list showing no row records nothing.
            if (list && list->currentIndex() >= 0) {
                switch (message.Id) {
                case kFontEditorBkColorList:
                    FBkColor = TColor(list->currentData().toInt());
                    FChanged += caBackColor;
                    updateSample(dialog);
                    return true;
                case kFontEditorUnderlineList:
                    FUnderlineType = TTovraUnderlineType(list->currentData().toInt());
                    FChanged += caUnderline;
                    updateSample(dialog);
                    return true;
                case kFontEditorSubscriptList:
                    FSubscriptStyle = TTovraRichSubscriptStyle(list->currentIndex());
                    FChanged += caSubscript;
                    updateSample(dialog);
                    return true;
                default:
                    break;
                }
            }
        }
    } else if (message.Message == TFontDlgMessage::DrawItem &&
               message.Id == kFontEditorBkColorList) {
        drawBackColorItem(dialog, message);
        return true;
    }
    // Anything not handled above goes to FontDialogInit, which acts only on InitDialog.
    return FontDialogInit(dialog, message);
}

void TTovraRTFFontDialog::drawBackColorItem(TFontDialogWindow& dialog,
                                            const TFontDlgHookMessage& message) const {
    auto* list = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorBkColorList));
    if (!list || !message.Painter || message.ItemIndex < 0 || message.ItemIndex >= list->count())
        return;
    QPainter& p = *message.Painter;
    const QRect r = message.ItemRect;
    const QPalette& pal = list->palette();
    // The combo's edit field keeps its own background and is never drawn highlighted.
    const bool selected = message.Selected && !message.ComboBoxEdit;
    if (selected)
        p.fillRect(r, pal.color(QPalette::Highlight));
    else if (!message.ComboBoxEdit)
        p.fillRect(r, pal.color(QPalette::Base));
    const int h = r.height();
    // The swatch keeps the list's proportions: as wide as two and a half rows are high.
    const int swatchWidth = std::max(25, h * 5 / 2 - 4);
    const QRect swatch(r.left() + 1 + (message.ComboBoxEdit ? 2 : 0), r.top() + 2, swatchWidth,
                       std::max(4, h - 4));
    p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    // The text starts 6 pixels past the swatch's right edge.
    const QRect text = r.adjusted(swatch.right() - r.left() + 6, 0, 0, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               list->itemText(message.ItemIndex));
    const TColor color = TColor(list->itemData(message.ItemIndex).toInt());
    p.setPen(QColor(Qt::black));
    // "None" shows the base colour, as the list's comment on the window colour describes.
    p.setBrush(color == clNone ? pal.color(QPalette::Base) : ColorToQColor(color));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void TTovraRTFFontDialog::updateSample(TFontDialogWindow& dialog) const {
    TFontSampleDecoration decoration;
    auto* underline = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorUnderlineList));
    // The underline shows when there is no list, when a row is chosen, or after a change. An
    // unknown kind that is still untouched shows none.
    if (!underline || underline->currentIndex() >= 0 || FChanged.contains(caUnderline))
        decoration.Underline = int(FUnderlineType);
    auto* back = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorBkColorList));
    // No colour and the window colour give the sample no background.
    if (back && back->currentIndex() >= 0 && FBkColor != clNone && FBkColor != clWindow)
        decoration.BackColor = FBkColor;
    auto* script = qobject_cast<QComboBox*>(dialog.DlgItem(kFontEditorSubscriptList));
    if (script && script->currentIndex() >= 0)
        decoration.Position = FSubscriptStyle == TTovraRichSubscriptStyle::ssSubscript     ? -1
                              : FSubscriptStyle == TTovraRichSubscriptStyle::ssSuperscript ? 1
                                                                                           : 0;
    dialog.SetSampleDecoration(decoration);
}
