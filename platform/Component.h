#pragma once
// The component model of the form library: a loading flag while a form description is being
// applied, a designing flag, Loaded() once configuration is done, and a free Tag.

#include "platform/Types.h"

class QObject;

enum TComponentStateItem { csLoading, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

// A mixin next to QObject-derived widgets, not a QObject itself.
class TComponent {
public:
    TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent() = default;

    TComponentState ComponentState() const { return state_; }
    // The form description is about to be applied: cross-checks between properties are skipped.
    void BeginLoading() { state_ += csLoading; }
    // Configuration is complete; overrides call the base first.
    virtual void Loaded() { state_ -= csLoading; }
    void SetDesigning(bool designing)
    {
        if (designing)
            state_ += csDesigning;
        else
            state_ -= csDesigning;
    }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    TComponentState state_;
    int tag_ = 0;
};

// The Tag of any control: a TComponent's own, otherwise the QObject property "Tag" (0 when unset).
// Shared handlers use it on their Sender whatever kind of control that is.
int TagOf(const QObject* object);
void SetTagOf(QObject* object, int tag);
