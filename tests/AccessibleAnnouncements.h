#pragma once
// What the accessibility bridge would receive, for the tests that listen to the announcements of the
// window and its grids. Qt raises announcements only while assistive technology listens, as on the
// accessibility bus (the *.accessibility_bus runs); offscreen it raises none.

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

struct Announcement {
    QAccessible::Event type;
    QAccessibleInterface* target;
    bool checkedChanged;  // a state change of the checked state
};

inline std::vector<Announcement>& Announcements()
{
    static std::vector<Announcement> heard;
    return heard;
}

inline void Listen(QAccessibleEvent* event)
{
    bool checked = false;
    if (event->type() == QAccessible::StateChanged)
        checked = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
    Announcements().push_back({event->type(), event->accessibleInterface(), checked});
}

// Listens from its making to its end, in place of the handler before it, with nothing heard yet.
class AnnouncementListener {
public:
    AnnouncementListener() : previous_(QAccessible::installUpdateHandler(Listen)) { Announcements().clear(); }
    ~AnnouncementListener() { QAccessible::installUpdateHandler(previous_); }
    AnnouncementListener(const AnnouncementListener&) = delete;
    AnnouncementListener& operator=(const AnnouncementListener&) = delete;

    // On the accessibility bus the bridge comes up in the event loop once it has found the bus; a
    // test there fails if it never does.
    static void AwaitBridge()
    {
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
            ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); })) << "no accessibility bus";
        }
    }
    static bool Listening() { return QAccessible::isActive(); }

private:
    QAccessible::UpdateHandler previous_;
};

}  // namespace testing_support
