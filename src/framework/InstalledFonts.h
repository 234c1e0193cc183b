#pragma once

#include "framework/TFont.h"

#include <QList>
#include <QString>

#include <cstdint>

// The font type bits that font enumeration reports for each font.
constexpr uint32_t RASTER_FONTTYPE = 0x0001;
constexpr uint32_t DEVICE_FONTTYPE = 0x0002;
constexpr uint32_t TRUETYPE_FONTTYPE = 0x0004;

// One installed font family as font enumeration reports it.
struct TFontFamilyInfo {
    QString Name;
    // RASTER_FONTTYPE for bitmap-only families, TRUETYPE_FONTTYPE for outline (scalable) ones.
    uint32_t FontType = 0;
    // SYMBOL_CHARSET for symbol fonts, else the character set of the family's first script.
    uint8_t CharSet = ANSI_CHARSET;
};

// The font families installed for the screen, from Qt's font database (fontconfig), in the
// database's order. Names are the families' own, without the foundry that fontconfig appends
// when two foundries ship a family of the same name; each name appears once.
QList<TFontFamilyInfo> ScreenFontFamilies();

// The fonts a printer holds itself. Printers reached through CUPS print with the fonts of the
// document, so there are none.
QList<TFontFamilyInfo> PrinterFontFamilies();

// The installed family a document's font name is shown with: the name itself when it is
// installed, otherwise the face fontconfig substitutes for it (a metric-compatible one where
// the fontconfig rules name one, such as Carlito for Calibri).
QString SubstituteFontFamily(const QString& name);

// Whether the family (or its substitute) draws at any size.
bool IsScalableFontFamily(const QString& name);

// The point sizes a bitmap family offers on the screen, ascending and each once.
QList<int> BitmapFontPointSizes(const QString& name);

// One script a family covers: its character set and the name a font dialog shows for it.
struct TFontScript {
    uint8_t CharSet = ANSI_CHARSET;
    QString Name;
};

// The scripts the family (or its substitute) can write, in the order font dialogs list them.
QList<TFontScript> FontFamilyScripts(const QString& name);

// The name of a character set as the script list shows it ("Western", "Cyrillic", ...).
QString CharSetScriptName(uint8_t charSet);
