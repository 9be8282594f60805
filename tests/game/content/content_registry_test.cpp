/*
 * Checks the content registry through a test world: looking up templates, copying them into the
 * scene and reporting name clashes. It then checks how the game parameters load from JSON. The
 * registry tests share a fixture that registers one template, Thing, with a marker value of 5 at
 * (1, 2, 0), so a test can tell whether a change to one copy leaked into another copy or into the
 * template. The parameter tests do not use the registry: they compare a loaded ProjectParameters
 * with a freshly constructed one, which holds the start values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/ParameterFile.h"
#include "engine/Log.h"
#include "game/TestWorld.h"

namespace {

// A template setting to tell copies apart.
struct Marker : engine::ComponentOf<Marker> {
    int value = 0;
};

class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tmpl = w.scene.CreateTemplate("Thing");
        tmpl->transform().localPosition = {1, 2, 0};
        tmpl->AddComponent<Marker>()->value = 5;
        w.AddTemplate(tmpl);
    }
    TestWorld w;
    // A plain pointer into w.scene, so it must not be used after the world is gone.
    engine::GameObject* tmpl = nullptr;
};

TEST_F(ContentTest, AnUnknownKeyGivesNoneAndCreatesNothing) {
    // Counted after SetUp, so the template is already included and a change can only come from the
    // failed lookups.
    const std::size_t before = w.scene.objectCount();
    EXPECT_EQ(w.content->GetItem("Nothing"), nullptr);
    EXPECT_EQ(w.content->GetItem("Nothing", engine::Vector3(1, 1, 0)), nullptr);
    EXPECT_EQ(w.content->GetItem("Nothing", engine::Vector3(1, 1, 0), engine::Vector3(0, 0, 90)),
              nullptr);
    EXPECT_EQ(w.content->GetItem<Marker>("Nothing"), nullptr);
    EXPECT_EQ(w.content->GetItem<Marker>("Nothing", engine::Vector3()), nullptr);
    EXPECT_EQ(w.content->GetTemplate("Nothing"), nullptr);
    EXPECT_EQ(w.content->GetTemplate<Marker>("Nothing"), nullptr);
    EXPECT_EQ(w.scene.objectCount(), before);
    // The lookups that take a position set zObj on success; a failed one must leave it empty.
    EXPECT_FALSE(w.content->zObj);
}

TEST_F(ContentTest, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
    engine::GameObject* a = w.content->GetItem("Thing");
    engine::GameObject* b = w.content->GetItem("Thing");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, tmpl);
    EXPECT_EQ(a->name, "Thing");
    EXPECT_EQ(a->transform().position(), engine::Vector3(1, 2, 0));  // the template's placement
    // Both copies exist before the first one is changed, so a component or transform shared
    // between them or with the template would show in the checks that follow.
    a->GetComponent<Marker>()->value = 9;
    a->transform().localPosition = {7, 7, 0};
    EXPECT_EQ(b->GetComponent<Marker>()->value, 5);
    EXPECT_EQ(tmpl->GetComponent<Marker>()->value, 5);
    EXPECT_EQ(b->transform().localPosition, engine::Vector3(1, 2, 0));
    EXPECT_EQ(tmpl->transform().localPosition, engine::Vector3(1, 2, 0));
    EXPECT_TRUE(a->activeInHierarchy());
    // The template lives in the same scene but stays inactive, while a copy made from it comes out
    // active.
    EXPECT_FALSE(tmpl->activeInHierarchy());
}

TEST_F(ContentTest, TheTemplateItselfIsTheSameEveryTime) {
    EXPECT_EQ(w.content->GetTemplate("Thing"), tmpl);
    EXPECT_EQ(w.content->GetTemplate("Thing"), w.content->GetTemplate("Thing"));
    EXPECT_EQ(w.content->GetTemplate<Marker>("Thing"), tmpl->GetComponent<Marker>());
}

TEST_F(ContentTest, PlacedCopiesAreKeptInZObjUntilTheNextPlacedOne) {
    engine::GameObject* placed = w.content->GetItem("Thing", engine::Vector3(3, 4, 0));
    EXPECT_EQ(placed->transform().position(), engine::Vector3(3, 4, 0));
    EXPECT_EQ(w.content->zObj.get(), placed);
    w.content->GetItem("Thing");  // unplaced: zObj stays
    EXPECT_EQ(w.content->zObj.get(), placed);
    // The typed lookup returns the component and not the object, so zObj is compared with the
    // component's owner.
    Marker* m = w.content->GetItem<Marker>("Thing", engine::Vector3(0, 1, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(w.content->zObj.get(), m->gameObject());
    engine::GameObject* turned =
        w.content->GetItem("Thing", engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 90));
    EXPECT_FLOAT_EQ(turned->transform().rotationZ(), 90);
    EXPECT_EQ(w.content->zObj.get(), turned);
}

TEST_F(ContentTest, TheRegistryHasItsStackAndStaysMainAgainstALaterOne) {
    ASSERT_TRUE(w.content->stack);
    EXPECT_EQ(w.content->stack->name, "Stack");
    EXPECT_EQ(w.content->stack->parent(), w.content->gameObject());
    EXPECT_EQ(ContentAssistant::main, w.content);
    // The second registry wakes while the first one holds main and must not take it over. It knows
    // no templates but still gets a stack of its own.
    auto* later = w.scene.CreateObject("Other")->AddComponent<ContentAssistant>();
    EXPECT_EQ(ContentAssistant::main, w.content);
    EXPECT_TRUE(later->content.empty());
    EXPECT_TRUE(later->stack);
    w.scene.Destroy(w.content->gameObject());
    // The step lets the destruction finish. After it main is null: it does not pass to the later
    // registry, although that one is still alive.
    w.Step();
    EXPECT_EQ(ContentAssistant::main, nullptr);
}

TEST_F(ContentTest, TheFirstOfTwoTemplatesWithOneNameIsKeptAndTheClashReported) {
    engine::GameObject* clash = w.scene.CreateTemplate("Thing");
    clash->AddComponent<Marker>()->value = 6;
    std::vector<std::string> errors;
    // Counts errors alone, so messages of other levels cannot upset the expected count of one. The
    // handler refers to a local vector, so it has to be unsubscribed before this test returns.
    int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
    });
    w.AddTemplate(clash);
    engine::Log::Unsubscribe(sub);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(w.content->GetTemplate("Thing"), tmpl);
}

TEST_F(ContentTest, TheCellTemplateCarriesItsGravity) {
    Slot* s = w.content->GetItem<Slot>("SlotEmpty");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->slotGravity);
    // The link back to the slot must point into the new copy. If it still pointed at the template,
    // the cells copied from it would all act on one slot.
    EXPECT_EQ(s->slotGravity->slot.get(), s);
    EXPECT_EQ(s->slotGravity->gravityDirection, Side::Bottom);
    EXPECT_EQ(s->slotGravity->fallingDirection, Side::Null);
}

TEST(Parameters, ShippedFileHoldsTheStartValues) {
    engine::Scene scene;
    auto* p = scene.CreateObject("p")->AddComponent<ProjectParameters>();
    EXPECT_EQ(ProjectParameters::main, p);
    // Made without a scene or a file, so it holds just what construction gives.
    ProjectParameters start;
    std::vector<LoadProblem> problems;
    EXPECT_TRUE(LoadProjectParameters(TestWorld::AssetPath("parameters.json"), *p, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(p->chip_acceleration, start.chip_acceleration);
    EXPECT_EQ(p->chip_max_velocity, start.chip_max_velocity);
    EXPECT_EQ(p->swap_duration, start.swap_duration);
    EXPECT_EQ(p->slot_offset, start.slot_offset);
    EXPECT_EQ(p->music_volume_max, start.music_volume_max);
    EXPECT_TRUE(p->square_combination);
    // The file was compared with the constructed object; now that object is compared with fixed
    // numbers. Without this half, the same change made in both the file and the code would pass
    // unseen.
    EXPECT_EQ(start.chip_acceleration, 20);
    EXPECT_EQ(start.chip_max_velocity, 17);
    EXPECT_FLOAT_EQ(start.swap_duration, 0.2f);
    EXPECT_FLOAT_EQ(start.slot_offset, 0.7f);
    EXPECT_FLOAT_EQ(start.music_volume_max, 0.4f);
}

TEST(Parameters, ABadValueIsReportedAndKeepsItsStartValue) {
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    auto path = std::filesystem::temp_directory_path() /
                ("match3-parameters-test-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // loaded. Of the five entries swap_duration alone is acceptable.
    std::ofstream(path) << R"({"slot_offset": 0, "swap_duration": 0.5, "music_volume_max": 2,
                               "chip_speed": 3, "square_combination": 1})";
    ProjectParameters p;
    std::vector<LoadProblem> problems;
    EXPECT_FALSE(LoadProjectParameters(path.string(), p, problems));
    std::filesystem::remove(path);
    // A set, so the order in which the loader reports its problems does not matter.
    std::set<std::string> fields;
    for (auto& pr : problems) {
        fields.insert(pr.field);
        EXPECT_EQ(pr.path, path.string());
    }
    EXPECT_EQ(fields, (std::set<std::string>{"slot_offset", "music_volume_max", "chip_speed",
                                             "square_combination"}));
    // A bad field does not undo a good one: swap_duration takes 0.5 from the file, while the other
    // two stay at 0.7 and 0.4.
    EXPECT_FLOAT_EQ(p.slot_offset, 0.7f);
    EXPECT_FLOAT_EQ(p.swap_duration, 0.5f);
    EXPECT_FLOAT_EQ(p.music_volume_max, 0.4f);

    problems.clear();
    // A file that cannot be opened gives one problem, filed under the name "file" because no
    // single field is to blame.
    EXPECT_FALSE(LoadProjectParameters("/nonexistent/parameters.json", p, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "file");
}

}  // namespace
