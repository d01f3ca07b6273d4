/*
 * Runs SceneLoader over fixture files, good and broken. loadFile gives the root objects of a file,
 * or an empty result and one logged error; loadTemplate gives a single root and returns the same
 * one when asked again. The tests walk down from the roots by child name and compare component
 * addresses, which shows whether a reference landed in the right instance or copy. The last test
 * checks the wording of refusals and that the world keeps its objects unchanged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/assets/TestTypes.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using engine::World;
using test::Everything;
using test::Gate;
using test::Label;
using test::Loading;
using test::Number;
using test::Pistol;
using test::Runner;

namespace {

// A component whose making always fails.
class Jammed : public engine::Component {
    ENGINE_COMPONENT(Jammed)

  public:
    // This is a plain standard exception, not a LoadError, so the loader has to catch it and add
    // the file, object and component to its text.
    Jammed() { throw std::runtime_error("jammed on the belt"); }
};

SceneObject& childAt(SceneObject& root, const char* path) {
    engine::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << "no " << path << " under " << root.name();
    return t->object();
}

}  // namespace

TEST(SceneFiles, TemplateInstancesTakeTheirOverridesAtEveryLevel) {
    Loading l;
    auto roots = l.loader->loadFile(l.world, "scenes/Demo.json");
    ASSERT_TRUE(roots) << l.errors().back();
    // The count is asserted before the roots are taken by index. The order is that of the file,
    // and the names below depend on it.
    ASSERT_EQ(roots->size(), 4u);
    SceneObject& hand = *(*roots)[0];
    SceneObject& row = *(*roots)[1];
    SceneObject& popup = *(*roots)[2];
    SceneObject& camera = *(*roots)[3];
    // Left and Right are gates in the same row with different overrides, so a value that leaked
    // from one to the other would show.
    SceneObject& left = childAt(row, "Left");
    SceneObject& right = childAt(row, "Right");
    auto* leftGate = left.getComponent<Gate>();
    auto* rightGate = right.getComponent<Gate>();

    EXPECT_TRUE(row.isTemplate());  // built as templates; the scene switch makes them live
    EXPECT_EQ(hand.tag(), "Player");
    EXPECT_EQ(hand.layer(), 3);
    EXPECT_EQ(hand.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_LT(
        engine::angleBetween(hand.transform().localRotation(), engine::Quat::fromEuler({0, 90, 0})),
        0.1f);
    // The instance's own name, place and active flag replace the template's.
    EXPECT_EQ(row.name(), "Row 1");
    EXPECT_EQ(row.transform().localPosition(), Vec3(0, 0, 20));
    EXPECT_EQ(left.transform().localPosition(), Vec3(-2, 0, 0));
    EXPECT_EQ(left.tag(), "Gate");
    EXPECT_EQ(popup.name(), "Hidden Popup");
    EXPECT_FALSE(popup.activeSelf());
    // Field overrides: the scene's beat the row's, which beat the gate's own.
    EXPECT_EQ(leftGate->bonus, 5);
    EXPECT_EQ(rightGate->bonus, 1);
    // Reading the text through the gate's own reference checks two things at once: the override
    // reached the label, and the reference leads to that label.
    EXPECT_EQ(leftGate->label->text, "+2");
    EXPECT_EQ(rightGate->label->text, "-1");
    EXPECT_FALSE(rightGate->label->enabled());
    // Each instance's references stay inside that instance.
    EXPECT_EQ(leftGate->label.get(), childAt(left, "Label").getComponent<Label>());
    EXPECT_EQ(rightGate->label.get(), childAt(right, "Label").getComponent<Label>());
    // References into an instance go through its id and a path of names; a reference
    // to an object picks its first component of the field's type.
    auto* view = camera.getComponent<Everything>();
    EXPECT_EQ(view->target.get(), &childAt(left, "Label"));
    // The field holds a Weapon and the object carries a Pistol, which counts because it derives
    // from Weapon.
    EXPECT_EQ(view->weapon.get(), hand.getComponent<Pistol>());
    EXPECT_EQ(hand.getComponent<Runner>()->weapon.get(), hand.getComponent<Pistol>());
}

TEST(SceneFiles, CopiesOfATemplatePointIntoTheCopy) {
    Loading l;
    SceneObject* gate = l.loader->loadTemplate(l.world, "templates/Gate.json");
    ASSERT_NE(gate, nullptr) << l.errors().back();
    // The path is normalized before the lookup, so "./" in it does not make a second template.
    EXPECT_EQ(l.loader->loadTemplate(l.world, "templates/./Gate.json"), gate);  // one per path
    SceneObject* popup = gate->getComponent<Gate>()->popup.get();
    ASSERT_NE(popup, nullptr);

    // With two copies, a reference in the second that still led to the template or to the first
    // copy would be caught.
    SceneObject& first = l.world.instantiate(*gate);
    SceneObject& second = l.world.instantiate(*gate);
    for (SceneObject* copy : {&first, &second}) {
        auto* g = copy->getComponent<Gate>();
        SceneObject& label = childAt(*copy, "Label");
        EXPECT_EQ(g->self.get(), copy);
        EXPECT_EQ(g->label.get(), label.getComponent<Label>());
        // References inside a list are redirected in the same way as single fields, and their
        // order is kept.
        EXPECT_EQ(g->markers, (std::vector<Ref<SceneObject>>{copy, &label}));
        EXPECT_EQ(g->popup.get(), popup);  // outside the copied tree: left as it was
    }
    // Copying must not rewrite the references of the template it copies from.
    EXPECT_EQ(gate->getComponent<Gate>()->self.get(), gate);
    // The popup was only referred to, so instantiating the gate did not bring it to life.
    EXPECT_TRUE(popup->isTemplate());
}

TEST(SceneFiles, AssetsAreSharedByEveryHolderForTheRun) {
    Loading l;
    auto demo = l.loader->loadFile(l.world, "scenes/Demo.json");
    auto other = l.loader->loadFile(l.world, "scenes/Other.json");
    World second;
    // Loading registers its component types with its own world only, so a second world must be
    // given the registry before the loader can build in it.
    second.setRegistry(&l.components);
    // The same loader fills another world, which shows that sharing reaches across worlds as well
    // as across files.
    auto elsewhere = l.loader->loadFile(second, "scenes/Other.json");
    ASSERT_TRUE(demo && other && elsewhere) << l.errors().back();

    std::shared_ptr<Number> speed = (*demo)[0]->getComponent<Runner>()->speed;
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ((*other)[0]->getComponent<Runner>()->speed, speed);
    EXPECT_EQ((*elsewhere)[0]->getComponent<Runner>()->speed, speed);
    speed->value = 9.0f;  // a change at run time is seen by every holder
    // Asking by path gives the object already loaded, with the changed value; the file is not read
    // again.
    EXPECT_EQ(l.assets.get<Number>("variables/Speed.json", l.world.log())->value, 9.0f);
}

TEST(SceneFiles, BrokenFilesAreRefusedInOneLineAndLeaveTheWorldAsItWas) {
    struct Case {
        const char* file;
        std::vector<const char*> mentions;
    };
    // All the fragments of a case must appear in one message: the place, the cause and, for a
    // nested template, the file that instanced it. In the last case the loop closes on LoopA, not
    // on the file that was asked for, and the message still shows the whole way in from
    // TemplateCycle.
    const Case cases[] = {
        {"broken/UnknownComponent.json",
         {"broken/UnknownComponent.json: object 'Level/Wall', component 'Wal'",
          "unknown component type"}},
        {"broken/UnknownField.json",
         {"object 'Gate', component 'Gate', field 'bonsu': no such field"}},
        {"broken/MistypedField.json",
         {"object 'Level/Gate', component 'Gate', field 'bonus'", "got \"three\""}},
        {"broken/DanglingRef.json", {"field 'self'", "no object or component has id 'nobody'"}},
        {"broken/WrongRefType.json", {"field 'weapon'", "'text' is a Label", "holds a Weapon"}},
        {"broken/MissingTemplate.json",
         {"templates/Nope.json: no such file",
          "instanced as 'Level/Ghost' in broken/MissingTemplate"}},
        {"broken/MissingAsset.json",
         {"object 'Hand', component 'Runner', field 'speed'", "variables/Nope.json: no such file"}},
        {"broken/WrongAssetType.json", {"field 'speed'", "is a Word", "needs a Number"}},
        {"broken/AssetCycle.json",
         {"field 'speed'",
          "cycle: variables/CycleA.json -> variables/CycleB.json -> variables/CycleA.json"}},
        {"broken/BrokenJson.json", {"broken/BrokenJson.json: broken JSON", "line 1"}},
        {"broken/NestedError.json",
         {"broken/BadGate.json: object 'Gate/Label', component 'Label', field 'text'",
          "instanced as 'Row/Bad' in broken/NestedError.json"}},
        {"broken/TwoRoots.json",
         {"broken/TwoRootTemplate.json: a template file holds exactly one root object, not 2",
          "instanced under 'Level' in broken/TwoRoots.json"}},
        {"broken/TwoRootsAtTheTop.json", {"exactly one root object, not 2", "as a root object"}},
        {"broken/ThrowingComponent.json",
         {"broken/ThrowingComponent.json: object 'Level/Jammed', component 'Jammed'",
          "could not be made: jammed on the belt"}},
        {"broken/TemplateCycle.json",
         {"cycle: broken/TemplateCycle.json -> broken/LoopA.json -> broken/LoopB.json -> "
          "broken/LoopA.json"}},
    };
    Loading l;
    // Without this the Jammed case would be refused as an unknown type and its constructor would
    // not run.
    l.components.add<Jammed>();
    // With one object there beforehand, a refusal that cleared the world would be noticed as well
    // as one that left pieces behind.
    l.world.createObject("Player");
    const std::size_t objects = l.world.objectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One Loading serves all the cases, so its log keeps growing and a case is judged by the
        // growth: exactly one more error, even when the fault lies several templates deep.
        const std::size_t errorsBefore = l.errors().size();
        EXPECT_FALSE(l.loader->loadFile(l.world, c.file));
        std::vector<std::string> errors = l.errors();
        ASSERT_EQ(errors.size(), errorsBefore + 1);
        for (const char* m : c.mentions) {
            EXPECT_NE(errors.back().find(m), std::string::npos) << errors.back();
        }
        EXPECT_EQ(l.world.objectCount(), objects);
        // The one root left is Player, so nothing built before the fault was found remains at the
        // top level.
        EXPECT_EQ(l.world.rootTransforms().size(), 1u);
    }
}
