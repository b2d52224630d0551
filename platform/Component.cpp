/*
 * Finds a control's tag by a run-time cross-cast from QObject to the unrelated TComponent mixin; a
 * null object reads as 0 and ignores writes.
 */
#include "platform/Component.h"

#include <QObject>
#include <QVariant>

int TagOf(const QObject* object)
{
    if (!object)
        return 0;
    if (const auto* component = dynamic_cast<const TComponent*>(object))
        return component->Tag();
    return object->property("Tag").toInt();
}

void SetTagOf(QObject* object, int tag)
{
    if (!object)
        return;
    if (auto* component = dynamic_cast<TComponent*>(object))
        component->SetTag(tag);
    else
        object->setProperty("Tag", tag);
}
