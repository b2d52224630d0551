#pragma once
// TplEdit: the single-line edit box of every number box, with a text alignment and a digits-only mode.

#include "platform/Component.h"
#include "platform/CustomEdit.h"
#include "platform/Types.h"

#include <QtGlobal>

// The limit (MaxLength, refusing growth without cutting) and the routes by which the user's text
// comes in are the platform edit box's; this adds the alignment and the digits-only rule.
class TplEdit : public TCustomEdit, public TComponent {
    Q_OBJECT

public:
    // Edit-control styles the box's window is built with; the values are those of Windows.
    static constexpr quint32 ES_LEFT = 0x0000;
    static constexpr quint32 ES_CENTER = 0x0001;
    static constexpr quint32 ES_RIGHT = 0x0002;
    static constexpr quint32 ES_NUMBER = 0x2000;

    explicit TplEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool NumOnly() const { return FNumOnly; }
    void SetNumOnly(bool Value);

    // Applied to the window at once and again every time the box receives the focus.
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value);

    // The style word of the window as last built, and how often a changed setting rebuilt it.
    quint32 WindowStyle() const { return FWindowStyle; }
    int RebuildCount() const { return FRebuildCount; }

protected:
    // Fills in the style word of the window about to be built: the base styles ORed with the
    // alignment and, with NumOnly, the digits-only style. No bit is cleared.
    virtual quint32 CreateParams(quint32 Style) const;

    // With the digits-only style, only digits get in, typed, composed or pasted.
    QString FilterTyped(const QString& Text) const override;
    QString FilterPasted(const QString& Text) const override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void CreateWnd();
    void RecreateWnd();

    TAlignment FAlignment = taRightJustify;
    bool FNumOnly = true;
    TImeMode FImeMode = imDontCare;
    quint32 FWindowStyle = 0;
    int FRebuildCount = 0;
};
