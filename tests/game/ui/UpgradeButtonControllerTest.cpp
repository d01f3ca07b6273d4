/*
 * Takes one upgrade button through pricing, purchase and display. Becoming active, a change of
 * money, saved developer variables or a direct CheckAvailability() call makes the button read its
 * level from the store, work out the price and set its colours and texts. A purchase debits the
 * money, raises the level and value under keys made from the upgrade's name, plays its feedback
 * and prices the next level. The button takes its colours from the panel above it, and money
 * changes reach it through a static event of the game controller, so the rig builds all three in
 * one world.
 */
#include "game/ui/UpgradeButtonController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIRect.h"
#include "game/core/AudioEvent.h"
#include "game/core/GameController.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/developer_page/SetVariables.h"
#include "tests/support/CountingSound.h"

namespace {

// The pairs differ from one another, so a colour taken from the wrong pair or the wrong state
// fails the comparison.
constexpr engine::Color kEnabled{0, 1, 0};
constexpr engine::Color kDisabled{0.5f, 0.5f, 0.5f};
constexpr engine::Color kCardOn{0.2f, 0.7f, 0.3f}, kCardOff{0.2f, 0.2f, 0.3f};
constexpr engine::Color kTagOn{0.1f, 0.4f, 0.2f}, kTagOff{0.1f, 0.1f, 0.1f};

// Opens the last computed price to the tests.
class ButtonProbe final : public game::UpgradeButtonController {
    ENGINE_COMPONENT(ButtonProbe)

  public:
    using UpgradeButtonController::currentUpgradePrice;
};

// A game controller with the purchase sound, and an upgrade panel holding one
// button for `upgrade`, priced from `money`.
struct ButtonRig {
    engine::World world;
    std::shared_ptr<game::UpgradeVariable> upgrade = std::make_shared<game::UpgradeVariable>();
    std::shared_ptr<test::CountingSound> sound = std::make_shared<test::CountingSound>();
    game::GameController* controller = nullptr;
    engine::SceneObject* buttonObject = nullptr;
    ButtonProbe* button = nullptr;
    engine::Button* click = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::Text* level = nullptr;
    engine::Text* price = nullptr;
    engine::Image* card = nullptr;
    engine::Image* tag = nullptr;
    engine::Text* rise = nullptr;
    engine::SceneObject* badge = nullptr;

    explicit ButtonRig(float money, std::string upgradeName = "Income", int maxLevel = -1) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // The store is filled before anything is created, because the button prices itself as soon
        // as it becomes active and the tests read the result without a further call.
        engine::SettingsStore& store = world.store();
        store.setFloat("Version", 1.0f);  // the first run is behind us
        store.setString("Vibration", "Enabled");
        store.setFloat("TotalCurrency", money);

        upgrade->UpgradeName = std::move(upgradeName);
        upgrade->UpgradeMaxLevel = maxLevel;
        upgrade->InitialPrice = 100;
        upgrade->increasePerLevel = 50;
        upgrade->increaseOfIncrease = 10;
        upgrade->valueIncreasePerLevel = 0.5f;

        engine::SceneObject& gc = world.createObject("Game Controller");
        // Kept inactive while the sound and its source are assigned, so that the controller's
        // creation step finds them set.
        gc.setActive(false);
        controller = &gc.addComponent<game::GameController>();
        controller->audioSource = &gc.addComponent<engine::AudioSource>();
        controller->ButtonPressSound = sound;
        gc.setActive(true);

        engine::SceneObject& panelObject = world.createObject("Upgrade Panel");
        auto& panel = panelObject.addComponent<game::UpgradePanel>();
        panel.enabledColor = kEnabled;
        panel.disabledColor = kDisabled;
        panel.enabledCardColor = kCardOn;
        panel.disabledCardColor = kCardOff;
        panel.enabledTagColor = kTagOn;
        panel.disabledTagColor = kTagOff;
        // The button sits two levels below the panel and has no field pointing to it. The panel's
        // colours must be in place before the button is activated at the end, or its first pricing
        // would paint it with other ones.
        engine::SceneObject& holder = world.createObject("Buttons", &panelObject.transform());

        buttonObject = &world.createObject("Income Button", &holder.transform());
        buttonObject->setActive(false);
        buttonObject->addComponent<engine::UIRect>();
        click = &buttonObject->addComponent<engine::Button>();
        icon = &widget<engine::Image>("Icon");
        name = &widget<engine::Text>("Name");
        level = &widget<engine::Text>("Level");
        price = &widget<engine::Text>("Price");
        // The card is on the button object itself, so scaling that object scales the card and its
        // children together.
        card = &buttonObject->addComponent<engine::Image>();
        tag = &widget<engine::Image>("Price Tag");
        rise = &widget<engine::Text>("Rise");
        // Hidden until a purchase shows it, which lets a test see that the purchase did.
        rise->object().setActive(false);
        // Left active on purpose of the first pricing, which has to hide it for an upgrade that is
        // not maxed.
        badge = &widget<engine::Image>("Max Badge").object();
        button = &buttonObject->addComponent<ButtonProbe>();
        button->upgradeVar = upgrade;
        button->buttonIcon = icon;
        button->buttonNameLabel = name;
        button->buttonLevelText = level;
        button->buttonPriceText = price;
        button->buttonCard = card;
        button->buttonPriceTag = tag;
        button->purchaseRiseText = rise;
        button->maxedBadge = badge;
        buttonObject->setActive(true);
    }

    template <class W>
    W& widget(const char* widgetName) {
        engine::SceneObject& o = world.createObject(widgetName, &buttonObject->transform());
        o.addComponent<engine::UIRect>();
        return o.addComponent<W>();
    }

    float money() { return world.store().getFloat("TotalCurrency", 0.0f); }
    // No purchase can produce -99, so a key that was never written stands out from a real level.
    int storedLevel() { return world.store().getInt(upgrade->UpgradeName + "Level", -99); }
    std::size_t vibrations() {
        // The cast is unchecked: it holds only while the world's haptics backend is the recording
        // one.
        return static_cast<engine::RecordingHapticsBackend&>(engine::Haptics::of(world).backend())
            .requests()
            .size();
    }
};

TEST(UpgradeButtonController, PricesTakeTheTableThenTheFormulaFromInitialPrice) {
    struct Case {
        float initial, perLevel, ofIncrease;
        std::vector<float> table;
        int level;
        float price;
    };
    // Level 1 costs InitialPrice, and each further level adds a step that itself grows: 100, then
    // + 50 = 150, + 60 = 210, + 70 = 280. A table entry replaces the price of its own level only;
    // level 1 reads the first entry.
    const Case cases[] = {
        {100, 50, 10, {}, 1, 100},
        {100, 50, 10, {}, 2, 150},
        {100, 50, 10, {}, 3, 210},
        {100, 50, 10, {}, 4, 280},
        {100, 50, 10, {}, 10, 910},  // 100 + 9 x 50 + 10 x 36
        {100, 50, 10, {10, 20}, 1, 10},
        {100, 50, 10, {10, 20}, 2, 20},
        {100, 50, 10, {10, 20}, 3, 210},  // past the table: from InitialPrice, not from 20
        {100, 50, 10, {10, 20}, 4, 280},
        // Summed level by level in single precision: 2^24 + 1 rounds back to 2^24 each
        // time, where the closed form (or doubles) would give 2^24 + 2.
        {16777216, 1, 0, {}, 3, 16777216},
        // Past the summed levels the closed form prices at once.
        {100, 50, 10, {}, 20000, 100 + 19999.0f * 50 + 10 * 19999.0f * 19998.0f / 2},
    };
    ButtonRig rig(0);
    for (const Case& c : cases) {
        rig.upgrade->InitialPrice = c.initial;
        rig.upgrade->increasePerLevel = c.perLevel;
        rig.upgrade->increaseOfIncrease = c.ofIncrease;
        rig.upgrade->upgradePrices = c.table;
        rig.world.store().setInt("IncomeLevel", c.level);
        // Changing the fields or the stored level does not reprice the button, so each case asks
        // for it. The rig has no money, which does not matter: the price is worked out whether or
        // not it can be paid.
        rig.button->CheckAvailability();
        // Compared exactly, because the rounding is part of what is tested. At 2^24 neighbouring
        // floats are 2 apart, so EXPECT_FLOAT_EQ, which allows 4 such steps, would accept 2^24 + 2
        // as well.
        EXPECT_EQ(rig.button->currentUpgradePrice, c.price)
            << "level " << c.level << ", table of " << c.table.size();
    }
}

TEST(UpgradeButtonController, TheButtonIsEnabledExactlyWhenTheMoneyCoversThePrice) {
    struct Case {
        float money;
        bool clickable;
        engine::Color color;
    };
    // The price at level 1 is 100, so the first two cases sit on the limit and just below it:
    // equal money is enough, a hundredth less is not.
    const Case cases[] = {{100, true, kEnabled}, {99.99f, false, kDisabled}, {500, true, kEnabled}};
    for (const Case& c : cases) {
        ButtonRig rig(c.money);
        EXPECT_EQ(rig.click->interactable(), c.clickable) << c.money;
        EXPECT_EQ(rig.name->text(), "Income");
        EXPECT_EQ(rig.level->text(), "LEVEL 1");
        EXPECT_EQ(rig.price->text(), "100");
        for (engine::Color shown :
             {rig.icon->color(), rig.name->color(), rig.level->color(), rig.price->color()}) {
            EXPECT_EQ(shown, c.color) << c.money;
        }
    }
}

TEST(UpgradeButtonController, AClickDebitsRaisesLevelAndValueAndPricesTheNextLevel) {
    ButtonRig rig(1000);
    // Raised on the button's own event, which also proves that the controller has subscribed to
    // it; later tests call Upgrade() directly.
    rig.click->onClick().raise();
    EXPECT_FLOAT_EQ(rig.money(), 900);
    EXPECT_EQ(rig.storedLevel(), 2);
    // No value stored yet: it counts as 1 before the increase.
    EXPECT_FLOAT_EQ(rig.world.store().getFloat("IncomeAmount", -99), 1.5f);
    // The purchase has to be written out by the time the click returns, so that money and level
    // are saved together.
    EXPECT_FALSE(rig.world.store().hasUnflushedChanges());
    EXPECT_EQ(rig.level->text(), "LEVEL 2");
    EXPECT_EQ(rig.price->text(), "150");
    EXPECT_EQ(rig.sound->plays, 1);
    EXPECT_EQ(rig.vibrations(), 1u);
}

TEST(UpgradeButtonController, WithMaximumThreeThreeLevelsSellThenTheButtonShowsMax) {
    ButtonRig rig(1000, "Income", 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.click->interactable()) << "purchase " << i + 1;
        rig.button->Upgrade();
    }
    // The maximum counts purchases, not the stored level: the sales happen at levels 1, 2 and 3
    // and leave 4 behind.
    EXPECT_EQ(rig.storedLevel(), 4);
    EXPECT_FLOAT_EQ(rig.money(), 1000 - 100 - 150 - 210);
    // The 540 left would cover the next price of 280, so it is the maximum that closes the button
    // here and not a lack of money.
    EXPECT_FALSE(rig.click->interactable());
    EXPECT_EQ(rig.level->text(), "MAX");
    EXPECT_TRUE(rig.level->object().activeSelf());
    EXPECT_FALSE(rig.price->object().activeSelf());
    EXPECT_FALSE(rig.icon->object().activeSelf());
    EXPECT_EQ(rig.level->color(), kDisabled);
    EXPECT_EQ(rig.name->color(), kDisabled);

    rig.controller->SetCollectable(5000);  // more money never reopens a maxed upgrade
    EXPECT_FALSE(rig.click->interactable());
    EXPECT_EQ(rig.level->text(), "MAX");
}

TEST(UpgradeButtonController, AStoredLevelPastThePricedRangeShowsMaxedAtOnce) {
    // The money is far above any price in the priced range and the rig sets no maximum, so only
    // the stored level can make the button show maxed.
    ButtonRig rig(1e30f);
    rig.world.store().setInt("IncomeLevel", 2147483647);
    rig.button->CheckAvailability();
    EXPECT_FALSE(rig.click->interactable());
    EXPECT_EQ(rig.level->text(), "MAX");
    EXPECT_TRUE(rig.world.log().contains(
        "UpgradeButtonController: the stored \"IncomeLevel\" 2147483647 is past 1000000; the "
        "upgrade shows maxed"));
}

TEST(UpgradeButtonController, OnlyWeaponPowerAndHandStartLevelAnnounceTheirPurchase) {
    struct Case {
        const char* upgradeName;
        int damageBought;
        int handLevelBought;
    };
    const Case cases[] = {{"WeaponPower", 1, 0}, {"HandStartLevel", 0, 1}, {"Income", 0, 0}};
    for (const Case& c : cases) {
        ButtonRig rig(1000, c.upgradeName);
        int damage = 0;
        int handLevel = 0;
        // The events are static, so the handlers must go before the counters they refer to. Each
        // counter's address doubles as its owner key, and both are removed before the checks.
        game::UpgradeButtonController::OnDamageBought.addOwned(&damage, [&] { ++damage; });
        game::UpgradeButtonController::OnHandLevelIncreaseBought.addOwned(&handLevel,
                                                                          [&] { ++handLevel; });
        rig.button->Upgrade();
        game::UpgradeButtonController::OnDamageBought.removeOwner(&damage);
        game::UpgradeButtonController::OnHandLevelIncreaseBought.removeOwner(&handLevel);
        EXPECT_EQ(damage, c.damageBought) << c.upgradeName;
        EXPECT_EQ(handLevel, c.handLevelBought) << c.upgradeName;
        EXPECT_EQ(rig.sound->plays, 1) << c.upgradeName;
        EXPECT_EQ(rig.vibrations(), 1u) << c.upgradeName;
    }
}

TEST(UpgradeButtonController, MoneyChangesRepriceTheButtonOnlyWhileItIsEnabled) {
    // Counted before the rig exists, since the event is shared by the whole program and might
    // already have listeners.
    const std::size_t before = game::GameController::OnTotalMoneyChanged.size();
    ButtonRig rig(50);
    const std::size_t listening = game::GameController::OnTotalMoneyChanged.size();
    EXPECT_FALSE(rig.click->interactable());
    rig.controller->SetCollectable(50);
    EXPECT_TRUE(rig.click->interactable());

    rig.buttonObject->setActive(false);
    // Exactly one listener leaves with the hidden button: a button listens only while it is
    // active.
    EXPECT_EQ(game::GameController::OnTotalMoneyChanged.size(), listening - 1);
    // The money falls from 100 to 40, below the price of 100, but the hidden button still shows
    // its last state.
    rig.controller->SetCollectable(-60);
    EXPECT_TRUE(rig.click->interactable());  // not priced while hidden

    rig.buttonObject->setActive(true);  // enabling prices it again
    EXPECT_FALSE(rig.click->interactable());

    rig.world.destroy(*rig.buttonObject);
    rig.world.destroy(rig.controller->object());
    rig.world.runFrame();
    // Once the button and the controller are destroyed, the count is back where it began; a
    // handler left in the static event would be called on a dead object.
    EXPECT_EQ(game::GameController::OnTotalMoneyChanged.size(), before);
}

}  // namespace

TEST(UpgradeButtonController, NamesReadAsWords) {
    // A capital starts a new word when a small letter or digit stands before it, or a small letter
    // follows it. So "XPBoost" splits before the B but not between X and P, and a digit stays with
    // the word it ends.
    const std::pair<const char*, const char*> cases[] = {
        {"WeaponPower", "Weapon Power"},
        {"HandStartLevel", "Hand Start Level"},
        {"Income", "Income"},
        {"XPBoost", "XP Boost"},
        {"Level2Gun", "Level2 Gun"},
        {"", ""},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(game::UpgradeButtonController::spacedName(name), shown);
    }
    ButtonRig rig(1000, "DrawRate");
    EXPECT_EQ(rig.name->text(), "Draw Rate");
    rig.button->Upgrade();
    EXPECT_EQ(rig.storedLevel(), 2) << "the store keys keep the name as it is";
}

// The keys and the shown name are kept from call to call: a rename on the
// developer page must reach both.
TEST(UpgradeButtonController, ARenamedUpgradeShowsAndStoresUnderItsNewName) {
    ButtonRig rig(1000, "DrawRate");
    rig.world.store().setInt("FireRateLevel", 3);
    // Setting the name alone changes nothing on screen; the saved event makes the button read it
    // again. The level already stored under the new name shows that the keys were rebuilt too.
    rig.upgrade->UpgradeName = "FireRate";
    game::SetVariables::OnVariablesSaved.raise();
    EXPECT_EQ(rig.name->text(), "Fire Rate");
    EXPECT_EQ(rig.level->text(), "LEVEL 3");

    rig.button->Upgrade();
    EXPECT_EQ(rig.world.store().getInt("FireRateLevel", -99), 4);
    // Reading a level must not create its key: the old name was priced once but never bought.
    EXPECT_FALSE(rig.world.store().hasKey("DrawRateLevel"));
}

TEST(UpgradeButtonController, TheCardAndPriceTagShowWhetherTheUpgradeIsAffordable) {
    ButtonRig rig(99);
    EXPECT_EQ(rig.card->color(), kCardOff);
    EXPECT_EQ(rig.tag->color(), kTagOff);
    EXPECT_FALSE(rig.badge->activeSelf());
    rig.controller->SetCollectable(1);
    EXPECT_EQ(rig.card->color(), kCardOn);
    EXPECT_EQ(rig.tag->color(), kTagOn);

    rig.controller->SetCollectable(2500);
    EXPECT_EQ(rig.price->text(), "100");
    // The level stays 1, so the price is the new InitialPrice itself.
    rig.upgrade->InitialPrice = 1500;
    rig.button->CheckAvailability();
    EXPECT_EQ(rig.price->text(), "1.5K") << "prices read in the compact money form";

    // At level 1 a maximum of 1 leaves one purchase to make. It takes 1500 of the 2600 and raises
    // the level to 2, past the maximum.
    rig.upgrade->UpgradeMaxLevel = 1;
    rig.button->Upgrade();
    EXPECT_EQ(rig.level->text(), "MAX");
    EXPECT_EQ(rig.card->color(), kCardOff);
    EXPECT_FALSE(rig.tag->object().activeSelf()) << "a maxed upgrade has no price";
    EXPECT_TRUE(rig.badge->activeSelf()) << "its badge stands where the icon was";
}

// The feedback plays in real time: the game may be paused under the panel.
TEST(UpgradeButtonController, APurchasePunchesTheCardAndFloatsThePricePaidUp) {
    ButtonRig rig(1000);
    // With game time stopped, a tween that ran on it would stay at its first frame and the checks
    // below would fail.
    rig.world.time().setTimeScale(0);
    const engine::Vec3 riseStart = rig.rise->object().transform().localPosition();
    rig.button->Upgrade();
    EXPECT_TRUE(rig.rise->object().activeSelf());
    EXPECT_EQ(rig.rise->text(), "-100");

    bool punched = false;
    // Twelve frames are a fifth of a second. The scale is sampled in each of them, because the
    // punch may be over by the last one while the number is still rising.
    for (int frame = 0; frame < 12; ++frame) {
        rig.world.runFrame();
        punched = punched || rig.buttonObject->transform().localScale().x > 1.01f;
    }
    EXPECT_TRUE(punched);
    EXPECT_GT(rig.rise->object().transform().localPosition().y, riseStart.y + 20);
    EXPECT_LT(rig.rise->color().a, 1.0f) << "it fades as it rises";

    rig.button->Upgrade();  // a second purchase mid-way starts the number over
    // The number shows what was just paid, 150 for level 2, although the button's label has
    // already moved on to the next price.
    EXPECT_EQ(rig.rise->text(), "-150");
    EXPECT_FLOAT_EQ(rig.rise->color().a, 1.0f);
    EXPECT_FLOAT_EQ(rig.rise->object().transform().localPosition().y, riseStart.y);

    // One second is enough for both effects to end. The number must be hidden and back at its
    // start, and the scale exactly 1, or repeated purchases would let them drift.
    for (int frame = 0; frame < 60; ++frame) {
        rig.world.runFrame();
    }
    EXPECT_FALSE(rig.rise->object().activeSelf());
    EXPECT_FLOAT_EQ(rig.rise->object().transform().localPosition().y, riseStart.y);
    EXPECT_FLOAT_EQ(rig.buttonObject->transform().localScale().x, 1.0f);
}
