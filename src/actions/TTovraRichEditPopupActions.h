#pragma once

// Makes the editing actions the editor's built-in context menu: Cut, Copy, Paste, a separator,
// Font..., Numbering (bullets) and Paragraph..., each an action owned by the menu.
void RegisterEditorPopupActions();
