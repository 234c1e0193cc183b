// Keys, characters, input methods, the mouse and the wheel.

#include "engine/view/RichEditView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

namespace richedit::view {

using CaretMove = RichEditEngine::CaretMove;

// Packs the held buttons and the Shift and Ctrl modifiers into the flag word that mouse
// notifications carry; Alt, the logo key and any other buttons have no flag here and are dropped.
uintptr_t RichEditView::mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uintptr_t keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// A message between WM_KEYDOWN and WM_SYSKEYUP is gated by ENM_KEYEVENTS, and anything else
// (buttons, moves, the wheel) by ENM_MOUSEEVENTS. With the bit clear the host is never asked and
// the input goes on.
bool RichEditView::filterMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const uint32_t mask = engine_->EM_GETEVENTMASK();
    const bool key = message >= msg::WM_KEYDOWN && message <= msg::WM_SYSKEYUP;
    if (!(mask & (key ? ENM_KEYEVENTS : ENM_MOUSEEVENTS)))
        return false;
    MSGFILTER filter;
    filter.nmhdr.code = EN_MSGFILTER;
    filter.msg = message;
    filter.wParam = wParam;
    filter.lParam = lParam;
    return engine_->SendNotification(filter.nmhdr) != 0;
}

// Answers 0 when ENM_LINK is off, which callers read as "not handled". A null event falls back to
// the last known pointer position and sends no key flags.
intptr_t RichEditView::notifyLink(uint32_t message, const QMouseEvent* e, const CHARRANGE& range) {
    if (!(engine_->EM_GETEVENTMASK() & ENM_LINK))
        return 0;
    ENLINK link;
    link.nmhdr.code = EN_LINK;
    link.msg = message;
    const QPoint pos = e ? e->position().toPoint() : lastMousePos_;
    link.wParam = e ? mouseKeys(e->buttons(), e->modifiers()) : 0;
    link.lParam = makePointParam(pos.x(), pos.y());
    link.chrg = range;
    return engine_->SendNotification(link.nmhdr);
}

// The out range is written only when a link is found, so a caller's CHARRANGE stays unset on false
// and must be read only after a true answer.
bool RichEditView::isOverLink(const QPoint& pos, CHARRANGE* range) const {
    const std::optional<CHARRANGE> link = engine_->LinkAtPoint(toPoint(pos));
    if (link && range)
        *range = *link;
    return link.has_value();
}

// The base event handling would spend Tab and Backtab on moving the focus before keyPressEvent
// sees them, so they are routed here when the window wants tabs or Ctrl is held.
bool RichEditView::event(QEvent* e) {
    // Tab and Backtab reach keyPressEvent only when the window wants them; otherwise they move
    // the focus as usual.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (wantTabs_ || (key->modifiers() & Qt::ControlModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    // Accepting the override keeps application shortcuts from taking editing keys and plain typed
    // characters; the key then arrives again as an ordinary KeyPress.
    if (e->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the text while it has the focus.
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
            (key->modifiers() == Qt::NoModifier && !key->text().isEmpty())) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// ---- Keys ----

void RichEditView::keyPressEvent(QKeyEvent* e) {
    // The host sees the key before the engine; a non-zero answer swallows it, and accepting keeps
    // it from reaching the parent. The lParam carries Qt's modifier bits.
    if (filterMessage(msg::WM_KEYDOWN, uintptr_t(e->key()), intptr_t(e->modifiers()))) {
        e->accept();
        return;
    }
    if (handleKey(e)) {
        e->accept();
        restartCaretBlink();
        emit inputHandled();
        return;
    }
    // Ignored keys, such as Escape or Enter without wantReturns, propagate to the parent widget.
    e->ignore();
}

void RichEditView::keyReleaseEvent(QKeyEvent* e) {
    if (filterMessage(msg::WM_KEYUP, uintptr_t(e->key()), intptr_t(e->modifiers())))
        e->accept();
    else
        QAbstractScrollArea::keyReleaseEvent(e);
}

// The desktop bindings are checked before the switch, so Shift+Delete acts as Cut and Shift+Insert
// as Paste instead of reaching the Delete and Insert cases.
bool RichEditView::handleKey(QKeyEvent* e) {
    RichEditEngine& en = *engine_;
    // Clipboard, undo and selection commands by the desktop's key bindings (Ctrl+C, Ctrl+Insert,
    // Shift+Delete, Shift+Insert, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Ctrl+A ...).
    if (e->matches(QKeySequence::Copy)) {
        WM_COPY();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        WM_CUT();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        WM_PASTE();
        return true;
    }
    // Undo and redo scroll the caret into view afterwards so the changed text can be seen.
    if (e->matches(QKeySequence::Undo)) {
        en.WM_UNDO();
        en.EM_SCROLLCARET();
        return true;
    }
    // Ctrl+Y and Ctrl+Shift+Z are both accepted, whichever one the desktop's Redo binding names.
    if (e->matches(QKeySequence::Redo) ||
        (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier) ||
        (e->key() == Qt::Key_Z && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))) {
        en.EM_REDO();
        en.EM_SCROLLCARET();
        return true;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        en.SelectAll();
        return true;
    }

    // The keypad flag is stripped so keypad arrows, Enter and Insert compare like the main keys;
    // for example, Insert must have exactly no modifiers to toggle overwrite.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Shift extends the selection for every caret move, and the lambda answers true so each case
    // ends in a single return.
    auto move = [&](CaretMove m) {
        en.MoveCaret(m, shift);
        return true;
    };
    switch (e->key()) {
    case Qt::Key_Left:
        return move(ctrl ? CaretMove::WordLeft : CaretMove::Left);
    case Qt::Key_Right:
        return move(ctrl ? CaretMove::WordRight : CaretMove::Right);
    case Qt::Key_Up:
        return move(ctrl ? CaretMove::ParagraphUp : CaretMove::Up);
    case Qt::Key_Down:
        return move(ctrl ? CaretMove::ParagraphDown : CaretMove::Down);
    case Qt::Key_Home:
        return move(ctrl ? CaretMove::DocumentStart : CaretMove::LineStart);
    case Qt::Key_End:
        return move(ctrl ? CaretMove::DocumentEnd : CaretMove::LineEnd);
    case Qt::Key_PageUp:
        return move(CaretMove::PageUp);
    case Qt::Key_PageDown:
        return move(CaretMove::PageDown);
    // Both deletions pass whether Ctrl is held and then scroll the caret into view.
    case Qt::Key_Backspace:
        en.DeleteBackward(ctrl);
        en.EM_SCROLLCARET();
        return true;
    case Qt::Key_Delete:
        en.DeleteForward(ctrl);
        en.EM_SCROLLCARET();
        return true;
    // Only a bare Insert toggles overwrite; with modifiers it falls back to the caller. The
    // viewport is repainted because no text changes that would trigger a repaint.
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier) {
            en.SetOverwrite(!en.Overwrite());
            viewport()->update();
            return true;
        }
        return false;
    // Ctrl+Enter types even when the window does not want returns. Shift gives a line break inside
    // the paragraph; otherwise a new paragraph starts.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!wantReturns_ && !ctrl)
            return false; // the dialog's default button takes it
        if (shift)
            en.InsertLineBreak();
        else
            en.InsertParagraph();
        en.EM_SCROLLCARET();
        return true;
    // Shift+Tab can arrive as Backtab or as Tab with Shift, so both count as backwards. Outside a
    // table MoveToCell answers false and a tab character is typed.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!wantTabs_ && !ctrl)
            return false;
        // In a table Tab goes to the next cell and Shift+Tab to the previous one; Ctrl+Tab
        // types a tab there.
        if (ctrl || !en.MoveToCell(e->key() == Qt::Key_Backtab || shift))
            en.TypeText(QStringLiteral("\t"));
        en.EM_SCROLLCARET();
        return true;
    // Escape is never taken, so a dialog can close on it.
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // Characters: what the key types, unless a command modifier is held: Ctrl, Alt (menu
    // mnemonics such as Alt+F) or the logo key. AltGr arrives as Ctrl+Alt on some desktops and
    // still types.
    const QString text = e->text();
    // Ctrl+Alt is treated as AltGr and still types; Ctrl alone, Alt alone or the logo key makes
    // the key a command, and it goes unhandled.
    const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    const bool command =
        (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !altGr;
    if (text.isEmpty() || command)
        return false;
    // Control characters are dropped; surrogates are kept so characters outside the BMP pass as
    // whole pairs, and tab is kept as well.
    QString typed;
    for (QChar c : text)
        if (c.isPrint() || c.isSurrogate() || c == u'\t')
            typed.append(c);
    if (typed.isEmpty())
        return false;
    en.TypeText(typed);
    en.EM_SCROLLCARET();
    return true;
}

// ---- Input methods ----

void RichEditView::inputMethodEvent(QInputMethodEvent* e) {
    // A read-only engine refuses the whole event, so no preedit is stored or drawn.
    RichEditEngine& en = *engine_;
    if (en.ReadOnly()) {
        e->ignore();
        return;
    }
    const QString commit = e->commitString();
    // The replacement is relative to the selection's start. For example, with cpMin 10, start -3
    // and length 3, the range 7..10 is selected before the commit string is typed. The start is
    // clamped at 0, and the end never comes before the start.
    if (e->replacementLength() > 0 || e->replacementStart() != 0) {
        // The method replaces text around the caret (a correction or a re-conversion).
        CHARRANGE sel;
        en.EM_EXGETSEL(sel);
        const int32_t from = std::max(0, sel.cpMin + e->replacementStart());
        const int32_t to = std::max(from, from + e->replacementLength());
        en.EM_EXSETSEL({from, to});
    }
    if (!commit.isEmpty())
        en.TypeText(commit);
    // The preedit is only kept in the view for drawing and is not inserted into the document. Its
    // cursor defaults to the end unless a Cursor attribute names a position.
    preedit_ = e->preeditString();
    preeditCursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            preeditCursor_ = a.start;
    en.EM_SCROLLCARET();
    viewport()->update();
    e->accept();
    emit inputHandled();
}

// Positions are answered relative to the paragraph holding the selection's active end, to match
// the surrounding text, which is that paragraph.
QVariant RichEditView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const RichEditEngine& en = *engine_;
    const model::Document& doc = en.document();
    const model::Selection sel = en.selection();
    const model::ParaIndex p = doc.paragraphAt(sel.active);
    const model::CharPos paraStart = doc.paragraphStart(p);
    switch (query) {
    case Qt::ImEnabled:
        return !en.ReadOnly();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        // The caret is narrowed to one pixel and moved from viewport to widget coordinates, which
        // is what the input method expects.
        QRect caret = en.CaretRect();
        caret.setWidth(1);
        return QRectF(caret.translated(viewport()->pos()));
    }
    case Qt::ImFont: {
        const model::CharFormat f = en.InsertionCharFormat();
        QFont font(f.face);
        // The format's height is divided by 20 and scaled by the zoom, with a floor of 1: a height
        // of 240 gives 12 points at zoom 1 and 24 at zoom 2.
        font.setPointSizeF(std::max(1.0, f.height / 20.0 * en.ZoomFactor()));
        return font;
    }
    case Qt::ImCursorPosition:
        return int(sel.active - paraStart);
    case Qt::ImAnchorPosition:
        // The anchor may lie in another paragraph, so it is clamped into this one and stops short
        // of the paragraph mark; an anchor in an earlier paragraph reads as 0.
        return int(std::clamp(sel.anchor - paraStart, 0, doc.paragraph(p).length() - 1));
    case Qt::ImSurroundingText: {
        QString text = doc.paragraph(p).text;
        // The paragraph mark is removed so the text's length matches the positions given above.
        text.chop(1); // the paragraph mark
        return text;
    }
    case Qt::ImCurrentSelection:
        return en.EM_GETSELTEXT();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- The mouse ----

void RichEditView::mousePressEvent(QMouseEvent* e) {
    // Any button other than right or middle is reported as a left press, but only a real left
    // press goes on to select text.
    const QPoint pos = e->position().toPoint();
    lastMousePos_ = pos;
    const uint32_t message = e->button() == Qt::RightButton    ? msg::WM_RBUTTONDOWN
                             : e->button() == Qt::MiddleButton ? msg::WM_MBUTTONDOWN
                                                               : msg::WM_LBUTTONDOWN;
    const uintptr_t keys = mouseKeys(e->buttons(), e->modifiers());
    if (filterMessage(message, keys, makePointParam(pos.x(), pos.y())))
        return;
    CHARRANGE link;
    // When the host takes a press on a link, the window neither takes the focus nor changes the
    // selection, and it records the press.
    if (isOverLink(pos, &link) && notifyLink(message, e, link) != 0) {
        linkPressed_ = true;
        return;
    }
    // The focus is taken only after the host had its chance to swallow the click.
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::RightButton) {
        // A right click outside the selection moves the caret there first.
        if (!engine_->PointInSelection(toPoint(pos)))
            engine_->ClickAt(toPoint(pos), false);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // A press within the double-click interval and drag distance of the last double click is a
    // triple click. The timer is invalidated on every press, so a fourth press starts over.
    const bool triple =
        sinceDoubleClick_.isValid() &&
        sinceDoubleClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (pos - doubleClickPos_).manhattanLength() <=
            QGuiApplication::styleHints()->startDragDistance();
    sinceDoubleClick_.invalidate();
    pressPos_ = pos;
    if (triple) {
        engine_->SelectParagraphAt(toPoint(pos));
        drag_ = Drag::Paragraphs;
    } else if (!(e->modifiers() & Qt::ShiftModifier) && engine_->PointInSelection(toPoint(pos)) &&
               !engine_->ReadOnly()) {
        drag_ = Drag::MaybeMove; // the press may start dragging the selection
    } else if (e->modifiers() & Qt::ControlModifier && !(e->modifiers() & Qt::ShiftModifier)) {
        // Ctrl+click selects the word (Ctrl+click on a link is left to the host).
        engine_->SelectWordAt(toPoint(pos));
        drag_ = Drag::Words;
    } else {
        // Shift+click extends the selection from its anchor.
        engine_->ClickAt(toPoint(pos), e->modifiers() & Qt::ShiftModifier);
        drag_ = Drag::Select;
    }
    emit inputHandled();
}

// The pointer shape is updated on every move, even with no button held.
void RichEditView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    lastMousePos_ = pos;
    const uintptr_t keys = mouseKeys(e->buttons(), e->modifiers());
    if (filterMessage(msg::WM_MOUSEMOVE, keys, makePointParam(pos.x(), pos.y())))
        return;
    CHARRANGE link;
    const bool overLink = isOverLink(pos, &link);
    if (overLink) {
        notifyLink(msg::WM_SETCURSOR, e, link);
        notifyLink(msg::WM_MOUSEMOVE, e, link);
    }
    viewport()->setCursor(cursorShapeAt(pos));
    switch (drag_) {
    case Drag::None:
        return;
    // The selection drag starts once the pointer has moved the platform's drag distance. drag_ is
    // cleared first so the later release does not also count as a click.
    case Drag::MaybeMove:
        if ((pos - pressPos_).manhattanLength() >=
            QGuiApplication::styleHints()->startDragDistance()) {
            drag_ = Drag::None;
            startDrag();
        }
        return;
    case Drag::Select:
    case Drag::Words:
    case Drag::Paragraphs: {
        // The flags make the drag grow by whole words after a double click or by paragraphs after
        // a triple click.
        engine_->DragSelectTo(toPoint(pos), drag_ == Drag::Words, drag_ == Drag::Paragraphs);
        // Outside the window the text scrolls towards the pointer while the button is held.
        if (!viewport()->rect().contains(pos)) {
            if (!autoScroll_.isActive())
                autoScroll_.start(50, this);
        } else {
            stopAutoScroll();
        }
        emit inputHandled();
        return;
    }
    }
}

void RichEditView::autoScrollStep() {
    // Once no selecting drag is under way, the timer stops itself.
    if (drag_ == Drag::None || drag_ == Drag::MaybeMove) {
        stopAutoScroll();
        return;
    }
    const QRect r = viewport()->rect();
    const QPoint pos = lastMousePos_;
    const int speed = 3;
    int dy = 0, dx = 0;
    // The step grows with the pointer's distance outside the viewport and is at least 1. For
    // example, 20 px above the top gives min(-1, -15) = -15, so the text scrolls up 60 px; 1 px
    // below gives max(1, 0) = 1, or 4 px.
    if (pos.y() < r.top())
        dy = std::min(-1, (pos.y() - r.top()) * speed / 4);
    else if (pos.y() > r.bottom())
        dy = std::max(1, (pos.y() - r.bottom()) * speed / 4);
    if (pos.x() < r.left())
        dx = std::min(-1, (pos.x() - r.left()) * speed / 4);
    else if (pos.x() > r.right())
        dx = std::max(1, (pos.x() - r.right()) * speed / 4);
    // After scrolling, the selection is redrawn to the pointer with its y pulled into the
    // viewport, so it follows the text that just came into view.
    const POINT at = engine_->EM_GETSCROLLPOS();
    engine_->EM_SETSCROLLPOS({at.x + dx * 4, at.y + dy * 4});
    const QPoint inside(std::clamp(pos.x(), r.left(), r.right()),
                        std::clamp(pos.y(), r.top(), r.bottom()));
    engine_->DragSelectTo(toPoint(QPoint(pos.x(), inside.y())), drag_ == Drag::Words,
                          drag_ == Drag::Paragraphs);
}

void RichEditView::stopAutoScroll() {
    autoScroll_.stop();
}

void RichEditView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    lastMousePos_ = pos;
    // Auto-scrolling stops and drag_ is cleared before the host is asked, so a release the host
    // swallows still ends the drag.
    stopAutoScroll();
    const uint32_t message = e->button() == Qt::RightButton    ? msg::WM_RBUTTONUP
                             : e->button() == Qt::MiddleButton ? msg::WM_MBUTTONUP
                                                               : msg::WM_LBUTTONUP;
    const uintptr_t keys = mouseKeys(e->buttons(), e->modifiers());
    const Drag was = drag_;
    drag_ = Drag::None;
    if (filterMessage(message, keys, makePointParam(pos.x(), pos.y())))
        return;
    CHARRANGE link;
    if (isOverLink(pos, &link) && notifyLink(message, e, link) != 0) {
        linkPressed_ = false;
        return;
    }
    linkPressed_ = false;
    // A press in the selection that never became a drag acts as a plain click at the release
    // point, which collapses the selection.
    if (was == Drag::MaybeMove) // pressed in the selection without dragging: a plain click
        engine_->ClickAt(toPoint(pos), false);
    emit inputHandled();
}

// A second press arrives here instead of in mousePressEvent, so presses of other buttons are
// passed on as ordinary presses.
void RichEditView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    lastMousePos_ = pos;
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    const uintptr_t keys = mouseKeys(e->buttons(), e->modifiers());
    if (filterMessage(msg::WM_LBUTTONDBLCLK, keys, makePointParam(pos.x(), pos.y())))
        return;
    CHARRANGE link;
    if (isOverLink(pos, &link) && notifyLink(msg::WM_LBUTTONDBLCLK, e, link) != 0)
        return;
    // A double click selects the word and starts a word-wise drag; its time and place are recorded
    // for detecting a triple click.
    engine_->SelectWordAt(toPoint(pos));
    drag_ = Drag::Words;
    sinceDoubleClick_.start();
    doubleClickPos_ = pos;
    emit inputHandled();
}

// Links come first, then the arrow over a selection that can be dragged (only while no drag is
// under way), else the I-beam.
Qt::CursorShape RichEditView::cursorShapeAt(const QPoint& pos) const {
    if (isOverLink(pos))
        return Qt::PointingHandCursor;
    if (drag_ == Drag::None && engine_->PointInSelection(toPoint(pos)))
        return Qt::ArrowCursor; // the selection can be dragged
    return Qt::IBeamCursor;
}

void RichEditView::wheelEvent(QWheelEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int steps = e->angleDelta().y();
    // The wheel message puts the signed vertical delta in the high 16 bits and the key flags in
    // the low bits.
    if (filterMessage(msg::WM_MOUSEWHEEL,
                      (uintptr_t(uint16_t(int16_t(steps))) << 16) |
                          mouseKeys(e->buttons(), e->modifiers()),
                      makePointParam(pos.x(), pos.y())))
        return;
    if (e->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms in steps of a tenth, from 1/64 up to 64.
        if (steps == 0)
            return;
        // Each notch of 120 multiplies the zoom by 1.1. From zoom 1, one notch gives 110, sent as
        // 110/100; a result within 2 of 100 resets the zoom with (0, 0).
        qreal zoom = engine_->ZoomFactor() * std::pow(1.1, steps / 120.0);
        zoom = std::clamp(zoom, 1.0 / 64.0, 64.0);
        const int32_t num = int32_t(std::lround(zoom * 100));
        if (std::abs(num - 100) < 3)
            engine_->EM_SETZOOM(0, 0);
        else
            engine_->EM_SETZOOM(std::max(2, num), 100);
        e->accept();
        emit inputHandled();
        return;
    }
    // Without Ctrl, the base class scrolls through the scroll bars.
    QAbstractScrollArea::wheelEvent(e);
}

void RichEditView::contextMenuEvent(QContextMenuEvent* e) {
    requestContextMenu(e->pos());
    e->accept();
}

// Does nothing; a host overrides it to show a menu.
void RichEditView::requestContextMenu(const QPoint&) {}

} // namespace richedit::view
