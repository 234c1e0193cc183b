#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TStrings;
class TTovraCustomRichEdit;

// A link as the label marking collects it: its kind (true for a link to a bookmark) and target.
class TTovraRichHyperLink {
public:
    explicit TTovraRichHyperLink(int32_t aIndex) : FIndex(aIndex) {}
    int32_t Index() const { return FIndex; }
    bool LinkType() const { return FLinkType; }
    void SetLinkType(bool value) { FLinkType = value; }
    const QString& LinkAddress() const { return FLinkAddress; }
    void SetLinkAddress(const QString& value) { FLinkAddress = value; }

private:
    int32_t FIndex = 0;
    bool FLinkType = false;
    QString FLinkAddress;
};

// The collection of collected links, in document order.
class TTovraRichHyperLinks {
public:
    TTovraRichHyperLink* Add();
    int32_t Count() const { return int32_t(FItems.size()); }
    TTovraRichHyperLink* Items(int32_t Index) const { return FItems.at(size_t(Index)).get(); }
    void SetItems(int32_t Index, const TTovraRichHyperLink& Value);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TTovraRichHyperLink>> FItems;
};

// Inserts, changes, deletes, finds and lists the links and bookmarks of one editor's text, by
// searching for their hidden markers. It keeps nothing but the editor: every answer is read
// afresh from the text. Without an editor every operation does nothing and answers false or
// an empty result.
class TTovraRichHyperText {
public:
    explicit TTovraRichHyperText(TTovraCustomRichEdit* aEditor = nullptr) : FEditor(aEditor) {}

    TTovraCustomRichEdit* Editor() const { return FEditor.data(); }
    void SetEditor(TTovraCustomRichEdit* value) { FEditor = value; }

    // Turns the selected text into a link (aType true: to a bookmark).
    bool InsertLink(bool aType, const QString& aAddress);
    // Inserts Text at the caret as a link.
    void InsertLinkedText(bool aType, const QString& Text, const QString& aAddress);
    // Changes the kind and target of the link around the caret; a blank address deletes it.
    bool ChangeLink(bool aType, const QString& aAddress);
    // Turns the link around the caret back into plain text.
    bool DeleteLink();
    bool GetLinkParams(int32_t Pos, bool& aType, QString& aAddress);
    bool GetLinkParams(bool& aType, QString& aAddress);
    // The selection is a link, or the caret stands inside one.
    bool ValidLinkSelection();

    // The bookmark names in document order (a bookmark at position 0 is not listed).
    void GetBookMarks(TStrings& aBookMarks);
    void InsertBookMark(const QString& aBookMark);
    void DeleteBookMark(const QString& aBookMark);
    void GoToBookMark(const QString& aBookMark);
    // Where the bookmark lies, roughly, in points from the text's top left.
    QPoint GetBookMarkPos(const QString& aBookMark);

    // Gives every link its link effect again, protected or not.
    void MarkAllLink(bool aProtectLinks);
    // Collects every link into FLinkStorage and colours each display text with (index + 1) * 8.
    void MarkLinksForLabel(TTovraRichHyperLinks& FLinkStorage);

    void ShowLinkDialog();
    void ShowBookMarksDialog();

private:
    QPointer<TTovraCustomRichEdit> FEditor;
};
