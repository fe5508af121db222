// The channel between the host's thread and one worker thread.
#include "workers/worker_channel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace {

// Answers every command with its value doubled; for code 7 it first asks the
// host a nested question and adds the answer.
class EchoHandler : public CommandHandler {
  public:
    explicit EchoHandler(WorkerChannel& channel) : channel_(channel) {}
    ChannelMailbox HandleCommand() override {
        ++calls;
        thread = GetCurrentThreadId();
        priority = GetThreadPriority(GetCurrentThread());
        const int32_t code = channel_.toWorker.code;
        uint32_t value = channel_.toWorker.value * 2;
        if (code == 7) {
            channel_.SendToHost(9, value);
            value += channel_.toWorker.value;
        }
        return {code, value};
    }
    std::atomic<int> calls{0};
    DWORD thread = 0;
    int priority = -100;

  private:
    WorkerChannel& channel_;
};

class WorkerChannelTest : public testing::Test {
  protected:
    void TearDown() override { channel.Stop(); }
    WorkerChannel channel;
    EchoHandler handler{channel};
};

// Empty is null, never INVALID_HANDLE_VALUE: that is the process's own
// pseudo-handle, and a wait handed it would never return.
TEST(WorkerChannelUnstarted, HoldsNullHandlesAndStopDoesNothing) {
    WorkerChannel channel;
    EXPECT_EQ(channel.hostEvent.get(), nullptr);
    EXPECT_EQ(channel.workerEvent.get(), nullptr);
    EXPECT_EQ(channel.threadHandle.get(), nullptr);
    EXPECT_EQ(channel.handler, nullptr);
    channel.Stop();  // must neither block nor touch the (nonexistent) thread
    EXPECT_EQ(channel.hostEvent.get(), nullptr);
    EXPECT_FALSE(channel.started());
}

TEST_F(WorkerChannelTest, StartLeavesBothThreadsAtNormalPriority) {
    channel.Start(&handler);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    channel.SendToWorker(3, 21);
    EXPECT_EQ(handler.priority, THREAD_PRIORITY_NORMAL);
    EXPECT_NE(handler.thread, GetCurrentThreadId());
    EXPECT_EQ(channel.toHost.code, 3);
    EXPECT_EQ(channel.toHost.value, 42u);
}

// The host's thread waits for any worker's event among several: the wait
// takes the message of the one it returns (auto-reset events, no further call
// of the system's), and only that one; the counts say which are waiting
// without a call at all.
TEST_F(WorkerChannelTest, AWaitForAnyTakesOnlyTheMessageItReturns) {
    WorkerChannel other;
    EchoHandler otherHandler{other};
    channel.Start(&handler);
    other.Start(&otherHandler);
    EXPECT_FALSE(channel.MessageWaiting());
    channel.PostToWorker(2, 5);
    other.PostToWorker(2, 6);
    for (const WorkerChannel* c : {&channel, &other}) {
        for (int tries = 0; !c->MessageWaiting() && tries < 10000; ++tries) {
            Sleep(1);
        }
        ASSERT_TRUE(c->MessageWaiting());
    }
    HANDLE events[] = {channel.hostEvent.get(), other.hostEvent.get()};
    ASSERT_EQ(WaitForMultipleObjects(2, events, FALSE, 10000), WAIT_OBJECT_0) << "the lowest";
    channel.TookMessage();
    EXPECT_EQ(WaitForSingleObject(channel.hostEvent.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the wait took its message";
    EXPECT_EQ(WaitForSingleObject(other.hostEvent.get(), 0), WAIT_OBJECT_0)
        << "the other's is still there";
    other.TookMessage();
    EXPECT_FALSE(channel.MessageWaiting());
    EXPECT_FALSE(other.MessageWaiting());
    EXPECT_EQ(channel.toHost.value, 10u);
    EXPECT_EQ(other.toHost.value, 12u);
    other.Stop();
}

TEST_F(WorkerChannelTest, ManyRoundTripsLoseNoMessage) {
    channel.Start(&handler);
    for (uint32_t i = 0; i < 20000; ++i) {
        channel.SendToWorker(2, i);
        ASSERT_EQ(channel.toHost.code, 2);
        ASSERT_EQ(channel.toHost.value, 2 * i) << "round trip " << i;
    }
    EXPECT_EQ(handler.calls.load(), 20000);
}

TEST_F(WorkerChannelTest, NestedRequestIsAnsweredBeforeTheCompletion) {
    channel.Start(&handler);
    for (uint32_t i = 1; i <= 500; ++i) {
        channel.PostToWorker(7, i);
        channel.WaitAtHost();
        ASSERT_EQ(channel.toHost.code, 9) << "the request comes first";
        ASSERT_EQ(channel.toHost.value, 2 * i);
        channel.PostToWorker(9, 1000);
        channel.WaitAtHost();
        ASSERT_EQ(channel.toHost.code, 7);
        ASSERT_EQ(channel.toHost.value, 2 * i + 1000);
    }
}

TEST_F(WorkerChannelTest, StopEndsTheThreadWithoutTheHandlerAndClosesEverything) {
    channel.Start(&handler);
    channel.SendToWorker(2, 5);
    HANDLE thread;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), channel.threadHandle.get(),
                                GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE, 0));
    channel.Stop();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "thread still running";
    CloseHandle(thread);
    EXPECT_EQ(handler.calls.load(), 1) << "the stop reached the handler";
    EXPECT_EQ(channel.toHost.code, 2) << "the stop wrote the host mailbox";
    EXPECT_EQ(channel.toHost.value, 10u);
    EXPECT_EQ(channel.hostEvent.get(), nullptr);
    EXPECT_EQ(channel.workerEvent.get(), nullptr);
    EXPECT_EQ(channel.threadHandle.get(), nullptr);
    EXPECT_FALSE(channel.started());
}

}  // namespace
