/*
 * Runs a Scene frame by frame and checks when component hooks fire, when destruction takes hold,
 * how template copies and reparented objects behave, and where a woken component updates. Recorder
 * writes its hook calls to a log that the tests connect after AddComponent, and Sleeper writes its
 * name when it updates. Scene::Update moves the frame on: owed starts, updates, then deferred
 * destruction, so the checks sit around that call. The fixture resets the static clock before a
 * test starts.
 */
#include <gtest/gtest.h>

#include "engine/RefList.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// A null log keeps the hooks silent. The tests connect it after AddComponent has returned, which
// is why "awake" and the first "enable" are absent from the expected lists.
struct Recorder : ComponentOf<Recorder> {
    std::vector<std::string>* log = nullptr;
    int value = 0;
    void Say(const std::string& s) {
        if (log) log->push_back(s);
    }
    void Awake() override { Say("awake"); }
    void OnEnable() override { Say("enable"); }
    void Start() override { Say("start " + std::to_string(value)); }
    void Update() override { Say("update"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
    // The result tells SendMessage whether the operation was known. std::any_cast throws
    // std::bad_any_cast unless the argument holds exactly an int, so a 42.0 would not do.
    bool Invoke(std::string_view op, const std::any& arg) override {
        if (op != "SetValue") return false;
        value = std::any_cast<int>(arg);
        return true;
    }
};

class SceneTest : public ::testing::Test {
  protected:
    // Time is static state, so a time scale set by one test would otherwise carry over into the
    // next.
    void SetUp() override { Time::Reset(); }
    std::vector<std::string> log;  // before the scene: its teardown still logs
    Scene scene;
};

TEST_F(SceneTest, StartComesBeforeTheFirstUpdateNeverInsideCreation) {
    GameObject* o = scene.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;  // filled after Awake ran; Start must see it
    r->value = 7;
    EXPECT_TRUE(log.empty());
    scene.Update(0.016f);
    // Had Start run inside AddComponent, the log would still have been null and "start 7" would be
    // missing here.
    EXPECT_EQ(log, (std::vector<std::string>{"start 7", "update"}));
}

TEST_F(SceneTest, EnableAndDisableFollowTheEffectiveActivity) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", parent);
    auto* r = child->AddComponent<Recorder>();
    r->log = &log;
    parent->SetActive(false);
    // Only the parent was switched, yet the child's component is told at once, without a frame
    // step.
    EXPECT_EQ(log, (std::vector<std::string>{"disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    scene.Update(0.016f);
    EXPECT_EQ(log.size(), 1u);  // no start, no update while inactive
    parent->SetActive(true);
    scene.Update(0.016f);
    // The start was still owed from before the deactivation. It runs in the first active frame,
    // after the enable, and shows 0 because value was left at its default.
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "enable", "start 0", "update"}));
}

TEST_F(SceneTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    GameObject* o = scene.CreateObject("doomed");
    GameObject* kid = scene.CreateObject("kid", o);
    auto* r = kid->AddComponent<Recorder>();
    Ref<GameObject> ro(o);
    Ref<Recorder> rr(r);
    RefList<Recorder> list;
    GameObject* keep = scene.CreateObject("keep");
    auto* k = keep->AddComponent<Recorder>();
    list.push_back(r);
    list.push_back(k);

    // Both references and the list must stay usable until the frame ends, so code running later in
    // the same frame can still reach the object.
    scene.Destroy(o);
    EXPECT_TRUE(ro);
    EXPECT_TRUE(rr);
    EXPECT_EQ(list.size(), 2u);
    scene.Update(0.016f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    // The kid went down with its parent, and its entry drops out of the live view without a call
    // to remove.
    EXPECT_EQ(list.live(), std::vector<Recorder*>{k});
    EXPECT_EQ(scene.FindByName("kid"), nullptr);
    // A new object reusing the freed storage is not mistaken for the old one.
    GameObject* again = scene.CreateObject("again");
    // The component is added again too, so that the storage behind both stale references has a
    // chance of being reused.
    again->AddComponent<Recorder>();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
}

TEST_F(SceneTest, ARefListRemovesOnlyTheGivenEntryAndKeepsTheOrderOfTheRest) {
    std::vector<Recorder*> r;
    for (const char* name : {"a", "b", "c", "d"})
        r.push_back(scene.CreateObject(name)->AddComponent<Recorder>());
    RefList<Recorder> list;
    for (Recorder* p : r) list.push_back(p);
    scene.Destroy(r[0]->gameObject());
    scene.Update(0.016f);

    // The destroyed "a" came first in the list, so a removal that confused positions among live
    // entries with positions among all entries would take the wrong one here.
    list.remove(r[2]);
    EXPECT_EQ(list.live(), (std::vector<Recorder*>{r[1], r[3]}));
    list.remove(r[2]);  // no longer listed: nothing changes
    list.push_back(r[2]);
    EXPECT_EQ(list.live(), (std::vector<Recorder*>{r[1], r[3], r[2]}));
    list.remove(r[1]);
    list.remove(r[3]);
    list.remove(r[2]);
    // This must hold although nobody removed the entry of the destroyed "a" by hand.
    EXPECT_TRUE(list.empty());
}

TEST_F(SceneTest, InstancesAreIndependentOfTheTemplateAndOfEachOther) {
    GameObject* t = scene.CreateTemplate("Chip");
    auto* tr = t->AddComponent<Recorder>();
    tr->value = 3;
    GameObject* arm = scene.CreateObject("Arm", t);
    arm->transform().localPosition = {1, 0, 0};
    // A child created under a template counts as a template as well, which keeps the whole subtree
    // out of searches such as the next one.
    EXPECT_TRUE(arm->isTemplate());
    EXPECT_TRUE(scene.FindObjectsOfType<Recorder>().empty());

    GameObject* a = scene.Instantiate(*t);
    GameObject* b = scene.Instantiate(*t);
    // One instance is changed in a component field and in a child's transform; the other instance
    // and the template must show neither change.
    a->GetComponent<Recorder>()->value = 10;
    a->Find("Arm")->transform().localPosition = {5, 0, 0};
    EXPECT_EQ(b->GetComponent<Recorder>()->value, 3);
    EXPECT_EQ(tr->value, 3);
    EXPECT_EQ(b->Find("Arm")->transform().localPosition, (Vector3{1, 0, 0}));
    EXPECT_EQ(arm->transform().localPosition, (Vector3{1, 0, 0}));
    // Three Recorders exist by now, but the template's own is not counted.
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacement) {
    GameObject* board = scene.CreateObject("board");
    board->transform().localPosition = {2, 3, 0};
    board->transform().localScale = {2, 2, 1};
    board->transform().localEulerAngles = {0, 0, 90};
    GameObject* chip = scene.CreateObject("chip");
    chip->transform().localPosition = {4, 5, 0};
    // The world offset from the board is (2, 2). Undoing the 90 degree turn gives (2, -2), and
    // dividing by the scale of 2 gives the local position (1, -1) checked below.
    chip->SetParent(board);
    Vector3 p = chip->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    EXPECT_NEAR(chip->transform().lossyScale().x, 1, 1e-5);
    // local offset from the board, in the board's rotated, scaled frame
    EXPECT_NEAR(chip->transform().localPosition.x, 1, 1e-5);
    EXPECT_NEAR(chip->transform().localPosition.y, -1, 1e-5);
    EXPECT_EQ(chip->siblingIndex(), 0);
}

TEST_F(SceneTest, NamedMessagesReachOnlyComponentsThatHaveTheOperation) {
    GameObject* o = scene.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    EXPECT_TRUE(o->SendMessage("SetValue", 42));
    EXPECT_EQ(r->value, 42);
    EXPECT_FALSE(o->SendMessage("NoSuchOperation"));
}

TEST_F(SceneTest, FindAllOfAKindSkipsInactiveUnlessAsked) {
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Recorder>();
    GameObject* b = scene.CreateObject("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 1u);
    // The argument true lets the inactive "b" be counted as well.
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(SceneTest, TimeScaleAndMaximumFrameTime) {
    Time::setTimeScale(0.5f);
    scene.Update(0.1f);
    // The scale touches deltaTime alone: 0.1 * 0.5 = 0.05, while the unscaled time stays 0.1. This
    // needs a maximum frame time of at least 0.1 s.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::setTimeScale(1);
    scene.Update(5.0f);  // a stall
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
}

}  // namespace

namespace {
// Rests until woken; waking another one is what its update does.
struct Sleeper : ComponentOf<Sleeper> {
    // Update uses the log without a null check, so it must be set before the first frame.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Sleeper* wakes = nullptr;
    bool rests = false;
    void Update() override {
        log->push_back(name);
        if (wakes) wakes->Wake();
        // Going idle comes last in the update, so a resting Sleeper that is woken updates once and
        // then rests again.
        if (rests) SetIdle(true);
    }
    void Wake() { SetIdle(false); }
};

// A woken component updates when a walk over every component would reach it:
// still this frame if its turn is to come, the next frame if it has passed.
TEST_F(SceneTest, AWokenComponentUpdatesWhereAWalkOverAllWouldReachIt) {
    struct Case {
        const char* waker;
        std::vector<std::string> thisFrame, nextFrame;
    };
    for (const Case& k : {Case{"first", {"first", "middle", "last"}, {"first", "last"}},
                          Case{"last", {"first", "last"}, {"first", "middle", "last"}}}) {
        SCOPED_TRACE(k.waker);
        std::vector<std::string> frames;
        // A scene of its own per case keeps the first case's sleepers from updating in the second.
        Scene s;
        Sleeper* first = s.CreateObject("a")->AddComponent<Sleeper>();
        Sleeper* middle = s.CreateObject("b")->AddComponent<Sleeper>();
        Sleeper* last = s.CreateObject("c")->AddComponent<Sleeper>();
        first->name = "first";
        middle->name = "middle";
        last->name = "last";
        for (Sleeper* z : {first, middle, last}) z->log = &frames;
        middle->rests = true;
        // In this first frame "middle" still updates once, since that update is what puts it to
        // rest. Its line is cleared before the real checks.
        s.Update(1.0f / 60);
        frames.clear();
        s.Update(1.0f / 60);
        EXPECT_EQ(frames, (std::vector<std::string>{"first", "last"}));
        (std::string(k.waker) == "first" ? first : last)->wakes = middle;
        frames.clear();
        s.Update(1.0f / 60);
        // Woken by "first", "middle" still has its turn ahead and runs in this frame. Woken by
        // "last", its turn has passed and it waits.
        EXPECT_EQ(frames, k.thisFrame);
        // With no waker left, the next frame shows only what the earlier wake left behind: nothing
        // more for "first", one late update for "last".
        first->wakes = last->wakes = nullptr;
        frames.clear();
        s.Update(1.0f / 60);
        EXPECT_EQ(frames, k.nextFrame);
    }
}

// Many resting ones leave the frame's list; woken, each goes back in its place.
TEST_F(SceneTest, ComponentsWokenBetweenFramesUpdateInTheirOrderNextFrame) {
    std::vector<Sleeper*> all;
    for (int i = 0; i < 40; ++i) {
        Sleeper* z = scene.CreateObject("z")->AddComponent<Sleeper>();
        z->name = std::to_string(i);
        z->log = &log;
        // Number 39 stays awake, so it appears in each frame and can later act as the waker that
        // comes last.
        z->rests = i != 39;
        all.push_back(z);
    }
    // The first frame sends 0 to 38 to rest, and the second runs with them resting.
    scene.Update(1.0f / 60);
    scene.Update(1.0f / 60);
    log.clear();
    // The waking order 30, 3, 17 is deliberately not the creation order, which the log below must
    // show.
    all[30]->Wake();
    all[3]->Wake();
    all[17]->Wake();
    scene.Update(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"3", "17", "30", "39"}));
    // Woken by the last one, after the others' turns: the next frame.
    all[39]->wakes = all[5];
    log.clear();
    scene.Update(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"39"}));
    all[39]->wakes = nullptr;
    log.clear();
    scene.Update(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"5", "39"}));
}
}  // namespace
