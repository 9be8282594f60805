/*
 * Checks when coroutine tasks take their steps, what they wait for and how they end. A Host
 * component starts the tasks and Scene::Update moves them on, one frame a call, while the tasks
 * write to a shared log or to flags that the test compares. The order within a frame matters
 * throughout: updates, then tasks in the order they were started, then destructions. FrameGuard
 * counts the coroutine frames freed, so that a task that was stopped but leaked shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// At this step half a second is 30 frames, which the waits below count on.
constexpr float kDt = 1.0f / 60.0f;

struct Host : ComponentOf<Host> {};

// Counts destroyed coroutine frames: a guard local to each task.
struct FrameGuard {
    // Must outlive the task. The counters are locals of the tests and the scene outlives those, so
    // each test that counts has to end its tasks before it returns.
    int* counter;
    // Runs when the coroutine frame is destroyed, whether the task ran to its end or was dropped
    // while it was suspended.
    ~FrameGuard() { ++*counter; }
};

class FrameTaskTest : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    // Declared before the scene and so destroyed after it: tasks still suspended when the scene
    // goes hold references to this log.
    std::vector<std::string> log;
    Scene scene;
    GameObject* object = scene.CreateObject("host");
    Host* host = object->AddComponent<Host>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Update(kDt);
    }
};

FrameTask Steps(std::vector<std::string>& log, int* freed) {
    FrameGuard g{freed};
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    co_await NextFrame();
    log.push_back("third");
}

TEST_F(FrameTaskTest, FirstStepRunsInsideTheStartingCall) {
    int freed = 0;
    TaskHandle h = host->StartTask(Steps(log, &freed));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.running());
    Frames(1);
    EXPECT_EQ(log.back(), "second");
    Frames(1);
    EXPECT_EQ(log.back(), "third");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(freed, 1);
}

FrameTask WaitGame(bool& done, double s) {
    co_await WaitSeconds(s);
    done = true;
}
FrameTask WaitReal(bool& done, double s) {
    co_await WaitRealSeconds(s);
    done = true;
}

TEST_F(FrameTaskTest, GameSecondsStopAtTimeScaleZeroRealSecondsDoNot) {
    bool game = false, real = false;
    host->StartTask(WaitGame(game, 0.5));
    host->StartTask(WaitReal(real, 0.5));
    Time::setTimeScale(0);
    // 60 frames are one second, twice what either task waits for, yet no game time passes at scale
    // 0.
    Frames(60);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::setTimeScale(1);
    // 29 frames are 0.483 s and two more make 0.517 s. The 30th is not tested by itself, since a
    // sum of rounded sixtieths may land on either side of 0.5.
    Frames(29);
    EXPECT_FALSE(game);
    Frames(2);
    EXPECT_TRUE(game);
}

FrameTask Child(std::vector<std::string>& log) {
    log.push_back("child begins");
    co_await WaitSeconds(0.1);
    log.push_back("child ends");
}
FrameTask Parent(std::vector<std::string>& log) {
    log.push_back("parent begins");
    // The child runs up to its own first wait inside this co_await, so both opening lines are
    // logged before StartTask returns.
    co_await Child(log);
    log.push_back("parent goes on");
}

TEST_F(FrameTaskTest, AwaitingAChildGoesOnOnceItEnded) {
    host->StartTask(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    // 5 frames are 0.083 s, short of the child's 0.1 s; 7 frames are 0.117 s.
    Frames(5);
    EXPECT_EQ(log.size(), 2u);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                             "parent goes on"}));
}

// Never returns, so its guard can run just when the task is ended from outside.
FrameTask Forever(int& steps, int* freed) {
    FrameGuard g{freed};
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}
FrameTask ParentOfForever(int& steps, int* freed) {
    FrameGuard g{freed};
    co_await Forever(steps, freed);
}

enum class Ending { Deactivate, Destroy, StopAll, StopHandle };

class TaskEndingTest : public FrameTaskTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(TaskEndingTest, EndsWithoutAnotherStepAndFreesEveryFrame) {
    int steps = 0, freed = 0;
    TaskHandle h = host->StartTask(ParentOfForever(steps, &freed));
    Frames(3);
    // One step inside the starting call and one in each of the 3 frames.
    ASSERT_EQ(steps, 4);
    switch (GetParam()) {
        case Ending::Deactivate:
            object->SetActive(false);
            break;
        case Ending::Destroy:
            scene.Destroy(object);
            break;
        case Ending::StopAll:
            object->StopAllTasks();
            break;
        case Ending::StopHandle:
            h.Stop();
            break;
    }
    Frames(3);
    EXPECT_EQ(steps,
              GetParam() == Ending::Destroy ? 5 : 4);  // a destroyed object finishes its frame
    // The child's frame and the parent's: ending a task must free the whole chain of awaits, not
    // just its outer or inner end.
    EXPECT_EQ(freed, 2);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(scene.taskCount(), 0u);
}
INSTANTIATE_TEST_SUITE_P(AllEndings, TaskEndingTest,
                         ::testing::Values(Ending::Deactivate, Ending::Destroy, Ending::StopAll,
                                           Ending::StopHandle));

FrameTask StopsItsOwnObject(GameObject* self, int& after, int* freed) {
    FrameGuard g{freed};
    co_await NextFrame();
    // The running task cannot be freed in the middle of its step, so it is dropped at the next
    // co_await and the second increment is never reached.
    self->StopAllTasks();
    ++after;  // the rest of the step still runs
    co_await NextFrame();
    ++after;
}
FrameTask DestroysItsOwnObject(GameObject* self, int& after, int* freed) {
    FrameGuard g{freed};
    co_await NextFrame();
    self->scene().Destroy(self);
    ++after;
    co_await NextFrame();
    ++after;
}

TEST_F(FrameTaskTest, ATaskMayStopOrDestroyItsOwnObject) {
    int after = 0, freed = 0;
    int sibling = 0;
    host->StartTask(StopsItsOwnObject(object, after, &freed));
    host->StartTask(Forever(sibling, &freed));
    Frames(3);
    EXPECT_EQ(after, 1);
    // The stopping task and its sibling, which was stopped by the same call. Both counters run on
    // into the second half, where one more task adds 1 to each.
    EXPECT_EQ(freed, 2);

    GameObject* other = scene.CreateObject("other");
    auto* h2 = other->AddComponent<Host>();
    h2->StartTask(DestroysItsOwnObject(other, after, &freed));
    Frames(3);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(scene.FindByName("other"), nullptr);
}

TEST_F(FrameTaskTest, TasksStartedThisFrameWaitForTheNext) {
    struct Starter : ComponentOf<Starter> {
        std::vector<std::string>* log;
        int* freed;
        void Update() override {
            // Components update before tasks take their turn, so a task started here could get a
            // second step in this same frame. The log must show just the first. The frame count
            // starts afresh with Time::Reset in SetUp.
            if (Time::frameCount() == 2) StartTask(Steps(*log, freed));
        }
    };
    int freed = 0;
    auto* s = object->AddComponent<Starter>();
    s->log = &log;
    s->freed = &freed;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(log.back(), "second");
    // Run it out, so that its frame is freed while `freed` still exists.
    Frames(1);
    EXPECT_EQ(freed, 1);
}

FrameTask WaitThenFlag(bool& flag, bool& cond) {
    // Captures the test's own variable through the reference, so the test can change the answer
    // while the task waits.
    co_await WaitUntil([&] { return cond; });
    flag = true;
}

TEST_F(FrameTaskTest, WaitUntilTestsEveryFrameAndContinuesAtOnceWhenTrue) {
    bool cond = true, flag = false;
    host->StartTask(WaitThenFlag(flag, cond));
    // A condition that is already true does not suspend the task, so the flag is set before
    // StartTask returns.
    EXPECT_TRUE(flag);
    cond = false;
    flag = false;
    host->StartTask(WaitThenFlag(flag, cond));
    Frames(3);
    EXPECT_FALSE(flag);
    cond = true;
    Frames(1);
    EXPECT_TRUE(flag);
}

TEST_F(FrameTaskTest, AnInactiveObjectStartsNoTask) {
    object->SetActive(false);
    int freed = 0;
    TaskHandle h = host->StartTask(Steps(log, &freed));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.empty());  // the frame is freed unstarted; the sanitizer build checks it
}

}  // namespace

namespace {
struct Orderer : ComponentOf<Orderer> {
    std::vector<std::string>* log;
    void Update() override { log->push_back("update"); }
};
FrameTask LogEachFrame(std::vector<std::string>& log, GameObject* victim) {
    for (;;) {
        co_await NextFrame();
        log.push_back(victim->destroyRequested() ? "task sees a doomed object" : "task");
        // The first turn asks for the destruction, which comes at the end of that frame. The
        // pointer dangles from then on, so the test runs a single frame.
        victim->scene().Destroy(victim);
    }
}
TEST_F(FrameTaskTest, AFrameRunsUpdatesThenTasksThenDestructions) {
    auto* o = object->AddComponent<Orderer>();
    o->log = &log;
    GameObject* victim = scene.CreateObject("victim");
    Ref<GameObject> rv(victim);
    host->StartTask(LogEachFrame(log, victim));
    Frames(1);  // Start runs, then the update, then the task, then the destruction
    EXPECT_EQ(log, (std::vector<std::string>{"update", "task"}));
    EXPECT_FALSE(rv);
}
}  // namespace

namespace {
// The poll stands for the loop head of a task that mostly finds nothing to do.
struct Poller {
    std::vector<std::string>* log;
    std::string name;
    bool go = false;
    // A plain function with a context pointer in place of a lambda; the Poller passed as p must
    // stay in place while the task waits.
    static bool Ask(void* p) {
        auto* self = static_cast<Poller*>(p);
        self->log->push_back("ask " + self->name);
        return self->go;
    }
};
FrameTask PollThenLog(Poller& p) {
    for (;;) {
        co_await NextFrameWhen(&Poller::Ask, &p);
        p.log->push_back("run " + p.name);
        // Taken back after each run, or the next ask would be answered with yes again.
        p.go = false;
    }
}
// The name is taken by value so that it lives in the coroutine frame; a reference to a temporary
// would dangle after the first wait.
FrameTask LogEachFrameAs(std::vector<std::string>& log, std::string name, Poller* wakes) {
    for (;;) {
        co_await NextFrame();
        log.push_back("run " + name);
        if (wakes) wakes->go = true;
    }
}

TEST_F(FrameTaskTest, APollIsAskedOnceAFrameAtTheTasksTurnFromTheNextFrameOn) {
    Poller a{&log, "a"}, c{&log, "c"};
    host->StartTask(PollThenLog(a));
    EXPECT_TRUE(log.empty()) << "asked in the frame the wait began";
    host->StartTask(LogEachFrameAs(log, "b", &a));  // wakes a after a's turn
    host->StartTask(PollThenLog(c));
    c.go = true;
    log.clear();
    Frames(1);
    // a is asked before b wakes it, so it gets no run here, while c was ready before the frame and
    // runs right after its ask.
    EXPECT_EQ(log, (std::vector<std::string>{"ask a", "run b", "ask c", "run c"}));
    log.clear();
    Frames(1);  // woken by a later task: its turn came in the next frame
    EXPECT_EQ(log, (std::vector<std::string>{"ask a", "run a", "run b", "ask c"}));
}

TEST_F(FrameTaskTest, APolledTaskEndsWithItsObjectWithoutAnotherAsk) {
    Poller a{&log, "a"};
    GameObject* other = scene.CreateObject("other");
    other->AddComponent<Host>()->StartTask(PollThenLog(a));
    Frames(1);
    scene.Destroy(other);
    // The destruction takes effect at the end of this frame, so a may still be asked once; the log
    // is cleared after it for that reason.
    Frames(1);
    log.clear();
    Frames(2);
    EXPECT_TRUE(log.empty());
}
}  // namespace
