/*
 * Keeps named fonts in step with the cell parameters that refer to them by name. Renaming a font
 * rewrites the matching parameters and deleting it clears them, both through
 * TSCGCellParam::SetFontName, which itself looks names up with FindFontIndex. The destructor
 * reaches into the grid's CellParams, so the fonts must be destroyed while that collection still
 * exists. While the grid is loading, names are taken without the uniqueness check.
 */
#include "controls/SCGCellFont.h"

#include "controls/StrCGrid.h"

namespace {

const QString kFontNamePrefix = QStringLiteral("フォント");
const QString kEmptyFontName = QStringLiteral("フォント名は空にできません");
const QString kFontNameUsed = QStringLiteral("このフォント名はすでに使用されています");
const QString kFontNotRegistered = QStringLiteral("CellParams で指定されたフォント名が Fonts に登録されていません");

}  // namespace

TSCGCellFont::TSCGCellFont(TCollection* ACollection)
    : TCollectionItem(ACollection), FGrid(TStrColGrid::GridOf(ACollection))
{
    if (FGrid)
        FFont.Assign(FGrid->Font());
    // Connected after the copy of the grid's font, so that this first Assign raises no change for
    // a half-built item.
    FFont.OnChange = [this] { Changed(); };
    // The default name counts the fonts present, this one included. After a deletion that
    // number may already be taken; the name must stay unique, so the count goes on upward.
    int n = ACollection ? ACollection->Count() : 1;
    QString name = kFontNamePrefix + QString::number(n);
    if (!GridLoading()) {
        // With fonts 1, 2 and 3, deleting 2 and adding one gives a count of 3; that name is taken,
        // so the new font gets 4.
        while (NameUsed(name))
            name = kFontNamePrefix + QString::number(++n);
    }
    FName = name;
}

TSCGCellFont::~TSCGCellFont()
{
    FFont.OnChange = nullptr;
    if (!FGrid)
        return;
    TSCGCellParams& params = FGrid->CellParams();
    for (int i = 0; i < params.Count(); ++i) {
        // An empty name skips the lookup in SetFontName, so this works while the font is leaving
        // its collection.
        if (params[i]->FontName() == FName)
            params[i]->SetFontName(QString());
    }
}

QString TSCGCellFont::GetDisplayName() const
{
    return QStringLiteral("%1( %2, %3 )").arg(FName, FFont.Name(), QString::number(FFont.Size()));
}

bool TSCGCellFont::GridLoading() const { return FGrid && FGrid->ComponentState().contains(csLoading); }

bool TSCGCellFont::NameUsed(const QString& Value) const
{
    const TCollection* fonts = Collection();
    if (!fonts)
        return false;
    for (int i = 0; i < fonts->Count(); ++i) {
        const auto* font = static_cast<const TSCGCellFont*>(fonts->Items(i));
        if (font->FName == Value)
            return true;
    }
    return false;
}

void TSCGCellFont::Assign(const TCollectionItem& Source)
{
    const auto* src = dynamic_cast<const TSCGCellFont*>(&Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    FFont.Assign(src->FFont);  // raises the item's change notification
    FName = src->FName;
}

void TSCGCellFont::SetName(const QString& Value)
{
    if (Value.isEmpty())
        throw Exception(kEmptyFontName);
    if (GridLoading() || !FGrid) {
        FName = Value;
        return;
    }
    if (NameUsed(Value))
        throw Exception(kFontNameUsed);
    const QString old = FName;
    // The new name must be in place before the parameters are updated: SetFontName looks it up in
    // the collection and would clear a name that no font has yet.
    FName = Value;
    TSCGCellParams& params = FGrid->CellParams();
    for (int i = 0; i < params.Count(); ++i) {
        if (params[i]->FontName() == old)
            params[i]->SetFontName(Value);
    }
}

// ----------------------------------------------------------------------------- TSCGCellFonts

TSCGCellFonts::TSCGCellFonts(TStrColGrid* AGrid) : TCollectionOf<TSCGCellFont>(AGrid), FGrid(AGrid) {}

int TSCGCellFonts::FindFontIndex(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Name() == Name)
            return i;
    }
    // SetFontName of a parameter ignores the returned index and relies on this exception to
    // recognise an unknown name.
    throw Exception(kFontNotRegistered);
}

void TSCGCellFonts::AssignTo(TCollection& Dest) const
{
    // A destination of the same type takes the copy through its own Assign; any other is left to
    // the base class.
    if (dynamic_cast<TSCGCellFonts*>(&Dest)) {
        Dest.Assign(*this);
        return;
    }
    TCollectionOf<TSCGCellFont>::AssignTo(Dest);
}
