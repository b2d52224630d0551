#pragma once
// TSCGCellFont: a named font of a TStrColGrid, which cell parameters refer to by name; TSCGCellFonts,
// the grid's collection of them.

#include "platform/Collection.h"
#include "platform/Graphics.h"

#include <QString>

class TStrColGrid;

class TSCGCellFont : public TCollectionItem {
public:
    explicit TSCGCellFont(TCollection* ACollection);
    // Clears FontName on every parameter that names this font.
    ~TSCGCellFont() override;

    // "<Name>( <face>, <points> )".
    QString GetDisplayName() const override;
    // From another named font: the font's attributes and the name, without the uniqueness check.
    void Assign(const TCollectionItem& Source) override;

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    QString Name() const { return FName; }
    // Never empty; unique in the collection and carried into the parameters, outside loading.
    void SetName(const QString& Value);

private:
    bool GridLoading() const;
    bool NameUsed(const QString& Value) const;

    TStrColGrid* FGrid = nullptr;
    TFont FFont;
    QString FName;
};

// ------------------------------------------------------------------------------- TSCGCellFonts

class TSCGCellFonts : public TCollectionOf<TSCGCellFont> {
public:
    explicit TSCGCellFonts(TStrColGrid* AGrid);
    TStrColGrid* Grid() const { return FGrid; }

    // Index of the first font named exactly Name; raises Exception when there is none.
    int FindFontIndex(const QString& Name) const;
    void AssignTo(TCollection& Dest) const override;

private:
    TStrColGrid* FGrid;
};
