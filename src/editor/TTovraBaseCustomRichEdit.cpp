/*
 * Hosts one engine window inside a plain widget and keeps the edit-control settings in fields, so
 * they live on while no window exists. HandleNeeded builds the window on demand, either from a
 * text or selection call or from the first show. It goes through CreateWnd, which copies every
 * stored setting into the new window. Setters write their field, then either forward the value to
 * an existing window or rebuild the window through RecreateWnd. When the window is destroyed, its
 * modified flag moves into FModifiedWithoutWindow. Engine notifications come back through Notify,
 * which turns EN_CHANGE into the OnChange callback and the Changed signal.
 */
#include "editor/TTovraBaseCustomRichEdit.h"

#include "editor/TTovraRichEditWindow.h"

#include <QApplication>
#include <QPalette>
#include <QResizeEvent>

using namespace richedit;

// Font and colours start from the application's font and palette, so an editor with no settings
// matches the other widgets. StrongFocus lets the editor take focus by Tab and by click;
// focusInEvent then hands focus on to the window.
TTovraBaseCustomRichEdit::TTovraBaseCustomRichEdit(QWidget* parent)
    : QWidget(parent), FFont(QApplication::font()),
      FFontColor(QApplication::palette().color(QPalette::WindowText)),
      FColor(QApplication::palette().color(QPalette::Base)) {
    setFocusPolicy(Qt::StrongFocus);
}

TTovraBaseCustomRichEdit::~TTovraBaseCustomRichEdit() {
    // The window goes first, while the editor that hears its notifications is still whole.
    FWindow.reset();
}

// Callers that dereference the result call HandleNeeded first; Modified, SetModified and the
// setters test FWindow instead.
RichEditEngine* TTovraBaseCustomRichEdit::Engine() const {
    return FWindow ? &FWindow->engine() : nullptr;
}

void TTovraBaseCustomRichEdit::HandleNeeded() {
    if (!FWindow)
        CreateWnd();
}

void TTovraBaseCustomRichEdit::RecreateWnd() {
    // Without a window nothing is rebuilt; the changed field is picked up when CreateWnd runs
    // later.
    if (!FWindow)
        return;
    DestroyWnd();
    CreateWnd();
}

std::unique_ptr<TTovraRichEditWindow> TTovraBaseCustomRichEdit::CreateWindowHandle() {
    return std::make_unique<TTovraRichEditWindow>(this, this);
}

// The new window fills the widget and becomes the focus proxy, then receives every stored setting,
// so values set while there was no window take effect here.
void TTovraBaseCustomRichEdit::CreateWnd() {
    FWindow = CreateWindowHandle();
    FWindow->setGeometry(rect());
    setFocusProxy(FWindow.get());
    RichEditEngine& e = FWindow->engine();
    e.EM_EXLIMITTEXT(FMaxLength);
    e.EM_SETREADONLY(FReadOnly);
    // Without word wrap lines run on; the window scrolls sideways instead.
    e.EM_SETTARGETDEVICE(nullptr, FWordWrap ? 0 : 1);
    ApplyWindowStyle();
    FWindow->setWantTabs(FWantTabs);
    FWindow->setWantReturns(FWantReturns);
    // A hidden editor leaves its window hidden; showEvent shows it with the editor.
    if (isVisible())
        FWindow->show();
}

void TTovraBaseCustomRichEdit::ApplyWindowStyle() {
    if (!FWindow)
        return;
    // The horizontal bar is dropped under word wrap, since wrapped lines never pass the window's
    // width: ssBoth with FWordWrap true gives a vertical bar only.
    const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool horizontal = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && !FWordWrap;
    FWindow->setScrollBarStyle(vertical, horizontal, KeepScrollBars());
    FWindow->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TTovraBaseCustomRichEdit::DestroyWnd() {
    if (!FWindow)
        return;
    // The flag is read before the window goes, so Modified still answers correctly and the next
    // window can be given it again.
    FModifiedWithoutWindow = Engine()->EM_GETMODIFY();
    // The proxy is cleared before the reset, so focus falls back to the editor itself until the
    // next CreateWnd sets it again.
    setFocusProxy(nullptr);
    FWindow.reset();
}

void TTovraBaseCustomRichEdit::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The first show builds the window, so FWindow is non-null on the next line.
    HandleNeeded();
    FWindow->show();
}

void TTovraBaseCustomRichEdit::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Without a window nothing is sized; CreateWnd sizes the next window to rect().
    if (FWindow && !SkipDefaultSize())
        FWindow->setGeometry(rect());
}

void TTovraBaseCustomRichEdit::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (FWindow)
        FWindow->setFocus();
}

// ---- Text and selection ----

QString TTovraBaseCustomRichEdit::Text() {
    // Reading or writing text builds the window if needed, even on an editor that has never been
    // shown.
    HandleNeeded();
    return Engine()->WM_GETTEXT();
}

void TTovraBaseCustomRichEdit::SetText(const QString& value) {
    HandleNeeded();
    Engine()->WM_SETTEXT(value);
}

int32_t TTovraBaseCustomRichEdit::GetTextLen() {
    HandleNeeded();
    return Engine()->WM_GETTEXTLENGTH();
}

int32_t TTovraBaseCustomRichEdit::SelStart() {
    HandleNeeded();
    CHARRANGE r;
    Engine()->EM_EXGETSEL(r);
    return r.cpMin;
}

void TTovraBaseCustomRichEdit::SetSelStart(int32_t value) {
    HandleNeeded();
    Engine()->EM_EXSETSEL({value, value});
}

int32_t TTovraBaseCustomRichEdit::SelLength() {
    HandleNeeded();
    CHARRANGE r;
    Engine()->EM_EXGETSEL(r);
    // For a selection from 3 to 7 this gives 4.
    return r.cpMax - r.cpMin;
}

void TTovraBaseCustomRichEdit::SetSelLength(int32_t value) {
    HandleNeeded();
    CHARRANGE r;
    Engine()->EM_EXGETSEL(r);
    // The start is kept and only the end moves: a selection from 3 to 7 with value 2 becomes 3 to
    // 5.
    Engine()->EM_EXSETSEL({r.cpMin, r.cpMin + value});
}

QString TTovraBaseCustomRichEdit::SelText() {
    HandleNeeded();
    return Engine()->EM_GETSELTEXT();
}

void TTovraBaseCustomRichEdit::SetSelText(const QString& value) {
    HandleNeeded();
    Engine()->EM_REPLACESEL(true, value);
}

bool TTovraBaseCustomRichEdit::Modified() {
    // Without a window, the flag saved by DestroyWnd or set by SetModified answers.
    return FWindow ? Engine()->EM_GETMODIFY() : FModifiedWithoutWindow;
}

void TTovraBaseCustomRichEdit::SetModified(bool value) {
    if (FWindow)
        Engine()->EM_SETMODIFY(value);
    else
        FModifiedWithoutWindow = value;
}

void TTovraBaseCustomRichEdit::SelectAll() {
    HandleNeeded();
    // The range 0 to -1 covers the whole text, the same pair GetTextRange treats as the whole
    // text.
    Engine()->EM_EXSETSEL({0, -1});
}

// ---- Settings ----

void TTovraBaseCustomRichEdit::SetReadOnly(bool value) {
    // The field is written first so that a window made later gets the value too.
    FReadOnly = value;
    if (FWindow)
        Engine()->EM_SETREADONLY(value);
}

void TTovraBaseCustomRichEdit::SetWordWrap(bool value) {
    // An equal value returns early, because a rebuild destroys and re-creates the whole window.
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    RecreateWnd();
}

void TTovraBaseCustomRichEdit::SetScrollBars(TScrollStyle value) {
    if (FScrollBars == value)
        return;
    FScrollBars = value;
    RecreateWnd();
}

void TTovraBaseCustomRichEdit::SetAlignment(TAlignment value) {
    if (FAlignment == value)
        return;
    FAlignment = value;
    RecreateWnd();
}

void TTovraBaseCustomRichEdit::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    // The border is changed on the existing window, without a rebuild.
    ApplyWindowStyle();
}

void TTovraBaseCustomRichEdit::SetWantTabs(bool value) {
    FWantTabs = value;
    if (FWindow)
        FWindow->setWantTabs(value);
}

void TTovraBaseCustomRichEdit::SetWantReturns(bool value) {
    FWantReturns = value;
    if (FWindow)
        FWindow->setWantReturns(value);
}

void TTovraBaseCustomRichEdit::SetMaxLength(int32_t value) {
    if (FMaxLength == value)
        return;
    FMaxLength = value;
    if (FWindow)
        Engine()->EM_EXLIMITTEXT(value);
}

void TTovraBaseCustomRichEdit::SetFont(const QFont& value) {
    // There is no equality check, so FontChanged runs on every assignment.
    FFont = value;
    FontChanged();
}

void TTovraBaseCustomRichEdit::SetFontColor(const QColor& value) {
    FFontColor = value;
    FontChanged();
}

void TTovraBaseCustomRichEdit::SetColor(const QColor& value) {
    if (FColor == value)
        return;
    FColor = value;
    ColorChanged();
}

// ---- Search ----

int32_t TTovraBaseCustomRichEdit::FindText(const QString& SearchStr, int32_t StartPos,
                                           int32_t Length, TTovraSearchTypes Options) {
    // Public entry point; the search itself is left to the subclass's DoFindText.
    return DoFindText(SearchStr, StartPos, Length, Options);
}

int32_t TTovraBaseCustomRichEdit::ReplaceText(const QString& SearchStr, const QString& ReplaceStr,
                                              int32_t StartPos, int32_t Len,
                                              TTovraSearchTypes Options) {
    return DoReplaceText(SearchStr, ReplaceStr, StartPos, Len, Options);
}

// ---- Notifications ----

intptr_t TTovraBaseCustomRichEdit::Notify(NMHDR& header) {
    // EN_CHANGE is answered with 0 here and never reaches WMNotify.
    if (header.code == EN_CHANGE) {
        Change();
        return 0;
    }
    return WMNotify(header);
}

void TTovraBaseCustomRichEdit::Change() {
    if (FOnChange)
        FOnChange(this);
    // The OnChange callback runs before the Changed signal is emitted.
    emit Changed();
}

intptr_t TTovraBaseCustomRichEdit::WMNotify(NMHDR&) {
    // By default every other notification is answered with 0; subclasses override this to handle
    // them.
    return 0;
}
