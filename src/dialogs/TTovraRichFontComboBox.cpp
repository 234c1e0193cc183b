/*
 * Lists the installed font families in a tool bar combo box and applies the chosen one to the
 * bound editor's selection. The list is filled only when it is first needed (HandleNeeded with
 * FFilled): from screen fonts, printer fonts or both, without duplicates regardless of case,
 * filtered and sorted. Each entry carries a tag with its font type and charset. A delegate draws
 * each entry as a type glyph and a name, in the font's own face while the list is open; paintEvent
 * draws the closed box in the same way. A name that is not in the list is kept in FMissingName and
 * shown in place of an entry. Every change goes through Change, which FUpdate silences while the
 * box sets its own value.
 */
#include "dialogs/TTovraRichFontComboBox.h"

#include "editor/TTovraCustomRichEdit.h"
#include "framework/InstalledFonts.h"
#include "framework/dialogs/TFontDlgParts.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kGlyphWidth = 20;
constexpr int kGlyphHeight = 12;
// Caches, for each entry, whether its face can draw its own name; the cache lives in the model, so
// each refill resets it.
constexpr int kDrawsOwnNameRole = Qt::UserRole + 1;

// Draws an entry: the glyph of its font type, then its name, in its own face while the list is
// open and DisplayFont is on.
class TFontItemDelegate : public QStyledItemDelegate {
public:
    explicit TFontItemDelegate(TTovraRichFontComboBox* box) : QStyledItemDelegate(box), FBox(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style draws the background (selection colours) only.
        opt.text.clear();
        opt.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : FBox->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        // The low bits hold the font type flags; the charset is read from bit 16 up.
        const uint32_t tag = index.data(Qt::UserRole).toUInt();
        const QIcon* glyph = (tag & TRUETYPE_FONTTYPE) ? &FBox->TrueTypeBMP()
                             : (tag & DEVICE_FONTTYPE) ? &FBox->DeviceBMP()
                                                       : nullptr;
        const QRect r = option.rect;
        int x = r.left() + 2;
        if (glyph) {
            const QRect g(x, r.top() + (r.height() - kGlyphHeight) / 2, kGlyphWidth, kGlyphHeight);
            glyph->paint(painter, g);
            x += kGlyphWidth + 6;
        } else {
            // Entries without a glyph still start their names at the same x as those with one: 20
            // plus 6 is 26.
            x += 26;
        }
        const QString name = index.data(Qt::DisplayRole).toString();
        QFont font = FBox->font();
        const uint8_t charSet = uint8_t(tag >> 16);
        // Symbol fonts, and faces that lack the letters of their own name, are drawn in the box's
        // font.
        if (FBox->DisplayFont() && FBox->DroppedDown() && charSet != SYMBOL_CHARSET &&
            drawsOwnName(index, name)) {
            font.setFamily(name);
            // Without font merging, missing glyphs are not borrowed from other fonts.
            font.setStyleStrategy(QFont::NoFontMerging);
        }
        painter->save();
        painter->setFont(font);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->setPen(!FBox->isEnabled() ? pal.color(QPalette::Disabled, QPalette::Text)
                        : selected         ? pal.color(QPalette::HighlightedText)
                                           : pal.color(QPalette::Text));
        painter->drawText(QRect(x, r.top(), r.right() - x, r.height()),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A fixed height for every entry: the box's text height with room, at least the glyph's.
        s.setHeight(std::max({s.height(), FBox->fontMetrics().height() + 4, kGlyphHeight + 2}));
        return s;
    }

private:
    // Whether the face has a glyph for every letter of its name; a face that cannot write its
    // name (a font for other scripts) shows it in the box's font. Asked once per entry.
    static bool drawsOwnName(const QModelIndex& index, const QString& name) {
        const QVariant known = index.data(kDrawsOwnNameRole);
        if (known.isValid())
            return known.toBool();
        QFont face(name);
        face.setStyleStrategy(QFont::NoFontMerging);
        const QFontMetrics fm(face);
        bool all = true;
        for (QChar c : name)
            if (!c.isSpace() && !fm.inFont(c)) {
                all = false;
                break;
            }
        // The result is written into the model under kDrawsOwnNameRole, so later paints read it
        // without probing the font again.
        const_cast<QAbstractItemModel*>(index.model())->setData(index, all, kDrawsOwnNameRole);
        return all;
    }

    TTovraRichFontComboBox* FBox;
};

} // namespace

TTovraRichFontComboBox::TTovraRichFontComboBox(QWidget* parent)
    : TTovraRichCustomComboBox(parent), FTrueTypeBMP(FontTypeGlyph(TRUETYPE_FONTTYPE)),
      FDeviceBMP(FontTypeGlyph(DEVICE_FONTTYPE)) {
    setEditable(false);
    setItemDelegate(new TFontItemDelegate(this));
    setIconSize(QSize(kGlyphWidth, kGlyphHeight));
    // Emitted only for the user's choices; choosing a real entry ends any missing name.
    connect(this, &QComboBox::activated, this, [this] {
        FMissingName.clear();
        Change();
    });
    // Fonts installed or removed while the program runs.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { RefreshFontList(); });
}

void TTovraRichFontComboBox::HandleNeeded() {
    if (!FFilled) {
        FFilled = true;
        FillList();
    }
}

void TTovraRichFontComboBox::showEvent(QShowEvent* event) {
    HandleNeeded();
    TTovraRichCustomComboBox::showEvent(event);
}

void TTovraRichFontComboBox::FillList() {
    QList<TFontFamilyInfo> fonts;
    // With fdBoth the screen fonts come first, so a duplicate name keeps the screen entry's tag.
    if (FDevice == fdScreen || FDevice == fdBoth)
        fonts += ScreenFontFamilies();
    if (FDevice == fdPrinter || FDevice == fdBoth)
        fonts += PrinterFontFamilies();
    QSet<QString> seen;
    QList<std::pair<QString, uint32_t>> entries;
    entries.reserve(fonts.size());
    for (const TFontFamilyInfo& f : fonts) {
        const QString key = f.Name.toCaseFolded();
        if (seen.contains(key))
            continue;
        if (FTrueTypeOnly && !(f.FontType & TRUETYPE_FONTTYPE))
            continue;
        if (FHideAtPrefixedFonts && f.Name.startsWith(u'@'))
            continue;
        // A name is marked as seen only after the filters pass, so an entry that a filter drops
        // does not block a later entry with the same name.
        seen.insert(key);
        entries.push_back({f.Name, ItemTag(f.FontType, f.CharSet)});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // Filled through the model in one go: one reset instead of a signal per entry.
    auto* model = new QStandardItemModel(this);
    for (const auto& [name, tag] : entries) {
        auto* item = new QStandardItem(name);
        item->setData(tag, Qt::UserRole);
        item->setEditable(false);
        model->appendRow(item);
    }
    // Blocked so that the model swap and the cleared index emit no index-change signals.
    const bool blocked = blockSignals(true);
    // The box deletes the model it owned before.
    setModel(model);
    // No entry is current after a refill; callers put the name back themselves.
    setCurrentIndex(-1);
    blockSignals(blocked);
}

void TTovraRichFontComboBox::RefreshFontList() {
    if (!FFilled)
        return;
    // FUpdate silences the Change calls made inside SetFontName; Change then runs once, and only
    // if the name differs afterwards, for example when that font was removed.
    FUpdate = true;
    const QString name = FontName();
    FillList();
    FMissingName.clear();
    SetFontName(name);
    FUpdate = false;
    if (FontName() != name)
        Change();
}

QString TTovraRichFontComboBox::FontName() const {
    // With no current entry this is the missing name, or empty.
    return currentIndex() >= 0 ? currentText() : FMissingName;
}

void TTovraRichFontComboBox::SetFontName(const QString& value) {
    // After a refill the current index is -1 and the missing name is empty, so any non-empty name
    // goes on past this check.
    if (value == FontName())
        return;
    HandleNeeded();
    int found = -1;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(value, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    FMissingName.clear();
    // A name that is not listed is kept only when font substitution maps it to a different family;
    // otherwise the box shows nothing.
    if (found < 0 && !value.isEmpty() &&
        SubstituteFontFamily(value).compare(value, Qt::CaseInsensitive) != 0)
        FMissingName = value; // not installed: drawn with a substitute, shown by its own name
    setCurrentIndex(found);
    update();
    // Change runs even when the name was not found; FUpdate is what suppresses it for internal
    // changes.
    Change();
}

void TTovraRichFontComboBox::SetDevice(TTovraRichFontDevice value) {
    if (value == FDevice)
        return;
    FDevice = value;
    RefreshFontList();
}

void TTovraRichFontComboBox::SetDisplayFont(bool value) {
    if (value == FDisplayFont)
        return;
    FDisplayFont = value;
    view()->viewport()->update();
}

void TTovraRichFontComboBox::SetTrueTypeOnly(bool value) {
    if (value == FTrueTypeOnly)
        return;
    FTrueTypeOnly = value;
    RefreshFontList();
}

void TTovraRichFontComboBox::SetHideAtPrefixedFonts(bool value) {
    if (value == FHideAtPrefixedFonts)
        return;
    FHideAtPrefixedFonts = value;
    RefreshFontList();
}

void TTovraRichFontComboBox::Initialize() {
    // Resetting the flag makes HandleNeeded build the list again. The name is read first because
    // the refill clears the current entry.
    FFilled = false;
    const QString name = FontName();
    HandleNeeded();
    FUpdate = true;
    SetFontName(name);
    FUpdate = false;
}

void TTovraRichFontComboBox::Change() {
    if (FUpdate)
        return;
    emit OnChange();
    // While the list is open only OnChange fires, and the editor stays unchanged.
    if (!DroppedDown())
        ApplyToEditor();
}

void TTovraRichFontComboBox::ApplyToEditor() {
    TTovraCustomRichEdit* editor = RichEditControl();
    // Nothing is applied to a read-only editor or for an empty name.
    if (!editor || editor->ReadOnly() || FontName().isEmpty())
        return;
    editor->SelAttributes().SetName(FontName());
    FocusEditor();
}

void TTovraRichFontComboBox::UpdateFromEditor() {
    TTovraCustomRichEdit* editor = RichEditControl();
    if (!editor)
        return;
    FUpdate = true;
    // A visible box follows the font at the caret; a hidden one takes the editor's base font.
    if (isVisible())
        SetFontName(editor->SelAttributes().Name());
    else
        SetFontName(editor->Font().family());
    FUpdate = false;
}

void TTovraRichFontComboBox::paintEvent(QPaintEvent* event) {
    // The closed box shows the glyph of the chosen font, or the missing font's name.
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The same frame rule as the base paintEvent.
    if (!ShowsFrame()) {
        opt.frame = false;
        opt.state &= ~(QStyle::State_Raised | QStyle::State_Sunken);
    }
    if (currentIndex() >= 0) {
        const uint32_t tag = itemData(currentIndex(), Qt::UserRole).toUInt();
        opt.currentIcon = (tag & TRUETYPE_FONTTYPE) ? FTrueTypeBMP
                          : (tag & DEVICE_FONTTYPE) ? FDeviceBMP
                                                    : QIcon();
    } else {
        // A missing font is shown by its name with no glyph; with no missing name the box is
        // blank.
        opt.currentText = FMissingName;
        opt.currentIcon = QIcon();
    }
    opt.iconSize = QSize(kGlyphWidth, kGlyphHeight);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    (void)event;
}
