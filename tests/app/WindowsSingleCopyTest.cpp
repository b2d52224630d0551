// Windows' marker of a running copy, the named mutex, in process; tests/windows starts the built
// program twice in a real window and sees the first come forward.
#include "app/SingleCopy.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

bool MutexExists()
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\EX_Mutex");
    if (mutex == nullptr)
        return false;
    CloseHandle(mutex);
    return true;
}

TEST(SingleCopyMutex, IsTheSessionsNamedMutexHeldByOneOwnerAtATimeAndFreedWithIt)
{
    ASSERT_FALSE(MutexExists());
    {
        SingleCopy first;
        ASSERT_TRUE(first.Acquire());
        EXPECT_TRUE(MutexExists());
        SingleCopy second;
        EXPECT_FALSE(second.Acquire());
        // The later start's handle is closed at once: the name stays the holder's alone.
        EXPECT_TRUE(MutexExists());
    }
    EXPECT_FALSE(MutexExists());
    SingleCopy next;
    EXPECT_TRUE(next.Acquire());
}

TEST(SingleCopyMutex, ALaterStartFindsNoOneToAskWhenNoWindowAnswers)
{
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire());
    // This process's own windows are never asked, and no other program answers the message.
    EXPECT_TRUE(holder.ListenForLaterStarts([](const QString&) {}));
    EXPECT_FALSE(SingleCopy::AskHolderForward(QString()));
}

}  // namespace
