#pragma once

#include "actions/TTovraRichEditAction.h"
#include "editor/TTovraParaAttributes.h"
#include "editor/TTovraTextAttributes.h"
#include "framework/TFont.h"

// The character and paragraph formatting commands. Each shows as checked while the selection
// has the format it sets, and toggles it.

// Adds the styles of GetFontStyle to the selection, or removes them when the selection has any
// of them.
class TTovraRichEditTextFontStyle : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    using TTovraRichEditBaseEditAction::TTovraRichEditBaseEditAction;
    void UpdateTarget(QObject* Target) override;
    void ExecuteTarget(QObject* Target) override;

protected:
    virtual TFontStyles GetFontStyle() const { return {}; }
};

class TTovraRichEditTextBold : public TTovraRichEditTextFontStyle {
    Q_OBJECT
public:
    explicit TTovraRichEditTextBold(QObject* parent = nullptr);

protected:
    TFontStyles GetFontStyle() const override { return {fsBold}; }
};

class TTovraRichEditTextItalic : public TTovraRichEditTextFontStyle {
    Q_OBJECT
public:
    explicit TTovraRichEditTextItalic(QObject* parent = nullptr);

protected:
    TFontStyles GetFontStyle() const override { return {fsItalic}; }
};

// Sets the selection's underline to UnderlineType, or removes it when it already has that kind.
class TTovraRichEditTextUnderline : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditTextUnderline(QObject* parent = nullptr);
    void UpdateTarget(QObject* Target) override;
    void ExecuteTarget(QObject* Target) override;

    TTovraUnderlineType UnderlineType() const { return FUnderlineType; }
    void SetUnderlineType(TTovraUnderlineType value) { FUnderlineType = value; }

private:
    TTovraUnderlineType FUnderlineType = utSolid;
};

// Switches between a raised or lowered position and the normal one; without a selection it
// changes the format of new text.
class TTovraRichEditTextSubscript : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditTextSubscript(QObject* parent = nullptr);
    void UpdateTarget(QObject* Target) override;
    void ExecuteTarget(QObject* Target) override;

protected:
    virtual TTovraRichSubscriptStyle Style() const { return TTovraRichSubscriptStyle::ssSubscript; }
};

class TTovraRichEditTextSuperscript : public TTovraRichEditTextSubscript {
    Q_OBJECT
public:
    explicit TTovraRichEditTextSuperscript(QObject* parent = nullptr);

protected:
    TTovraRichSubscriptStyle Style() const override {
        return TTovraRichSubscriptStyle::ssSuperscript;
    }
};

// Opens the paragraph dialog on the selected paragraphs.
class TTovraRichEditParagraph : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditParagraph(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
};

// Gives the selected paragraphs the alignment Alignment.
class TTovraRichEditParaAlign : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditParaAlign(QObject* parent = nullptr);
    void UpdateTarget(QObject* Target) override;
    void ExecuteTarget(QObject* Target) override;

    TTovraParaAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TTovraParaAlignment value) { FAlignment = value; }

private:
    TTovraParaAlignment FAlignment = paLeftJustify;
};

// Moves the selected paragraphs' left indent by IndentValue, in the editor's Measurement.
class TTovraRichEditIndent : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditIndent(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

    int32_t IndentValue() const { return FIndentValue; }
    void SetIndentValue(int32_t value) { FIndentValue = value; }

protected:
    // The step of one execution: +IndentValue here, -IndentValue for the unindent action.
    virtual int32_t Step() const { return FIndentValue; }

private:
    int32_t FIndentValue = 10;
};

// Moves the left indent back; disabled when the paragraph or its first line starts at 0.
class TTovraRichEditUnindent : public TTovraRichEditIndent {
    Q_OBJECT
public:
    explicit TTovraRichEditUnindent(QObject* parent = nullptr);

protected:
    bool CanExecute(QObject* Target) override;
    int32_t Step() const override { return -IndentValue(); }
};

// Switches the selected paragraphs' numbering between Numbering and none, and gives them the
// action's numbering style, start and indents.
class TTovraRichEditNumbering : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditNumbering(QObject* parent = nullptr);
    void UpdateTarget(QObject* Target) override;
    void ExecuteTarget(QObject* Target) override;

    TTovraNumbering Numbering() const { return FNumbering; }
    void SetNumbering(TTovraNumbering value) { FNumbering = value; }
    TTovraNumberingStyle NumberingStyle() const { return FNumberingStyle; }
    void SetNumberingStyle(TTovraNumberingStyle value) { FNumberingStyle = value; }
    int32_t NumberingStart() const { return FNumberingStart; }
    void SetNumberingStart(int32_t value) { FNumberingStart = value; }
    int32_t FirstIndent() const { return FFirstIndent; }
    void SetFirstIndent(int32_t value) { FFirstIndent = value; }
    int32_t LeftIndent() const { return FLeftIndent; }
    void SetLeftIndent(int32_t value) { FLeftIndent = value; }

private:
    TTovraNumbering FNumbering = nsNone;
    TTovraNumberingStyle FNumberingStyle = nsParenthesis;
    int32_t FNumberingStart = 1;
    int32_t FFirstIndent = -10;
    int32_t FLeftIndent = 10;
};
