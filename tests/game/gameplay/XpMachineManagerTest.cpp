/*
 * Runs the experience machine in a small level and checks the path from damage to slider: a hit
 * lowers the remaining damage, full belts leave for the hand evolve slider, and the belt that is
 * still filling rises with its share. BeltMove starts a move or queues it behind the running one,
 * and HandlePlayerTouchedXPMachine ends the machine by cutting the partly filled belt. The fixture
 * builds camera, slider, belt template and effect first; a test then calls Start, which reads
 * those members, so changes to the template or the panels come before it. Results are read by
 * stepping frames and watching belts, log lines, vibrations and the slider's experience.
 */
#include "game/gameplay/XpMachineManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpringBone.h"
#include "engine/routine/Routines.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/Data.h"
#include "game/gameplay/AmmoBeltController.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SliderController.h"
#include "tests/support/Recorder.h"

using game::AmmoBeltController;
using game::XpMachineManager;

namespace {

// The machine's animator: at rest, and the short "XP" state every hit plays.
constexpr const char* kMachineStates = R"json({
  "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "XP", "length": 0.25}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "XP", "clip": "XP"}],
  "transitions": [{"from": "XP", "to": "Idle", "exitTime": 1}]
})json";

// More bones than the ten cartridges of a full belt, so the highest cut the tests expect, at
// bones[9], still has bones beyond it.
constexpr int kBones = 12;
constexpr float kExperiencePerLevel = 30.0f;  // what each level of the hand evolve slider needs

// The hand evolve slider, telling the experience poured in so far.
class ExperienceSlider final : public game::SliderController {
    ENGINE_COMPONENT(ExperienceSlider)

  public:
    // Turns the slider's level and the share of the next one back into one running total, which is
    // right only while the levels need the same amount. Level 1 and a third gives (1 + 0.333) x 30
    // = 40.
    float Received() const {
        return (static_cast<float>(achievedLevel) + achievedPercentage) * kExperiencePerLevel;
    }
};
// Serves float comparisons, and in Experience() also as the smallest rise that counts as an
// arrival.
constexpr float kTolerance = 1e-4f;

// A level in miniature: a main camera, the gameplay panel with the hand evolve
// slider (30 experience a level) on a canvas, a belt template of nine looks and
// twelve chained bones under a spring bone, a touch effect, and the machine.
class XpMachineRig : public ::testing::Test {
  protected:
    // The registry is handed to the world before the templates are made. Vibration is switched on
    // in the store so that MediumVibrations() has requests to count, and the log is captured
    // because the bad-data tests search it.
    XpMachineRig() {
        components.add<AmmoBeltController>();
        components.add<engine::SpringBone>();
        components.add<test::Recorder>();
        world.setRegistry(&components);
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.store().setString(game::Data::Vibration, game::Data::Enabled);
        XpMachineManager::OnHandLevelChanged.addOwned(
            this, [this](int level) { handLevels.push_back(level); });
        MakeCamera();
        MakeSlider();
        MakeBeltTemplate();
        effect = &world.createTemplate("Slider Touch Effect");
        // A turn that differs from the identity lets the flight test see that the spawned effect
        // keeps its template's rotation.
        effect->transform().setEulerAngles({0.0f, 45.0f, 0.0f});
        world.runFrame();
    }
    // The event is static and outlives the fixture, while its handler writes to `handLevels`.
    // Removing it in the destructor's body comes before the members are destroyed, so nothing can
    // call into a dead fixture.
    ~XpMachineRig() override { XpMachineManager::OnHandLevelChanged.removeOwner(this); }

    // Builds the machine with `maxDamage` and runs its first frame.
    void Start(float maxDamage = 200.0f) {
        // Tests may call this again for a new machine, but they destroy the old one first:
        // `machine` and `collider` point to the latest one only, and two live machines would both
        // act on the same slider.
        engine::SceneObject& o = world.createObject("Xp Machine");
        o.setActive(false);  // fields first, then the creation step
        o.setTag("XpMachine");
        o.transform().setPosition({0.0f, 0.0f, 20.0f});
        machine = &o.addComponent<XpMachineManager>();
        collider = &o.addComponent<engine::BoxCollider>();
        collider->setTrigger(true);
        machine->anim = &o.addComponent<engine::Animator>(engine::AnimatorController::fromJson(
            nlohmann::json::parse(kMachineStates), "machine.json", world.log()));
        machine->textMesh =
            &world.createObject("Text", &o.transform()).addComponent<engine::TextMesh>();
        machine->maxDamage = maxDamage;
        machine->beltTemplate = beltTemplate;
        machine->sliderTouchEffect = effect;
        o.setActive(true);
        // The machine's own start-up may need a frame, so the tests look at the first belt only
        // after this one.
        world.runFrame();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // The world steps 60 frames a second. Rounding rather than truncating keeps a float such as
    // 0.29f, which may come out just under a whole number of frames, from losing one.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    // Needs a belt in the machine: neither the reference nor the component is checked. The test
    // whose template has no AmmoBeltController therefore looks at currentActiveBeltObject itself.
    AmmoBeltController& Current() {
        return *machine->currentActiveBeltObject->getComponent<AmmoBeltController>();
    }
    // The belt that was last sent off or cut, or null when there is none. When an empty machine is
    // touched this is the same object as the current belt.
    AmmoBeltController* Prev() {
        engine::SceneObject* o = machine->prevBeltObject.get();
        return o != nullptr ? o->getComponent<AmmoBeltController>() : nullptr;
    }
    // Belts flying to the slider: copies of the template at the scene root.
    int FlyingBelts() {
        // A belt in the machine or on the idle shelf has a parent and so is not among the roots; a
        // belt is counted from the moment it is let go until it arrives.
        return static_cast<int>(
            std::count_if(world.rootTransforms().begin(), world.rootTransforms().end(),
                          [](engine::Transform* t) { return t->object().name() == "Ammo Belt"; }));
    }
    // Finds an effect only while it is shown, since an idle one hangs under the machine's shelf.
    // The flight tests use its appearance as the sign that a belt has arrived.
    engine::SceneObject* SpawnedEffect() {
        for (engine::Transform* t : world.rootTransforms()) {
            if (t->object().name() == "Slider Touch Effect") {
                return &t->object();
            }
        }
        return nullptr;
    }
    // Counts from the start of the world, so a test with several hits compares running totals. The
    // cast to a reference throws if the world uses another haptics backend.
    int MediumVibrations() {
        auto& backend =
            dynamic_cast<engine::RecordingHapticsBackend&>(engine::Haptics::of(world).backend());
        return static_cast<int>(
            std::count(backend.requests().begin(), backend.requests().end(),
                       engine::HapticRequest{engine::HapticPreset::MediumImpact}));
    }
    // The world point under the slider, as the flight works it out.
    engine::Vec3 SliderGoal() {
        // Needs a main camera and a slider with a screen point, as neither result is checked. With
        // the near plane at 0.3 the goal lies at a depth of 35 x 0.3 = 10.5 units from the camera.
        const engine::Camera& camera = *engine::Camera::main(world);
        const engine::Vec2 pixel = *XpMachineManager::UiScreenPoint(slider->object());
        return camera.screenToWorldPoint({pixel.x, pixel.y, 35.0f * camera.nearClip()});
    }
    // Runs frames for `s` seconds; gives the experience each arriving belt poured into
    // the slider, in order of arrival.
    std::vector<float> Experience(float s) {
        // Compares the total before and after each frame, so earlier arrivals don't count, and two
        // belts arriving in the same frame would show as one entry holding their sum.
        std::vector<float> arrivals;
        float before = slider->Received();
        for (int i = 0, n = static_cast<int>(std::lround(s * 60.0f)); i < n; ++i) {
            world.runFrame();
            const float now = slider->Received();
            if (now > before + kTolerance) {
                // Rounded to hundredths so that the tests can compare the list exactly with whole
                // numbers: a float difference such as 19.999998 becomes 20.
                arrivals.push_back(std::round((now - before) * 100.0f) / 100.0f);
            }
            before = now;
        }
        return arrivals;
    }

    // Declared before `world` so that it is destroyed after it; the world keeps a pointer to this
    // registry.
    engine::ComponentRegistry components;
    engine::World world;
    // These pointers don't own anything: the objects belong to the world. `machine` and `collider`
    // stay null until Start(), and go stale when a test destroys the machine.
    engine::SceneObject* camera = nullptr;
    game::PanelManager* manager = nullptr;
    ExperienceSlider* slider = nullptr;
    engine::UIRect* sliderRect = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* increase = nullptr;
    engine::SceneObject* beltTemplate = nullptr;
    engine::SceneObject* effect = nullptr;
    XpMachineManager* machine = nullptr;
    engine::BoxCollider* collider = nullptr;
    std::vector<int> handLevels;

  private:
    void MakeCamera() {
        camera = &world.createObject("Main Camera");
        camera->setTag(engine::Camera::kMainTag);
        camera->transform().setPosition({0.0f, 8.0f, -6.0f});
        // The near plane matters here, because the depth the belts fly to is a multiple of it.
        camera->addComponent<engine::Camera>().setClipPlanes(0.3f, 500.0f);
    }

    template <class W>
    W& Widget(const char* name, engine::Transform& parent) {
        engine::SceneObject& o = world.createObject(name, &parent);
        o.addComponent<engine::UIRect>();
        return o.addComponent<W>();
    }

    void MakeSlider() {
        // Kept inactive while the panel list and the slider's fields are filled in, so the
        // components wake up with their references set.
        engine::SceneObject& ui = world.createObject("UI");
        ui.setActive(false);
        ui.addComponent<engine::Canvas>();
        manager = &ui.addComponent<game::PanelManager>();
        game::GamePlayPanel& panel = Widget<game::GamePlayPanel>("Gameplay Panel", ui.transform());
        // Anchors at opposite corners with a size of zero stretch the panel over its whole parent,
        // which makes the slider's anchors below fractions of the canvas.
        panel.object().getComponent<engine::UIRect>()->setAnchors({0, 0}, {1, 1});
        panel.object().getComponent<engine::UIRect>()->setSize({0, 0});
        manager->_panels.emplace_back(&panel);
        manager->_startingPanel = &panel;

        engine::SceneObject& sliderObject =
            world.createObject("Hand Evolve Slider", &panel.transform());
        sliderRect = &sliderObject.addComponent<engine::UIRect>();
        sliderRect->setAnchors({0.5f, 0.9f}, {0.5f, 0.9f});
        sliderRect->setSize({600, 60});
        fill = &Widget<engine::Image>("Fill", sliderObject.transform());
        fill->setFillAmount(0.0f);
        increase = &Widget<engine::Text>("Increase", sliderObject.transform());
        // Hidden from the start: the flight test expects an arriving belt to show it and expects
        // it hidden again half a second later.
        increase->object().setActive(false);
        slider = &sliderObject.addComponent<ExperienceSlider>();
        slider->fillArea = fill;
        slider->totalIncreaseText = increase;
        slider->initialNeededAmount = kExperiencePerLevel;
        // Twenty levels of 30 hold 600, more than the 280 that the largest hit sends (10 + 20 +
        // ... + 70), so the slider doesn't reach its end in these tests.
        slider->maxLevel = 20;
        panel.HandEvolveSlider = &sliderObject;
        ui.setActive(true);
    }

    void MakeBeltTemplate() {
        beltTemplate = &world.createTemplate("Ammo Belt");
        auto& belt = beltTemplate->addComponent<AmmoBeltController>();
        // A look's index is the belt level it belongs to. They start inactive, so a copy shows
        // just the one its level switches on.
        for (int i = 0; i < AmmoBeltController::kLookCount; ++i) {
            engine::SceneObject& look =
                world.createTemplate("Look " + std::to_string(i), &beltTemplate->transform());
            look.setActive(false);
            belt.ammoBeltMeshes.emplace_back(look);
        }
        engine::Transform* parent = &beltTemplate->transform();
        for (int i = 0; i < kBones; ++i) {
            // Each bone is the child of the one before it, so scaling one bone to zero also
            // collapses those after it. The cut relies on this.
            engine::SceneObject& bone = world.createTemplate("Bone " + std::to_string(i), parent);
            bone.transform().setLocalPosition({0.0f, i == 0 ? 0.0f : 0.35f, 0.0f});
            belt.bones.emplace_back(bone);
            parent = &bone.transform();
        }
        auto& spring = beltTemplate->addComponent<engine::SpringBone>();
        // The spring takes the first bone as the root and reaches the others through the chain.
        spring.chainRoots = {belt.bones.front()};
    }
};

// ==== Start-up and arithmetic ====

TEST_F(XpMachineRig, TheSavedLevelRaisesTheMaximumByTenEveryFiveLevels) {
    struct Case {
        int savedLevel;  // -1: none saved
        float expected;
    };
    // The bonus is the whole part of level / 5, times 10: level 12 gives 2 x 10, so 50 becomes 70,
    // while level 4 adds nothing. With no saved level the maximum stays as set.
    const Case cases[] = {{-1, 50}, {1, 50}, {4, 50}, {5, 60}, {9, 60}, {12, 70}};
    for (const Case& c : cases) {
        if (c.savedLevel >= 0) {
            world.store().setInt(game::Data::Level, c.savedLevel);
        } else {
            // Makes sure that a level saved earlier can't reach the case that wants none.
            world.store().deleteKey(game::Data::Level);
        }
        Start(50);
        EXPECT_FLOAT_EQ(machine->maxDamage, c.expected) << "level " << c.savedLevel;
        EXPECT_FLOAT_EQ(machine->currentRemainingDamage, c.expected) << "level " << c.savedLevel;
        EXPECT_EQ(machine->textMesh->text(), std::to_string(static_cast<int>(c.expected)));
        // Removes this case's machine before the next Start() builds another.
        world.destroyImmediate(machine->object());
    }
}

TEST_F(XpMachineRig, TheFirstBeltIsALevelZeroBeltInTheMachine) {
    Start();
    AmmoBeltController& belt = Current();
    EXPECT_EQ(machine->currentAmmoLevel, 0);
    EXPECT_EQ(belt.level, 0);
    EXPECT_EQ(belt.currentOpenedAmmoCount, 0.0f);
    EXPECT_EQ(belt.transform().parent(), &machine->transform());
    EXPECT_EQ(belt.transform().localPosition(), XpMachineManager::INITIAL_BELT_POS);
    const engine::Quat expected = engine::Quat::fromEuler(XpMachineManager::INITIAL_BELT_ROTATION);
    EXPECT_NEAR(engine::angleBetween(belt.transform().localRotation(), expected), 0.0f, 0.1f);
    for (int i = 0; i < AmmoBeltController::kLookCount; ++i) {
        // Just the look of level 0 may be on; the other eight stay off.
        EXPECT_EQ(belt.ammoBeltMeshes[static_cast<std::size_t>(i)]->activeSelf(), i == 0) << i;
    }
    // The copy's bones are its own.
    EXPECT_TRUE(belt.bones.front()->transform().isChildOf(belt.transform()));
}

TEST(XpMachineManager, TheAmmoLevelOfADamageTotalFollowsTheRunningSums) {
    // The levels need 10, 20, 30 ... 80, so the limits are the sums 10, 30, 60, 100, 150, 210, 280
    // and 360. A total equal to a limit already belongs to the next level: 29.9 is level 1, 30 is
    // level 2. From 360 on the result is -1, the sign for past the table, and a negative total
    // counts as level 0.
    const std::vector<std::pair<float, int>> cases = {
        {0, 0},   {9.9f, 0}, {10, 1},   {29.9f, 1}, {30, 2},  {59, 2},  {60, 3},
        {99, 3},  {100, 4},  {149, 4},  {150, 5},   {209, 5}, {210, 6}, {279, 6},
        {280, 7}, {359, 7},  {360, -1}, {1000, -1}, {-5, 0},
    };
    for (const auto& [damage, level] : cases) {
        EXPECT_EQ(XpMachineManager::FindCurrentAmmoLevelFromTotalDamage(damage), level)
            << "damage " << damage;
    }
}

// ==== Idle belts ====

TEST_F(XpMachineRig, EveryBeltTheMachineCanMakeIsCopiedAtStartAndNoneInPlay) {
    // A maximum of 500 leaves the machine 100 after the hit of 400, so it doesn't finish by itself
    // in the middle of the test.
    Start(500);
    const engine::Transform* shelves = machine->transform().find("Idle Copies");
    ASSERT_NE(shelves, nullptr);
    EXPECT_FALSE(shelves->object().activeSelf());
    const engine::Transform* belts = shelves->find("Ammo Belt");
    ASSERT_NE(belts, nullptr);
    const engine::SceneObject* shelf = &belts->object();
    // One fewer than the table has levels, because the level-0 belt is already in the machine.
    EXPECT_EQ(shelf->transform().childCount(), XpMachineManager::damageNeeds.size() - 1);
    const std::size_t objectsAtStart = world.objectCount();
    machine->BeltMove(400);  // every belt up to the last level
    // Follows the highest object count during the move. If a belt or an effect were copied in play
    // instead of taken from the shelf, the count would rise above the one at the start.
    std::size_t most = world.objectCount();
    while (machine->IsBeltMoveRunning()) {
        world.runFrame();
        most = std::max(most, world.objectCount());
    }
    EXPECT_EQ(machine->currentAmmoLevel, 7);
    EXPECT_EQ(most, objectsAtStart);
    EXPECT_EQ(shelf->transform().childCount(), 0u);
    // Past the belts kept, a belt is a fresh copy, the same as an idle one.
    const std::size_t objectsBefore = world.objectCount();
    // The shelf is empty now, so this call has to copy the template. Level 8 is the last of the
    // nine looks.
    machine->CreateNewBelt(8);
    EXPECT_GT(world.objectCount(), objectsBefore);
    EXPECT_EQ(Current().transform().parent(), &machine->transform());
    EXPECT_EQ(Current().transform().localPosition(), XpMachineManager::INITIAL_BELT_POS);
    EXPECT_TRUE(Current().ammoBeltMeshes[8]->activeInHierarchy());
    EXPECT_FALSE(Current().ammoBeltMeshes[7]->activeSelf());
}

TEST_F(XpMachineRig, AnIdleBeltStartsUnderTheMachineAsAFreshCopyWouldWhenItsTurnComes) {
    // Kept past the world, whose copies note their destruction into them.
    static test::Journal journal;
    // Static, so the lambda below can write to it without a capture and it still exists when
    // copies of the recorder run their creation step.
    static std::vector<std::string> createdUnder;  // each belt's parent and local x at creation
    auto& recorder = beltTemplate->addComponent<test::Recorder>(&journal, "belt");
    recorder.whenCreated = [](test::Recorder& r) {
        createdUnder.push_back(r.transform().parent()->object().name() + " " +
                               std::to_string(r.transform().localPosition().x));
    };
    auto* belt = beltTemplate->getComponent<AmmoBeltController>();
    belt->ammoBeltMeshes[1]->addComponent<test::Recorder>(&journal, "look1");
    // Keeps just the lines on creating, enabling and disabling, so that notes on destruction don't
    // upset the comparison.
    const auto starts = [] {
        test::Journal kept;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(kept),
                     [](const std::string& line) {
                         return line.ends_with(".create") || line.ends_with(".enable") ||
                                line.ends_with(".disable");
                     });
        return kept;
    };
    Start();
    // Only one belt has been created, although the idle copies exist already: their creation step
    // waits until they leave the inactive shelf.
    EXPECT_EQ(starts(), (test::Journal{"belt.create", "belt.enable"}));
    machine->BeltMove(10);
    Seconds(0.5f);
    EXPECT_EQ(machine->currentAmmoLevel, 1);
    // The second belt starts before its look does, as a fresh copy would. The recorder on look 1
    // is silent until now because the level-0 belt keeps that look off.
    EXPECT_EQ(starts(), (test::Journal{"belt.create", "belt.enable", "belt.create", "belt.enable",
                                       "look1.create", "look1.enable"}));
    // Created under the machine with the template's local pose, before the belt's own.
    EXPECT_EQ(createdUnder,
              (std::vector<std::string>{"Xp Machine 0.000000", "Xp Machine 0.000000"}));
}

TEST_F(XpMachineRig, ATouchEffectComesOffItsShelfAndGoesBackWhenItsTimeIsUp) {
    Start();
    const engine::Transform* shelf = machine->transform().find("Idle Copies/Slider Touch Effect");
    ASSERT_NE(shelf, nullptr);
    const std::size_t kept = shelf->childCount();
    // As many effects as there are levels in the table, one more than the idle belts, since the
    // first belt sends an effect too.
    EXPECT_EQ(kept, XpMachineManager::damageNeeds.size());
    machine->BeltMove(10);
    for (int i = 0; i < 90 && SpawnedEffect() == nullptr; ++i) {
        world.runFrame();
    }
    ASSERT_NE(SpawnedEffect(), nullptr);
    // A Ref notices when its object is destroyed, which a plain pointer would not, so it can show
    // that the effect was put back and not deleted.
    const engine::Ref<engine::SceneObject> shown(*SpawnedEffect());
    EXPECT_EQ(shelf->childCount(), kept - 1);
    Seconds(2.0f);
    EXPECT_EQ(SpawnedEffect(), nullptr);
    ASSERT_TRUE(shown);  // kept, not destroyed
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(shown->transform().parent(), shelf);
    EXPECT_EQ(shelf->childCount(), kept);
}

// ==== Belt moves ====

TEST_F(XpMachineRig, AFirstHitOfThirtyFiveSendsTwoBeltsApartAndRaisesTheThird) {
    Start();
    machine->BeltMove(35);
    // Of the 35 damage, 10 fill belt 0 and 20 fill belt 1, and the last 5 go into belt 2, which
    // needs 30. The text shows 200 - 35.
    EXPECT_EQ(machine->textMesh->text(), "165");
    EXPECT_EQ(MediumVibrations(), 1);
    ASSERT_NE(Prev(), nullptr);
    // The first full belt is on its way as soon as BeltMove returns; the wait comes between belts,
    // not before the first.
    EXPECT_EQ(Prev()->level, 0);
    EXPECT_EQ(Prev()->currentOpenedAmmoCount, 10.0f);

    std::vector<double> leftAt;  // real time each new belt appeared
    // Notes the time whenever the level changes. The limit of 60 frames ends the loop if a belt
    // doesn't come.
    for (int i = 0; i < 60 && leftAt.size() < 2; ++i) {
        const int before = machine->currentAmmoLevel;
        world.runFrame();
        if (machine->currentAmmoLevel != before) {
            leftAt.push_back(world.time().unscaledTime());
        }
    }
    ASSERT_EQ(leftAt.size(), 2u);
    // A wait can end only on a frame, so the time measured may be off by up to one frame.
    EXPECT_NEAR(leftAt[1] - leftAt[0], XpMachineManager::BELT_EXIT_TIME, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(Prev()->level, 1);
    EXPECT_EQ(machine->currentAmmoLevel, 2);
    EXPECT_FALSE(machine->IsBeltMoveRunning());
    EXPECT_NEAR(Current().currentOpenedAmmoCount, 10.0f * 5.0f / 30.0f, kTolerance);
    EXPECT_TRUE(machine->anim->isInState("XP"));

    // A belt pours in its ten cartridges times its level plus one: 10 from belt 0 and 20 from belt
    // 1.
    EXPECT_EQ(Experience(2.0f), (std::vector<float>{10, 20}));
    // The belt's height runs from 0.95 when empty to 4.45 when full. At 5 of 30 it rests at 0.95 +
    // 0.583 = 1.533.
    EXPECT_NEAR(Current().transform().localPosition().y, 0.95f + (5.0f / 30.0f) * 3.5f, kTolerance);
    EXPECT_EQ(handLevels, std::vector<int>{1});  // 10 + 20 fill the slider's first level
    EXPECT_EQ(FlyingBelts(), 0);
}

TEST_F(XpMachineRig, TheWaitBetweenBeltsIsRealTime) {
    Start();
    // At half speed a wait in game time would last twice as long in real time and miss the
    // expected value by far more than a frame.
    world.time().setTimeScale(0.5f);
    machine->BeltMove(20);
    const double hit = world.time().unscaledTime();
    // The limit of two seconds keeps a belt that doesn't leave from hanging the test.
    while (machine->currentAmmoLevel == 0 && world.time().unscaledTime() - hit < 2.0) {
        world.runFrame();
    }
    EXPECT_NEAR(world.time().unscaledTime() - hit, XpMachineManager::BELT_EXIT_TIME,
                1.0 / 60.0 + 1e-6);
    EXPECT_EQ(machine->currentAmmoLevel, 1);
}

TEST_F(XpMachineRig, HitsDuringAMoveWaitAndReadTheTotalsWhenTheirTurnComes) {
    Start();
    machine->BeltMove(35);  // sends belts 0 and 1, waiting in between
    machine->BeltMove(1);   // total 36: on its own, no new belt
    machine->BeltMove(30);  // total 66: the level-2 belt is full too
    EXPECT_TRUE(machine->IsBeltMoveRunning());
    EXPECT_EQ(machine->ammoMoveQueue->size(), 2u);
    // Vibration comes with the hit itself, not with the move, so the two queued hits have already
    // given theirs.
    EXPECT_EQ(MediumVibrations(), 3);

    // Ends on the frame in which the first move places the level-2 belt. The next queued move
    // starts in that same frame and reads the total of 66, not the 36 it was queued with, so it
    // sends belt 2 off at once.
    while (machine->currentAmmoLevel < 2) {
        world.runFrame();
    }
    // The first queued move found the level-2 belt full when it started: it is leaving.
    EXPECT_EQ(machine->ammoMoveQueue->size(), 1u);
    EXPECT_TRUE(machine->IsBeltMoveRunning());
    ASSERT_NE(Prev(), nullptr);
    EXPECT_EQ(Prev()->level, 2);
    EXPECT_EQ(Prev()->currentOpenedAmmoCount, 10.0f);

    while (machine->currentAmmoLevel < 3) {
        world.runFrame();
    }
    // The last one found no new level: only the fill of the level-3 belt changed.
    EXPECT_FALSE(machine->IsBeltMoveRunning());
    EXPECT_TRUE(machine->ammoMoveQueue->empty());
    // The total of 66 is 6 past the limit of 60, and level 3 needs 40: 0.15 of ten cartridges is
    // 1.5.
    EXPECT_NEAR(Current().currentOpenedAmmoCount, 10.0f * 6.0f / 40.0f, kTolerance);
    Seconds(1.5f);
    EXPECT_EQ(machine->currentAmmoLevel, 3);
    EXPECT_NEAR(Current().transform().localPosition().y, 0.95f + (6.0f / 40.0f) * 3.5f, kTolerance);
}

TEST_F(XpMachineRig, AQueuedMoveWithoutANewLevelOnlyRefillsShakesAndPlaysXp) {
    Start();
    machine->BeltMove(35);
    machine->BeltMove(1);
    while (machine->IsBeltMoveRunning()) {
        world.runFrame();
    }
    EXPECT_EQ(machine->currentAmmoLevel, 2);
    EXPECT_NEAR(Current().currentOpenedAmmoCount, 2.0f, kTolerance);  // (36 - 30) / 30 of 10
    EXPECT_TRUE(machine->anim->isInState("XP"));
    // The shake turns the belt away from its rest and back.
    const engine::Quat rest = engine::Quat::fromEuler(XpMachineManager::INITIAL_BELT_ROTATION);
    float farthest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        world.runFrame();
        // Keeps the largest angle seen, because the shake returns to rest within these 20 frames
        // and a single look at the end would miss it.
        farthest =
            std::max(farthest, engine::angleBetween(Current().transform().localRotation(), rest));
    }
    EXPECT_GT(farthest, 10.0f);
    EXPECT_LT(farthest, 30.0f);  // the shake's far end lies 23.5 degrees away, not a turn
    EXPECT_NEAR(engine::angleBetween(Current().transform().localRotation(), rest), 0.0f, 0.1f);
    Seconds(1.5f);
    EXPECT_EQ(machine->currentAmmoLevel, 2);
    EXPECT_NEAR(Current().transform().localPosition().y, 0.95f + 0.2f * 3.5f, kTolerance);
}

TEST_F(XpMachineRig, DamagePastTheTableSendsEveryBeltAndOverfillsTheLastOne) {
    Start(500);
    machine->BeltMove(400);  // past the sum of 360 in one hit: belts 0 to 6 all leave
    while (machine->IsBeltMoveRunning()) {
        world.runFrame();
    }
    EXPECT_EQ(machine->currentAmmoLevel, 7);
    // The last level starts at 280 and needs 80, so a total of 400 gives 120 / 80 = 1.5. The ratio
    // isn't capped at 1, and so neither are the cartridges or the height.
    EXPECT_NEAR(machine->FindCurrentDamageRatioInCurrentLevel(), 1.5f, kTolerance);
    EXPECT_NEAR(Current().currentOpenedAmmoCount, 15.0f, kTolerance);
    // The total is now 420: 140 / 80 = 1.75.
    machine->BeltMove(20);  // the level-7 belt keeps filling, no belt leaves
    EXPECT_FALSE(machine->IsBeltMoveRunning());
    EXPECT_NEAR(machine->FindCurrentDamageRatioInCurrentLevel(), 1.75f, kTolerance);
    Seconds(2.0f);
    EXPECT_EQ(machine->currentAmmoLevel, 7);
    EXPECT_NEAR(Current().transform().localPosition().y, 0.95f + 1.75f * 3.5f, kTolerance);
    // A height of 4.45 is that of a belt exactly full; this one goes on rising to about 7.08.
    EXPECT_GT(Current().transform().localPosition().y, 4.45f);
}

// ==== Belt flight ====

TEST_F(XpMachineRig, AFullBeltFliesToTheSliderShrinkingAndFollowsItWhenItMoves) {
    Start();
    machine->BeltMove(10);
    // Taken right after the hit, when prevBeltObject is the full belt that has just been sent off.
    engine::SceneObject& belt = *machine->prevBeltObject;
    Seconds(0.3f);  // the rise
    EXPECT_NEAR(belt.transform().localPosition().y, 4.45f, kTolerance);
    world.runFrame();
    // The belt leaves the machine's hierarchy only after its rise, so from here on its position is
    // followed in world space.
    EXPECT_EQ(belt.transform().parent(), nullptr);
    const engine::Vec3 start = belt.transform().position();
    Seconds(0.25f);
    const engine::Vec3 halfway = belt.transform().position();
    const engine::Vec3 goal = SliderGoal();
    // On the line from the start to the goal, part of the way.
    const float along = (halfway - start).length() / (goal - start).length();
    EXPECT_GT(along, 0.2f);
    EXPECT_LT(along, 0.8f);
    EXPECT_NEAR((start + (goal - start) * along - halfway).length(), 0.0f, 1e-3f);
    EXPECT_LT(belt.transform().localScale().x, 1.0f);

    sliderRect->setPosition({-200, 0});  // the slider moves: the belt follows it
    const engine::Vec3 moved = SliderGoal();
    // Makes sure the slider's shift moves the goal far enough for the arrival check to tell the
    // new goal from the old one.
    ASSERT_GT((moved - goal).length(), 1.0f);
    const engine::Ref<engine::SceneObject> flying(belt);
    float lastScale = 1.0f;
    bool arrived = false;
    for (int i = 0; i < 30 && !arrived; ++i) {
        // Read before the frame runs, since the belt is destroyed in the frame of its arrival and
        // has no scale to read afterwards.
        lastScale = flying->transform().localScale().x;
        world.runFrame();
        arrived = SpawnedEffect() != nullptr;
    }
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(flying);                 // the belt is gone with its arrival
    EXPECT_NEAR(lastScale, 0.3f, 1e-3f);  // shrunk over 0.59 s on the way
    EXPECT_NEAR((SpawnedEffect()->transform().position() - moved).length(), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::angleBetween(SpawnedEffect()->transform().rotation(),
                                     effect->transform().rotation()),
                0.0f, 0.1f);
    EXPECT_TRUE(increase->object().activeSelf());

    Seconds(0.5f);
    EXPECT_EQ(FlyingBelts(), 0);
    // The fill reaches its value over some frames, which is why it is checked half a second after
    // the arrival and not at once.
    EXPECT_NEAR(fill->fillAmount(), 10.0f / 30.0f, kTolerance);
    EXPECT_EQ(increase->text(), "+10");
    EXPECT_FALSE(increase->object().activeSelf());
    Seconds(2.0f);
    EXPECT_EQ(SpawnedEffect(), nullptr);  // the burst is cleared away
}

TEST(XpMachineManager, AUiObjectsScreenPointIsTheCentreOfItsRect) {
    engine::World world;
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& widget = world.createObject("Widget", &canvas.transform());
    engine::UIRect& rect = widget.addComponent<engine::UIRect>();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setPosition({100, 200});
    rect.setSize({300, 40});
    const std::optional<engine::Vec2> point = XpMachineManager::UiScreenPoint(widget);
    ASSERT_TRUE(point.has_value());
    // With anchors and pivot in the lower left corner the rect starts at (100, 200), so its centre
    // is (100 + 300 / 2, 200 + 40 / 2).
    EXPECT_NEAR(point->x, 250.0f, kTolerance);
    EXPECT_NEAR(point->y, 220.0f, kTolerance);
    // The canvas object, given just a Canvas here, yields no point.
    EXPECT_FALSE(XpMachineManager::UiScreenPoint(canvas).has_value());
}

// ==== Finishing ====

TEST_F(XpMachineRig, TouchingTheMachineSinksItOnceAndIgnoresLaterHits) {
    Start();
    machine->HandlePlayerTouchedXPMachine();
    EXPECT_TRUE(machine->isDeactivated);
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(MediumVibrations(), 1);
    // The second touch and the hit after it must leave no trace: no further vibration and no
    // damage taken.
    machine->HandlePlayerTouchedXPMachine();
    machine->BeltMove(50);
    EXPECT_EQ(MediumVibrations(), 1);
    EXPECT_FLOAT_EQ(machine->currentRemainingDamage, 200.0f);
    Seconds(0.5f);
    EXPECT_NEAR(machine->transform().position().y, -2.0f, kTolerance);
    // The empty belt stays where it is, sending nothing.
    EXPECT_EQ(machine->prevBeltObject, machine->currentActiveBeltObject);
    EXPECT_FALSE(Current().isCut);
    EXPECT_EQ(FlyingBelts(), 0);
    Seconds(1.0f);
    // Even after the time a belt would need to arrive, the slider has received nothing.
    EXPECT_FALSE(increase->object().activeSelf());
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(XpMachineRig, APartialBeltIsCutAtItsFillAndSendsItsCartridges) {
    struct Case {
        float damage;  // absorbed before the touch
        int cutBone;   // bones[] index the belt is cut at
        float sent;    // experience the cut belt sends
    };
    const Case cases[] = {
        {9.5f, 9, 9},    // ratio 0.95 of level 0: clamped to nine cartridges
        {5.0f, 5, 5},    // half a level-0 belt
        {58.5f, 9, 27},  // ratio 0.95 of level 2: 9 x 3
    };
    for (const Case& c : cases) {
        Start();
        // The hit of 58.5 first sends belts 0 and 1. Waiting for the move and then 1.5 s lets them
        // arrive, so that Experience() below sees the cut belt alone.
        machine->BeltMove(c.damage);
        while (machine->IsBeltMoveRunning()) {
            world.runFrame();
        }
        Seconds(1.5f);
        machine->HandlePlayerTouchedXPMachine();
        AmmoBeltController* belt = Prev();
        ASSERT_NE(belt, nullptr);
        EXPECT_TRUE(belt->isCut) << c.damage;
        EXPECT_EQ(belt->cutBone, belt->bones[static_cast<std::size_t>(c.cutBone)]) << c.damage;
        const auto* spring = belt->object().getComponent<engine::SpringBone>();
        EXPECT_EQ(spring->excluded, std::vector<engine::Ref<engine::SceneObject>>{belt->cutBone});
        // Sets the scale back by hand to show that the belt puts it to zero again on the next
        // frame, instead of setting it just once when it is cut.
        belt->cutBone->transform().setLocalScale(engine::Vec3::one());
        world.runFrame();
        EXPECT_EQ(belt->cutBone->transform().localScale(), engine::Vec3::zero()) << c.damage;
        EXPECT_EQ(Experience(1.5f), std::vector<float>{c.sent}) << c.damage;
        world.destroyImmediate(machine->object());
        world.runFrame();
    }
}

TEST_F(XpMachineRig, TouchingDuringAMoveCutsTheBeltTheQueuedMovesLeave) {
    Start();
    machine->BeltMove(35);
    machine->BeltMove(5);  // total 40: the level-2 belt a third full
    // Belt 1 hasn't left yet and a move is queued, so the cut has to wait until the queue is done;
    // cutting now would hit the wrong belt.
    machine->HandlePlayerTouchedXPMachine();
    EXPECT_EQ(Prev()->level, 0);  // nothing cut yet
    EXPECT_FALSE(Prev()->isCut);
    // The total of 40 leaves 10 of 30 in belt 2. The experience uses the exact 3.33 cartridges,
    // which gives 10; whole cartridges would give 9.
    EXPECT_EQ(Experience(3.0f), (std::vector<float>{10, 20, 10}));  // 3.33 cartridges x 3
    EXPECT_EQ(machine->currentAmmoLevel, 2);
}

TEST_F(XpMachineRig, AUsedUpMachineFinishesByItselfAfterItsLastMove) {
    Start(40);
    machine->BeltMove(35);
    // 45 damage on a maximum of 40: the remainder stops at 0, as the text at the end shows. The
    // machine finishes only once this queued move has run.
    machine->BeltMove(10);  // remaining 0, queued
    EXPECT_FALSE(machine->isDeactivated);
    while (machine->IsBeltMoveRunning()) {
        world.runFrame();
    }
    EXPECT_TRUE(machine->isDeactivated);
    EXPECT_FALSE(collider->enabled());
    // One for each of the two hits and one for the finish.
    EXPECT_EQ(MediumVibrations(), 3);
    ASSERT_NE(Prev(), nullptr);
    EXPECT_EQ(Prev()->level, 2);
    EXPECT_TRUE(Prev()->isCut);
    EXPECT_EQ(machine->textMesh->text(), "0");
}

// ==== Bad data ====

TEST_F(XpMachineRig, ABeltTemplateWithoutItsControllerIsReportedAndHitsStillCount) {
    beltTemplate = &world.createTemplate("Plain Belt");
    Start();
    EXPECT_TRUE(world.log().contains("has no AmmoBeltController"));
    EXPECT_FALSE(machine->currentActiveBeltObject);
    machine->BeltMove(35);
    // Calls to Current() are left out of this test because there is no belt object; the level and
    // the text still follow the damage.
    Seconds(1.0f);
    EXPECT_EQ(machine->currentAmmoLevel, 2);
    EXPECT_EQ(machine->textMesh->text(), "165");
    machine->HandlePlayerTouchedXPMachine();
    Seconds(1.0f);
    EXPECT_TRUE(machine->isDeactivated);
}

TEST_F(XpMachineRig, ShortLooksAndBonesAreReportedAndTheBeltIsSentWhole) {
    // The lists are cut short on the template before Start(), as the machine copies its belts from
    // it there.
    auto* belt = beltTemplate->getComponent<AmmoBeltController>();
    belt->ammoBeltMeshes.resize(3);
    belt->bones.resize(4);
    Start();
    EXPECT_TRUE(world.log().contains("has 3 ammoBeltMeshes"));
    EXPECT_TRUE(world.log().contains("has 4 bones"));
    machine->BeltMove(35);  // the level-2 belt has no look: it is still made
    Seconds(1.0f);
    EXPECT_EQ(Current().level, 2);
    // 8 / 30 of ten cartridges is 2.67, and the cut takes the whole part, so the bone is bones[2],
    // which the shortened list still has.
    machine->BeltMove(3);  // 8 of 30: cut at bone 2
    machine->HandlePlayerTouchedXPMachine();
    EXPECT_TRUE(Prev()->isCut);
    EXPECT_EQ(Prev()->cutBone, Prev()->bones[2]);
    // Gives the belts of the first machine time to arrive, so that they don't show up in the list
    // taken at the end.
    Seconds(2.0f);
    world.destroyImmediate(machine->object());
    Start();
    machine->BeltMove(8);  // cut at bone 8, which the belt lacks
    machine->HandlePlayerTouchedXPMachine();
    EXPECT_TRUE(world.log().contains("has no bone 8"));
    // With no bone to cut at, the belt still leaves and pours in its 8 cartridges.
    EXPECT_FALSE(Prev()->cutBone);
    EXPECT_EQ(Experience(1.5f), std::vector<float>{8});
}

TEST_F(XpMachineRig, WithoutACameraTheBeltReachesTheSliderWithoutItsFlight) {
    // Destroyed before Start(), so no flight goal can be worked out; SliderGoal() must not be
    // called here.
    world.destroyImmediate(*camera);
    Start();
    machine->BeltMove(10);
    EXPECT_EQ(Experience(1.5f), std::vector<float>{10});
    EXPECT_TRUE(world.log().contains("cannot be placed in the world"));
    EXPECT_EQ(FlyingBelts(), 0);
    // The effect belongs to the place where a flight ends, so without a flight none is shown.
    EXPECT_EQ(SpawnedEffect(), nullptr);
    Seconds(0.5f);
    EXPECT_NEAR(fill->fillAmount(), 10.0f / 30.0f, kTolerance);
}

TEST_F(XpMachineRig, WithoutTheGameplayPanelTheBeltIsDroppedWithALogLine) {
    // The slider object still exists, but the machine looks for it through the manager's panels
    // and so can't find it.
    manager->_panels.clear();
    Start();
    machine->BeltMove(10);
    Seconds(1.0f);
    EXPECT_TRUE(world.log().contains("no hand evolve slider"));
    EXPECT_EQ(FlyingBelts(), 0);
    // The next belt still comes into the machine, so a missing slider loses the experience but
    // doesn't hold up the moves.
    EXPECT_EQ(machine->currentAmmoLevel, 1);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

}  // namespace
