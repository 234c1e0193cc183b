#pragma once

#include "editor/TTovraCustomRichEdit.h"
#include "engine/surface/RichEditEngine.h"

// Makes the edits of a command one undo step: every undoable change to the editor's text while
// the object lives joins one step.
class TEditCollection {
public:
    explicit TEditCollection(TTovraCustomRichEdit* editor) {
        editor->HandleNeeded();
        FEngine = editor->Engine();
        FEngine->BeginEditCollection();
    }
    ~TEditCollection() { FEngine->EndEditCollection(); }
    TEditCollection(const TEditCollection&) = delete;
    TEditCollection& operator=(const TEditCollection&) = delete;

private:
    richedit::RichEditEngine* FEngine;
};
