// The components as one shared library: the widgets, the editor control and its engine, the
// dialogs, ruler, print preview and actions, for Qt programs that embed the editor. The code
// itself is in the component libraries linked in whole; this file gives the library its
// version.

#include "library/TovraQuillexLibrary.h"

const char* TovraQuillexVersion() {
    return QUILLEX_VERSION;
}
