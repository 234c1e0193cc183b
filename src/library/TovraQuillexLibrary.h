#pragma once

// The version of the Tovra Quillex library a program runs with, as "major.minor.patch".
const char* TovraQuillexVersion();
